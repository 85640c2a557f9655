#pragma once
// Wall-clock and local time. The game reads time only from here so that tests can set it.
#include <cmath>
#include <cstdint>
#include <ctime>
#include <memory>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the Unix epoch.
    virtual int64_t nowMillis() const = 0;
    // Local broken-down time of nowMillis().
    std::tm localTime() const;
    int64_t nowSeconds() const { return nowMillis() / 1000; }
};

// The system clock.
class RealClock : public Clock {
public:
    int64_t nowMillis() const override;
};

// A clock that moves only when told: the director advances it by each frame's 1/60 s.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(int64_t startMillis = 1767268800000) : micros_(startMillis * 1000) {}
    int64_t nowMillis() const override { return micros_ / 1000; }
    void set(int64_t millis) {
        micros_ = millis * 1000;
        residual_ = 0;
    }
    // The rounding remainder is carried over, so that 60 frames of 1/60 s make exactly one second
    // however long the run.
    void advanceSeconds(double seconds) {
        double exact = seconds * 1e6 + residual_;
        double whole = std::nearbyint(exact);
        residual_ = exact - whole;
        micros_ += int64_t(whole);
    }

private:
    int64_t micros_;
    double residual_ = 0;
};

}  // namespace engine

#pragma once
// Wall-clock and local time. The game reads time only from here so that tests can set it.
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
    void set(int64_t millis) { micros_ = millis * 1000; }
    void advanceSeconds(double seconds) { micros_ += int64_t(seconds * 1e6 + (seconds >= 0 ? 0.5 : -0.5)); }

private:
    int64_t micros_;
};

}  // namespace engine

// Date and time helpers on the engine's clock, and the duration formatters.
#include <cstdio>

#include "bridge/NativeBridge.h"
#include "platform/Log.h"
#include "scene/Director.h"

namespace {

constexpr int64_t kMillisPerSecond = 1000;
constexpr int64_t kMillisPerHour = 3600000;
constexpr int64_t kSecondsPerHour = 3600;
constexpr int64_t kSecondsPerMinute = 60;
constexpr int kHoursPerDay = 24;
constexpr float kMinutesPerHourF = 60.0f;
constexpr float kMillisPerMinuteF = 60000.0f;
constexpr float kSecondsPerHourF = 3600.0f;

// DDMMYYYY packing.
constexpr int kDayFactor = 1000000;
constexpr int kMonthFactor = 10000;
constexpr int kYearModulo = 10000;
constexpr int kMonthModulo = 100;

constexpr int kDaysPerYear = 365;
constexpr int kDaysPerMonth = 30;
constexpr int kMonthsPerYear = 12;
constexpr int kLeapYearEvery = 4;

struct DurationFields {
    int64_t hours, minutes, seconds;
};

// Hours are the full count and don't wrap at 24; minutes and seconds are what is left over.
// 3,725,000 ms gives s = 3725 and r = 125, so 1 hour, 2 minutes, 5 seconds.
DurationFields splitDuration(int64_t ms) {
    const int64_t s = ms / kMillisPerSecond;
    const int64_t r = s % kSecondsPerHour;
    return {ms / kMillisPerHour, r / kSecondsPerMinute, r % kSecondsPerMinute};
}

// Each field at least two digits, zero-padded, joined by ':'.
std::string joinFields(std::initializer_list<int64_t> fields) {
    std::string out;
    char buf[32];
    for (int64_t f : fields) {
        if (!out.empty()) out += ':';
        std::snprintf(buf, sizeof buf, "%.2lld", (long long)f);
        out += buf;
    }
    return out;
}

// Days in `month` by the game's rule: February by the divisible-by-4 test, unknown months as 31.
int monthLength(int month, int year) {
    switch (month) {
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        case 2:
            return year % kLeapYearEvery == 0 ? 29 : 28;
        default:
            return 31;
    }
}

struct Date {
    int day, month, year;
};

// The day has no leading zero in the number: 5032024 splits into day 5, month 503 % 100 = 3 and
// year 2024.
Date splitDate(int v) { return {v / kDayFactor, (v / kMonthFactor) % kMonthModulo, v % kYearModulo}; }

}  // namespace

int NativeBridge::getDate() {
    const std::tm t = engine::Director::get().clock().localTime();
    // tm_mon counts from 0 and tm_year from 1900, hence the two corrections.
    return t.tm_mday * kDayFactor + (t.tm_mon + 1) * kMonthFactor + (t.tm_year + 1900);
}

int64_t NativeBridge::getCurrentTime() { return engine::Director::get().clock().nowMillis(); }

int64_t NativeBridge::getHoursToMilisecond(float hours) {
    // A float holds whole numbers exactly only up to 16,777,216, so pauses beyond about 4.6 hours
    // may be off by a millisecond or more.
    const float ms = hours * kMinutesPerHourF * kMillisPerMinuteF;
    return int64_t(ms);
}

int64_t NativeBridge::getHtoMS(float hours) { return getHoursToMilisecond(hours); }

int64_t NativeBridge::CurrentTimeHtoMS() {
    const std::tm t = engine::Director::get().clock().localTime();
    const float hours = float(t.tm_sec) / kSecondsPerHourF + float(t.tm_min) / kMinutesPerHourF + float(t.tm_hour);
    return int64_t(hours * kMinutesPerHourF * kMillisPerMinuteF);
}

// Only whole hours are taken off: 5,400,000 ms (an hour and a half) leaves 23. More than 24 hours
// gives a negative result.
int NativeBridge::GetLost(int64_t ms) { return kHoursPerDay - int(ms / kMillisPerHour); }

std::string NativeBridge::GetStoH(int64_t ms) {
    const DurationFields f = splitDuration(ms);
    return joinFields({f.hours, f.minutes, f.seconds});
}

std::string NativeBridge::getSecondsToHouresReward(int64_t ms) { return GetStoH(ms); }

std::string NativeBridge::getSecondsToHoures1(int64_t ms) {
    const DurationFields f = splitDuration(ms);
    return joinFields({f.hours, f.minutes});
}

std::string NativeBridge::getSecondsToHoures(int64_t ms) {
    // Hours are dropped, not carried into the minutes: 3,725,000 ms reads "02:05".
    const DurationFields f = splitDuration(ms);
    return joinFields({f.minutes, f.seconds});
}

std::string NativeBridge::EventGetStoH(int64_t, int) { return {}; }

int NativeBridge::getDateDiffrent(int prev, int cur) {
    engine::log("prvDate : %d", prev);
    engine::log("curDate : %d", cur);
    const Date p = splitDate(prev);
    Date c = splitDate(cur);
    // Borrows a month when the day is too small, using the length of the earlier date's month.
    // From 28022024 to 1032024, day 1 becomes 30 and March becomes month 2, which leaves 2 days.
    if (c.day < p.day) {
        c.day += monthLength(p.month, p.year);
        c.month -= 1;
    }
    // Has to follow the day borrow, which can itself push the month below the earlier one. From
    // 31122023 to 1012024 the month drops to 0, then becomes 12 of 2023, and the result is 1.
    if (c.month < p.month) {
        c.year -= 1;
        c.month += kMonthsPerYear;
    }
    // After the borrows an earlier date within the same year has also lost a year, so it gives -1
    // too.
    if (c.year < p.year) return -1;
    return (c.year - p.year) * kDaysPerYear + (c.month - p.month) * kDaysPerMonth + (c.day - p.day);
}

bool NativeBridge::GetCompareString(const std::string& a, const std::string& b) { return a == b; }

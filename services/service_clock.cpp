/*
 * Answers the current moment, from a replaceable function when one is set, and works out local
 * calendar moments through the C library's broken-down time.
 */
#include "services/service_clock.h"

#include <ctime>

namespace {
std::function<ServiceClock::TimePoint()> testClock;
}

ServiceClock::TimePoint ServiceClock::Now() { return testClock ? testClock() : std::chrono::system_clock::now(); }
void ServiceClock::SetForTests(std::function<TimePoint()> now) { testClock = std::move(now); }

ServiceClock::TimePoint ServiceClock::LocalDayAt(TimePoint t, int days, int hour, int minute) {
    std::time_t raw = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&raw, &local);
    local.tm_mday += days;  // mktime carries over months and years
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = 0;
    // Minus one makes mktime decide whether daylight saving applies on the target day.
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

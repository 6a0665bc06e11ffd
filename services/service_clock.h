#pragma once
// The wall clock the reminders and the comeback reward read: local calendar time, which tests
// set to a chosen moment.
#include <chrono>
#include <functional>

namespace ServiceClock {
using TimePoint = std::chrono::system_clock::time_point;
TimePoint Now();
// A fixed or moving clock for tests; an empty function restores the real one.
void SetForTests(std::function<TimePoint()> now);
// The local date at midnight `days` days after the day of `t`, at hour:minute.
TimePoint LocalDayAt(TimePoint t, int days, int hour, int minute);
}  // namespace ServiceClock

// The exception check: the time since a person's previous attendance against his average
// interval over his last six attendances of the kind.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace attendance {

// The month lengths, January first (24 characters), with February as the year of today
// (MMDDYY) has it.
std::string month_days_of_year(std::string_view today);

// Days from one attendance date to the next (MMDD, no year), in halves of a day, 0 counted as
// half a day. Dates run forward: a date earlier in the calendar than the one before it belongs to
// the next year, so 12/27 to 01/10 is 14 days.
long interval_halves(std::string_view from, std::string_view to, std::string_view month_days);

struct AttendanceException {
    long deviation = 0;       // percent
    long average_tenths = 0;  // tenths of a day
    long current_halves = 0;  // halves of a day
};

// The check of new date D against the dates stored before it (each record's list in the order
// the dates were recorded): an exception when the deviation lies outside -15 to 15. No check with
// fewer than six previous dates, nor when their average interval is not above 0.
std::optional<AttendanceException> check_attendance(const std::vector<std::string>& main_dates,
                                                    const std::vector<std::string>& overflow_dates,
                                                    std::string_view date, std::string_view month_days);

}  // namespace attendance

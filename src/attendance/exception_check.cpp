#include "attendance/exception_check.hpp"

#include <algorithm>

#include "data/attendance_files.hpp"
#include "runner/common_block.hpp"
#include "records/text.hpp"

namespace attendance {

namespace {

int month_of(std::string_view mmdd) { return static_cast<int>(shared::number_value(mmdd.substr(0, 2))); }

int month_length(std::string_view month_days, int month) {
    if (month < 1 || month > 12 || month_days.size() < 24) return 31;
    return static_cast<int>(shared::number_value(month_days.substr(static_cast<std::size_t>(2 * (month - 1)), 2)));
}

// A day past its month's length (02/30 stored by an older version) counts as the month's last,
// so that no interval comes out below 0.
int day_of(std::string_view mmdd, std::string_view month_days) {
    return std::min(static_cast<int>(shared::number_value(mmdd.substr(2, 2))), month_length(month_days, month_of(mmdd)));
}

// Division in C++ cuts toward zero; this rounds down instead, so -7 by 2 gives -4 and not -3.
long floor_div(long a, long b) {
    long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

constexpr std::size_t dates_checked = 6;

// The six latest previous dates, earliest first.
std::vector<std::string> six_latest(const std::vector<std::string>& main_dates,
                                    const std::vector<std::string>& overflow_dates) {
    std::vector<std::string> dates;
    // The overflow list counts only when the main list is full. With 4 overflow dates, 2 more come
    // from the end of the main list and are put before them.
    if (main_dates.size() < static_cast<std::size_t>(shared::attendance_slots)) {
        dates = main_dates;
    } else {
        const std::size_t from_overflow = std::min(overflow_dates.size(), dates_checked);
        const std::size_t from_main = std::min(main_dates.size(), dates_checked - from_overflow);
        dates.assign(main_dates.end() - static_cast<long>(from_main), main_dates.end());
        dates.insert(dates.end(), overflow_dates.end() - static_cast<long>(from_overflow), overflow_dates.end());
    }
    if (dates.size() > dates_checked) dates.erase(dates.begin(), dates.end() - static_cast<long>(dates_checked));
    return dates;
}

}  // namespace

std::string month_days_of_year(std::string_view today) {
    std::string days = shared::full_month_days;
    const bool known = today.size() >= 6;
    const long year = known ? static_cast<long>(shared::number_value(today.substr(4, 2))) : 0;
    if (known && year % 4 != 0) days.replace(2, 2, "28");
    return days;
}

long interval_halves(std::string_view from, std::string_view to, std::string_view month_days) {
    const int ma = month_of(from), da = day_of(from, month_days);
    const int mb = month_of(to), db = day_of(to, month_days);
    long days = 0;
    if (ma == mb && db >= da) {
        days = db - da;
    } else {
        // To the end of the first month, the months between (past December on into January), and
        // the days of the last month.
        days = month_length(month_days, ma) - da + db;
        for (int m = ma % 12 + 1, steps = 0; m != mb && steps < 11; m = m % 12 + 1, ++steps)
            days += month_length(month_days, m);
    }
    return days == 0 ? 1 : 2 * days;
}

std::optional<AttendanceException> check_attendance(const std::vector<std::string>& main_dates,
                                                    const std::vector<std::string>& overflow_dates,
                                                    std::string_view date, std::string_view month_days) {
    const std::vector<std::string> six = six_latest(main_dates, overflow_dates);
    if (six.size() < dates_checked) return std::nullopt;
    long sum_halves = 0;
    for (std::size_t i = 1; i < six.size(); ++i) sum_halves += interval_halves(six[i - 1], six[i], month_days);
    // The average of five intervals held in halves is exact in tenths: (H / 2) / 5 = H / 10.
    const long average_tenths = sum_halves;
    if (average_tenths <= 0) return std::nullopt;
    const long current_halves = interval_halves(six.back(), date, month_days);
    // ratio = (C / 2) / (A / 10) = 5C / A, rounded half up to hundredths.
    const long ratio_hundredths = floor_div(1000 * current_halves + average_tenths, 2 * average_tenths);
    const long deviation = 100 - ratio_hundredths;
    if (deviation > -15 && deviation < 15) return std::nullopt;
    return AttendanceException{deviation, average_tenths, current_halves};
}

}  // namespace attendance

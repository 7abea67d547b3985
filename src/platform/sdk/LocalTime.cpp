/*
 * Converts between a count of local seconds, calendar fields and ISO 8601 text. Everything goes
 * through whole days since 1970-01-01: from_civil() checks the fields and turns them into a day
 * number plus seconds, and to_iso8601() splits them again. parse_iso8601() only checks the shape
 * of the text and leaves the ranges to from_civil(). local_now() prefers the time held in
 * fixed_now, which set_local_now() shares with all callers.
 */
#include "platform/sdk/LocalTime.h"

#include <cctype>
#include <ctime>

#include "platform/core/Static.h"

namespace tf {
namespace {

TF_STATIC(local_time, std::optional<LocalTime>, fixed_now);

// Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's civil algorithm).
long long days_from_civil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last. 1970-01-01 becomes year 1969
    // with doy 306, doe 135080 in era 4, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of days_from_civil. Day 0 gives era 4, doe 135080, yoe 369, doy 306 and mp 10, so
// month 1, day 1, and the year goes from 1969 back up to 1970.
void civil_from_days(long long z, long long& y, unsigned& m, unsigned& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

bool leap(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int days_in_month(long long y, int m) {
    static const int n[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : n[m - 1];
}

// Rounds down where plain division rounds towards zero: second -1 belongs to day -1, not day 0,
// which leaves to_iso8601() a rest of 86399, or 23:59:59.
long long floor_div(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

long long LocalTime::day() const { return floor_div(seconds, 86400); }

std::optional<LocalTime> LocalTime::from_civil(int year, int month, int day, int hour, int minute, int second) {
    // The month is tested before days_in_month() uses it as an array index. Second 60 is accepted
    // and runs into the next minute, so 23:59:60 equals 00:00:00 of the next day.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60)
        return std::nullopt;
    long long days = days_from_civil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return LocalTime{days * 86400 + hour * 3600LL + minute * 60LL + second};
}

std::string to_iso8601(LocalTime t) {
    long long days = t.day();
    long long rest = t.seconds - days * 86400;
    long long y;
    unsigned m, d;
    civil_from_days(days, y, m, d);
    char buf[96];  // room for any long long the compiler can imagine
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lld", y, m, d, rest / 3600, rest / 60 % 60,
                  rest % 60);
    return buf;
}

std::optional<LocalTime> parse_iso8601(std::string_view s, std::string* why) {
    auto fail = [&](const std::string& what) -> std::optional<LocalTime> {
        if (why) *why = "'" + std::string(s) + "' is not a date-time like 2024-05-01T09:30:00: " + what;
        return std::nullopt;
    };
    std::size_t i = 0;
    // Reads exactly the given number of digits, so "2024-5-01" fails at the month.
    auto number = [&](int digits, int& out) {
        out = 0;
        for (int k = 0; k < digits; ++k, ++i) {
            if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
            out = out * 10 + (s[i] - '0');
        }
        return true;
    };
    // Steps past the character even on a mismatch, which is harmless as each caller then fails the
    // whole parse.
    auto expect = [&](char c) { return i < s.size() && s[i++] == c; };
    int y, mo, d, h, mi, se;
    if (!number(4, y) || !expect('-') || !number(2, mo) || !expect('-') || !number(2, d)) return fail("bad date");
    if (i >= s.size() || (s[i] != 'T' && s[i] != 't' && s[i] != ' ')) return fail("no time after the date");
    ++i;
    if (!number(2, h) || !expect(':') || !number(2, mi) || !expect(':') || !number(2, se)) return fail("bad time");
    if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
        ++i;
        std::size_t start = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        if (i == start) return fail("no digits after the decimal point");
    }
    if (i < s.size()) {
        if (s[i] == 'Z' || s[i] == 'z') {
            ++i;
        } else if (s[i] == '+' || s[i] == '-') {
            ++i;
            int zh, zm;
            if (!number(2, zh)) return fail("bad zone offset");
            // The colon is optional: "+0200" passes like "+02:00".
            if (i < s.size() && s[i] == ':') ++i;
            if (!number(2, zm) || zh > 23 || zm > 59) return fail("bad zone offset");
        }
    }
    if (i != s.size()) return fail("unexpected text after the time");
    auto t = LocalTime::from_civil(y, mo, d, h, mi, se);
    if (!t) return fail("no such date or time");
    return t;
}

LocalTime local_now() {
    if (fixed_now) return *fixed_now;
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // A leap second is held at 59, so that the clock cannot slip into the next minute or day.
    auto t = LocalTime::from_civil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                                   tm.tm_sec > 59 ? 59 : tm.tm_sec);
    return t ? *t : LocalTime{};
}

void set_local_now(std::optional<LocalTime> fixed) { fixed_now = fixed; }

}  // namespace tf

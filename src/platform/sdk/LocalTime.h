#pragma once
// Local wall-clock time for the calendar and notification stand-ins: seconds since 1970-01-01
// 00:00:00 as read on the player's clock (no time zone arithmetic; the device's local time is what
// a "calendar day" means to the player). Tests and scripts inject the current time.
#include <optional>
#include <string>
#include <string_view>

namespace tf {

struct LocalTime {
    long long seconds = 0;

    long long day() const;  // days since 1970-01-01, counting down for earlier dates
    LocalTime plus_minutes(long long minutes) const { return {seconds + minutes * 60}; }
    LocalTime plus_days(long long days) const { return {seconds + days * 86400}; }
    auto operator<=>(const LocalTime&) const = default;

    static std::optional<LocalTime> from_civil(int year, int month, int day, int hour = 0, int minute = 0,
                                               int second = 0);
};

// "2024-05-01T09:30:00".
std::string to_iso8601(LocalTime t);
// Accepts "YYYY-MM-DDTHH:MM:SS" (or a space for T), optionally with fractional seconds and a zone
// suffix ("Z", "+02:00"), which is ignored: the text is read as local time. On failure `why` says
// what is wrong.
std::optional<LocalTime> parse_iso8601(std::string_view text, std::string* why = nullptr);

// The device's local time, unless a fixed time was injected.
LocalTime local_now();
void set_local_now(std::optional<LocalTime> fixed);

}  // namespace tf

#pragma once
// One rule for numbers a person types (command-line options, scenario arguments): plain decimal
// or exponent notation, finite, inside the range the value is used with, and whole where a count
// is meant. Anything else is refused with the range, never converted with a wrap or a saturation.
#include <optional>
#include <string>
#include <string_view>

namespace tf {

std::optional<double> parse_number(std::string_view text, double lo, double hi, bool whole);
// "a whole number from 0 to 100", for the message that refuses a number.
std::string number_range(double lo, double hi, bool whole);

}  // namespace tf

#include "platform/app/Numbers.h"

#include <cmath>
#include <cstdlib>

#include <spdlog/fmt/fmt.h>

namespace tf {

std::optional<double> parse_number(std::string_view text, double lo, double hi, bool whole) {
    const std::string s(text);
    // strtod also reads "nan", "inf" and hexadecimal; a person means none of those.
    if (s.empty() || s.find_first_not_of("0123456789+-.eE") != std::string::npos) return std::nullopt;
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    if (*end != '\0' || !std::isfinite(d) || d < lo || d > hi) return std::nullopt;
    if (whole && std::floor(d) != d) return std::nullopt;
    return d;
}

std::string number_range(double lo, double hi, bool whole) {
    return fmt::format("{} from {} to {}", whole ? "a whole number" : "a number", lo, hi);
}

}  // namespace tf

#include "session/number_text.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <version>

namespace {

// The fewest significant digits that read back to `value` (a double, or a
// float as a float), in scientific notation ("d.ddde±XX"). printf's digits
// are correctly rounded, so the first count that reads back is the shortest.
template <typename N>
std::string ShortestScientific(N value) {
    char buffer[32];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(value));
        const N back = std::is_same_v<N, float> ? static_cast<N>(std::strtof(buffer, nullptr))
                                                : static_cast<N>(std::strtod(buffer, nullptr));
        if (back == value) {
            break;
        }
    }
    return buffer;
}

// The same value without an exponent: "123.45", "0.00012". A whole number
// is written with all its digits exact, as std::to_chars writes it:
// 2^60 is "1152921504606846976", not "1152921504606847000"; the length is
// the same either way.
std::string Plain(double value, const std::string& digits, int exponent, bool negative) {
    std::string text = negative ? "-" : "";
    if (exponent < 0) {
        return text + "0." + std::string(-exponent - 1, '0') + digits;
    }
    const size_t whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) {
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
        return buffer;
    }
    return text + digits.substr(0, whole) + "." + digits.substr(whole);
}

// Scientific or plain, whichever is shorter (plain on a tie).
template <typename N>
std::string ShortestByPrintf(N value) {
    const std::string scientific = ShortestScientific(value);
    const bool negative = scientific[0] == '-';
    const size_t e = scientific.find('e');
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i) {
        if (scientific[i] != '.') {
            digits += scientific[i];
        }
    }
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    const std::string plain = Plain(value, digits, exponent, negative);
    return plain.size() <= scientific.size() ? plain : scientific;
}

// The characters from_chars takes, in the order it takes them.
bool LooksLikeANumber(std::string_view text) {
    if (text == "inf" || text == "-inf" || text == "nan" || text == "-nan") {
        return true;
    }
    std::size_t at = text.starts_with('-') ? 1 : 0;
    std::size_t digits = 0;
    while (at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) != 0)) ++at, ++digits;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) != 0)) ++at, ++digits;
    }
    if (digits == 0) {
        return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
        std::size_t exponent = 0;
        while (at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) != 0)) ++at, ++exponent;
        if (exponent == 0) {
            return false;
        }
    }
    return at == text.size();
}

template <typename N>
bool ReadByStrtod(std::string_view text, N& value) {
    if (!LooksLikeANumber(text)) {
        return false;
    }
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const N read = std::is_same_v<N, float> ? static_cast<N>(std::strtof(copy.c_str(), &end))
                                            : static_cast<N>(std::strtod(copy.c_str(), &end));
    if (end != copy.c_str() + copy.size() || errno == ERANGE) {
        return false;
    }
    value = read;
    return true;
}

template <typename N>
bool ReadNumber(std::string_view text, N& value) {
#if __cpp_lib_to_chars >= 201611L
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
#else
    return ReadByStrtod(text, value);
#endif
}

// The shortest text that reads back to `value`: std::to_chars's, or where
// the library has none (the browser's), printf's digits made as short.
template <typename N>
std::string Shortest(N value) {
#if __cpp_lib_to_chars >= 201611L
    char buffer[32];
    auto [end, result] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
#else
    return ShortestByPrintf(value);
#endif
}

}  // namespace

std::string ShortestNumberTextByPrintf(double value) {
    return ShortestByPrintf(value);
}

std::string ShortestFloatTextByPrintf(float value) {
    return ShortestByPrintf(value);
}

std::string ShortestFloatText(float value) {
    return Shortest(value);
}

bool ReadNumberTextByStrtod(std::string_view text, double& value) {
    return ReadByStrtod(text, value);
}

bool ReadNumberTextByStrtod(std::string_view text, float& value) {
    return ReadByStrtod(text, value);
}

bool ReadNumberText(std::string_view text, double& value) {
    return ReadNumber(text, value);
}

bool ReadNumberText(std::string_view text, float& value) {
    return ReadNumber(text, value);
}

std::string ShortestNumberText(double value) {
    return Shortest(value);
}

#pragma once

#include <string>
#include <string_view>

// A double as the shortest text that reads back to the same value, as
// std::to_chars writes it without a format: plain digits or scientific
// notation, whichever is shorter (plain on a tie). Dumps and figures write
// their numbers this way, so that they read back exactly.
std::string ShortestNumberText(double value);

// The same text made with printf, for standard libraries without a
// floating-point std::to_chars (the browser build's); ShortestNumberText
// uses it there.
std::string ShortestNumberTextByPrintf(double value);

// A float as the shortest text that reads back to the same float (scene
// files write every float field so), and its printf-made twin.
std::string ShortestFloatText(float value);
std::string ShortestFloatTextByPrintf(float value);

// Reads a number as std::from_chars does without a format: an optional
// minus sign, digits with an optional point, an optional exponent ("inf" and
// "nan" read too, for the caller to refuse). False unless the whole text is
// one number. The browser build's standard library has no floating-point
// from_chars: there strtod and strtof read it, after the same check of its
// characters, so that both builds take the same texts.
bool ReadNumberText(std::string_view text, double& value);
bool ReadNumberText(std::string_view text, float& value);
bool ReadNumberTextByStrtod(std::string_view text, double& value);
bool ReadNumberTextByStrtod(std::string_view text, float& value);

// The printf-made shortest text (the browser build's) against std::to_chars:
// dumps must read the same in every build.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "session/number_text.h"

namespace {

void ExpectSameText(double value) {
    EXPECT_EQ(ShortestNumberTextByPrintf(value), ShortestNumberText(value)) << value;
}

TEST(NumberText, PrintfMakesToCharsTextForTheWorldsKindsOfNumbers) {
    for (double value : {0.0,
                         -0.0,
                         1.0,
                         -1.0,
                         0.1,
                         0.5,
                         2.5,
                         10.0,
                         100.0,
                         1200.0,
                         123456.0,
                         640.0,
                         1e15,
                         1e16,
                         1e17,
                         1e21,
                         1e22,
                         1e23,
                         1.5e-7,
                         0.000123,
                         1e-4,
                         1e-5,
                         123.456,
                         1.0 / 3.0,
                         2.0 / 3.0,
                         320.00000000000006,
                         DBL_MIN,
                         DBL_MAX,
                         DBL_TRUE_MIN,
                         std::nextafter(1.0, 2.0),
                         9007199254740993.0,
                         static_cast<double>(0.1f),
                         static_cast<double>(1.0f / 3.0f)}) {
        ExpectSameText(value);
        ExpectSameText(-value);
    }
}

TEST(NumberText, PrintfMakesToCharsTextForRandomBitsAndPositions) {
    std::mt19937_64 bits(24);
    std::uniform_real_distribution<double> screen(-100.0, 800.0);
    for (int i = 0; i < 20000; ++i) {
        double value = 0;
        const uint64_t pattern = bits();
        std::memcpy(&value, &pattern, sizeof value);
        if (std::isfinite(value)) {
            ExpectSameText(value);
        }
        ExpectSameText(screen(bits));
        ExpectSameText(static_cast<float>(screen(bits)));
    }
}

// Scene files write floats as floats: the printf twin gives the same text.
TEST(NumberText, PrintfMakesToCharsTextForFloats) {
    std::mt19937 bits(7);
    for (int i = 0; i < 20000; ++i) {
        uint32_t word = bits();
        float value = 0;
        std::memcpy(&value, &word, sizeof value);
        if (!std::isfinite(value)) continue;
        ASSERT_EQ(ShortestFloatTextByPrintf(value), ShortestFloatText(value)) << value;
    }
    for (float value : {0.0f, -0.0f, 0.1f, 1.0f / 3.0f, 300.0f, 16777216.0f, 1e-45f, FLT_MAX, FLT_MIN}) {
        EXPECT_EQ(ShortestFloatTextByPrintf(value), ShortestFloatText(value)) << value;
    }
}

// Both builds read the same texts as numbers, to the same bits, and refuse
// the same others.
TEST(NumberText, StrtodReadsWhatFromCharsReadsAndRefusesTheRest) {
    for (const char* text : {"0", "-0", "1", "0.5", ".5", "5.", "-12.25", "1e5", "1E-5", "1e+5", "2.5e-300",
                             "123456789012345678901234567890", "1e999", "1e-999", "inf", "nan", "-inf", "",
                             "-", "+1", " 1", "1 ", "0x10", "1e", "1e+", "e5", ".", "1..2", "1,5", "١"}) {
        double a = 7, b = 7;
        const bool fromChars = ReadNumberText(text, a);
        const bool strtod = ReadNumberTextByStrtod(text, b);
        EXPECT_EQ(fromChars, strtod) << '"' << text << '"';
        if (fromChars && strtod && !std::isnan(a)) {
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << text;
        }
        float f = 7, g = 7;
        EXPECT_EQ(ReadNumberText(text, f), ReadNumberTextByStrtod(text, g)) << '"' << text << '"';
    }
}

}  // namespace

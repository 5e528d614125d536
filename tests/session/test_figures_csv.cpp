/*
 * Checks the figures CSV header and that each row prints numbers in shortest form, with the
 * per-body light summed into received_light.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "session/figures_csv.h"

namespace {

TEST(FiguresCsv, HeaderThenOneRowAPassInShortestForm) {
    std::ostringstream out;
    WriteFiguresHeader(out);
    // Row 1's received_light is 2.5 + 0 + 0.25 = 2.75; an empty list gives 0 and an empty last
    // field.
    WriteFiguresRow(out, 1, {51, 3, 0.1}, 1.25, {2.5, 0, 0.25});
    WriteFiguresRow(out, 2, {0, 0, 0}, 0, {});
    EXPECT_EQ(out.str(),
              "pass,kinetic_energy,contacts,largest_stick_error,step_ms,received_light,"
              "received_by_body\n"
              "1,51,3,0.1,1.25,2.75,2.5 0 0.25\n"
              "2,0,0,0,0,0,\n");
}

}  // namespace

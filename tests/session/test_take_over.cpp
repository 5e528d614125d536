// Going back and taking over is exact: random sessions that use every scene
// command, gone back a random number of passes and taken over with random
// commands, are field for field (and so dump for dump and hash for hash) the
// straight run cut at that pass and given the same commands.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "session/commands.h"
#include "session/session.h"
#include "session/state_fields.h"
#include "tests/session/random_sessions.h"

namespace {

using test_sessions::IsPass;
using test_sessions::RandomLines;
using test_sessions::RunLines;

// The straight run of `lines` cut where `passes` passes have run: the lines
// up to that pass, then of the rest only those that change the player's tool
// (going back leaves the tool as it is at the end).
std::vector<std::string> CutAt(const std::vector<std::string>& lines, int64_t passes) {
    std::vector<std::string> cut;
    int64_t run = 0;
    for (const std::string& line : lines) {
        ScriptCommand command;
        std::string error;
        ParseScriptLine(line, command, error);
        if (run < passes || (!IsPass(line) && RoleOf(command.kind) == Role::Tool)) {
            cut.push_back(line);
        }
        run += IsPass(line) ? 1 : 0;
    }
    return cut;
}

TEST(TakeOver, GoneBackAndTakenOverIsTheStraightRunCutThereWithTheSameCommands) {
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomLines random(seed);
        const std::vector<std::string> before = random.Make(60);
        const std::vector<std::string> after = random.Make(25);

        Session back;
        StartSession(back);
        RunLines(back, before);
        const int64_t passes = back.passes;
        const int64_t steps = passes == 0 ? 0 : 1 + static_cast<int64_t>(seed * 7919) % passes;
        std::string error;
        ASSERT_TRUE(ReturnSessionTo(back, passes - steps));
        RunLines(back, after);

        Session straight;
        StartSession(straight);
        RunLines(straight, CutAt(before, passes - steps));
        RunLines(straight, after);

        ASSERT_EQ(FirstDifference(back, straight), "") << "back " << steps << " of " << passes;
        EXPECT_EQ(back.play.view, straight.play.view);
        EXPECT_EQ(back.play.shape, straight.play.shape);
        EXPECT_EQ(HashSession(back), HashSession(straight));
        EXPECT_EQ(DumpSession(back), DumpSession(straight));
    }
}

// The player's tool is not the scene's: going back leaves the view and the
// shape chosen as they are, and neither takes over.
TEST(TakeOver, TheViewAndTheShapeChosenStayAsTheyAreAndTakeNothingOver) {
    Session session;
    StartSession(session);
    RunLines(session, {"box 300 200", "step 1", "step 1", "view study", "choose plank", "step 1"});
    ASSERT_TRUE(ReturnSessionTo(session, 1));
    EXPECT_EQ(session.play.view, View::Study);
    EXPECT_EQ(session.play.shape, Shape::Plank);
    RunLines(session, {"view roles", "choose hexagon"});
    EXPECT_EQ(LastSessionPass(session), 3);  // the future is still there
    ASSERT_TRUE(ReturnSessionTo(session, 3));
    EXPECT_EQ(session.play.view, View::Roles);
    EXPECT_EQ(session.play.shape, Shape::Hexagon);
}

// Bounce light is a way of seeing: sessions that switch it on and off at
// random give the hashes and dumps of the same sessions without it, and
// going back leaves it as it is.
TEST(TakeOver, BounceLightChangesNothingInTheWorldAndStaysWhenGoingBack) {
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        RandomLines random(seed);
        const std::vector<std::string> lines = random.Make(150);
        std::vector<std::string> switching;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i % 37 == 5) {
                switching.push_back(i % 2 ? "bounce on" : "bounce off");
            }
            switching.push_back(lines[i]);
        }
        Session plain;
        StartSession(plain);
        RunLines(plain, lines);
        Session bouncing;
        StartSession(bouncing);
        RunLines(bouncing, switching);
        EXPECT_EQ(HashSession(bouncing), HashSession(plain)) << "seed " << seed;
        EXPECT_EQ(DumpSession(bouncing), DumpSession(plain)) << "seed " << seed;
    }
    Session session;
    StartSession(session);
    RunLines(session, {"box 300 200", "step 1", "step 1", "bounce on", "step 1"});
    ASSERT_TRUE(ReturnSessionTo(session, 1));
    EXPECT_TRUE(session.play.bounce);
}

}  // namespace

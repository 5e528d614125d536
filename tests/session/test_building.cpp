// The building commands in scripts: what a dump shows of joints, what a
// refused joint says, and that a recording writes them as it read them.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "session/commands.h"
#include "session/session.h"

namespace {

// The exit status of a script run, with everything it wrote.
struct ScriptRun {
    int status;
    std::string out;
};

// Output and error both go to one stream, so a test can find a refusal message in the same string
// as the dump.
ScriptRun RunText(Session& session, const std::string& text) {
    std::istringstream in(text);
    std::ostringstream out;
    const int status = RunScript(session, in, out, out, nullptr);
    return {status, out.str()};
}

TEST(Building, ADumpListsJointsOnlyWhenThereAreAny) {
    Session plain;
    StartSession(plain);
    // With no joint ever made, the dump has no "joints" key at all, not even an empty list.
    const ScriptRun without = RunText(plain, "gravity on\nbox 320 200\nstep 5\ndump\n");
    ASSERT_EQ(without.status, 0) << without.out;
    EXPECT_EQ(without.out.find("joints"), std::string::npos);

    Session built;
    StartSession(built);
    // The hinge point is 15 pixels above where the box is dropped, so it lands on the box and
    // joins it to the background.
    const ScriptRun with = RunText(built, "gravity on\nrest off\nbox 320 200\nhinge 320 185\nstep 60\ndump\n");
    ASSERT_EQ(with.status, 0) << with.out;
    // The box (place 1) hinged to the background (-1), carrying its weight of 1.
    EXPECT_NE(with.out.find("\"joints\": [[0, 1, -1, 1]]}"), std::string::npos) << with.out;
}

TEST(Building, AJointThatCannotBeMadeStopsTheScriptWithItsLineAndWhy) {
    // Each joint is tried after a box at (300, 200). The rope case is just over the limit: √(640²
    // + 481²) ≈ 800.6 pixels against 800.
    const char* const cases[][2] = {
        {"hinge 500 400", "no body at (500, 400) to hinge"},
        {"spring 310 210 290 190 stiff", "a spring cannot join a body to itself"},
        {"spring 500 400 500 400 weak", "a spring needs a body at one end at least"},
        {"rope 0 0 640 481", "a rope may be at most 800 pixels long (the screen's diagonal)"},
        {"motor 10 10 60", "no body at (10, 10) for a motor to turn"},
    };
    for (const auto& [line, why] : cases) {
        Session session;
        StartSession(session);
        const std::string before = DumpSession(session);
        const ScriptRun run = RunText(session, std::string("box 300 200\n") + line + "\n");
        EXPECT_EQ(run.status, 2) << line;
        EXPECT_NE(run.out.find("line 2"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(why), std::string::npos) << run.out;
        // A refused joint leaves no joint behind.
        EXPECT_EQ(session.world.joints.Size(), 0) << line;
    }
}

// Parsing then formatting must give back the exact text, including negative numbers and an outline
// of four corners.
TEST(Building, TheCommandsReadBackAsTheRecordingsWriteThem) {
    for (const char* line : {"hinge 320 -5", "spring 1 2 3 4 weak", "spring 1 2 3 4 stiff",
                             "rope 10 20 300 400", "motor 320 240 -60", "breakable on",
                             "draw 1 2 3 4 5 6", "draw -1 2 30 4 5 60 7 -8", "erase 5 6"}) {
        ScriptCommand command;
        std::string error;
        ASSERT_TRUE(ParseScriptLine(line, command, error)) << line << ": " << error;
        EXPECT_EQ(FormatScriptLine(command), line);
    }
    ScriptCommand command;
    std::string error;
    // Each bad line must fail to parse. The motor speed 601, a rope with three numbers, fewer than
    // three corners and an odd count of numbers are all refused.
    EXPECT_FALSE(ParseScriptLine("spring 1 2 3 4 soft", command, error));
    EXPECT_EQ(error, "unknown strength 'soft' (weak, medium or stiff)");
    EXPECT_FALSE(ParseScriptLine("motor 1 2 601", command, error));
    EXPECT_FALSE(ParseScriptLine("rope 1 2 3", command, error));
    EXPECT_FALSE(ParseScriptLine("draw 1 2 3 4", command, error));
    EXPECT_EQ(error, "missing argument (usage: draw X1 Y1 X2 Y2 X3 Y3 …)");
    EXPECT_FALSE(ParseScriptLine("draw 1 2 3 4 5 6 7", command, error));
    EXPECT_EQ(error, "an outline's corners come in pairs (usage: draw X1 Y1 X2 Y2 X3 Y3 …)");
}

// The body count stays at 2, what the session held once the box was dropped, so a refused draw or
// erase neither adds nor removes a body.
TEST(Building, ADrawingOrAnEraseThatCannotBeDoneStopsTheScriptWithItsLineAndWhy) {
    // The first outline joins (100, 100) to (200, 200) and then (200, 100) to (100, 200), so two
    // of its sides cross. The second is a 5-pixel triangle.
    const char* const cases[][2] = {
        {"draw 100 100 200 200 200 100 100 200", "the outline crosses itself"},
        {"draw 100 100 105 100 105 105", "the outline is too small"},
        {"erase 500 400", "no body at (500, 400) to erase"},
    };
    for (const auto& [line, why] : cases) {
        Session session;
        StartSession(session);
        const ScriptRun run = RunText(session, std::string("box 300 200\n") + line + "\n");
        EXPECT_EQ(run.status, 2) << line;
        EXPECT_NE(run.out.find("line 2"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(why), std::string::npos) << run.out;
        EXPECT_EQ(session.world.bodies.Size(), 2) << line;
    }
}

// The erases take no pass, so back 1 returns to the pass hashed before them. The hash must then
// show the outline and the rope restored.
TEST(Building, GoingBackBringsAnErasedShapeBackAsItWas) {
    Session session;
    StartSession(session);
    ASSERT_EQ(RunText(session, "gravity on\ndraw 200 100 240 100 240 180 320 180 320 220 200 220\n"
                               "rope 400 100 400 200\nstep 3\n").status, 0);
    const std::string before = HashSession(session);
    const ScriptRun erased = RunText(session, "erase 300 200\nerase 400 150\nstep 1\nback 1\nhash\n");
    ASSERT_EQ(erased.status, 0) << erased.out;
    EXPECT_NE(erased.out.find(before), std::string::npos) << erased.out << " against " << before;
}

// Reset then Next walks the joints in the order they were made. Only the first hinge is made while
// breakable is on, and the flag stays off after the script.
TEST(Building, BreakableMarksTheJointsMadeAfterIt) {
    Session session;
    StartSession(session);
    const ScriptRun run = RunText(session,
                            "box 200 200\nbox 400 200\nbreakable on\nhinge 200 200\n"
                            "breakable off\nhinge 400 200\n");
    ASSERT_EQ(run.status, 0) << run.out;
    session.world.joints.Reset();
    EXPECT_GT(session.world.joints.Next()->breakForce, 0);
    EXPECT_EQ(session.world.joints.Next()->breakForce, 0);
    EXPECT_FALSE(session.breakable);
}

}  // namespace

// Structures built with the joints, as a player builds them with the
// commands: a bridge of planks that carries a load and, breakable, breaks
// under a larger one; a car of a body and two motor wheels that drives.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "dynamics/construction.h"
#include "session/commands.h"
#include "session/session.h"
#include "tools/sim/structures.h"

namespace {

void RunLines(Session& session, const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    ASSERT_EQ(RunScript(session, in, out, out, nullptr), 0) << out.str();
}

// The bridge of these tests: 12 planks from (80, 200) to (560, 200), sagging 80.
constexpr int32_t kLeft = 80, kRight = 560, kTop = 200, kSag = 80;

double DeckY(double x) {
    return kTop + kSag * (1 - std::fabs(x - 320) / 240);
}

// `rows` rows of 10 boxes laid on the bridge, each row just above the last.
std::string Load(int32_t rows) {
    std::string script;
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t k = 0; k < 10; ++k) {
            const int32_t x = 122 + 44 * k;
            const int32_t y = static_cast<int32_t>(DeckY(x)) - 26 - 44 * row;
            script += "box " + std::to_string(x) + " " + std::to_string(y) + "\n";
        }
    }
    return script;
}

struct Outcome {
    int32_t hinges;
    int32_t fallen;  // boxes down on the floor
    double worstForce;
};

// The bridge built (breakable or not) and settled, then loaded with `rows`
// rows of boxes for ten seconds.
Outcome LoadBridge(int32_t rows, bool breakable) {
    Session session;
    StartSession(session);
    RunLines(session, std::string("gravity on\nrest off\nbreakable ") + (breakable ? "on\n" : "off\n") +
                     BridgeScript(kLeft, kRight, kTop, kSag) + "step 120\n");
    const int32_t planks = session.world.bodies.Size();
    RunLines(session, Load(rows));
    Outcome outcome{0, 0, 0};
    for (int32_t pass = 0; pass < 600; ++pass) {
        RunLines(session, "step 1\n");
        for (const Joint& joint : session.world.joints) {
            outcome.worstForce = std::max<double>(outcome.worstForce, joint.force);
        }
    }
    outcome.hinges = session.world.joints.Size();
    int32_t place = 0;
    for (const Body& body : session.world.bodies) {
        outcome.fallen += place++ >= planks && body.centre.y > 440;
    }
    return outcome;
}

TEST(Structures, ABridgeOf12PlanksCarries10BoxesAndMadeBreakableBreaksUnder30) {
    for (const bool breakable : {false, true}) {
        const Outcome ten = LoadBridge(1, breakable);
        EXPECT_EQ(ten.hinges, 13) << breakable;  // two pins and eleven hinges between planks
        EXPECT_EQ(ten.fallen, 0) << breakable;
        EXPECT_LT(ten.worstForce, kBreakForce) << breakable;
    }
    const Outcome thirty = LoadBridge(3, true);
    EXPECT_LT(thirty.hinges, 13);
    EXPECT_GT(thirty.fallen, 5);
    const Outcome held = LoadBridge(3, false);  // unbreakable, it carries them all
    EXPECT_EQ(held.hinges, 13);
    EXPECT_EQ(held.fallen, 0);
}

// The car's centre: the mean of its body's corners (the first body drawn).
double CarX(const Session& session, int32_t carBody) {
    int32_t place = 0;
    for (const Body& body : session.world.bodies) {
        if (place++ == carBody) return body.centre.x;
    }
    return NAN;
}

TEST(Structures, ACarOfABodyAndTwoMotorWheelsDrivesAcrossTheFloorBothWays) {
    for (const int32_t speed : {40, -40}) {
        Session session;
        StartSession(session);
        RunLines(session, "gravity on\n" + CarScript(320, 459, speed) + "step 60\n");
        const double start = CarX(session, 1);
        RunLines(session, "step 180\n");  // three seconds
        const double moved = CarX(session, 1) - start;
        // A wheel of radius 14 rolling at 40 turns a minute covers 2π · 14 · 40 / 60 = 59
        // pixels a second; with some slip, at least half of that.
        EXPECT_GT(moved * (speed > 0 ? 1 : -1), 0.5 * 59 * 3) << speed;
        for (const Joint& joint : session.world.joints) EXPECT_EQ(joint.kind, JointKind::Motor);
    }
}

// The speed figures of the window and the page replay this file: it is the
// benchmark's scene, line for line.
TEST(Structures, TheFiguresScriptIsTheBenchmarksScene) {
    std::ifstream file(std::string(TUMBLE_SOURCE_DIR) + "/tests/web/structures.script");
    ASSERT_TRUE(file) << "tests/web/structures.script";
    std::string text, line;
    while (std::getline(file, line)) {
        if (!line.empty() && line[0] != '#') text += line + "\n";
    }
    EXPECT_EQ(text, StructuresScript(100));
}

// So do the lamps' figures, with the lamps' scene.
TEST(Structures, TheLampsFiguresScriptIsTheBenchmarksScene) {
    std::ifstream file(std::string(TUMBLE_SOURCE_DIR) + "/tests/web/lamps.script");
    ASSERT_TRUE(file) << "tests/web/lamps.script";
    std::string text, line;
    while (std::getline(file, line)) {
        if (!line.empty() && line[0] != '#') text += line + "\n";
    }
    EXPECT_EQ(text, LampsScript(100));
}

}  // namespace

// The sandbox's keys and the right button through the scripted services:
// each acts as its script command and is recorded as it, and what they
// change shows in the frame only while it is in use.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dynamics/drag.h"
#include "session/recording.h"
#include "session/state_dump.h"
#include "session/state_hash.h"
#include "shell/offscreen.h"

namespace {

constexpr uint32_t kYellow = MakeColour(255, 255, 0);

class SandboxKeys : public ::testing::Test {
   protected:
    Offscreen program{true};
    ScriptedInput& input = program.input;
    Session& session = program.app.session;

    int32_t Yellow() {
        const Screen screen = program.Read();
        return static_cast<int32_t>(
            std::count(screen.pixels.begin(), screen.pixels.end(), kYellow));
    }

    // Moves the pointer to (x, y) and lets a pass see it.
    void MoveTo(int32_t x, int32_t y) {
        input.MoveMouse(x - session.mouseX, y - session.mouseY);
        program.Run(1);
    }

    void Click() {
        input.leftButton = true;
        program.Run(1);
        input.leftButton = false;
        program.Run(1);
    }

    const Body& LastBody() {
        const Body* last = nullptr;
        for (const Body& body : session.world.bodies) {
            last = &body;
        }
        return *last;
    }
};

TEST_F(SandboxKeys, GAndKSwitchGravityAndTheRestRule) {
    program.Tap(kKeyG);
    EXPECT_EQ(session.world.settings.Gravity.y, 1);
    program.Tap(kKeyK);
    EXPECT_EQ(session.world.settings.Rest, 0);
    program.Tap(kKeyR);  // a restart keeps both
    EXPECT_EQ(session.world.settings.Gravity.y, 1);
    program.Tap(kKeyG);
    program.Tap(kKeyK);
    EXPECT_EQ(session.world.settings.Gravity.y, 0);
    EXPECT_EQ(session.world.settings.Rest, 1);
}

TEST_F(SandboxKeys, TabChoosesWhatSpaceDropsAndTheCountsShowIt) {
    input.MoveMouse(320, 240);
    program.Run(1);
    const Screen startUp = program.Read();
    program.Tap(kKeyTab);
    program.Tap(kKeyTab);
    program.Tap(kKeyTab);
    program.Tap(kKeyTab);  // the triangle
    EXPECT_EQ(session.play.shape, Shape::Triangle);
    program.Tap(kKeySpace);
    EXPECT_EQ(LastBody().particleCount, 3);
    program.Run(1);
    const Screen chosen = program.Read();
    bool textDiffers = false;  // a line "shape : triangle" below the counts
    for (int32_t y = 32; y < 48; ++y) {
        for (int32_t x = 10; x < 140; ++x) {
            textDiffers = textDiffers || chosen.At(x, y) != startUp.At(x, y);
        }
    }
    EXPECT_TRUE(textDiffers);
    program.Tap(kKeyR);
    EXPECT_EQ(session.play.shape, Shape::Triangle);  // kept through the restart
    program.Tap(kKeyTab);
    program.Tap(kKeyTab);  // round to the 40 × 40 box
    EXPECT_EQ(session.play.shape, Shape::Box40);
}

TEST_F(SandboxKeys, TheRightButtonPinsAndUnpinsTheBodyUnderTheMouse) {
    input.MoveMouse(320, 240);
    program.Tap(kKeySpace);
    const Body& box = LastBody();
    EXPECT_EQ(Yellow(), 0);  // no pin, no cross
    input.rightButton = true;
    program.Run(1);
    EXPECT_TRUE(box.pinned);
    program.Run(3);  // held down: pinned once, not toggled every pass
    EXPECT_TRUE(box.pinned);
    EXPECT_GT(Yellow(), 0);
    input.rightButton = false;
    program.Run(1);
    input.rightButton = true;
    program.Run(2);
    EXPECT_FALSE(box.pinned);
    EXPECT_EQ(Yellow(), 0);
    input.rightButton = false;
    input.MoveMouse(-300, -220);  // over no body: nothing
    program.Run(1);
    input.rightButton = true;
    program.Run(1);
    EXPECT_FALSE(box.pinned);
}

// Each key is recorded as its command, and tumble-sim rebuilds the world from
// the recording bit for bit.
TEST_F(SandboxKeys, ARecordingOfTheSandboxKeysRebuildsTheSameWorld) {
    namespace fs = std::filesystem;
    const fs::path path =
        fs::temp_directory_path() / ("tumble-sandbox-" + std::to_string(getpid()));
    std::string error;
    ASSERT_TRUE(StartRecording(program.app.recording, path.string(),
                               RecordingHeader("test", 0, path.string()), error))
        << error;
    program.Tap(kKeyG);
    input.MoveMouse(300, 100);
    program.Tap(kKeySpace);  // the 40 × 40 box
    program.Tap(kKeyTab);
    program.Tap(kKeySpace);  // a small box on top of it
    program.Run(20);
    input.rightButton = true;
    program.Run(1);
    input.rightButton = false;
    program.Run(10);
    program.Tap(kKeyK);
    program.Run(10);
    ASSERT_TRUE(FinishRecording(program.app, stderr));

    std::ifstream file(path);
    std::stringstream script;
    script << file.rdbuf();
    fs::remove(path);
    for (const char* line : {"\ngravity on\n", "\nbox 300 100\n", "\nchoose small\n",
                             "\nshape small 300 100\n", "\npin\n", "\nrest off\n"}) {
        EXPECT_NE(script.str().find(line), std::string::npos) << line << " in\n" << script.str();
    }
    Session sim;
    StartSession(sim);
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunScript(sim, script, out, err, nullptr), 0) << err.str();
    EXPECT_EQ(DumpSession(sim), DumpState(session));
    EXPECT_EQ(HashSession(sim), HashText(HashState(session)));
    EXPECT_EQ(sim.play.shape, Shape::SmallBox);
}

// The building keys make the joints their commands make, at the mouse;
// a spring and a rope take a press at each end.
TEST_F(SandboxKeys, TheBuildingKeysHingeSpringRopeAndTurnAtTheMouse) {
    MoveTo(200, 200);
    program.Tap(kKeySpace);
    MoveTo(400, 200);
    program.Tap(kKeySpace);
    program.Tap(kKeyJ);  // the second box hinged to the background
    ASSERT_EQ(session.world.joints.Size(), 1);
    EXPECT_EQ(session.world.joints.begin()->kind, JointKind::Hinge);

    program.Tap(kKeyV);  // medium to stiff
    MoveTo(200, 200);
    program.Tap(kKeyN);
    EXPECT_EQ(session.world.joints.Size(), 1);  // one end marked, nothing made yet
    MoveTo(400, 210);
    program.Tap(kKeyN);
    ASSERT_EQ(session.world.joints.Size(), 2);
    auto second = session.world.joints.begin();
    ++second;
    const Joint& spring = *second;
    EXPECT_EQ(spring.kind, JointKind::Spring);
    EXPECT_EQ(spring.stiffness, SpringStiffness(SpringStrength::Stiff));

    MoveTo(100, 100);
    program.Tap(kKeyT);
    MoveTo(100, 180);
    program.Tap(kKeyT);
    EXPECT_EQ(session.world.bodies.Size(), 3 + 5);  // five links of 16

    MoveTo(200, 200);
    input.keysDown[kKeyLeftShift] = 1;
    program.Tap(kKeyM);
    input.keysDown[kKeyLeftShift] = 0;
    const Joint* motor = nullptr;
    for (const Joint& joint : session.world.joints) motor = &joint;
    ASSERT_EQ(motor->kind, JointKind::Motor);
    EXPECT_LT(motor->turnPerStep.y, 0);  // anticlockwise

    program.Tap(kKeyB);
    EXPECT_TRUE(session.breakable);
}

// W begins a drawing, clicks and a held drag add to it, W again makes it; an
// outline that crosses itself is refused on the screen and makes nothing.
TEST_F(SandboxKeys, WDrawsAShapeFromClicksAndDragsAndEErasesIt) {
    program.Tap(kKeyW);
    MoveTo(200, 100);
    Click();
    MoveTo(260, 100);
    Click();
    input.leftButton = true;  // a drag down the right side and along the bottom
    for (int32_t y = 100; y <= 160; y += 5) MoveTo(260, y);
    for (int32_t x = 260; x >= 200; x -= 5) MoveTo(x, 160);
    input.leftButton = false;
    program.Run(1);
    EXPECT_EQ(session.world.bodies.Size(), 1);  // nothing until W again
    program.Tap(kKeyW);
    ASSERT_EQ(session.world.bodies.Size(), 2);
    EXPECT_EQ(LastBody().particleCount, 4);  // the drag's straight runs cleaned to corners
    EXPECT_FALSE(IsGrabbing(session.world));  // drawing never grabbed

    MoveTo(230, 130);
    program.Tap(kKeyE);
    EXPECT_EQ(session.world.bodies.Size(), 1);

    program.Tap(kKeyW);
    for (const auto& [x, y] : {std::pair{100, 100}, {200, 200}, {200, 100}, {100, 200}}) {
        MoveTo(x, y);
        Click();
    }
    program.Tap(kKeyW);
    EXPECT_EQ(session.world.bodies.Size(), 1);
    EXPECT_EQ(program.app.window.note, "the outline crosses itself");
}

// A puts a lamp on the body at the mouse and Shift+A a spot; U makes a solar
// motor, I a sensor the HUD reads, Y turns the mouse's light into a torch;
// a lamp over nothing is refused on the screen.
TEST_F(SandboxKeys, TheLampKeysPlaceLampsSpotsSensorsSolarMotorsAndTheTorch) {
    MoveTo(200, 200);
    program.Tap(kKeySpace);
    MoveTo(400, 200);
    program.Tap(kKeySpace);
    program.Tap(kKeyA);
    MoveTo(200, 200);
    input.keysDown[kKeyLeftShift] = 1;
    program.Tap(kKeyA);
    program.Tap(kKeyU);
    input.keysDown[kKeyLeftShift] = 0;
    program.Tap(kKeyI);
    ASSERT_EQ(session.world.lamps.Size(), 2);
    auto spot = session.world.lamps.begin();
    EXPECT_FALSE(spot->spot);
    ++spot;
    EXPECT_TRUE(spot->spot);
    EXPECT_EQ(spot->at.body.place, 1);
    const Joint* solar = nullptr;
    for (const Joint& joint : session.world.joints) solar = &joint;
    ASSERT_NE(solar, nullptr);
    EXPECT_EQ(solar->kind, JointKind::Solar);
    EXPECT_LT(solar->fullTurn, 0);  // anticlockwise
    EXPECT_EQ(session.world.sensor.place, 1);

    program.Tap(kKeyY);
    EXPECT_TRUE(session.lighting.torch);
    program.Tap(kKeyY);
    EXPECT_FALSE(session.lighting.torch);

    MoveTo(600, 400);
    program.Tap(kKeyA);
    EXPECT_EQ(session.world.lamps.Size(), 2);
    EXPECT_EQ(program.app.window.note, "no body at (600, 400) to carry a lamp");
}

// What the lamp keys made, recorded, replays in tumble-sim to the same world.
TEST_F(SandboxKeys, ARecordingOfTheLampKeysRebuildsTheSameWorld) {
    namespace fs = std::filesystem;
    const fs::path path = fs::temp_directory_path() / ("tumble-lamps-" + std::to_string(getpid()));
    std::string error;
    ASSERT_TRUE(StartRecording(program.app.recording, path.string(),
                               RecordingHeader("test", 0, path.string()), error))
        << error;
    MoveTo(300, 200);
    program.Tap(kKeySpace);
    program.Tap(kKeyG);
    input.keysDown[kKeyLeftShift] = 1;
    program.Tap(kKeyA);  // a spot on the box
    input.keysDown[kKeyLeftShift] = 0;
    program.Tap(kKeyU);  // turned by the light it receives
    program.Tap(kKeyI);
    program.Tap(kKeyY);
    for (int32_t i = 0; i < 10; ++i) MoveTo(300 + 20 * i, 100 + 10 * i);  // the torch follows
    program.Run(20);
    EXPECT_GT(session.lighting.torchHeading.y, 0.4);  // down and to the right
    ASSERT_TRUE(FinishRecording(program.app, stderr));

    std::ifstream file(path);
    std::stringstream script;
    script << file.rdbuf();
    fs::remove(path);
    for (const char* line : {"\nspot 300 200 90 60\n", "\nsolar 300 200 30\n",
                             "\nsensor 300 200\n", "\ntorch on\n"}) {
        EXPECT_NE(script.str().find(line), std::string::npos) << line << " in\n" << script.str();
    }
    Session sim;
    StartSession(sim);
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunScript(sim, script, out, err, nullptr), 0) << err.str();
    EXPECT_EQ(DumpSession(sim), DumpState(session));
    EXPECT_EQ(HashSession(sim), HashText(HashState(session)));
    EXPECT_EQ(ReceivedLightLine(sim), ReceivedLightLine(session));
}

}  // namespace

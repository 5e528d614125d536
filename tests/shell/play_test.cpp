// The play keys and the mouse button through the scripted services, one
// story each: pause, single step, restart, views, drag, help and screenshot.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "dynamics/drag.h"
#include "lighting/light.h"
#include "lighting/shadows.h"
#include "render/light_sprite.h"
#include "render/render_frame.h"
#include "render/study_view.h"
#include "session/state_hash.h"
#include "shell/offscreen.h"
#include "shell/screenshot.h"

namespace {

// The hash of a world and its lighting alone (the rest of the state as a new
// session has it): for scenes reached by different roads, whose pass counts
// and mice differ.
uint64_t HashScene(const World& world, const Lighting& lighting) {
    // Every field other than world and lighting keeps the value a default SessionState has, so two
    // calls give equal hashes exactly when their worlds and lightings hash alike, whatever the
    // pass counts or mice.
    SessionState state;
    state.world = world;
    state.lighting = lighting;
    return HashState(state);
}

// Each test gets its own Offscreen program; the references below point into that program, so
// nothing carries over between tests.
class Play : public ::testing::Test {
   protected:
    Offscreen program{true};
    // Declared after program, so it is bound only once program is built: members are initialised
    // in declaration order.
    ScriptedInput& input = program.input;
    World& world = program.app.session.world;

    void Tap(int32_t key) { program.Tap(key); }

    // A copy of every particle's position in iteration order, taken before and after some passes
    // so that Same can tell whether anything moved.
    std::vector<Vec2> Positions() {
        std::vector<Vec2> positions;
        for (const Particle& p : world.particles) {
            positions.push_back(p.position);
        }
        return positions;
    }

    // Exact float comparison: any drift at all, or a particle added or lost, counts as a change.
    static bool Same(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].x != b[i].x || a[i].y != b[i].y)
                return false;
        }
        return true;
    }

    // Counts pixels equal to the exact colour value, so blended or shaded pixels of a nearby
    // colour are not counted.
    int32_t Count(const Screen& screen, uint32_t colour) {
        return static_cast<int32_t>(std::count(screen.pixels.begin(), screen.pixels.end(), colour));
    }
};

TEST_F(Play, PausedPassesLeaveEveryParticleWhereItWasWhileTheShadowsFollowTheLight) {
    input.MoveMouse(300, 240);
    Tap(kKeySpace);
    input.MoveMouse(10, 5);
    Tap(kKeySpace);  // two overlapping boxes: they keep moving apart while running
    Tap(kKeyP);
    const std::vector<Vec2> frozen = Positions();
    // An empty World leaves only the lighting in the hash, so this value changes only if the
    // lights or their shadows change.
    const uint64_t shadowsBefore = HashScene(World{}, program.app.session.lighting);
    input.MoveMouse(-250, -200);
    program.Run(5);
    EXPECT_TRUE(Same(Positions(), frozen));
    // The first light is the mouse's. MoveMouse is relative: 300 + 10 - 250 = 60 and 240 + 5 - 200
    // = 45, the values checked below.
    const Light& light = *program.app.session.lighting.lights.begin();
    EXPECT_EQ(light.x, 60);
    EXPECT_EQ(light.y, 45);
    EXPECT_NE(HashScene(World{}, program.app.session.lighting),
              shadowsBefore);  // the shadows moved
    EXPECT_TRUE(program.app.session.play.paused);
    // Space still drops a box, which waits for the world to step.
    Tap(kKeySpace);
    // One body in a new world plus the three boxes dropped here makes 4, counted even though the
    // world has not stepped.
    EXPECT_EQ(world.bodies.Size(), 4);
    Tap(kKeyP);
    // Unpausing lets the next pass move the overlapping boxes apart.
    program.Run(1);
    EXPECT_FALSE(Same(Positions(), frozen));
}

TEST_F(Play, OStepsExactlyOnceWhilePausedAndNothingWhileRunning) {
    input.MoveMouse(300, 240);
    Tap(kKeySpace);
    input.MoveMouse(10, 5);
    Tap(kKeySpace);
    Tap(kKeyP);
    const std::vector<Vec2> before = Positions();
    // The key is down for one pass and up the next, giving a single press.
    input.keysDown[kKeyO] = 1;
    program.Run(1);
    input.keysDown[kKeyO] = 0;
    program.Run(1);  // the release is seen at the end of this pass
    EXPECT_TRUE(Same(Positions(), before));
    program.Run(1);  // the one step
    const std::vector<Vec2> stepped = Positions();
    EXPECT_FALSE(Same(stepped, before));
    // Four more passes with nothing pressed move nothing, so the press gave exactly one step.
    program.Run(4);
    EXPECT_TRUE(Same(Positions(), stepped));
    // The request is cleared once it has been used, so it cannot step again.
    EXPECT_FALSE(program.app.session.play.stepOnce);
}

TEST_F(Play, RGivesTheWorldOfANewProgramWithTheLightAtTheMouse) {
    input.MoveMouse(200, 200);
    Tap(kKeySpace);
    Tap(kKeySpace);
    // The button is held with the mouse over the dropped boxes, so the grab begins within these
    // passes.
    input.leftButton = true;
    program.Run(3);
    ASSERT_TRUE(IsGrabbing(world));
    // The restart comes while the grab is still held; the release comes afterwards, to show the
    // grab does not outlive the restart.
    Tap(kKeyR);
    input.leftButton = false;
    program.Run(1);
    // A new program whose mouse ends at the same point is the reference for what a restart must
    // give.
    Offscreen fresh{true};
    fresh.input.MoveMouse(200, 200);
    fresh.Run(3);  // the last pass casts from the mouse, as the restarted program's do
    program.Run(1);
    EXPECT_FALSE(IsGrabbing(world));
    // The dropped boxes are gone: one body and no particles, as a new program starts.
    EXPECT_EQ(world.bodies.Size(), 1);
    EXPECT_EQ(world.particles.Size(), 0);
    // The id counters match a new program's, so a restart resets them instead of counting on from
    // the old world.
    EXPECT_EQ(world.nextBodyId, fresh.app.session.world.nextBodyId);
    EXPECT_EQ(world.nextParticleId, fresh.app.session.world.nextParticleId);
    EXPECT_EQ(HashScene(world, program.app.session.lighting),
              HashScene(fresh.app.session.world, fresh.app.session.lighting));
    const Light& light = *program.app.session.lighting.lights.begin();
    // The light is at the mouse, (200, 200), not where it stood before the restart.
    EXPECT_EQ(light.x, 200);
    EXPECT_EQ(light.y, 200);
}

TEST_F(Play, DCyclesTheThreeViewsAndTheOutlineViewDrawsWhatItAlwaysDrew) {
    Tap(kKeyD);
    EXPECT_EQ(program.app.session.play.view, View::Roles);
    input.MoveMouse(300, 240);
    Tap(kKeySpace);
    program.Run(1);
    EXPECT_GT(Count(program.Read(), MakeColour(0, 0, 255)), 20);  // the braces show in blue

    Tap(kKeyD);
    EXPECT_EQ(program.app.session.play.view, View::Study);
    input.MoveMouse(15, 10);
    Tap(kKeySpace);  // overlapping the first: a candidate pair and contacts in the next step
    program.Run(1);
    // The two overlapping boxes make exactly one candidate pair.
    EXPECT_EQ(program.app.session.trace.pairs.size(), 1u);
    EXPECT_FALSE(program.app.session.trace.contacts.empty());
    program.Run(1);
    Screen study = program.Read();
    EXPECT_GT(Count(study, kBoundsColour), 100);
    EXPECT_GT(Count(study, kPairColour), 0);
    EXPECT_GT(Count(study, kContactColour), 0);

    Tap(kKeyD);
    EXPECT_EQ(program.app.session.play.view, View::Outlines);
    // Plots collected up to this point; the count must stay the same once the view is left.
    const std::size_t plotted = program.app.session.trace.plots.size();
    program.Run(1);
    EXPECT_EQ(program.app.session.trace.plots.size(), plotted);  // nothing collected without the view

    // A program that never left the outline view draws the very same frame.
    Offscreen twin{true};
    // The twin's passes line up with the program's if each tap counts as one pass with the key
    // down and one with it up: 2 passes stand for the two D taps, and the 4 and 6 passes after
    // each drop match the program's passes between drops.
    auto twinPasses = [&](int32_t n) { twin.Run(n); };
    twinPasses(2);
    twin.input.MoveMouse(300, 240);
    twin.input.keysDown[kKeySpace] = 1;
    twinPasses(1);
    twin.input.keysDown[kKeySpace] = 0;
    twinPasses(4);
    twin.input.MoveMouse(15, 10);
    twin.input.keysDown[kKeySpace] = 1;
    twinPasses(1);
    twin.input.keysDown[kKeySpace] = 0;
    twinPasses(6);
    // The whole frame matches pixel for pixel, so the passes spent in the other views left no
    // trace on the drawing or the world.
    EXPECT_EQ(program.Read().pixels, twin.Read().pixels);
    EXPECT_EQ(HashScene(world, program.app.session.lighting),
              HashScene(twin.app.session.world, twin.app.session.lighting));
}

TEST_F(Play, TheLeftButtonDragsTheBoxTowardTheMouseAndLetsItGo) {
    input.MoveMouse(200, 200);
    Tap(kKeySpace);
    input.MoveMouse(15, 15);  // near the bottom-right corner, inside the box
    program.Run(1);
    input.leftButton = true;
    // This pass sees the button pressed with the mouse inside the box, and starts the grab.
    program.Run(1);
    ASSERT_TRUE(IsGrabbing(world));
    EXPECT_EQ(world.particles[world.grab.particle].id, 3);
    // The mouse moves to 200 + 15 + 300 = 515 across and 215 down; the grabbed box is pulled
    // toward it over the sixty passes.
    input.MoveMouse(300, 200);
    program.Run(60);
    const Body& box = BodyOf(world, world.particles[world.grab.particle]);
    EXPECT_GT(box.centre.x, 440);
    EXPECT_GT(box.centre.y, 350);
    const Light& light = *program.app.session.lighting.lights.begin();
    // 200 + 15: the light stays where the mouse was when the grab began, for as long as the grab
    // is held.
    EXPECT_EQ(light.x, 215);  // the light waited where the grab began
    input.leftButton = false;
    program.Run(1);
    EXPECT_FALSE(IsGrabbing(world));
    program.Run(200);
    // Two hundred passes after the release, every particle is still a finite number and lies
    // between 0 and 640 across.
    for (const Particle& p : world.particles) {
        EXPECT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y));
        EXPECT_GE(p.position.x, 0);
        EXPECT_LE(p.position.x, 640);
    }
    // Once the grab is released, the light goes back to the mouse at 515.
    EXPECT_EQ(light.x, 515);
}

TEST_F(Play, FFreezesTheLightAndReleasesItToTheMouse) {
    input.MoveMouse(100, 100);
    program.Run(2);
    // Freezes the light at 100; the mouse then moves to 300 without it.
    Tap(kKeyF);
    input.MoveMouse(200, 100);
    program.Run(3);
    const Light& light = *program.app.session.lighting.lights.begin();
    EXPECT_EQ(light.x, 100);
    Tap(kKeyF);
    program.Run(1);
    // The second F releases the light, and it is back at the mouse, 100 + 200.
    EXPECT_EQ(light.x, 300);
}

TEST_F(Play, HAndF1ShowTheKeysThenTheBuildingTheLampAndTheSceneKeysThenHideThem) {
    program.Run(1);
    // The colour of the help panel's background; fewer text lines leave a smaller panel, so the
    // counts below shrink page by page.
    constexpr uint32_t kPanel = MakeColour(32, 32, 48);
    EXPECT_EQ(Count(program.Read(), kPanel), 0);
    Tap(kKeyH);
    program.Run(1);
    const int32_t keys = Count(program.Read(), kPanel);
    EXPECT_GT(keys, 50000);
    Tap(kKeyH);  // the second page, the building keys: fewer lines
    program.Run(1);
    const int32_t building = Count(program.Read(), kPanel);
    EXPECT_GT(building, 20000);
    EXPECT_LT(building, keys);
    Tap(kKeyH);  // the third page, the lamp keys: fewer still
    program.Run(1);
    const int32_t lamps = Count(program.Read(), kPanel);
    EXPECT_GT(lamps, 10000);
    EXPECT_LT(lamps, building);
    Tap(kKeyF1);  // the fourth page, the scene keys: fewer still
    program.Run(1);
    const int32_t scenes = Count(program.Read(), kPanel);
    EXPECT_GT(scenes, 10000);
    EXPECT_LT(scenes, lamps);
    Tap(kKeyH);
    program.Run(1);
    EXPECT_EQ(Count(program.Read(), kPanel), 0);
}

TEST_F(Play, PausedShowsAThirdTextLine) {
    program.Run(1);
    // Counts pixels with strong red and blue in rows 32 to 47, the band of the third text line; no
    // text there means 0.
    auto lit = [&](const Screen& s) {
        int32_t n = 0;
        for (int32_t y = 32; y < 48; ++y)
            for (int32_t x = 10; x < 80; ++x)
                n += RedOf(s.At(x, y)) >= 200 && BlueOf(s.At(x, y)) >= 200;
        return n;
    };
    EXPECT_EQ(lit(program.Read()), 0);
    Tap(kKeyP);
    program.Run(1);
    EXPECT_GT(lit(program.Read()), 20);
}

// The speed has a line of its own while it is not 1; [ stops at 1/8, ] at 1.
TEST_F(Play, TheSpeedIsShownWhileItIsNotOneAndStaysWithinItsLimits) {
    // The same band as the pause test, wider to fit the speed text.
    auto lit = [&](const Screen& s) {
        int32_t n = 0;
        for (int32_t y = 32; y < 48; ++y)
            for (int32_t x = 10; x < 120; ++x)
                n += RedOf(s.At(x, y)) >= 200 && BlueOf(s.At(x, y)) >= 200;
        return n;
    };
    program.Run(1);
    EXPECT_EQ(lit(program.Read()), 0);
    // Four taps of [ end at slowness 8, and the note names that limit.
    for (int i = 0; i < 4; ++i) {
        Tap(kKeyLeftBracket);
    }
    EXPECT_EQ(program.app.window.slowness, 8);
    EXPECT_EQ(program.app.window.note, "speed 1/8 at slowest");
    program.Run(1);
    EXPECT_GT(lit(program.Read()), 20);
    // Four taps of ] bring the speed back to 1, and the extra line disappears.
    for (int i = 0; i < 4; ++i) {
        Tap(kKeyRightBracket);
    }
    EXPECT_EQ(program.app.window.slowness, 1);
    EXPECT_EQ(program.app.window.note, "speed 1 at fastest");
    program.Run(1);
    EXPECT_EQ(lit(program.Read()), 0);
}

// While paused, a bar along the bottom spans the history with a tick at the
// pass shown: at its right end until Left goes back.
TEST_F(Play, ThePausedFrameShowsWhereTheWorldIsInItsHistory) {
    input.MoveMouse(100, 100);
    Tap(kKeySpace);
    program.Run(40);
    // The tick's spot at the right end of the bar: 11 pixels in from the right edge and 10 up from
    // the bottom.
    const int32_t end = program.services.screenWidth - 11;
    const int32_t tickY = program.services.screenHeight - 10;
    // While the program runs, no bar or tick is drawn there.
    EXPECT_NE(program.Read().RgbAt(end, tickY), "255,255,255");
    Tap(kKeyP);
    program.Run(1);
    EXPECT_EQ(program.Read().RgbAt(end, tickY), "255,255,255");
    for (int i = 0; i < 10; ++i) {
        // Ten steps back move the tick left of the right end.
        Tap(kKeyLeft);
    }
    program.Run(1);
    EXPECT_NE(program.Read().RgbAt(end, tickY), "255,255,255");
}

TEST_F(Play, F12WritesAReadablePngAndAnUnwritableFolderDoesNotStopTheProgram) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tumble-shots-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    program.app.window.screenshotFolder = folder.string();
    Tap(kKeyF12);
    Tap(kKeyF12);  // within the same second: the second name gets "-2"
    program.Run(1);
    std::vector<std::filesystem::path> shots;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        shots.push_back(entry.path());
    }
    // At least two, one for each tap of F12; only the names and headers are checked, not the exact
    // count.
    ASSERT_GE(shots.size(), 2u);
    for (const auto& shot : shots) {
        const std::string name = shot.filename().string();
        // rfind with position 0 is a prefix check: the name must start with "tumble-".
        EXPECT_EQ(name.rfind("tumble-", 0), 0u) << name;
        std::ifstream file(shot, std::ios::binary);
        char magic[8] = {};
        file.read(magic, 8);
        // A PNG file's signature has the letters PNG in bytes 1 to 3.
        EXPECT_EQ(std::string(magic + 1, 3), "PNG") << name;
    }
    std::filesystem::remove_all(folder);

    // A folder that cannot be made or written to; the save must fail with a message only.
    program.app.window.screenshotFolder = "/nonexistent/folder";
    testing::internal::CaptureStderr();
    Tap(kKeyF12);
    program.Run(2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("tumble: cannot save the screenshot"), std::string::npos) << err;
    // The run still ends at its pass limit, so the failed save did not stop the loop.
    EXPECT_EQ(program.Run(1), LoopEnd::PassLimit);
}

TEST(ScreenshotNames, TakeTheTimeAndCountUpPastTakenNames) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tumble-names-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::tm when{};
    // std::tm counts years from 1900 and months from 0, which is why these fields differ from the
    // digits in the expected name.
    when.tm_year = 126;
    when.tm_mon = 11;
    when.tm_mday = 9;
    when.tm_hour = 7;
    when.tm_min = 5;
    when.tm_sec = 3;
    const std::string first = FreeScreenshotPath(folder.string(), when);
    EXPECT_EQ(std::filesystem::path(first).filename(), "tumble-20261209-070503.png");
    // Writing one byte makes the name taken, so the next call has to count up.
    std::ofstream(first).put('x');
    const std::string second = FreeScreenshotPath(folder.string(), when);
    EXPECT_EQ(std::filesystem::path(second).filename(), "tumble-20261209-070503-2.png");
    std::ofstream(second).put('x');
    // Two names taken, so the third call gets "-3".
    EXPECT_EQ(std::filesystem::path(FreeScreenshotPath(folder.string(), when)).filename(),
              "tumble-20261209-070503-3.png");
    std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

// The light keys, with the session recorded: what the keys did, the
// recording says in script commands.
class LightKeys : public Play {
   protected:
    // One recording file per process, removed in TearDown.
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("tumble-light-keys-" + std::to_string(getpid()) + ".script");
    Lighting& lighting = program.app.session.lighting;

    // Recording starts before each test body, so every key a test taps is written to the file.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(StartRecording(program.app.recording, file.string(), "", error)) << error;
    }
    void TearDown() override { std::filesystem::remove(file); }

    // Stops the recording first so that everything is written to the file, then reads the file
    // whole.
    std::string Recorded() {
        std::string error;
        EXPECT_TRUE(StopRecording(program.app.recording, error)) << error;
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The last light in iteration order; the mouse's light means there is always at least one to
    // return.
    const Light& Last() {
        const Light* last = nullptr;
        for (const Light& light : lighting.lights) last = &light;
        return *last;
    }
};

TEST_F(LightKeys, LDropsColouredLightsThatStayAndBackspaceTakesThemBackButNeverTheMouses) {
    input.MoveMouse(100, 100);
    Tap(kKeyL);
    input.MoveMouse(300, 0);
    Tap(kKeyL);
    // The mouse's light plus the two dropped ones.
    ASSERT_EQ(lighting.lights.Size(), 3);
    // The second drop was at 100 + 300 = 400.
    EXPECT_EQ(Last().x, 400);
    EXPECT_EQ(Last().red, kLightPalette[1].red);
    EXPECT_EQ(MouseLight(lighting)->x, 400);  // the mouse's light goes on following
    input.MoveMouse(-300, 200);
    program.Run(2);
    EXPECT_EQ(Last().x, 400);
    // The dropped light stays at 400 while the mouse's light follows the mouse to 100.
    EXPECT_EQ(MouseLight(lighting)->x, 100);
    Tap(kKeyR);
    EXPECT_EQ(lighting.lights.Size(), 3);  // a restart leaves the lights
    // Four Backspaces for only two dropped lights: the extra presses leave the mouse's light, so
    // one remains.
    for (int32_t i = 0; i < 4; ++i) Tap(kKeyBackspace);
    EXPECT_EQ(lighting.lights.Size(), 1);
    program.Run(1);
    EXPECT_EQ(program.services.sprites.count(LightSprite(1)), 0u);
    const std::string recorded = Recorded();
    EXPECT_NE(recorded.find("light 100 100\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("light 400 100\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("unlight\n"), std::string::npos) << recorded;
}

TEST_F(LightKeys, CMinusAndEqualsChangeTheMouseLightAndSSwitchesSoftShadows) {
    Tap(kKeyC);
    // A reference kept through the taps below; the checks read the same light each time.
    const Light& mouse = *MouseLight(lighting);
    EXPECT_EQ(mouse.red, kLightPalette[0].red);
    Tap(kKeyEquals);
    EXPECT_EQ(mouse.radius, 550);
    // The recording holds radius 150 and 100 but never 50, so of these ten taps the last is held
    // at 100.
    for (int32_t i = 0; i < 10; ++i) Tap(kKeyMinus);
    EXPECT_EQ(MouseLight(lighting)->radius, 100);
    MouseLight(lighting)->radius = 1000;  // a script's radius 1000, without nine large redraws
    Tap(kKeyEquals);
    // 1000 is the upper limit, so Equals leaves the radius there.
    EXPECT_EQ(mouse.radius, 1000);

    input.MoveMouse(300, 240);
    Tap(kKeySpace);
    input.MoveMouse(0, -200);
    program.Run(2);
    Tap(kKeyS);
    EXPECT_TRUE(lighting.softShadows);
    EXPECT_EQ(lighting.casters.size(), 1u);  // the hard triangles: the penumbra is the frame's
    Tap(kKeyS);
    EXPECT_FALSE(lighting.softShadows);
    EXPECT_EQ(lighting.casters.size(), 1u);
    const std::string recorded = Recorded();
    for (const char* line :
         {"colour\n", "radius 550\n", "radius 150\n", "radius 100\n", "soft on\n", "soft off\n"}) {
        EXPECT_NE(recorded.find(line), std::string::npos) << line << recorded;
    }
    // Held at the limits: nothing more is written.
    EXPECT_EQ(recorded.find("radius 50\n"), std::string::npos);
    EXPECT_EQ(recorded.find("radius 1050"), std::string::npos);
}

TEST_F(LightKeys, LimitsAreSaidOnTheScreenForAWhileAndChangeNothing) {
    for (int32_t i = 0; i < kMaxDroppedLights; ++i) {
        // The first light is dropped at (40, 100), and each one after it 70 further to the right.
        input.MoveMouse(i == 0 ? 40 : 70, i == 0 ? 100 : 0);
        Tap(kKeyL);
    }
    ASSERT_EQ(DroppedLightCount(lighting), kMaxDroppedLights);
    // Filling the lights up to the limit shows no note; only a refused drop does.
    EXPECT_EQ(program.app.window.note, "");
    const uint64_t before = HashScene(world, lighting);
    Tap(kKeyL);
    EXPECT_EQ(DroppedLightCount(lighting), kMaxDroppedLights);
    // The refused drop leaves the world and the lighting exactly as they were.
    EXPECT_EQ(HashScene(world, lighting), before);
    EXPECT_EQ(program.app.window.note, "at most 8 lights besides the mouse's");
    // The note stands below the counts in yellow while it lasts.
    auto noteShown = [this] {
        const Screen screen = program.Read();
        for (int32_t y = 32; y < 48; ++y) {
            for (int32_t x = 10; x < 200; ++x) {
                const uint32_t colour = screen.At(x, y);
                if (RedOf(colour) > 200 && GreenOf(colour) > 200 && BlueOf(colour) < 60) {
                    return true;
                }
            }
        }
        return false;
    };
    program.Run(1);
    EXPECT_TRUE(noteShown());
    // Moving the scripted clock forward by 2100 makes the note's time run out by the next frame.
    input.clock += 2100;
    program.Run(1);
    EXPECT_FALSE(noteShown());
    // The refused light is not part of the session.
    const std::string recorded = Recorded();
    int32_t lightLines = 0;
    // A match needs a newline just before "light ", so "unlight" lines are not counted.
    for (size_t at = recorded.find("\nlight "); at != std::string::npos;
         at = recorded.find("\nlight ", at + 1)) {
        ++lightLines;
    }
    EXPECT_EQ(lightLines, kMaxDroppedLights) << recorded;

    // The radius at its limit says so too.
    MouseLight(lighting)->radius = kMaxLightRadius;
    Tap(kKeyEquals);
    EXPECT_EQ(program.app.window.note, "radius 1000 at most");
}

}  // namespace

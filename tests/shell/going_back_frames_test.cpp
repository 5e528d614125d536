// Going back in the window shows, pixel for pixel, the frame the live window
// showed at that pass: the world, the lights and their shadows (a light
// inside a hexagon lights only the hexagon), soft shadows' fins and the
// study view's marks. Only what is the window's own stands aside: the text
// at the top left (fps, the counts, "paused", the shape chosen), the study
// view's block at the top right (the frame's own milliseconds) and the
// timeline along the bottom.

#include <gtest/gtest.h>

#include <map>

#include "platform/key_codes.h"
#include "shell/offscreen.h"

namespace {

bool StandsAside(int32_t x, int32_t y) {
    return (x < 200 && y < 90) || (x >= 440 && y < 130) || y >= 450;
}

// The first pixel at which two frames differ outside what stands aside;
// empty when there is none.
std::string FirstDifference(const Screen& a, const Screen& b) {
    for (int32_t y = 0; y < 480; ++y) {
        for (int32_t x = 0; x < 640; ++x) {
            if (!StandsAside(x, y) && a.At(x, y) != b.At(x, y)) {
                return std::to_string(x) + "," + std::to_string(y) + ": " + a.RgbAt(x, y) +
                       " against " + b.RgbAt(x, y);
            }
        }
    }
    return "";
}

// One pass of the live window; the frame it drew showed the session as the
// pass before left it. Kept by pass when no command came after that pass.
void RunKeeping(Offscreen& program, std::map<int64_t, Screen>& frames) {
    const int64_t shown = program.app.session.passes;
    const bool clean = program.app.session.passInputs.empty();
    program.Run(1);
    if (clean) {
        frames[shown] = program.Read();
    }
}

void TapKeeping(Offscreen& program, std::map<int64_t, Screen>& frames, int32_t key) {
    program.input.keysDown[key] = 1;
    RunKeeping(program, frames);
    program.input.keysDown[key] = 0;
    RunKeeping(program, frames);
}

TEST(GoingBackFrames, LeftShowsTheFrameTheLiveWindowShowedAtEveryPass) {
    enum class Way { Outlines, Study, Bounce };
    for (const Way way : {Way::Outlines, Way::Study, Way::Bounce}) {
        SCOPED_TRACE(way == Way::Study ? "study view" : (way == Way::Bounce ? "bounce light" : "outline view"));
        Offscreen program{true};
        std::map<int64_t, Screen> frames;
        program.input.MoveMouse(320, 240);
        for (int32_t i = 0; i < 5; ++i) TapKeeping(program, frames, kKeyTab);  // the hexagon
        TapKeeping(program, frames, kKeySpace);
        program.input.MoveMouse(-60, 10);
        TapKeeping(program, frames, kKeyTab);  // the box again
        TapKeeping(program, frames, kKeySpace);
        program.input.MoveMouse(25, -5);  // half over the hexagon's side
        TapKeeping(program, frames, kKeySpace);
        TapKeeping(program, frames, kKeyS);  // soft shadows
        if (way == Way::Study) {
            TapKeeping(program, frames, kKeyD);
            TapKeeping(program, frames, kKeyD);
        }
        if (way == Way::Bounce) {
            TapKeeping(program, frames, kKeyX);
        }
        if (way != Way::Outlines) {
            // The view and the bounce light are the player's: going back
            // draws every pass as they are now, so only the passes seen so
            // are compared.
            frames.clear();
        }
        program.input.MoveMouse(35, -5);  // the mouse's light inside the hexagon
        for (int32_t i = 0; i < 30; ++i) RunKeeping(program, frames);
        program.input.MoveMouse(0, -150);  // and out again, casting shadows
        for (int32_t i = 0; i < 30; ++i) RunKeeping(program, frames);
        TapKeeping(program, frames, kKeyP);
        // A paused second prepares the way back; no frame shows it.
        RunKeeping(program, frames);  // the frame of the pass P ended
        const Screen paused = program.Read();
        for (int32_t i = 0; i < 60; ++i) {
            program.Run(1);
            ASSERT_EQ(FirstDifference(program.Read(), paused), "") << "paused frame " << i;
        }

        program.input.keysDown[kKeyLeft] = 1;
        int32_t compared = 0;
        for (int32_t frame = 0; frame < 70; ++frame) {
            const int64_t shown = program.app.session.passes;
            program.Run(1);
            if (frames.contains(shown)) {
                ASSERT_EQ(FirstDifference(program.Read(), frames.at(shown)), "")
                    << "gone back to pass " << shown;
                ++compared;
            }
        }
        program.input.keysDown[kKeyLeft] = 0;
        EXPECT_GT(compared, 50);
    }
}

// The view and the shape chosen are the player's: changing them while gone
// back takes nothing over, and the first input of the scene does.
TEST(GoingBackFrames, TheViewAndTheShapeChangeWhileGoneBackAndTakeNothingOver) {
    Offscreen program{true};
    program.input.MoveMouse(300, 200);
    program.Tap(kKeySpace);
    program.Run(20);
    program.Tap(kKeyP);
    program.Run(2);
    program.Tap(kKeyLeft);
    program.Tap(kKeyLeft);
    ASSERT_TRUE(program.app.window.scrubbing);
    const int64_t last = LastSessionPass(program.app.session);
    const int64_t shown = program.app.session.passes;
    ASSERT_LT(shown, last);
    program.Tap(kKeyD);
    program.Tap(kKeyTab);
    EXPECT_EQ(program.app.session.play.view, View::Roles);
    EXPECT_EQ(program.app.session.play.shape, Shape::SmallBox);
    EXPECT_TRUE(program.app.window.scrubbing);
    EXPECT_EQ(program.app.session.passes, shown);
    EXPECT_EQ(LastSessionPass(program.app.session), last);
    program.Tap(kKeySpace);  // a small box dropped: the scene goes on from here
    EXPECT_FALSE(program.app.window.scrubbing);
    EXPECT_EQ(program.app.session.world.bodies.Size(), 3);
    EXPECT_EQ(LastSessionPass(program.app.session), program.app.session.passes);
}

}  // namespace

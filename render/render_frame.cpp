#include "render/render_frame.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "lighting/bounce_light.h"
#include "lighting/received_light.h"
#include "render/help_overlay.h"
#include "render/lit_scene.h"
#include "render/light_sprite.h"
#include "render/scene_words.h"
#include "render/study_view.h"
#include "world/rounding.h"

namespace {

constexpr uint32_t kBlack = MakeColour(0, 0, 0);
constexpr uint32_t kWhite = MakeColour(255, 255, 255);
constexpr uint32_t kRed = MakeColour(255, 0, 0);
constexpr uint32_t kBlue = MakeColour(0, 0, 255);
constexpr uint32_t kYellow = MakeColour(255, 255, 0);
constexpr int32_t kPinArm = 4;  // a pin's cross reaches this many pixels from the centre

// The diagnostic mode: braces (owned by the world body) blue, sides hit as an
// edge in the last step red, the other sides white.
uint32_t StickRoleColour(const World& world, const Stick& stick) {
    if (world.bodies[stick.body].id == kWorldBodyId) {
        return kBlue;
    }
    return stick.collisionCount > 0 ? kRed : kWhite;
}

void DrawStick(const World& world, const Stick& stick, int16_t drawMode, Services& services) {
    const Vec2& a = EndA(world, stick).position;
    const Vec2& b = EndB(world, stick).position;
    const int32_t x1 = RoundToInt32(a.x);
    const int32_t y1 = RoundToInt32(a.y);
    const int32_t x2 = RoundToInt32(b.x);
    const int32_t y2 = RoundToInt32(b.y);
    if (drawMode == 0) {
        SetDefaultColour(services, StickRoleColour(world, stick));
        DrawLine(services, x1, y1, x2, y2);
    } else if (world.bodies[stick.body].id != kWorldBodyId) {
        DrawLine(services, x1, y1, x2, y2, kWhite);  // outlines only: braces stay hidden
    }
}

// The outline view draws as the settings say; the other views colour every
// stick by its role.
void DrawSticks(const World& world, View view, Services& services) {
    const int16_t drawMode = view == View::Outlines ? world.settings.StickDrawMode : 0;
    for (const Stick& stick : world.sticks) {
        DrawStick(world, stick, drawMode, services);
    }
}

// A pinned body shows a cross at its centre; an unpinned one nothing more.
void DrawPins(const World& world, Services& services) {
    for (const Body& body : world.bodies) {
        if (body.pinned) {
            const int32_t x = RoundToInt32(body.centre.x);
            const int32_t y = RoundToInt32(body.centre.y);
            DrawLine(services, x - kPinArm, y - kPinArm, x + kPinArm, y + kPinArm, kYellow);
            DrawLine(services, x - kPinArm, y + kPinArm, x + kPinArm, y - kPinArm, kYellow);
        }
    }
}

constexpr uint32_t kHingeColour = MakeColour(0, 255, 255);
constexpr uint32_t kSpringColour = MakeColour(0, 255, 0);
constexpr uint32_t kMotorColour = MakeColour(255, 0, 255);
constexpr uint32_t kSolarColour = MakeColour(255, 200, 0);

// A ring of eight sides about (x, y), `r` pixels from it to a side's middle.
void DrawRing(Services& services, int32_t x, int32_t y, int32_t r, uint32_t colour) {
    const int32_t s = (r * 5 + 6) / 12;  // half a side: r · tan(22.5°)
    const int32_t corners[8][2] = {{s, -r}, {r, -s}, {r, s}, {s, r}, {-s, r}, {-r, s}, {-r, -s}, {-s, -r}};
    for (int32_t i = 0; i < 8; ++i) {
        const int32_t* a = corners[i];
        const int32_t* b = corners[(i + 1) % 8];
        DrawLine(services, x + a[0], y + a[1], x + b[0], y + b[1], colour);
    }
}

// A zigzag of kSpringZigs teeth from a to b, kSpringWidth pixels either side.
void DrawSpring(Services& services, const Vec2& a, const Vec2& b) {
    constexpr int32_t kSpringZigs = 8;
    constexpr double kSpringWidth = 5;
    Vec2 along = {b.x - a.x, b.y - a.y};
    Vec2 side = {-along.y, along.x};
    Normalise(side);
    int32_t x = RoundToInt32(a.x);
    int32_t y = RoundToInt32(a.y);
    for (int32_t i = 1; i <= 2 * kSpringZigs; ++i) {
        const double t = static_cast<double>(i) / (2 * kSpringZigs);
        const double out = i == 2 * kSpringZigs ? 0 : (i % 2 == 1 ? kSpringWidth : -kSpringWidth);
        const int32_t nx = RoundToInt32(a.x + along.x * t + side.x * out);
        const int32_t ny = RoundToInt32(a.y + along.y * t + side.y * out);
        DrawLine(services, x, y, nx, ny, kSpringColour);
        x = nx;
        y = ny;
    }
}

// A hinge is a ring at its point; a motor a larger ring with an arrow along
// its top, pointing the way it turns (a solar motor's in amber); a spring a zigzag. The study view
// writes each joint's force beside it. The welds inside a drawn shape are
// part of the shape: neither is drawn.
void DrawJoints(const World& world, bool showForces, Services& services) {
    for (const Joint& joint : world.joints) {
        if (joint.kind == JointKind::Weld) {
            continue;
        }
        const Vec2 a = PointPosition(world, joint.a);
        const int32_t x = RoundToInt32(a.x);
        const int32_t y = RoundToInt32(a.y);
        switch (joint.kind) {
            case JointKind::Hinge:
                DrawRing(services, x, y, 3, kHingeColour);
                break;
            case JointKind::Spring:
                DrawSpring(services, a, PointPosition(world, joint.b));
                break;
            case JointKind::Motor:
            case JointKind::Solar: {
                const uint32_t colour =
                    joint.kind == JointKind::Motor ? kMotorColour : kSolarColour;
                DrawRing(services, x, y, 7, colour);
                // A solar motor's way is its full speed's: it may stand still in the dark.
                const double turn =
                    joint.kind == JointKind::Motor ? joint.turnPerStep.y : joint.fullTurn;
                const int32_t way = turn < 0 ? -1 : 1;  // +1: clockwise
                DrawLine(services, x - 6 * way, y - 10, x + 6 * way, y - 10, colour);
                DrawLine(services, x + 6 * way, y - 10, x + 3 * way, y - 13, colour);
                DrawLine(services, x + 6 * way, y - 10, x + 3 * way, y - 7, colour);
                break;
            }
            case JointKind::Weld:
                break;
        }
        if (showForces) {
            char text[32];
            std::snprintf(text, sizeof text, "%.1f", static_cast<double>(joint.force));
            DrawString(services, x + 6, y + 4, text, kWhite, kBlack);
        }
    }
}

// A gesture's points joined in order, and the last to the mouse: the
// drawing so far, or the line from a spring's or a rope's first end.
void DrawSketch(const FrameOptions& options, Services& services) {
    if (options.sketch.empty()) {
        return;
    }
    for (size_t i = 0; i < options.sketch.size(); ++i) {
        const Vec2& from = options.sketch[i];
        const bool last = i + 1 == options.sketch.size();
        const int32_t toX = last ? options.mouseX : RoundToInt32(options.sketch[i + 1].x);
        const int32_t toY = last ? options.mouseY : RoundToInt32(options.sketch[i + 1].y);
        DrawLine(services, RoundToInt32(from.x), RoundToInt32(from.y), toX, toY, kWhite);
    }
}

// Stands in for the system pointer, which the mouse service hides.
void DrawMouseMarker(const FrameOptions& options, Services& services) {
    DrawRect(services, options.mouseX - 2, options.mouseY - 2, 5, 5, kRed);
}

void DrawHeadsUpText(const World& world, const Lighting& lighting, int32_t framesPerSecond,
                     const FrameOptions& options, Services& services) {
    DrawString(services, 10, 0, "fps : " + std::to_string(framesPerSecond), kWhite, kBlack);
    DrawString(services, 10, 16, "e : " + std::to_string(world.bodies.Size()), kWhite, kBlack);
    int32_t y = 32;
    if (options.shape != Shape::Box40) {
        DrawString(services, 10, y, "shape : " + std::string(ShapeName(options.shape)), kWhite,
                   kBlack);
        y += 16;
    }
    if (options.slowness != 1) {
        DrawString(services, 10, y, "speed : 1/" + std::to_string(options.slowness), kWhite,
                   kBlack);
        y += 16;
    }
    if (world.sensor) {
        char text[48];
        std::snprintf(text, sizeof text, "sensor : %.1f",
                      ReceivedLight(world, lighting)[world.sensor.place]);
        DrawString(services, 10, y, text, kWhite, kBlack);
        y += 16;
    }
    if (options.paused) {
        DrawString(services, 10, y, "paused", kWhite, kBlack);
        y += 16;
    }
    if (options.replaying) {
        DrawString(services, 10, y, "replay", kWhite, kBlack);
        y += 16;
    }
    if (!options.gesture.empty()) {
        DrawString(services, 10, y, std::string(options.gesture), kWhite, kBlack);
        y += 16;
    }
    if (!options.note.empty()) {
        DrawString(services, 10, y, std::string(options.note), kYellow, kBlack);
    }
}

constexpr uint32_t kTimelineColour = MakeColour(128, 128, 128);

// A thin bar along the bottom spans the history that can be reached; it is
// filled up to the pass shown, which a tick marks and a line names.
void DrawTimeline(const Timeline& timeline, Services& services) {
    const int32_t left = 10;
    const int32_t width = services.screenWidth - 2 * left;
    const int32_t top = services.screenHeight - 8;
    const int64_t span = std::max<int64_t>(timeline.last - timeline.first, 1);
    const int32_t x =
        left + static_cast<int32_t>((timeline.now - timeline.first) * (width - 1) / span);
    DrawRect(services, left, top, width, 4, kTimelineColour);
    DrawLine(services, left, top + 1, x, top + 1, kWhite);
    DrawLine(services, left, top + 2, x, top + 2, kWhite);
    DrawLine(services, x, top - 3, x, top + 6, kWhite);
    DrawString(services, left, top - 20,
               "pass " + std::to_string(timeline.now) + " of " + std::to_string(timeline.first) +
                   " to " + std::to_string(timeline.last),
               kWhite, kBlack);
}

}  // namespace

void RenderFrame(const World& world, const Lighting& lighting, int32_t framesPerSecond,
                 Services& services, const FrameOptions& options) {
    const auto start = std::chrono::steady_clock::now();
    UpdateLightSprites(services, lighting);
    ClearBackBuffer(services, kBlack);
    if (options.bounce) {
        static std::vector<SurfaceColour> colours;  // kept: once grown, a frame allocates nothing
        OutlineColours(world, colours);
        DrawLitScene(lighting, services, &colours);
    } else {
        DrawLitScene(lighting, services);
    }
    BeginDrawing(services, BackBufferTarget());
    SetDrawingMode(services, kTransparentText | kOutlineRects);
    DrawSticks(world, options.view, services);
    DrawPins(world, services);
    DrawJoints(world, options.view == View::Study, services);
    if (options.view == View::Study) {
        DrawStudyView(world, lighting, {options.trace, options.frameMilliseconds, options.showTimes},
                      services);
    }
    DrawSketch(options, services);
    DrawMouseMarker(options, services);
    DrawHeadsUpText(world, lighting, framesPerSecond, options, services);
    DrawSceneWords(options.sceneTitle, options.sceneNote, services);
    if (options.timeline) {
        DrawTimeline(*options.timeline, services);
    }
    if (!options.help.empty()) {
        DrawHelpOverlay(options.help, options.helpTitle, services);
    }
    EndDrawing(services);
    if (options.drawMilliseconds != nullptr) {
        const auto took = std::chrono::steady_clock::now() - start;
        *options.drawMilliseconds = std::chrono::duration<double, std::milli>(took).count();
    }
    if (options.capture != nullptr) {
        *options.capture = ReadBackBuffer(services);
    }
    PresentFrame(services);
}

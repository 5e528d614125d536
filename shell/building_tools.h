#pragma once

// The window's building gestures, which end as the script commands a
// recording keeps: a spring or a rope takes two presses of its key, one at
// each end; a drawing begins with its key, takes its corners from clicks or
// a held drag of the left button, and becomes a `draw` command when the key
// is pressed again. What a gesture holds until then is the window's alone:
// nothing of it is in the session, so going back and replays never see it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dynamics/construction.h"
#include "session/script.h"

// A motor made with the key turns at this speed (turns a minute).
constexpr int32_t kKeyMotorSpeed = 30;

// A spot made with Shift+A points this far (degrees, clockwise) from its
// body's first side, straight down from a box as it is dropped, and opens
// this wide.
constexpr int32_t kKeySpotAngle = 90;
constexpr int32_t kKeySpotWidth = 60;

// A held drag adds a point once the mouse is this far from the last one.
constexpr int32_t kDrawingSpacing = 4;

struct BuildGesture {
    enum class Kind : int8_t { None, Spring, Rope, Drawing };
    Kind kind = Kind::None;
    std::vector<Vec2> points;  // a spring's or a rope's first end; a drawing's points so far
    SpringStrength strength = SpringStrength::Medium;  // what the next spring is made with
};

// The key of a spring (Kind::Spring) or a rope pressed with the mouse at
// (x, y): the first press marks one end (a press of the other key starts
// over with that one), the second gives the command from the mark to (x, y).
std::optional<ScriptCommand> PressTwoPointKey(BuildGesture& gesture, BuildGesture::Kind kind,
                                              int32_t x, int32_t y);

// The drawing key: starts a drawing, or ends the one under way with its
// command, the points cleaned to the outline's corners. Nothing for a
// drawing of no point (a press and a press again, to give up); `error`
// says why when the points cannot make an outline (the command's own check
// says the rest).
std::optional<ScriptCommand> PressDrawingKey(BuildGesture& gesture, std::string& error);

// The left button while drawing: a click adds the point, a held drag adds
// one every kDrawingSpacing pixels.
void AddDrawnPoint(BuildGesture& gesture, int32_t x, int32_t y, bool pressedNow);

// The next strength for the springs to come: weak, medium, stiff, weak ….
void NextSpringStrength(BuildGesture& gesture);

// The line the frame shows while a gesture is under way ("" when none).
std::string GestureLine(const BuildGesture& gesture);

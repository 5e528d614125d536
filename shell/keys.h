#pragma once

// Every key of the window and what it does, in the order the help lists
// them: the help overlay and `tumble --help` show this table, and the main
// loop acts on it. Every key acts when it is released, but for those that
// act while held (ActsWhileHeld).

#include <cstdint>
#include <span>

#include "lighting/light.h"
#include "platform/key_codes.h"
#include "render/help_overlay.h"

// What a key does. The loop runs the actions of a pass in this order, so
// that a restart comes before a drop of the same pass and the new box stays,
// and so does a scene opened; a shape chosen comes before a drop, so Space
// drops what Tab chose in the same pass; the actions up to SoftOrHard change
// the scene and are recorded, and while a replay plays they are the
// script's, not the user's.
enum class KeyAction {
    Restart,
    OpenGallery,  // the scene of the gallery numbered by the key's amount
    ChooseShape,
    Drop,
    Drag,  // the left button, looked at every pass
    Pin,   // the right button, looked at every pass
    Gravity,
    Rest,
    FreezeOrFollow,
    DropLight,
    RemoveLight,
    NextColour,
    Resize,  // by the sum of the amounts of the keys released
    Hinge,
    Spring,  // a press at each end
    Rope,    // likewise
    Motor,   // with Shift: anticlockwise
    Breakable,
    DrawShape,  // begins a drawing, and makes it
    Erase,
    Lamp,    // with Shift: a spot
    Sensor,
    Solar,   // with Shift: anticlockwise
    Torch,
    SoftOrHard,
    Pause,
    StepOnce,
    NextView,
    Bounce,
    Help,
    Screenshot,
    SaveScene,  // Ctrl+S: writes the scene, changes nothing
    SpringStrength,
    Slower,
    Faster,
    StepBack,     // held: one pass a frame
    StepForward,  // held: one pass a frame
    None,         // a line of the help only
};
constexpr int32_t kKeyActions = static_cast<int32_t>(KeyAction::None);

constexpr int32_t kNoKey = -1;

struct KeyBinding {
    int32_t key;       // a scan code of set 1, or kNoKey
    const char* name;  // as the help shows it; null: the line above speaks for it
    const char* help;
    KeyAction action;
    int32_t amount = 0;  // Resize: how much the radius changes; OpenGallery: the scene
    int32_t page = 1;    // the page of the help overlay that lists it
    // Acts only when Ctrl was held with the key. A key that has such a
    // binding acts as its others only without Ctrl; any other key acts
    // with or without it.
    bool withControl = false;
};

inline constexpr KeyBinding kKeyTable[] = {
    {kKeySpace, "Space", "drop the shape chosen at the mouse", KeyAction::Drop},
    {kKeyTab, "Tab", "next shape: box, small, big, plank ...", KeyAction::ChooseShape},
    {kNoKey, "mouse", "move the mouse's light and the marker", KeyAction::None},
    {kNoKey, "left button", "drag a box", KeyAction::Drag},
    {kNoKey, "right button", "pin or unpin the body at the mouse", KeyAction::Pin},
    {kKeyG, "G", "gravity on or off", KeyAction::Gravity},
    {kKeyK, "K", "resting under gravity on or off", KeyAction::Rest},
    {kKeyP, "P", "pause and resume", KeyAction::Pause},
    {kKeyO, "O", "one step, while paused", KeyAction::StepOnce},
    {kKeyR, "R", "restart with an empty world", KeyAction::Restart},
    {kKeyD, "D", "view: outlines, roles, study", KeyAction::NextView},
    {kKeyF, "F", "freeze the light, or let it follow", KeyAction::FreezeOrFollow},
    {kKeyL, "L", "drop a coloured light at the mouse", KeyAction::DropLight},
    {kKeyBackspace, "Backspace", "remove the last light dropped", KeyAction::RemoveLight},
    {kKeyC, "C", "next colour for the mouse's light", KeyAction::NextColour},
    {kKeyMinus, "- and =", "shrink or grow the mouse's light", KeyAction::Resize,
     -kLightRadiusStep},
    {kKeyEquals, nullptr, nullptr, KeyAction::Resize, kLightRadiusStep},
    {kKeyS, "S", "soft shadows on or off", KeyAction::SoftOrHard},
    {kKeyH, "H or F1", "keys, building keys, lamp keys, scene keys, none", KeyAction::Help},
    {kKeyF1, nullptr, nullptr, KeyAction::Help},
    {kKeyF12, "F12", "save the frame as a PNG", KeyAction::Screenshot},
    {kKeyLeftBracket, "[ and ]", "half or twice the speed, from 1 down to 1/8", KeyAction::Slower},
    {kKeyRightBracket, nullptr, nullptr, KeyAction::Faster},
    {kKeyLeft, "Left", "back one step, while paused (hold: play backwards)", KeyAction::StepBack},
    {kKeyRight, "Right", "forward one step, while paused (hold: play on)", KeyAction::StepForward},
    {kKeyEscape, "Escape", "quit (so does the close box)", KeyAction::None},
    // The building keys: the help's second page.
    {kKeyJ, "J", "hinge the body at the mouse", KeyAction::Hinge, 0, 2},
    {kKeyM, "M", "motor at the mouse (Shift: anticlockwise)", KeyAction::Motor, 0, 2},
    {kKeyN, "N", "spring: N at one end, N again at the other", KeyAction::Spring, 0, 2},
    {kKeyV, "V", "next spring strength: weak, medium, stiff", KeyAction::SpringStrength, 0, 2},
    {kKeyT, "T", "rope: T at one end, T again at the other", KeyAction::Rope, 0, 2},
    {kKeyB, "B", "joints made from now on breakable, or not", KeyAction::Breakable, 0, 2},
    {kKeyW, "W", "draw: W, click or drag an outline, W again", KeyAction::DrawShape, 0, 2},
    {kKeyE, "E", "erase the body at the mouse, joints too", KeyAction::Erase, 0, 2},
    // The lamp keys: the help's third page.
    {kKeyA, "A", "lamp on the body at the mouse (Shift: a spot)", KeyAction::Lamp, 0, 3},
    {kKeyU, "U", "solar motor at the mouse (Shift: anticlockwise)", KeyAction::Solar, 0, 3},
    {kKeyI, "I", "sensor: the HUD shows the body's light", KeyAction::Sensor, 0, 3},
    {kKeyY, "Y", "the mouse's light as a torch, or all round", KeyAction::Torch, 0, 3},
    {kKeyX, "X", "bounce light: bodies reflect in their colours", KeyAction::Bounce, 0, 3},
    // The scene keys: the help's fourth page.
    {kKey1, "1 to 9", "open the gallery's scene of that number", KeyAction::OpenGallery, 1, 4},
    {kKey1 + 1, nullptr, nullptr, KeyAction::OpenGallery, 2, 4},
    {kKey1 + 2, nullptr, nullptr, KeyAction::OpenGallery, 3, 4},
    {kKey1 + 3, nullptr, nullptr, KeyAction::OpenGallery, 4, 4},
    {kKey1 + 4, nullptr, nullptr, KeyAction::OpenGallery, 5, 4},
    {kKey1 + 5, nullptr, nullptr, KeyAction::OpenGallery, 6, 4},
    {kKey1 + 6, nullptr, nullptr, KeyAction::OpenGallery, 7, 4},
    {kKey1 + 7, nullptr, nullptr, KeyAction::OpenGallery, 8, 4},
    {kKey9, nullptr, nullptr, KeyAction::OpenGallery, 9, 4},
    {kKeyS, "Ctrl+S", "save the scene where F12 saves the frame", KeyAction::SaveScene, 0, 4, true},
    {kNoKey, "dropped file", "a scene file dropped on the window opens", KeyAction::None, 0, 4},
};

static_assert(kKey9 - kKey1 == 8, "the digit row's codes follow one another");

// Whether the action repeats every frame while its key is held, rather than
// once on the release.
constexpr bool ActsWhileHeld(KeyAction action) {
    return action == KeyAction::StepBack || action == KeyAction::StepForward;
}

// The table's lines of help, one per named key; of one page of the overlay
// (1: the keys, 2: the building keys, 3: the lamp keys, 4: the scene keys)
// or of all (0).
constexpr int32_t kHelpPages = 4;
std::span<const HelpLine> KeyHelpLines(int32_t page = 0);

// The overlay's title for a page.
const char* HelpPageTitle(int32_t page);

#include "shell/main_loop.h"

#include <bitset>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <vector>

#include "dynamics/drag.h"
#include "dynamics/gravity.h"
#include "lighting/light.h"
#include "platform/png_file.h"
#include "render/render_frame.h"
#include "session/commands.h"
#include "session/scene_file.h"
#include "shell/gallery.h"
#include "shell/keys.h"
#include "shell/screenshot.h"
#include "shell/stop_request.h"
#include "shell/time_controls.h"

namespace {

// Takes every pending window event; true when one of them asks to close.
// A file dropped onto the window waits for the pass's input (the last one
// dropped, when there were several).
bool CloseRequested(App& app, Services& services) {
    while (int32_t event = PollWindowEvent(services)) {
        if (event == kCloseRequest) {
            return true;
        }
        if (event == kFileDropped) {
            app.window.droppedScene = DroppedFile(services);
        }
    }
    return false;
}

constexpr uint32_t kNoteMilliseconds = 2000;
constexpr uint32_t kSceneWordsMilliseconds = 6000;

// Says on the screen, for about two seconds, why something did not happen.
void Note(App& app, Services& services, const std::string& text) {
    app.window.note = text;
    app.window.noteUntil = TickCount(services) + kNoteMilliseconds;
}

// The note while it lasts; empty after.
std::string_view CurrentNote(const App& app, Services& services) {
    const bool showing = static_cast<int32_t>(app.window.noteUntil - TickCount(services)) > 0;
    return showing ? std::string_view(app.window.note) : std::string_view();
}

// Whether the opened scene's title and note are still shown.
bool ShowingSceneWords(const App& app, Services& services) {
    return static_cast<int32_t>(app.window.wordsUntil - TickCount(services)) > 0;
}

// The frame of this pass, written to a file too when F12 asked for it. A
// file that cannot be written is reported, and the program goes on.
void ShowFrame(App& app, Services& services) {
    const Session& session = app.session;
    FrameOptions options;
    options.view = session.play.view;
    options.bounce = session.play.bounce;
    options.trace = &session.trace;
    options.shape = session.play.shape;
    options.paused = session.play.paused;
    options.slowness = app.window.slowness;
    options.replaying = IsReplaying(app.replay);
    if (session.play.paused || app.window.scrubbing) {
        options.timeline =
            Timeline{FirstSessionPass(session), LastSessionPass(session), session.passes};
    }
    if (app.window.helpPage > 0) {
        options.help = KeyHelpLines(app.window.helpPage);
        options.helpTitle = HelpPageTitle(app.window.helpPage);
    }
    const std::string gesture = GestureLine(app.window.gesture);
    options.gesture = gesture;
    options.sketch = app.window.gesture.points;
    options.mouseX = session.mouseX;
    options.mouseY = session.mouseY;
    options.note = CurrentNote(app, services);
    if (ShowingSceneWords(app, services)) {
        options.sceneTitle = session.words.title;
        options.sceneNote = session.words.note;
    }
    options.frameMilliseconds = app.window.frameMilliseconds;
    options.drawMilliseconds = &app.window.frameMilliseconds;
    std::vector<uint32_t> pixels;
    if (app.window.screenshotPending || !app.window.shotFiles.empty()) {
        options.capture = &pixels;
    }
    RenderFrame(session.world, session.lighting, app.timer.framesPerSecond, services, options);
    std::string error;
    for (const std::string& file : app.window.shotFiles) {
        if (!WritePng(pixels, services.screenWidth, services.screenHeight, file, error)) {
            std::fprintf(stderr, "tumble: cannot save the shot %s: %s\n", file.c_str(),
                         error.c_str());
        }
    }
    app.window.shotFiles.clear();
    if (!app.window.screenshotPending) {
        return;
    }
    app.window.screenshotPending = false;
    std::string path;
    if (SaveScreenshot(pixels, services.screenWidth, services.screenHeight,
                       app.window.screenshotFolder, path, error)) {
        std::printf("%s\n", path.c_str());
        std::fflush(stdout);
    } else {
        std::fprintf(stderr, "tumble: cannot save the screenshot: %s\n", error.c_str());
    }
}

void ReportRecordingFailure(const Recording& recording, const std::string& error, std::FILE* err) {
    std::fprintf(err, "tumble: cannot write the recording %s: %s; recording stopped\n",
                 recording.path.c_str(), error.c_str());
}

void FollowPointer(App& app, Services& services);

// An input after going back starts the future again from the pass shown:
// the recording learns how far back the window went, the world sees the
// pointer again, and the input itself takes over (the old future goes).
void StopScrubbing(App& app, Services& services) {
    if (app.window.scrubbing) {
        NoteWayBack(app);
        FollowPointer(app, services);
    }
}

// After a scene opened: the pointer goes on from the scene's mouse, which
// the recording's mouse is now, a gesture of the old scene is gone, the
// button holds what the scene holds (or what it is pressing now), and the
// scene's title and note show for a while (its file's name when it has
// neither).
void SceneOpened(App& app, Services& services, const ScriptCommand& load) {
    PlaceMouse(services, app.session.mouseX, app.session.mouseY);
    app.recording.mouseX = app.session.mouseX;
    app.recording.mouseY = app.session.mouseY;
    app.window.gesture.kind = BuildGesture::Kind::None;
    app.window.gesture.points.clear();
    app.window.leftButtonWasDown = IsGrabbing(app.session.world) || IsLeftButtonDown(services);
    const SceneWords& words = app.session.words;
    if (words.title.empty() && words.note.empty()) {
        Note(app, services, "opened " + std::filesystem::path(load.file).filename().string());
    } else {
        app.window.wordsUntil = TickCount(services) + kSceneWordsMilliseconds;
    }
}

// Runs a command through the session as tumble-sim would, and records it.
// Dumps and hashes go to standard output; a shot is the next frame's. A
// command beyond the language's limits is not run, and one that fails (a
// scene file that is no scene) is not recorded: the screen says why.
// An input of a pass (the command table's role) ends going back; the
// player's tool (the shape chosen, the view) does not.
void Act(App& app, Services& services, const ScriptCommand& command) {
    std::string why;
    if (!CommandAllowed(app.session, command, why)) {
        Note(app, services, why);
        return;
    }
    if (RoleOf(command.kind) == Role::Input) {
        StopScrubbing(app, services);
    }
    const SessionOutput output{std::cout,
                               [&app](const Session&, const std::string& file, std::string&) {
                                   app.window.shotFiles.push_back(file);
                                   return true;
                               }};
    std::string error;
    if (!RunCommand(app.session, command, output, error)) {
        Note(app, services, error);
        return;
    }
    RecordCommand(app.recording, command);
    if (RoleOf(command.kind) == Role::Open) {
        SceneOpened(app, services, command);
    }
}

ScriptCommand Command(CommandKind kind) {
    ScriptCommand command;
    command.kind = kind;
    return command;
}

ScriptCommand AtMouse(CommandKind kind, const Session& session) {
    ScriptCommand command = Command(kind);
    command.x = session.mouseX;
    command.y = session.mouseY;
    return command;
}

// The world sees the pointer where the user moved it.
void FollowPointer(App& app, Services& services) {
    ScriptCommand mouse = Command(CommandKind::Mouse);
    mouse.x = GetMouseX(services);
    mouse.y = GetMouseY(services);
    if (mouse.x != app.session.mouseX || mouse.y != app.session.mouseY) {
        Act(app, services, mouse);
    }
}

// Pressed over a box, the left button grabs it; released, it lets go.
// While a drawing is under way it draws instead.
void HandleButton(App& app, Services& services) {
    const bool down = IsLeftButtonDown(services);
    if (app.window.gesture.kind == BuildGesture::Kind::Drawing) {
        if (down) {
            AddDrawnPoint(app.window.gesture, app.session.mouseX, app.session.mouseY,
                          !app.window.leftButtonWasDown);
        }
        app.window.leftButtonWasDown = down;
        return;
    }
    if (down && !app.window.leftButtonWasDown) {
        Act(app, services, Command(CommandKind::Grab));
    } else if (!down && app.window.leftButtonWasDown) {
        Act(app, services, Command(CommandKind::Release));
    }
    app.window.leftButtonWasDown = down;
}

// Pressed over a body, the right button pins it or unpins it.
void HandleRightButton(App& app, Services& services) {
    const bool down = IsRightButtonDown(services);
    if (down && !app.window.rightButtonWasDown) {
        Act(app, services, Command(CommandKind::Pin));
    }
    app.window.rightButtonWasDown = down;
}

// Space drops the shape chosen; the 40 × 40 box as the box command, as it
// always has been, so that recordings read as before.
ScriptCommand DropCommand(const Session& session) {
    if (session.play.shape == Shape::Box40) {
        return AtMouse(CommandKind::Box, session);
    }
    ScriptCommand command = AtMouse(CommandKind::Shape, session);
    command.shape = session.play.shape;
    return command;
}

// The mouse's light grows or shrinks by `amount`, within its limits; at a
// limit the screen says so.
void ResizeMouseLight(App& app, Services& services, int32_t amount) {
    const Light* light = MouseLight(app.session.lighting);
    if (light == nullptr || amount == 0) {
        return;
    }
    ScriptCommand radius = Command(CommandKind::Radius);
    radius.count = ClampLightRadius(light->radius + amount);
    if (radius.count != light->radius) {
        Act(app, services, radius);
    } else {
        Note(app, services,
             amount > 0 ? "radius " + std::to_string(kMaxLightRadius) + " at most"
                        : "radius " + std::to_string(kMinLightRadius) + " at least");
    }
}

bool ShiftIsDown(Services& services) {
    return IsKeyDown(services, kKeyLeftShift) != 0 || IsKeyDown(services, kKeyRightShift) != 0;
}

// A spring's or a rope's key: the first press marks an end, the second
// makes it.
void TwoPointGesture(App& app, Services& services, BuildGesture::Kind kind) {
    const std::optional<ScriptCommand> command =
        PressTwoPointKey(app.window.gesture, kind, app.session.mouseX, app.session.mouseY);
    if (command) {
        Act(app, services, *command);
    }
}

// The drawing key: begins a drawing, or makes the one under way.
void DrawingGesture(App& app, Services& services) {
    std::string error;
    const std::optional<ScriptCommand> command = PressDrawingKey(app.window.gesture, error);
    if (!error.empty()) {
        Note(app, services, error);
    } else if (command) {
        Act(app, services, *command);
    }
}

// A number key: the gallery's scene of that number, when the gallery is there.
void OpenGalleryScene(App& app, Services& services, int32_t number) {
    const std::string folder = FindGallery(app.window.galleries);
    std::string path;
    std::string error;
    if (folder.empty()) {
        Note(app, services, "the gallery is not installed");
    } else if (!GalleryScene(folder, number, path, error)) {
        Note(app, services, error);
    } else {
        OpenScene(app, services, path, error);
    }
}

// Ctrl+S: the scene where F12 writes its frames; the path on standard
// output and on the screen. Nothing is recorded: the scene does not change.
void SaveSceneBesideShots(App& app, Services& services) {
    std::string path;
    std::string error;
    if (SaveSceneNow(app, path, error)) {
        std::printf("%s\n", path.c_str());
        std::fflush(stdout);
        Note(app, services, path);
    } else {
        std::fprintf(stderr, "tumble: cannot save the scene: %s\n", error.c_str());
        Note(app, services, "cannot save the scene: " + error);
    }
}

// What a key does, as the script command it is where it changes the scene.
void Perform(App& app, Services& services, KeyAction action, int32_t amount) {
    Session& session = app.session;
    PlayState& play = session.play;
    ScriptCommand command;
    std::string why;
    switch (action) {
        case KeyAction::Restart:
            return Act(app, services, Command(CommandKind::Reset));
        case KeyAction::OpenGallery:
            return OpenGalleryScene(app, services, amount);
        case KeyAction::ChooseShape:
            command = Command(CommandKind::Choose);
            command.shape = NextShape(play.shape);
            return Act(app, services, command);
        case KeyAction::Drop:
            return Act(app, services, DropCommand(session));
        case KeyAction::Drag:
            return HandleButton(app, services);
        case KeyAction::Pin:
            return HandleRightButton(app, services);
        case KeyAction::Gravity:
            command = Command(CommandKind::Gravity);
            command.on = !GravityIsOn(session.world);
            return Act(app, services, command);
        case KeyAction::Rest:
            command = Command(CommandKind::Rest);
            command.on = session.world.settings.Rest == 0;
            return Act(app, services, command);
        case KeyAction::FreezeOrFollow:
            return Act(app, services,
                       Command(session.lightFrozen ? CommandKind::Follow : CommandKind::Freeze));
        case KeyAction::DropLight:
            return Act(app, services, AtMouse(CommandKind::Light, session));
        case KeyAction::RemoveLight:
            return Act(app, services, Command(CommandKind::Unlight));
        case KeyAction::NextColour:
            return Act(app, services, Command(CommandKind::Colour));
        case KeyAction::Resize:
            return ResizeMouseLight(app, services, amount);
        case KeyAction::Hinge:
            return Act(app, services, AtMouse(CommandKind::Hinge, session));
        case KeyAction::Motor:
            command = AtMouse(CommandKind::Motor, session);
            command.count = ShiftIsDown(services) ? -kKeyMotorSpeed : kKeyMotorSpeed;
            return Act(app, services, command);
        case KeyAction::Spring:
        case KeyAction::Rope:
            return TwoPointGesture(app, services,
                                   action == KeyAction::Spring ? BuildGesture::Kind::Spring
                                                               : BuildGesture::Kind::Rope);
        case KeyAction::Breakable:
            command = Command(CommandKind::Breakable);
            command.on = !session.breakable;
            Note(app, services, command.on ? "joints made now break" : "joints made now hold");
            return Act(app, services, command);
        case KeyAction::DrawShape:
            return DrawingGesture(app, services);
        case KeyAction::Erase:
            return Act(app, services, AtMouse(CommandKind::Erase, session));
        case KeyAction::Lamp:
            if (ShiftIsDown(services)) {
                command = AtMouse(CommandKind::Spot, session);
                command.angle = kKeySpotAngle;
                command.width = kKeySpotWidth;
                return Act(app, services, command);
            }
            return Act(app, services, AtMouse(CommandKind::Lamp, session));
        case KeyAction::Sensor:
            return Act(app, services, AtMouse(CommandKind::Sensor, session));
        case KeyAction::Solar:
            command = AtMouse(CommandKind::Solar, session);
            command.count = ShiftIsDown(services) ? -kKeyMotorSpeed : kKeyMotorSpeed;
            return Act(app, services, command);
        case KeyAction::Torch:
            command = Command(CommandKind::Torch);
            command.on = !session.lighting.torch;
            return Act(app, services, command);
        case KeyAction::SpringStrength:
            NextSpringStrength(app.window.gesture);
            Note(app, services, std::string(SpringStrengthName(app.window.gesture.strength)) +
                                    " springs");
            return;
        case KeyAction::SoftOrHard:
            command = Command(CommandKind::Soft);
            command.on = !session.lighting.softShadows;
            return Act(app, services, command);
        case KeyAction::Pause:  // going on from the pass shown takes over
            StopScrubbing(app, services);
            play.paused = !play.paused;
            return;
        case KeyAction::StepOnce:
            StopScrubbing(app, services);
            if (play.paused) {
                play.stepOnce = true;
            }
            return;
        case KeyAction::NextView:
            command = Command(CommandKind::View);
            command.view = NextView(play.view);
            return Act(app, services, command);
        case KeyAction::Bounce:
            command = Command(CommandKind::Bounce);
            command.on = !play.bounce;
            return Act(app, services, command);
        case KeyAction::Help:
            app.window.helpPage = (app.window.helpPage + 1) % (kHelpPages + 1);
            return;
        case KeyAction::Screenshot:
            app.window.screenshotPending = true;
            return;
        case KeyAction::SaveScene:
            return SaveSceneBesideShots(app, services);
        case KeyAction::Slower:
        case KeyAction::Faster:
            if (!ChangeSpeed(app.window, action == KeyAction::Slower, why)) {
                Note(app, services, why);
            }
            return;
        case KeyAction::StepBack:
            return StepBack(app);
        case KeyAction::StepForward:
            return StepForward(app);
        case KeyAction::None:
            return;
    }
}

// The keys released since the last snapshot, by action: whether any was,
// and the sum of their amounts. Every key of the table is looked at every
// pass, so that each one's release is seen.
struct KeyReleases {
    bool released[kKeyActions] = {};
    bool down[kKeyActions] = {};  // the actions that act while held
    int32_t amount[kKeyActions] = {};
};

bool ControlIsDown(Services& services) {
    return IsKeyDown(services, kKeyLeftControl) != 0 || IsKeyDown(services, kKeyRightControl) != 0;
}

// Whether some binding of the key asks for Ctrl.
bool HasControlBinding(int32_t key) {
    for (const KeyBinding& binding : kKeyTable) {
        if (binding.key == key && binding.withControl) {
            return true;
        }
    }
    return false;
}

// A key released once is seen by every binding of it: a release is reported
// only once by the services.
KeyReleases ReadKeyReleases(App& app, Services& services) {
    KeyReleases releases;
    std::bitset<256> looked;
    std::bitset<256> released;
    // A key held with Ctrl at any poll while it was down acts as Ctrl+key,
    // whichever of the two is let go first.
    const bool control = ControlIsDown(services);
    for (const KeyBinding& binding : kKeyTable) {
        if (binding.key != kNoKey && control && IsKeyDown(services, binding.key) != 0) {
            app.window.withControl[binding.key] = true;
        }
    }
    for (const KeyBinding& binding : kKeyTable) {
        const int32_t action = static_cast<int32_t>(binding.action);
        if (binding.key == kNoKey || action >= kKeyActions) {
            continue;
        }
        if (!looked[binding.key]) {
            looked[binding.key] = true;
            released[binding.key] = WasKeyReleased(services, binding.key) == 1;
        }
        const bool chord = app.window.withControl[binding.key];
        const bool applies =
            binding.withControl ? chord : !(chord && HasControlBinding(binding.key));
        if (released[binding.key] && applies) {
            releases.released[action] = true;
            // Two number keys at once open one scene, the higher.
            releases.amount[action] = binding.action == KeyAction::OpenGallery
                                          ? binding.amount
                                          : releases.amount[action] + binding.amount;
        }
        if (ActsWhileHeld(binding.action) && IsKeyDown(services, binding.key) != 0) {
            releases.down[action] = true;
        }
    }
    for (int32_t key = 0; key < 256; ++key) {
        if (looked[key] && IsKeyDown(services, key) == 0) {
            app.window.withControl[key] = false;  // up: the next press starts afresh
        }
    }
    return releases;
}

// The actions up to SoftOrHard change the scene; a replay does that in the
// user's place.
bool ChangesScene(KeyAction action) {
    return action <= KeyAction::SoftOrHard;
}

// The pass's controls: the pause and the speed, and while a replay plays,
// whether the script's pass steps. The user's pause and speed hold the
// script too; O steps at once whatever the speed.
PassControls PassControlsFor(App& app) {
    PassControls controls = ControlsFor(app.session.play, app.session.lightFrozen);
    if (!app.session.play.paused && !SlowMotionSteps(app.window)) {
        controls.step = false;
    }
    if (controls.step && ReplayHasPass(app.replay)) {
        controls.step = TakeReplayPass(app.replay);
    }
    return controls;
}

// Lines reach the file at least once a second. A failed write stops the
// recording; the program goes on.
void KeepRecording(App& app, Services& services) {
    const uint32_t clock = TickCount(services);
    if (!IsRecording(app.recording) || clock - app.recording.lastFlush < 1000) {
        return;
    }
    app.recording.lastFlush = clock;
    std::string error;
    if (!FlushRecording(app.recording, error)) {
        ReportRecordingFailure(app.recording, error, stderr);
    }
}

}  // namespace

// Each frame shows the state the previous pass left; the light and the
// marker follow the mouse snapshot of the previous pass.
std::optional<LoopEnd> RunLoopPass(App& app, Services& services) {
    if (StopRequested()) {
        return LoopEnd::StopSignal;
    }
    if (CloseRequested(app, services)) {
        return LoopEnd::CloseRequest;
    }
    UpdateFrameTimer(app.timer, services);
    ShowFrame(app, services);
    PrepareWayBackWhilePaused(app);
    if (!app.window.scrubbing) {
        const PassControls controls = PassControlsFor(app);
        RunPass(app.session, controls);
        RecordPass(app.recording, controls.step);
        app.session.play.stepOnce = false;
    }
    HandleInput(app, services);
    KeepRecording(app, services);
    if (IsKeyDown(services, kKeyEscape) != 0) {
        return LoopEnd::Escape;
    }
    return std::nullopt;
}

LoopEnd RunMainLoop(App& app, Services& services, int64_t passLimit) {
    for (int64_t pass = 0; pass < passLimit; ++pass) {
        if (const std::optional<LoopEnd> end = RunLoopPass(app, services)) {
            return *end;
        }
    }
    return LoopEnd::PassLimit;
}

void UpdateFrameTimer(FrameTimer& timer, Services& services) {
    // An unsigned difference stays right across the wrap of the 32-bit clock
    // after 49.7 days; a signed one would stop the count for good.
    const uint32_t now = TickCount(services);
    timer.elapsed = static_cast<double>(now - static_cast<uint32_t>(timer.lastMark));
    timer.frames = timer.frames + 1;
    if (timer.elapsed > 1000) {
        timer.lastMark = static_cast<double>(TickCount(services));
        timer.framesPerSecond = timer.frames;
        timer.frames = 0;
    }
}

// Every key acts on its release, as Space always has. While a replay plays,
// the script moves the mouse (the pointer with it) and acts on the world in
// the user's place.
void HandleInput(App& app, Services& services) {
    const bool replaying = IsReplaying(app.replay);
    PollKeyboard(services);
    PollMouse(services);
    if (replaying) {
        PlaceMouse(services, app.session.mouseX, app.session.mouseY);
        // The button counts as held while the script holds a box: when the
        // script ends, a button that is up lets go of it, one that is down
        // goes on dragging.
        app.window.leftButtonWasDown = IsGrabbing(app.session.world);
        app.window.rightButtonWasDown = IsRightButtonDown(services);
    } else if (!app.window.scrubbing) {
        FollowPointer(app, services);
    }
    if (!app.window.droppedScene.empty()) {
        std::string error;
        OpenScene(app, services, app.window.droppedScene, error);
        app.window.droppedScene.clear();
    }
    const KeyReleases releases = ReadKeyReleases(app, services);
    const std::bitset<kKeyActions> wasHeld = app.window.heldActions;
    app.window.heldActions.reset();
    for (int32_t index = 0; index < kKeyActions; ++index) {
        const KeyAction action = static_cast<KeyAction>(index);
        // The buttons are looked at every pass; a key acts on its release.
        bool due =
            releases.released[index] || action == KeyAction::Drag || action == KeyAction::Pin;
        if (ActsWhileHeld(action)) {
            // Every frame the key is down, and once for a tap between two polls.
            app.window.heldActions[index] = releases.down[index];
            due = releases.down[index] || (releases.released[index] && !wasHeld[index]);
        }
        if (due && !(replaying && ChangesScene(action))) {
            Perform(app, services, action, releases.amount[index]);
        }
    }
    if (replaying) {
        PlayReplayCommands(app, services);
    }
}

void PlayReplayCommands(App& app, Services& services) {
    while (const ScriptCommand* command = TakeReplayCommand(app.replay)) {
        Act(app, services, *command);
    }
}

bool FinishRecording(App& app, std::FILE* err) {
    NoteWayBack(app);  // a replay ends where the window was left
    std::string error;
    if (!StopRecording(app.recording, error)) {
        ReportRecordingFailure(app.recording, error, err);
    }
    return !app.recording.failed;
}

bool ScriptCanName(const std::string& file) {
    ScriptCommand load;
    load.kind = CommandKind::Load;
    load.file = file;
    const std::string line = FormatScriptLine(load);
    ScriptCommand read;
    std::string error;
    return line.size() <= kMaxScriptLine && line.find('\n') == std::string::npos &&
           ParseScriptLine(line, read, error) && read.kind == CommandKind::Load &&
           read.file == file;
}

std::string SceneFileAsRecorded(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error || absolute.empty() ? path : absolute.lexically_normal().string();
}

bool CheckSceneFile(const std::string& path, std::string& error) {
    Session scratch;
    return LoadSceneFile(scratch, path, error);
}

bool OpenScene(App& app, Services& services, const std::string& path, std::string& error) {
    if (IsReplaying(app.replay)) {
        error = "a replay is playing: open the scene after it";
    } else if (CheckSceneFile(path, error)) {
        ScriptCommand load = Command(CommandKind::Load);
        load.file = SceneFileAsRecorded(path);
        if (IsRecording(app.recording) && !ScriptCanName(load.file)) {
            error = "the recording cannot name " + load.file + " (a space or a control character)";
        } else {
            StopScrubbing(app, services);
            if (RunCommand(app.session, load, SessionOutput{std::cout, nullptr}, error)) {
                RecordCommand(app.recording, load);
                SceneOpened(app, services, load);
                return true;
            }
        }
    }
    // The screen names the file without its folders, so that the problem fits.
    std::string said = error;
    const std::string name = std::filesystem::path(path).filename().string();
    if (const size_t at = said.find(path); at != std::string::npos && !name.empty()) {
        said.replace(at, path.size(), name);
    }
    Note(app, services, said);
    return false;
}

bool SaveSceneNow(const App& app, std::string& path, std::string& error) {
    path = FreeScenePath(app.window.screenshotFolder);
    return SaveSceneFile(app.session, path, error);
}

#include "shell/time_controls.h"

#include "session/commands.h"
#include "shell/keys.h"

void StepBack(App& app) {
    Session& session = app.session;
    if (!session.play.paused || IsReplaying(app.replay)) {
        return;
    }
    const int64_t first = FirstSessionPass(session);
    int64_t target = session.passes;
    while (target > first && !SessionPassStepped(session, target)) {
        --target;
    }
    target = target > first ? target - 1 : first;
    if (target < session.passes && ReturnSessionTo(session, target)) {
        app.window.scrubbing = true;
    }
}

void StepForward(App& app) {
    Session& session = app.session;
    if (!session.play.paused || IsReplaying(app.replay)) {
        return;
    }
    if (!app.window.scrubbing) {
        session.play.stepOnce = true;
        return;
    }
    const int64_t last = LastSessionPass(session);
    int64_t target = session.passes + 1;
    while (target < last && !SessionPassStepped(session, target)) {
        ++target;
    }
    ReturnSessionTo(session, target);
    app.window.scrubbing = target < last;
}

// About a millisecond a stop at crowd 200: the stretch before the last step
// is ready within a second of pausing, and Left held keeps as far ahead of
// the copies it restores as the pause had prepared.
void PrepareWayBackWhilePaused(App& app) {
    constexpr int64_t kStopsPerFrame = 4;
    constexpr int64_t kStopsPerFrameGoingBack = 1;
    if (!app.session.play.paused || IsReplaying(app.replay)) {
        return;
    }
    const auto held = [&app](KeyAction action) {
        return app.window.heldActions[static_cast<std::size_t>(action)];
    };
    if (held(KeyAction::StepForward)) {
        return;
    }
    PrepareSessionWayBack(app.session,
                          held(KeyAction::StepBack) ? kStopsPerFrameGoingBack : kStopsPerFrame);
}

void NoteWayBack(App& app) {
    if (!app.window.scrubbing) {
        return;
    }
    app.window.scrubbing = false;
    const Session& session = app.session;
    ScriptCommand back;
    back.kind = CommandKind::Back;
    back.count = LastSessionPass(session) - session.passes;
    if (back.count > 0) {
        RecordCommand(app.recording, back);
        app.recording.mouseX = session.mouseX;
        app.recording.mouseY = session.mouseY;
    }
}

constexpr int32_t kSlowestMotion = 8;

// The count of passes starts again, so the first step at the new speed comes
// after a whole round of idle passes.
bool ChangeSpeed(WindowState& window, bool slower, std::string& why) {
    const int32_t slowness = slower ? window.slowness * 2 : window.slowness / 2;
    if (slowness < 1 || slowness > kSlowestMotion) {
        why = slower ? "speed 1/" + std::to_string(kSlowestMotion) + " at slowest"
                     : "speed 1 at fastest";
        return false;
    }
    window.slowness = slowness;
    window.slowPasses = 0;
    return true;
}

bool SlowMotionSteps(WindowState& window) {
    window.slowPasses = (window.slowPasses + 1) % window.slowness;
    return window.slowPasses == 0;
}

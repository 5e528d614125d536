// The session's history: every pass is recorded with the scene's commands
// that ran before it (as script lines) and a mark of its controls, and a
// plain copy of the session's state is kept every kSnapshotInterval passes.
// Going back restores the nearest copy and runs the passes after it again.
// Copies of the passes just before the session's (within a budget of their
// own) make going back one pass after another a restore each: those run
// again on the way, and those prepared ahead of it, one with each pass back
// and a few in every frame of a pause, so that the stretch before the
// copies is ready before going back reaches it.

#include <cstdlib>
#include <ostream>

#include "lighting/shadows.h"
#include "session/commands.h"
#include "session/number_text.h"
#include "session/session.h"
#include "session/state_fields.h"

namespace {

// At crowd 200 a copy takes about 118 KB: a copy every 192 passes keeps ten
// minutes (36,000 passes) in about 22 MB, and the copies made on the way back
// hold a stretch of 192 passes in about as much again.
constexpr int64_t kSnapshotInterval = 192;
constexpr std::size_t kPeriodicBudget = 36u << 20;
constexpr std::size_t kNearbyBudget = 24u << 20;

// The last character of a pass's inputs: whether it stepped, whether the
// mouse's light followed the mouse and whether the study view watched it,
// as a letter from 'A' (none of them) to 'H' (all three).
char PassMark(const PassControls& controls) {
    return static_cast<char>('A' + (controls.step ? 1 : 0) + (controls.lightFollows ? 2 : 0) +
                             (controls.studyWatches ? 4 : 0));
}

PassControls ControlsOfMark(char mark) {
    const int32_t bits = mark - 'A';
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

// A copy of the session's state as the history keeps it. The player's tool
// stays out of it. Right after a pass, the shadow triangles and outlines are
// what the pass's rebuild made of the world and the lights where they stood
// (ShadowCaster): the copy leaves them out, about two fifths of it at 200
// boxes, and they are cast again, the same to the bit, when it is restored.
struct KeptState {
    SessionState state;
    bool shadowsLeftOut = false;
};

KeptSnapshot TakeSessionSnapshot(const Session& session) {
    KeptState kept{session, session.shadowsFresh};
    if (kept.shadowsLeftOut) {
        LeaveOutCastShadows(kept.state.lighting);
    }
    const std::size_t bytes = SessionStateBytes(kept.state);
    return KeptSnapshot{0, std::move(kept), bytes};
}

void RestoreSessionSnapshot(Session& session, const std::any& any) {
    const KeptState& kept = std::any_cast<const KeptState&>(any);
    static_cast<SessionState&>(session) = kept.state;
    if (kept.shadowsLeftOut) {
        CastShadowsAgain(session.world, session.lighting);
    }
    session.shadowsFresh = kept.shadowsLeftOut;
}

// What the clock measured of a pass the study view watched goes with the
// pass as a line of its own, "@STEP SHADOWS" (milliseconds, in the shortest
// form that reads back the same): going back shows the times the straight
// run showed, in the numbers and in the step chart.
constexpr char kTimesMark = '@';

std::string TimesLine(const StudyTrace& trace) {
    return kTimesMark + ShortestNumberText(trace.stepMilliseconds) + " " +
           ShortestNumberText(trace.shadowMilliseconds) + "\n";
}

void PutTimesBack(StudyTrace& trace, std::string_view line, bool stepped) {
    const std::string text(line.substr(1));
    char* end = nullptr;
    trace.stepMilliseconds = std::strtod(text.c_str(), &end);
    trace.shadowMilliseconds = std::strtod(end, nullptr);
    if (stepped && !trace.plots.empty()) {
        trace.plots.back().stepMilliseconds = static_cast<float>(trace.stepMilliseconds);
    }
}

// A recorded pass run again: its commands through their actions (none of
// them prints or draws), then the pass as it ran, with the times it took then.
void RerunPass(Session& session, std::string_view inputs) {
    static std::ostream nowhere(nullptr);
    const SessionOutput output{nowhere, nullptr};
    std::string_view lines = inputs.substr(0, inputs.size() - 1);
    std::string_view times;
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        const std::string_view line = lines.substr(0, end);
        ScriptCommand command;
        std::string error;
        if (!line.empty() && line[0] == kTimesMark) {
            times = line;
        } else if (ParseScriptLine(line, command, error)) {
            CommandRowOf(command.kind)->action(session, command, output, error);
        }
        lines.remove_prefix(end + 1);
    }
    const PassControls controls = ControlsOfMark(inputs.back());
    UpdateSession(session, controls);
    if (!times.empty()) {
        PutTimesBack(session.trace, times, controls.step);
    }
    ++session.passes;
}

// Going back stops before a stepped pass (Left skips the idle passes of a
// pause), so those are the passes worth a copy.
bool StopsBefore(const Session& session, int64_t pass) {
    return pass < LastPass(session.history) && SessionPassStepped(session, pass + 1);
}

HistoryHooks HooksOf(Session& session) {
    return {[&session] { return TakeSessionSnapshot(session); },
            [&session](const std::any& state) { RestoreSessionSnapshot(session, state); },
            [&session](std::string_view inputs) { RerunPass(session, inputs); },
            [&session](int64_t pass) { return StopsBefore(session, pass); }};
}

// A session that went back and now goes on takes over from where it is.
void TakeOver(Session& session) {
    if (session.passes < LastPass(session.history)) {
        DropFuture(session.history, session.passes);
    }
}

}  // namespace

void StartSessionHistory(Session& session) {
    session.history = History{};
    session.history.interval = kSnapshotInterval;
    session.history.budget = kPeriodicBudget;
    session.history.nearbyBudget = kNearbyBudget;
    session.passInputs.clear();
    StartHistory(session.history, session.passes, HooksOf(session));
}

void NoteSessionInput(Session& session, const ScriptCommand& command) {
    TakeOver(session);
    session.shadowsFresh = false;
    session.passInputs += FormatScriptLine(command);
    session.passInputs += '\n';
}

void KeepSessionPass(Session& session, const PassControls& controls) {
    if (controls.studyWatches) {
        session.passInputs += TimesLine(session.trace);
    }
    session.passInputs += PassMark(controls);
    KeepPass(session.history, session.passInputs, HooksOf(session));
    session.passInputs.clear();
}

void PrepareSessionPass(Session& session) {
    if (session.history.snapshots.empty()) {
        StartSessionHistory(session);  // a session built without StartSession
    }
    TakeOver(session);
}

bool ReturnSessionTo(Session& session, int64_t pass) {
    if (!ReturnToPass(session.history, pass, HooksOf(session))) {
        return false;
    }
    session.passes = pass;
    session.passInputs.clear();
    return true;
}

int64_t PrepareSessionWayBack(Session& session, int64_t stops) {
    const int64_t passes = session.passes;  // the passes re-run count themselves
    const int64_t prepared = PrepareWayBack(session.history, passes, stops, HooksOf(session));
    session.passes = passes;
    return prepared;
}

int64_t FirstSessionPass(const Session& session) {
    return FirstPass(session.history);
}

int64_t LastSessionPass(const Session& session) {
    return LastPass(session.history);
}

bool SessionPassStepped(const Session& session, int64_t pass) {
    return ControlsOfMark(PassInputs(session.history, pass).back()).step;
}

/*
 * Drives a session pass by pass and reports on it as text. RunPass places UpdateSession between
 * PrepareSessionPass and KeepSessionPass and counts the pass; it times the update only when timing
 * or figures are on. UpdateSession marks the shadows fresh. RunScript reads a script with the same
 * bounded line reader and parser as script.cpp, and runs each allowed command until the first
 * failure, whose kind sets the exit status. The dump, hash, received-light line and timing summary
 * each read the session without changing it.
 */
#include "session/session.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>

#include "lighting/light.h"
#include "lighting/received_light.h"
#include "session/commands.h"
#include "session/figures_csv.h"
#include "session/number_text.h"
#include "session/state_dump.h"
#include "session/state_hash.h"

namespace {

// The value below which the given share of the sorted times lie (nearest rank).
double Percentile(const std::vector<double>& sorted, double share) {
    // Nearest rank over a non-empty list. With ten times, share 0.5 gives rank 5 (index 4), and
    // 0.99 gives ceil(9.9) = 10 (index 9).
    std::size_t rank = static_cast<std::size_t>(std::ceil(share * sorted.size()));
    return sorted[rank > 0 ? rank - 1 : 0];
}

// The light each body but the world body received at the last pass, in
// body order: what `received` prints and `figures` writes.
std::vector<double> ReceivedInBodyOrder(const Session& session) {
    // ReceivedLight is indexed by record place, so each body's place looks up its value. The world
    // body is skipped, and the order is that of the body registry.
    const std::vector<double>& byPlace = ReceivedLight(session.world, session.lighting);
    std::vector<double> received;
    for (const Body& body : session.world.bodies) {
        if (!IsWorldBody(session.world, body)) {
            received.push_back(byPlace[session.world.bodies.RefOf(&body).place]);
        }
    }
    return received;
}

}  // namespace

void StartSession(Session& session) {
    StartWorld(session.world);
    CreateStartLight(session.lighting);
    StartSessionHistory(session);
}

void UpdateSession(Session& session, const PassControls& controls) {
    // The study trace is filled only when the pass's controls watch it.
    UpdateWorld(session.world, session.lighting, session.mouseX, session.mouseY, controls,
                controls.studyWatches ? &session.trace : nullptr);
    session.shadowsFresh = true;
}

void RunPass(Session& session, const PassControls& controls) {
    PrepareSessionPass(session);
    // With neither timing nor figures on, the clock is never read.
    if (!session.timing && !session.figures) {
        UpdateSession(session, controls);
        ++session.passes;
        KeepSessionPass(session, controls);
        return;
    }
    // Only the world update is timed; preparing and keeping the pass are not.
    auto start = std::chrono::steady_clock::now();
    UpdateSession(session, controls);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (session.timing) {
        session.updateSeconds.push_back(took.count());
    }
    // The count goes up before KeepSessionPass and before the figures row, so the row is labelled
    // with the pass just run, its time in milliseconds.
    ++session.passes;
    KeepSessionPass(session, controls);
    if (session.figures) {
        WriteFiguresRow(*session.figures, session.passes, MeasureWorld(session.world),
                        took.count() * 1e3, ReceivedInBodyOrder(session));
    }
}

PassControls ScriptPassControls(const Session& session, bool idle) {
    // A copy, so idling pauses only this pass's controls and leaves session.play as it was.
    PlayState play = session.play;
    play.paused = idle;
    return ControlsFor(play, session.lightFrozen);
}

std::string DumpSession(const Session& session) {
    return DumpState(session);
}

std::string ReceivedLightLine(const Session& session) {
    std::string line = "{\"pass\": " + std::to_string(session.passes) + ", \"received\": [";
    const char* comma = "";
    for (double received : ReceivedInBodyOrder(session)) {
        line += comma;
        line += ShortestNumberText(received);
        comma = ", ";
    }
    return line + "]}";
}

std::string HashSession(const Session& session) {
    return HashText(HashState(session));
}

std::string TimingSummary(const Session& session) {
    std::vector<double> sorted = session.updateSeconds;
    // Sorted only when there are times, since Percentile needs at least one.
    if (sorted.empty()) {
        return "0 passes timed";
    }
    std::sort(sorted.begin(), sorted.end());
    char text[160];
    std::snprintf(text, sizeof text,
                  "%zu passes, world update median %.3f ms, 99th percentile %.3f ms", sorted.size(),
                  Percentile(sorted, 0.5) * 1e3, Percentile(sorted, 0.99) * 1e3);
    return text;
}

int RunScript(Session& session, std::istream& script, std::ostream& out, std::ostream& err,
              const ShotWriter& writeShot) {
    const SessionOutput output{out, writeShot};
    std::string line;
    for (int64_t number = 1;; ++number) {
        const LineRead read = ReadScriptLine(script, line);
        if (read == LineRead::End) {
            return 0;
        }
        ScriptCommand command;
        // Preset for a TooLong line, which is never parsed; a failing check below overwrites it.
        std::string error = TooLongReason();
        int status = 0;
        // Status 2 is for a line that fails to read, parse or pass CommandAllowed. A command that
        // then fails to run gives 1, except an opening command, which gives 2. The script stops at
        // the first nonzero status, leaving the lines after it unread; reaching its end returns 0.
        if (read == LineRead::TooLong || !ParseScriptLine(line, command, error) ||
            !CommandAllowed(session, command, error)) {
            status = 2;  // a malformed line, or one beyond the language's limits
        } else if (!RunCommand(session, command, output, error)) {
            // A scene file that is no scene is bad input, as a malformed line is.
            status = RoleOf(command.kind) == Role::Open ? 2 : 1;
        }
        if (status != 0) {
            err << "tumble-sim: line " << number << ": " << error << ": " << QuoteScriptLine(line)
                << '\n';
            return status;
        }
    }
}

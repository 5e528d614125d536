/*
 * Each script command is one row of a constant table that holds its name, role, argument shape,
 * range, help line, an action and an optional check. The lookup functions search that table one
 * row at a time, by name or by kind. RunCommand finds the row for a command's kind and runs its
 * check. It notes Input commands in the session's history and then runs the action, which returns
 * false with a message when it fails. Every action has the one CommandAction signature, so most
 * ignore the output or the error. Lights, joints, drawn shapes, erasures and lamps are followed by
 * a full shadow rebuild once they have succeeded.
 */
#include "session/commands.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <ostream>

#include "dynamics/drag.h"
#include "dynamics/gravity.h"
#include "dynamics/pins.h"
#include "dynamics/rest.h"
#include "lighting/lamps.h"
#include "lighting/light.h"
#include "lighting/received_light.h"
#include "lighting/shadows.h"
#include "session/figures_csv.h"
#include "session/scene_file.h"
#include "session/state_dump.h"
#include "world/factories.h"
#include "world/outline_pieces.h"

namespace {

using Output = SessionOutput;

// A change to the set of casters casts every shadow again at once, so that no
// frame shows a light without its shadows or the shadows of one that is gone.
void RecastShadows(Session& session) {
    // Every caller calls this only after its change has gone through, so a refused build, drawing,
    // erasure or lamp leaves the shadows as they were.
    BuildShadows(session.world, session.lighting);
}

// The coordinates arrive already held within ±kMaxScriptCoordinate by the row's range; dropping
// never fails, so the error is left untouched.
bool DropBoxAt(Session& session, const ScriptCommand& command, const Output&, std::string&) {
    DropBox(session.world, command.x, command.y);
    return true;
}

bool DropShapeAt(Session& session, const ScriptCommand& command, const Output&, std::string&) {
    DropShape(session.world, command.shape, command.x, command.y);
    return true;
}

// What Space drops; kept through a restart, as the view is.
bool ChooseShape(Session& session, const ScriptCommand& command, const Output&, std::string&) {
    // The shape is kept in the play state, not in the world, and the row's role is Tool, so going
    // back through the history leaves it as it is.
    session.play.shape = command.shape;
    return true;
}

bool SwitchGravity(Session& session, const ScriptCommand& command, const Output&, std::string&) {
    SetGravity(session.world, command.on);
    return true;
}

bool SwitchRest(Session& session, const ScriptCommand& command, const Output&, std::string&) {
    SetRest(session.world, command.on);
    return true;
}

// Nothing happens when no body is at the mouse.
bool PinAtMouse(Session& session, const ScriptCommand&, const Output&, std::string&) {
    // Reads the mouse position that MoveMouse last stored, not a position carried by this command.
    TogglePinAt(session.world, session.mouseX, session.mouseY);
    return true;
}

bool MoveMouse(Session& session, const ScriptCommand& command, const Output&, std::string&) {
    // Only the stored position changes here; the pin and grab commands read it, and the light is
    // moved to it later, during the passes.
    session.mouseX = command.x;
    session.mouseY = command.y;
    return true;
}

bool RunPasses(Session& session, const ScriptCommand& command, const Output&, std::string&) {
    // The controls are made once and shared by every pass of the loop. Idle asks for them as a
    // paused window runs, with no step. A count of 0 runs no pass, and the row holds N at most
    // kMaxPasses.
    const PassControls controls = ScriptPassControls(session, command.kind == CommandKind::Idle);
    for (int64_t i = 0; i < command.count; ++i) {
        RunPass(session, controls);
    }
    return true;
}

bool Restart(Session& session, const ScriptCommand&, const Output&, std::string&) {
    // The frozen flag and the mouse position are passed so that the new scene's light is placed as
    // the current settings say. The play state, with its view and shape, is not touched.
    RestartScene(session.world, session.lighting, session.lightFrozen, session.mouseX,
                 session.mouseY);
    session.trace = StudyTrace{};  // nothing of the old world is left to show
    return true;
}

bool GrabAtMouse(Session& session, const ScriptCommand&, const Output&, std::string&) {
    GrabAt(session.world, session.mouseX, session.mouseY);
    return true;
}

bool LetGo(Session& session, const ScriptCommand&, const Output&, std::string&) {
    ReleaseGrab(session.world);
    return true;
}

bool FreezeOrFollow(Session& session, const ScriptCommand& command, const Output&, std::string&) {
    // One action serves both rows: freeze sets the flag, and follow (any other kind) clears it.
    session.lightFrozen = command.kind == CommandKind::Freeze;
    return true;
}

bool ShowView(Session& session, const ScriptCommand& command, const Output&, std::string&) {
    SetView(session.play, command.view);
    return true;
}

bool SwitchBounce(Session& session, const ScriptCommand& command, const Output&, std::string&) {
    session.play.bounce = command.on;
    return true;
}

bool PrintDump(Session& session, const ScriptCommand&, const Output& output, std::string&) {
    // Flushing after each line lets a program that reads this stream see every dump as soon as the
    // command has run.
    output.out << DumpSession(session) << '\n' << std::flush;
    return true;
}

bool PrintHash(Session& session, const ScriptCommand&, const Output& output, std::string&) {
    output.out << HashSession(session) << '\n' << std::flush;
    return true;
}

bool PrintTrace(Session& session, const ScriptCommand&, const Output& output, std::string&) {
    // The last argument tells DumpTrace whether the study view is the one being shown.
    output.out << DumpTrace(session.world, session.lighting, session.trace,
                            session.play.view == View::Study)
               << '\n'
               << std::flush;
    return true;
}

bool WriteShot(Session& session, const ScriptCommand& command, const Output& output,
               std::string& error) {
    // The shot writer is empty when no renderer is linked in; the command then fails, and a script
    // stops at that line.
    if (!output.writeShot) {
        error = "this build of tumble-sim cannot render pictures";
        return false;
    }
    return output.writeShot(session, command.file, error);
}

bool AddLight(Session& session, const ScriptCommand& command, const Output&, std::string&) {
    // The light row's RoomForLight check has already run through CommandAllowed. DropLight returns
    // null when it made no light, and in that case there is nothing new to cast shadows for.
    if (DropLight(session.lighting, command.x, command.y) != nullptr) {
        RecastShadows(session);
    }
    return true;
}

bool RoomForLight(const Session& session, const ScriptCommand&, std::string& why) {
    // Only dropped lights are counted, so the mouse's light never uses up a place, as the refusal
    // message says.
    if (DroppedLightCount(session.lighting) < kMaxDroppedLights) {
        return true;
    }
    why = "at most " + std::to_string(kMaxDroppedLights) + " lights besides the mouse's";
    return false;
}

bool RemoveLight(Session& session, const ScriptCommand&, const Output&, std::string&) {
    // False when no dropped light is left; the command still succeeds, and no recast is needed.
    if (RemoveLastLight(session.lighting)) {
        RecastShadows(session);
    }
    return true;
}

bool NextColour(Session& session, const ScriptCommand&, const Output&, std::string&) {
    // With no mouse light the command does nothing and still succeeds.
    if (Light* light = MouseLight(session.lighting)) {
        SetLightColour(*light, NextLightColour(*light));
    }
    return true;
}

bool SetRadius(Session& session, const ScriptCommand& command, const Output&, std::string&) {
    if (Light* light = MouseLight(session.lighting)) {
        // The count is an int64; it is narrowed to int32 for the clamp, and the clamped result is
        // narrowed again to the int16 radius field.
        light->radius = static_cast<int16_t>(ClampLightRadius(static_cast<int32_t>(command.count)));
    }
    return true;
}

// The shadow triangles are the hard ones either way: only the frame changes.
bool SetSoft(Session& session, const ScriptCommand& command, const Output&, std::string&) {
    session.lighting.softShadows = command.on;
    return true;
}

bool GoBack(Session& session, const ScriptCommand& command, const Output&, std::string& error) {
    // Reachable is the number of passes back to the first one the history holds. With passes 120
    // and a first pass of 100, reachable is 20: "back 25" fails with "the history holds 20", and
    // "back 20" returns to pass 100.
    const int64_t reachable = session.passes - FirstSessionPass(session);
    if (command.count > reachable) {
        error = "cannot go back " + std::to_string(command.count) + " passes: the history holds " +
                std::to_string(reachable);
        return false;
    }
    return ReturnSessionTo(session, session.passes - command.count);
}

bool WriteFigures(Session& session, const ScriptCommand& command, const Output&,
                  std::string& error) {
    // errno is cleared first, so a failed open that sets no errno reports "open failed" instead of
    // an error left over from an earlier call.
    errno = 0;
    auto file = std::make_shared<std::ofstream>(command.file);
    if (!*file) {
        error = "cannot write " + command.file + ": " +
                (errno != 0 ? std::strerror(errno) : "open failed");
        return false;
    }
    WriteFiguresHeader(*file);
    // The header is written before the stream goes into the session. Replacing session.figures
    // releases the previous stream, which closes it unless some other owner still holds it.
    session.figures = std::move(file);
    return true;
}

// The point (X, Y) of a building command.
Vec2 PointOf(const ScriptCommand& command) {
    // Script coordinates are whole numbers; the world works in doubles.
    return {static_cast<double>(command.x), static_cast<double>(command.y)};
}

// The joint a building command asks for, as the session's tool makes it.
BuildOrder OrderOf(const Session& session, const ScriptCommand& command) {
    // Only the kind is chosen by the switch. Hinge and any kind not named there build a hinge, and
    // the other fields are copied whatever the kind.
    BuildOrder order;
    switch (command.kind) {
        case CommandKind::Spring:
            order.kind = BuildKind::Spring;
            break;
        case CommandKind::Rope:
            order.kind = BuildKind::Rope;
            break;
        case CommandKind::Motor:
            order.kind = BuildKind::Motor;
            break;
        case CommandKind::Solar:
            order.kind = BuildKind::Solar;
            break;
        default:
            order.kind = BuildKind::Hinge;
            break;
    }
    order.from = PointOf(command);
    order.to = {static_cast<double>(command.x2), static_cast<double>(command.y2)};
    order.strength = command.strength;
    order.turnsAMinute = static_cast<int32_t>(command.count);
    // The breakable switch is read when the order is made, so switching it changes only joints
    // built afterwards.
    order.breakable = session.breakable;
    return order;
}

bool Buildable(const Session& session, const ScriptCommand& command, std::string& why) {
    // The check and the action both build their order through OrderOf, so the order that is judged
    // is the same one that gets built.
    return CanBuild(session.world, OrderOf(session, command), why);
}

// Shadows are cast again at once: a rope's links are new casters.
bool BuildJoint(Session& session, const ScriptCommand& command, const Output&,
                std::string& error) {
    // On failure Build's message is returned as it stands, and the shadows are not cast again.
    if (!Build(session.world, OrderOf(session, command), error)) {
        return false;
    }
    RecastShadows(session);
    return true;
}

// Ties the help line's "at most 32 corners" to the constant: changing the limit breaks the build
// until the help text is changed as well.
static_assert(kMaxOutlineCorners == 32, "the draw command's help names the limit");

std::vector<Vec2> OutlineOf(const ScriptCommand& command) {
    std::vector<Vec2> outline;
    // The flat list is read in X, Y pairs. Writing the test as i + 1 < size keeps size - 1 from
    // wrapping when the list is empty, and drops a trailing unpaired number: 7 numbers give 3
    // points, and an empty list gives an empty outline.
    for (std::size_t i = 0; i + 1 < command.outline.size(); i += 2) {
        outline.push_back({static_cast<double>(command.outline[i]),
                           static_cast<double>(command.outline[i + 1])});
    }
    return outline;
}

bool Drawable(const Session& session, const ScriptCommand& command, std::string& why) {
    // The check and the action both rebuild the outline from the command, so both judge the same
    // points.
    return CanDraw(session.world, OutlineOf(command), why);
}

bool DrawShape(Session& session, const ScriptCommand& command, const Output&, std::string& error) {
    if (!Draw(session.world, OutlineOf(command), error)) {
        return false;
    }
    RecastShadows(session);
    return true;
}

bool Erasable(const Session& session, const ScriptCommand& command, std::string& why) {
    return CanErase(session.world, PointOf(command), why);
}

// Shadows are cast again at once, so that no frame shows the shadow of a
// body that is gone.
bool EraseAt(Session& session, const ScriptCommand& command, const Output&, std::string& error) {
    // On failure the world and the shadows are both left as they were, and Erase's message is
    // passed on.
    if (!Erase(session.world, PointOf(command), error)) {
        return false;
    }
    RecastShadows(session);
    return true;
}

bool SwitchBreakable(Session& session, const ScriptCommand& command, const Output&, std::string&) {
    // Stored for OrderOf to read; joints already built keep the setting they were made with.
    session.breakable = command.on;
    return true;
}

LampOrder LampOrderOf(const ScriptCommand& command) {
    // Only the spot kind sets spot. Angle and width are copied for the lamp kind too, even though
    // that row reads nothing but a point.
    LampOrder order;
    order.at = PointOf(command);
    order.spot = command.kind == CommandKind::Spot;
    order.angle = command.angle;
    order.width = command.width;
    return order;
}

bool LampPlaceable(const Session& session, const ScriptCommand& command, std::string& why) {
    return CanPlaceLamp(session.world, LampOrderOf(command), why);
}

// Shadows are cast again at once: the lamp is a new caster.
bool PlaceLampAt(Session& session, const ScriptCommand& command, const Output&,
                 std::string& error) {
    // On a refusal the shadows are not cast again, and PlaceLamp's message is returned.
    if (!PlaceLamp(session.world, LampOrderOf(command), error)) {
        return false;
    }
    RecastShadows(session);
    return true;
}

bool SensorPlaceable(const Session& session, const ScriptCommand& command, std::string& why) {
    return CanMarkSensor(session.world, PointOf(command), why);
}

bool MarkSensorAt(Session& session, const ScriptCommand& command, const Output&,
                  std::string& error) {
    // Unlike lamps and joints, marking a sensor is not followed by a shadow rebuild.
    return MarkSensor(session.world, PointOf(command), error);
}

bool SwitchTorch(Session& session, const ScriptCommand& command, const Output&, std::string&) {
    session.lighting.torch = command.on;
    return true;
}

bool SaveScene(Session& session, const ScriptCommand& command, const Output&, std::string& error) {
    return SaveSceneFile(session, command.file, error);
}

bool LoadScene(Session& session, const ScriptCommand& command, const Output&, std::string& error) {
    // The row's role is Open: the session becomes the saved one, and its history starts again from
    // there.
    return LoadSceneFile(session, command.file, error);
}

bool SetTitle(Session& session, const ScriptCommand& command, const Output&, std::string&) {
    // The text's length is held to kMaxScriptText before it reaches this action.
    session.words.title = command.text;
    return true;
}

bool SetNote(Session& session, const ScriptCommand& command, const Output&, std::string&) {
    session.words.note = command.text;
    return true;
}

bool PrintReceived(Session& session, const ScriptCommand&, const Output& output, std::string&) {
    output.out << ReceivedLightLine(session) << '\n' << std::flush;
    return true;
}

// The upper bound of step, idle and back counts, even though counts are held in int64.
constexpr int64_t kMaxPasses = INT32_MAX;

// clang-format off
constexpr CommandRow kCommands[] = {
    {"box", CommandKind::Box, Role::Input, Arguments::Point, "X Y", -kMaxScriptCoordinate, kMaxScriptCoordinate,
     "drop a 40 x 40 box centred on (X, Y), as Space does", DropBoxAt},
    {"shape", CommandKind::Shape, Role::Input, Arguments::ShapePoint, "NAME X Y", -kMaxScriptCoordinate,
     kMaxScriptCoordinate, "drop the shape NAME centred on (X, Y), as Space does", DropShapeAt},
    {"choose", CommandKind::Choose, Role::Tool, Arguments::Shape, "NAME", 0, 0,
     "Space drops the shape NAME from now on, as Tab chooses", ChooseShape},
    {"mouse", CommandKind::Mouse, Role::Input, Arguments::Point, "X Y", -kMaxScriptCoordinate, kMaxScriptCoordinate,
     "move the mouse; the light follows after each pass", MoveMouse},
    {"step", CommandKind::Step, Role::Passes, Arguments::Count, "N", 0, kMaxPasses,
     "run N passes of the world", RunPasses},
    {"idle", CommandKind::Idle, Role::Passes, Arguments::Count, "N", 0, kMaxPasses,
     "run N passes as a paused window does: no step", RunPasses},
    {"reset", CommandKind::Reset, Role::Input, Arguments::None, "", 0, 0,
     "the world as at start-up, the light at the mouse", Restart},
    {"grab", CommandKind::Grab, Role::Input, Arguments::None, "", 0, 0,
     "press the left button at the mouse: grab the box there", GrabAtMouse},
    {"release", CommandKind::Release, Role::Input, Arguments::None, "", 0, 0,
     "release the left button", LetGo},
    {"freeze", CommandKind::Freeze, Role::Input, Arguments::None, "", 0, 0,
     "the light stays where it is", FreezeOrFollow},
    {"follow", CommandKind::Follow, Role::Input, Arguments::None, "", 0, 0,
     "the light follows the mouse again", FreezeOrFollow},
    {"view", CommandKind::View, Role::Tool, Arguments::View, "outlines|roles|study", 0, 0,
     "the view shot draws", ShowView},
    {"light", CommandKind::Light, Role::Input, Arguments::Point, "X Y", -kMaxScriptCoordinate, kMaxScriptCoordinate,
     "drop a fixed light at (X, Y), as L does (up to 8)", AddLight, RoomForLight},
    {"unlight", CommandKind::Unlight, Role::Input, Arguments::None, "", 0, 0,
     "remove the last light dropped, as Backspace does", RemoveLight},
    {"colour", CommandKind::Colour, Role::Input, Arguments::None, "", 0, 0,
     "the mouse's light takes the next colour, as C does", NextColour},
    {"radius", CommandKind::Radius, Role::Input, Arguments::Count, "R", kMinLightRadius, kMaxLightRadius,
     "the mouse's light's radius becomes R (100 to 1000)", SetRadius},
    {"soft", CommandKind::Soft, Role::Input, Arguments::Switch, "on|off", 0, 0,
     "soft or hard shadows, as S switches them", SetSoft},
    {"gravity", CommandKind::Gravity, Role::Input, Arguments::Switch, "on|off", 0, 0,
     "gravity down the screen or none, as G switches it", SwitchGravity},
    {"rest", CommandKind::Rest, Role::Input, Arguments::Switch, "on|off", 0, 0,
     "quiet bodies come to rest under gravity, as K switches it", SwitchRest},
    {"pin", CommandKind::Pin, Role::Input, Arguments::None, "", 0, 0,
     "pin the body at the mouse, or unpin it, as the right button does", PinAtMouse},
    {"hinge", CommandKind::Hinge, Role::Input, Arguments::Point, "X Y", -kMaxScriptCoordinate, kMaxScriptCoordinate,
     "hinge the body at (X, Y) to the one beneath it, or to the background", BuildJoint, Buildable},
    {"spring", CommandKind::Spring, Role::Input, Arguments::Spring, "X1 Y1 X2 Y2 weak|medium|stiff", -kMaxScriptCoordinate,
     kMaxScriptCoordinate, "a spring between the bodies (or background) at two points", BuildJoint, Buildable},
    {"rope", CommandKind::Rope, Role::Input, Arguments::TwoPoints, "X1 Y1 X2 Y2", -kMaxScriptCoordinate,
     kMaxScriptCoordinate, "a rope of links between two points (at most 800 pixels)", BuildJoint, Buildable},
    {"motor", CommandKind::Motor, Role::Input, Arguments::Motor, "X Y SPEED", -kMaxScriptCoordinate, kMaxScriptCoordinate,
     "a hinge at (X, Y) turning its body at SPEED turns a minute (+: clockwise)", BuildJoint, Buildable},
    {"breakable", CommandKind::Breakable, Role::Input, Arguments::Switch, "on|off", 0, 0,
     "joints made from now on break at their limit, or never", SwitchBreakable},
    {"draw", CommandKind::Draw, Role::Input, Arguments::Outline, "X1 Y1 X2 Y2 X3 Y3 …", -kMaxScriptCoordinate,
     kMaxScriptCoordinate, "a body of the outline through the points (at most 32 corners)", DrawShape, Drawable},
    {"erase", CommandKind::Erase, Role::Input, Arguments::Point, "X Y", -kMaxScriptCoordinate, kMaxScriptCoordinate,
     "erase the body at (X, Y) with its joints (a drawn shape whole)", EraseAt, Erasable},
    {"lamp", CommandKind::Lamp, Role::Input, Arguments::Point, "X Y", -kMaxScriptCoordinate, kMaxScriptCoordinate,
     "a lamp on the body at (X, Y), in the next colour (up to 8 lamps)", PlaceLampAt, LampPlaceable},
    {"spot", CommandKind::Spot, Role::Input, Arguments::Spot, "X Y ANGLE WIDTH", -kMaxScriptCoordinate,
     kMaxScriptCoordinate, "a spot lamp there, ANGLE degrees from the body's first side, WIDTH wide",
     PlaceLampAt, LampPlaceable},
    {"sensor", CommandKind::Sensor, Role::Input, Arguments::Point, "X Y", -kMaxScriptCoordinate, kMaxScriptCoordinate,
     "the HUD shows the light the body at (X, Y) receives", MarkSensorAt, SensorPlaceable},
    {"solar", CommandKind::Solar, Role::Input, Arguments::Motor, "X Y SPEED", -kMaxScriptCoordinate, kMaxScriptCoordinate,
     "a motor hinge at (X, Y) turning at SPEED turns a minute in full light", BuildJoint, Buildable},
    {"torch", CommandKind::Torch, Role::Input, Arguments::Switch, "on|off", 0, 0,
     "the mouse's light as a spot along the mouse's motion, or all round", SwitchTorch},
    {"bounce", CommandKind::Bounce, Role::Tool, Arguments::Switch, "on|off", 0, 0,
     "bounce light: bodies reflect the light in their colours, shown filled", SwitchBounce},
    {"dump", CommandKind::Dump, Role::Output, Arguments::None, "", 0, 0,
     "print the state of the world as one line of JSON", PrintDump},
    {"hash", CommandKind::Hash, Role::Output, Arguments::None, "", 0, 0,
     "print a 64-bit hash of the state of the world", PrintHash},
    {"shot", CommandKind::Shot, Role::Output, Arguments::File, "FILE", 0, 0,
     "write the frame the window would show as a PNG", WriteShot},
    {"back", CommandKind::Back, Role::Travel, Arguments::Count, "N", 1, kMaxPasses,
     "go back N passes, as Left does while paused", GoBack},
    {"figures", CommandKind::Figures, Role::Output, Arguments::File, "FILE", 0, 0,
     "write the figures of every pass from now on to FILE as CSV", WriteFigures},
    {"trace", CommandKind::Trace, Role::Output, Arguments::None, "", 0, 0,
     "print what the study view shows of the last step as JSON", PrintTrace},
    {"received", CommandKind::Received, Role::Output, Arguments::None, "", 0, 0,
     "print the light each body receives as JSON, in body order", PrintReceived},
    {"save", CommandKind::Save, Role::Output, Arguments::File, "FILE", 0, 0,
     "write the whole session as a scene file, to be opened where it stands", SaveScene},
    {"load", CommandKind::Load, Role::Open, Arguments::File, "FILE", 0, 0,
     "open the scene in FILE: the session as it was saved, going back begun anew", LoadScene},
    {"title", CommandKind::Title, Role::Tool, Arguments::Text, "TEXT", 0, 0,
     "the scene's title, saved with it and shown when it opens", SetTitle},
    {"note", CommandKind::Note, Role::Tool, Arguments::Text, "TEXT", 0, 0,
     "the scene's note (what to try), saved with it and shown when it opens", SetNote},
};
// clang-format on

}  // namespace

std::span<const CommandRow> CommandTable() {
    return kCommands;
}

const CommandRow* FindCommand(std::string_view name) {
    // Compares the name with each row's C string in table order; a name that no row has gives
    // null.
    for (const CommandRow& row : kCommands) {
        if (name == row.name) {
            return &row;
        }
    }
    return nullptr;
}

const CommandRow* CommandRowOf(CommandKind kind) {
    // No row has the kind None, so None gives null, and so does any kind left out of the table.
    for (const CommandRow& row : kCommands) {
        if (row.kind == kind) {
            return &row;
        }
    }
    return nullptr;
}

std::string CommandUsage(const CommandRow& row) {
    // "box" with "X Y" gives "box X Y"; a row without arguments gives just its name, with no
    // trailing space.
    const std::string name = row.name;
    return row.arguments == Arguments::None ? name : name + " " + row.argumentText;
}

bool CommandAllowed(const Session& session, const ScriptCommand& command, std::string& why) {
    const CommandRow* row = CommandRowOf(command.kind);
    // A kind with no row, or a row with no check, is always allowed.
    return row == nullptr || row->check == nullptr || row->check(session, command, why);
}

Role RoleOf(CommandKind kind) {
    const CommandRow* row = CommandRowOf(kind);
    // An unknown kind counts as Output, so it is neither kept in the history nor recorded.
    return row != nullptr ? row->role : Role::Output;
}

bool RunCommand(Session& session, const ScriptCommand& command, const SessionOutput& output,
                std::string& error) {
    // None does nothing and succeeds.
    const CommandRow* row = CommandRowOf(command.kind);
    if (row == nullptr) {
        return true;
    }
    // The check runs before the history note, so a refused command never enters the history.
    if (!CommandAllowed(session, command, error)) {
        return false;
    }
    if (row->role == Role::Input) {
        // An Input command is noted before its action runs.
        NoteSessionInput(session, command);
    }
    return row->action(session, command, output, error);
}

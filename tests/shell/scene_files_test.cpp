// Scenes in the window: the gallery found and made, the number keys, Ctrl+S,
// a file dropped onto the window and a scene named on the command line.
// Each opening is the session's `load` and is recorded as it, so tumble-sim
// rebuilds the window's session from the recording; a file that is no scene
// leaves the session as it was.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "render/scene_words.h"
#include "session/recording.h"
#include "session/replay.h"
#include "session/scene_file.h"
#include "session/state_dump.h"
#include "session/state_hash.h"
#include "shell/gallery.h"
#include "shell/offscreen.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kPanel = MakeColour(32, 32, 48);

std::string Slurp(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The whole state as the dump and the hash see it.
std::string StateOf(const Session& session) {
    return DumpState(session) + "\n" + HashText(HashState(session));
}

// What tumble-sim ends in for a script.
std::string SimEnd(const std::string& script) {
    Session sim;
    StartSession(sim);
    std::istringstream in(script);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunScript(sim, in, out, err, nullptr), 0) << err.str();
    return StateOf(sim);
}

// The session a scene file opens into, as tumble-sim opens it.
Session Opened(const std::string& path) {
    Session session;
    StartSession(session);
    std::string error;
    EXPECT_TRUE(LoadSceneFile(session, path, error)) << error;
    return session;
}

int32_t PanelPixels(const Screen& screen) {
    return static_cast<int32_t>(std::count(screen.pixels.begin(), screen.pixels.end(), kPanel));
}

class Folder : public ::testing::Test {
   protected:
    fs::path folder;

    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() /
                 ("tumble-scenes-" + std::to_string(getpid()) + "-" + test->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string PathOf(const std::string& name) const { return (folder / name).string(); }

    // A scene saved by tumble-sim from a script.
    std::string SceneFrom(const std::string& name, const std::string& script) {
        const std::string path = PathOf(name);
        SimEnd(script + "save " + path + "\n");
        return path;
    }
};

// --- The gallery's folder, its scenes, and the page's way of making them.

using GalleryFiles = Folder;

TEST_F(GalleryFiles, TheInstalledGalleryBesideTheProgramComesBeforeTheBuildsOwn) {
    EXPECT_EQ(GalleryCandidates("/usr/games", "/build/data/gallery"),
              (std::vector<std::string>{"/usr/share/tumble/gallery", "/build/data/gallery"}));
    EXPECT_EQ(GalleryCandidates("", "/build/data/gallery"),
              (std::vector<std::string>{"/build/data/gallery"}));
    EXPECT_TRUE(GalleryCandidates("", "").empty());

    const fs::path installed = folder / "share" / "tumble" / "gallery";
    const fs::path built = folder / "built";
    const std::vector<std::string> candidates =
        GalleryCandidates((folder / "games").string(), built.string());
    EXPECT_EQ(FindGallery(candidates), "");  // neither is there
    Write(built, "a file is no folder");
    EXPECT_EQ(FindGallery(candidates), "");
    fs::remove(built);
    fs::create_directories(built);
    EXPECT_EQ(FindGallery(candidates), built.string());
    fs::create_directories(installed);
    EXPECT_EQ(FindGallery(candidates), installed.string());
}

TEST_F(GalleryFiles, ANumberFindsTheFirstSceneOfThatNumberAndNothingElse) {
    for (const char* name :
         {"3-b.tumble", "3-a.tumble", "3-c.script", "3-.tumble", "31-x.tumble", "x3-y.tumble"}) {
        Write(folder / name, "");
    }
    std::string path;
    std::string error;
    ASSERT_TRUE(GalleryScene(folder.string(), 3, path, error)) << error;
    EXPECT_EQ(fs::path(path).filename(), "3-a.tumble");
    EXPECT_FALSE(GalleryScene(folder.string(), 1, path, error));
    EXPECT_EQ(error, "no scene 1 in the gallery");
    EXPECT_FALSE(GalleryScene(PathOf("missing"), 3, path, error));
}

// The page makes its gallery from the scripts at start-up; the scenes are
// the build's own, byte for byte.
TEST_F(GalleryFiles, ThePagesWayMakesTheBuildsGalleryByteForByte) {
    std::vector<std::string> errors;
    const int32_t made = MakeGallery(TUMBLE_SOURCE_DIR "/data/gallery", folder.string(), errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    int32_t compared = 0;
    for (const auto& entry : fs::directory_iterator(TUMBLE_TEST_GALLERY_DIR)) {
        if (entry.path().extension() == ".tumble") {
            const fs::path ours = folder / entry.path().filename();
            ASSERT_TRUE(fs::exists(ours)) << ours;
            EXPECT_EQ(Slurp(ours), Slurp(entry.path())) << entry.path();
            ++compared;
        }
    }
    EXPECT_EQ(made, compared);
    EXPECT_GE(compared, 1);

    // A script that fails makes no scene and says where.
    const fs::path scripts = folder / "scripts";
    fs::create_directories(scripts);
    Write(scripts / "1-good.script", "box 320 240\nstep 1\n");
    Write(scripts / "2-bad.script", "box 320 240\nstep ten\n");
    Write(scripts / "notes.script", "box 1 1\n");  // no number: not the gallery's
    errors.clear();
    const fs::path out = folder / "out";
    EXPECT_EQ(MakeGallery(scripts.string(), out.string(), errors), 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("2-bad.script: line 2: 'ten' is not a decimal integer"),
              std::string::npos)
        << errors[0];
    EXPECT_TRUE(fs::exists(out / "1-good.tumble"));
    EXPECT_FALSE(fs::exists(out / "2-bad.tumble"));
    EXPECT_FALSE(fs::exists(out / "notes.tumble"));
}

TEST(SceneWords, LinesBreakAtSpacesAndCountCharactersNotBytes) {
    EXPECT_TRUE(WrapText("", 10).empty());
    EXPECT_TRUE(WrapText("   ", 10).empty());
    EXPECT_EQ(WrapText("a pendulum and its period", 12),
              (std::vector<std::string>{"a pendulum", "and its", "period"}));
    // π and √ are two and three bytes, one character each: the line holds 10.
    EXPECT_EQ(WrapText("2π√(L/g) = π s", 10), (std::vector<std::string>{"2π√(L/g) =", "π s"}));
    EXPECT_EQ(WrapText("  spaces   between  ", 8), (std::vector<std::string>{"spaces", "between"}));
    // A word longer than a line is cut, never lost.
    EXPECT_EQ(WrapText("abcdefghij xy", 4), (std::vector<std::string>{"abcd", "efgh", "ij", "xy"}));
    EXPECT_EQ(WrapText("ab", 0), (std::vector<std::string>{"a", "b"}));
}

TEST(SceneFileNames, ARecordingNamesOnlyFilesItsLineReadsBack) {
    EXPECT_TRUE(ScriptCanName("/usr/share/tumble/gallery/1-pendulum.tumble"));
    EXPECT_TRUE(ScriptCanName("/tmp/été.tumble"));
    EXPECT_FALSE(ScriptCanName("/tmp/my scenes/a.tumble"));
    EXPECT_FALSE(ScriptCanName("/tmp/a\nb.tumble"));
    EXPECT_FALSE(ScriptCanName("/tmp/a.tumble\r"));
    EXPECT_FALSE(ScriptCanName(std::string(kMaxScriptLine, 'a')));
    EXPECT_EQ(SceneFileAsRecorded("/a/b/../c.tumble"), "/a/c.tumble");
    EXPECT_EQ(SceneFileAsRecorded("c.tumble"), (fs::current_path() / "c.tumble").string());
}

// --- The window.

class WindowScenes : public Folder {
   protected:
    Offscreen program{true};
    ScriptedInput& input = program.input;
    Session& session = program.app.session;

    void Record() {
        std::string error;
        const std::string path = PathOf("session.script");
        ASSERT_TRUE(
            StartRecording(program.app.recording, path, RecordingHeader("test", 0, path), error))
            << error;
    }

    std::string Recorded() {
        std::string error;
        EXPECT_TRUE(StopRecording(program.app.recording, error)) << error;
        return Slurp(PathOf("session.script"));
    }

    // Ctrl+S as a hand does it: Ctrl down, S down and up, Ctrl up; or with
    // Ctrl let go before S.
    void ControlS(bool controlFirst = false) {
        input.keysDown[kKeyLeftControl] = 1;
        program.Run(1);
        input.keysDown[kKeyS] = 1;
        program.Run(1);
        if (controlFirst) {
            input.keysDown[kKeyLeftControl] = 0;
            program.Run(1);
        }
        input.keysDown[kKeyS] = 0;
        program.Run(1);
        input.keysDown[kKeyLeftControl] = 0;
    }

    std::vector<fs::path> Saved() {
        std::vector<fs::path> scenes;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("tumble-") && name.ends_with(".tumble")) {
                scenes.push_back(entry.path());
            }
        }
        std::sort(scenes.begin(), scenes.end());
        return scenes;
    }

    const std::string kScript =
        "title Two boxes\nnote One on the other\ngravity on\nbox 300 440\nbox 300 395\n"
        "mouse 100 100\nstep 20\n";
};

// 2 opens the gallery's second scene as `load` does, its title and note
// show for six seconds, and the recording rebuilds the window's session.
TEST_F(WindowScenes, ANumberKeyOpensTheGallerysSceneAndTheRecordingRebuildsIt) {
    // The build's gallery: none is installed beside the tests.
    const std::string gallery = FindGallery(program.app.window.galleries);
    ASSERT_EQ(gallery, TUMBLE_TEST_GALLERY_DIR);
    std::string scene;
    std::string error;
    ASSERT_TRUE(GalleryScene(gallery, 2, scene, error)) << error;

    Record();
    input.MoveMouse(200, 100);
    program.Tap(kKeySpace);
    program.Run(5);
    EXPECT_EQ(PanelPixels(program.Read()), 0);
    program.Tap(kKey1 + 1);
    const Session opened = Opened(scene);
    EXPECT_EQ(session.words.title, opened.words.title);
    EXPECT_FALSE(session.words.title.empty());
    EXPECT_EQ(session.passes, opened.passes);
    EXPECT_EQ(session.mouseX, opened.mouseX);  // the pointer goes on from the scene's mouse
    EXPECT_EQ(FirstSessionPass(session), opened.passes);  // no way back past the scene

    program.Run(1);
    EXPECT_GT(PanelPixels(program.Read()), 5000);
    input.clock += 5900;
    program.Run(1);
    EXPECT_GT(PanelPixels(program.Read()), 5000);
    input.clock += 200;
    program.Run(1);
    EXPECT_EQ(PanelPixels(program.Read()), 0);

    input.MoveMouse(30, -20);
    program.Tap(kKeySpace);
    program.Run(10);
    const std::string recorded = Recorded();
    EXPECT_NE(recorded.find("\nload " + scene + "\n"), std::string::npos) << recorded;
    EXPECT_EQ(SimEnd(recorded), StateOf(session));
}

TEST_F(WindowScenes, WhatTheGalleryLacksIsSaidOnTheScreenAndChangesNothing) {
    program.app.window.galleries = {PathOf("not-here"), PathOf("gallery")};
    input.MoveMouse(320, 240);
    program.Tap(kKeySpace);
    program.Tap(kKey1);
    EXPECT_EQ(program.app.window.note, "the gallery is not installed");
    fs::create_directories(folder / "gallery");
    SceneFrom("gallery/1-two-boxes.tumble", kScript);
    program.Tap(kKey1 + 2);
    EXPECT_EQ(program.app.window.note, "no scene 3 in the gallery");
    EXPECT_EQ(session.world.bodies.Size(), 2);  // the world body and the box dropped
    program.Tap(kKey1);
    EXPECT_EQ(session.words.title, "Two boxes");
    EXPECT_EQ(session.world.bodies.Size(), 3);  // the scene's two boxes
}

// Ctrl+S writes the scene beside the screenshots, says where, switches no
// shadows and records nothing; the file opens into the window's state.
TEST_F(WindowScenes, ControlSSavesTheSceneWhereF12SavesAndChangesNothing) {
    program.app.window.screenshotFolder = folder.string();
    std::string error;
    ASSERT_TRUE(OpenScene(program.app, program.services, SceneFrom("start.tumble", kScript), error))
        << error;
    program.Run(3);
    Record();

    ::testing::internal::CaptureStdout();
    ControlS();
    const std::string said = ::testing::internal::GetCapturedStdout();
    const std::string state = StateOf(session);
    ASSERT_EQ(Saved().size(), 1u);
    const fs::path saved = Saved()[0];
    EXPECT_EQ(said, saved.string() + "\n");
    EXPECT_EQ(program.app.window.note, saved.string());
    EXPECT_FALSE(session.lighting.softShadows);
    EXPECT_EQ(StateOf(Opened(saved.string())), state);
    EXPECT_EQ(Opened(saved.string()).words.title, "Two boxes");

    // Ctrl let go before S: still a save, still no soft shadows.
    ::testing::internal::CaptureStdout();
    ControlS(true);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(Saved().size(), 2u);
    EXPECT_FALSE(session.lighting.softShadows);
    const std::string recorded = Recorded();
    EXPECT_EQ(recorded.find("soft"), std::string::npos) << recorded;
    EXPECT_EQ(recorded.find("save"), std::string::npos) << recorded;

    // S alone switches the shadows as it always has.
    program.Tap(kKeyS);
    EXPECT_TRUE(session.lighting.softShadows);
    EXPECT_EQ(Saved().size(), 2u);

    // A folder that cannot be written to is said, and the program goes on.
    program.app.window.screenshotFolder = PathOf("missing");
    ::testing::internal::CaptureStderr();
    ControlS();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("tumble: cannot save the scene: "),
              std::string::npos);
    EXPECT_EQ(program.app.window.note.rfind("cannot save the scene: ", 0), 0u);
}

// A scene dropped onto the window opens; a file that is no scene is said
// with its name and line and leaves the session, its way back and its
// recording as they were, even while gone back.
TEST_F(WindowScenes, ADroppedSceneOpensAndABadOneChangesNothing) {
    const std::string good = SceneFrom("good.tumble", kScript);
    const std::string bad = PathOf("bad.tumble");
    Write(bad, Slurp(good).replace(Slurp(good).find("passes "), 7, "passes x"));
    Record();
    input.MoveMouse(320, 200);
    program.Tap(kKeySpace);
    program.Run(10);
    program.Tap(kKeyP);
    input.keysDown[kKeyLeft] = 1;
    program.Run(4);
    input.keysDown[kKeyLeft] = 0;
    program.Run(1);
    ASSERT_TRUE(program.app.window.scrubbing);
    const std::string goneBack = StateOf(session);
    const int64_t last = LastSessionPass(session);

    input.DropFile(bad);
    program.Run(1);
    EXPECT_EQ(StateOf(session), goneBack);
    EXPECT_TRUE(program.app.window.scrubbing);
    EXPECT_EQ(LastSessionPass(session), last);  // the future is kept
    EXPECT_NE(program.app.window.note.find("bad.tumble:"), std::string::npos)
        << program.app.window.note;
    EXPECT_EQ(program.app.window.note.find(folder.string()), std::string::npos);  // the name alone

    input.DropFile(PathOf("missing.tumble"));
    program.Run(1);
    EXPECT_EQ(program.app.window.note, "cannot read missing.tumble: No such file or directory");
    EXPECT_EQ(StateOf(session), goneBack);

    input.DropFile(good);
    program.Run(1);
    EXPECT_FALSE(program.app.window.scrubbing);
    EXPECT_EQ(session.words.title, "Two boxes");
    program.Tap(kKeyP);
    input.MoveMouse(-50, 0);
    program.Run(12);
    const std::string recorded = Recorded();
    EXPECT_EQ(recorded.find("bad.tumble"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("\nload " + good + "\n"), std::string::npos) << recorded;
    EXPECT_EQ(SimEnd(recorded), StateOf(session));
}

// While recording, a scene whose path the recording's line cannot hold is
// refused (the replay could not open it); without a recording it opens.
// While a replay plays, the script has the scene.
TEST_F(WindowScenes, ASceneIsRefusedWhereTheRecordingOrTheReplayCannotFollow) {
    const std::string spaced = PathOf("with space.tumble");
    fs::copy_file(SceneFrom("plain.tumble", kScript), spaced);
    Record();
    const std::string before = StateOf(session);
    std::string error;
    EXPECT_FALSE(OpenScene(program.app, program.services, spaced, error));
    EXPECT_NE(error.find("the recording cannot name"), std::string::npos) << error;
    EXPECT_EQ(StateOf(session), before);
    Recorded();
    EXPECT_TRUE(OpenScene(program.app, program.services, spaced, error)) << error;
    EXPECT_EQ(session.words.title, "Two boxes");

    Write(PathOf("long.script"), "step 1000\n");
    ASSERT_TRUE(LoadReplay(program.app.replay, PathOf("long.script"), error)) << error;
    program.Run(2);
    const std::string replaying = StateOf(session);
    input.DropFile(PathOf("plain.tumble"));
    program.Tap(kKey1);
    EXPECT_EQ(program.app.window.note, "a replay is playing: open the scene after it");
    EXPECT_EQ(session.words.title, "Two boxes");
    EXPECT_NE(StateOf(session), replaying);  // the replay went on
}

// A replay's own `load` opens the scene as the window's keys do, and the
// recording follows the scene's mouse from there.
TEST_F(WindowScenes, AReplaysLoadIsRecordedAndTheMouseFollowsTheScene) {
    const std::string scene = SceneFrom("scene.tumble", kScript);
    const std::string script = PathOf("replay.script");
    Write(script, "mouse 500 300\nstep 3\nload " + scene + "\nstep 5\nmouse 500 300\nstep 5\n");
    Record();
    std::string error;
    ASSERT_TRUE(LoadReplay(program.app.replay, script, error)) << error;
    PlayReplayCommands(program.app, program.services);
    for (int pass = 0; pass < 100 && IsReplaying(program.app.replay); ++pass) {
        program.Run(1);
    }
    EXPECT_EQ(session.words.title, "Two boxes");
    const std::string recorded = Recorded();
    // The second `mouse 500 300` moves the mouse away from the scene's
    // (100, 100): the recording must say so, though it said 500 300 before.
    const size_t load = recorded.find("\nload ");
    ASSERT_NE(load, std::string::npos) << recorded;
    EXPECT_NE(recorded.find("\nmouse 500 300\n", load), std::string::npos) << recorded;
    EXPECT_EQ(SimEnd(recorded), StateOf(session));
}

// --- The command line's scene.

using StartScene = Folder;

TEST_F(StartScene, ASceneThatCannotOpenEndsTheProgramBeforeTheWindowWithStatus2) {
    const std::string bad = PathOf("bad.tumble");
    Write(bad, "tumble scene 1\npasses 1\nlist nonsense\n");
    ScriptedInput input;
    ProgramRun run = RunWhole({}, input, SessionFiles{"", "", bad});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.said.rfind("tumble: " + bad + ":3: ", 0), 0u) << run.said;

    run = RunWhole({}, input, SessionFiles{"", "", PathOf("none.tumble")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.said,
              "tumble: cannot read " + PathOf("none.tumble") + ": No such file or directory\n");

    const std::string spaced = PathOf("a b.tumble");
    SimEnd("box 320 240\nsave " + PathOf("ab.tumble") + "\n");
    fs::rename(PathOf("ab.tumble"), spaced);
    run = RunWhole({}, input, SessionFiles{"", PathOf("never.script"), spaced});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.said.find("the recording cannot name"), std::string::npos) << run.said;
    EXPECT_FALSE(fs::exists(PathOf("never.script")));
}

// The scene opens first, the replay plays from it, and the recording holds
// both: tumble-sim's run of the scene and the script ends where the window did.
TEST_F(StartScene, TheReplayPlaysFromTheSceneAndTheRecordingBeginsWithIt) {
    const std::string scene = SceneFrom("scene.tumble", "box 320 240\nmouse 10 10\nstep 5\n");
    Write(PathOf("more.script"), "box 200 200\nstep 7\n");
    ScriptedInput input;
    Services services;
    App app;
    ASSERT_EQ(OpenProgram(app, services, ScreenKind::Offscreen, input, stderr,
                          SessionFiles{PathOf("more.script"), PathOf("out.script"), scene}),
              kProgramOpen);
    for (int pass = 0; pass < 100 && IsReplaying(app.replay); ++pass) {
        RunLoopPass(app, services);
    }
    const std::string window = StateOf(app.session);
    EXPECT_EQ(app.session.world.bodies.Size(), 3);  // the world body and two boxes
    EXPECT_EQ(CloseProgram(app, services, stderr), 0);
    const std::string recorded = Slurp(PathOf("out.script"));
    std::istringstream lines(recorded);
    std::string line;
    while (std::getline(lines, line) && line.starts_with("#")) {
    }
    EXPECT_EQ(line, "load " + scene);
    EXPECT_EQ(SimEnd(recorded), window);
}

}  // namespace

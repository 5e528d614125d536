// Scene files: a session saved at any pass and opened in a fresh one goes on
// exactly as the saved session does, and saves again to the same bytes; a
// file that is no whole scene of this version is refused, naming the file,
// the line and the problem, and leaves the session as it was.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "session/commands.h"
#include "session/scene_file.h"
#include "session/session.h"
#include "session/state_fields.h"
#include "tests/session/random_sessions.h"

namespace {

using test_sessions::IsPass;
using test_sessions::RandomLines;
using test_sessions::RunLines;

// Opens scene text in a fresh session; false, with the error, when refused.
bool Open(const std::string& text, Session& session, std::string& error) {
    StartSession(session);
    std::istringstream in(text);
    return LoadScene(session, in, "scene.tumble", error);
}

std::string Refusal(const std::string& text) {
    Session session;
    std::string error;
    EXPECT_FALSE(Open(text, session, error)) << "taken: " << text.substr(0, 200);
    return error;
}

void Step(Session& session) {
    RunPass(session, ScriptPassControls(session, false));
}

TEST(SceneFile, RandomSessionsSavedAtAnyPassGoOnPassForPassAndSaveAgainToTheSameBytes) {
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomLines random(seed);
        const std::vector<std::string> lines = random.Make(50 + static_cast<int32_t>(seed) * 5);
        Session saved;
        StartSession(saved);
        saved.words = {"A random scene", "seed " + std::to_string(seed)};
        RunLines(saved, lines);
        if (seed % 2 == 0) {
            RunLines(saved, {"gravity on"});  // an input after the pass: the shadows are written out
        }

        const std::string text = SceneText(saved);
        Session opened;
        std::string error;
        ASSERT_TRUE(Open(text, opened, error)) << error;
        EXPECT_EQ(FirstDifference(saved, opened, TraceFields::Left), "");
        EXPECT_EQ(HashSession(opened), HashSession(saved));
        EXPECT_EQ(SceneText(opened), text);
        EXPECT_EQ(opened.words.title, "A random scene");

        // On from there, with the same commands and passes.
        const std::vector<std::string> more = random.Make(20);
        for (const std::string& line : more) {
            RunLines(saved, {line});
            RunLines(opened, {line});
            if (IsPass(line)) {
                ASSERT_EQ(HashSession(opened), HashSession(saved)) << "after " << line << " at pass "
                                                                 << saved.passes;
            }
        }
        EXPECT_EQ(FirstDifference(saved, opened, TraceFields::Left), "");
    }
}

TEST(SceneFile, OpeningBeginsTheWayBackAtTheScenesPassAndKeepsThePlayersTool) {
    Session saved;
    StartSession(saved);
    RunLines(saved, {"box 320 240", "mouse 300 200", "step 1", "step 1", "step 1"});
    const std::string text = SceneText(saved);

    Session session;
    StartSession(session);
    session.play.view = View::Study;
    session.play.shape = Shape::Hexagon;
    RunLines(session, {"box 100 100", "step 1", "step 1"});
    std::istringstream in(text);
    SessionState state;
    SceneWords words;
    bool recast = false;
    std::string error;
    ASSERT_TRUE(ReadScene(in, "s.tumble", state, words, recast, error)) << error;
    std::filesystem::path file = std::filesystem::temp_directory_path() / "tumble-scene-test.tumble";
    ASSERT_TRUE(SaveSceneFile(saved, file.string(), error)) << error;
    ASSERT_TRUE(LoadSceneFile(session, file.string(), error)) << error;
    std::filesystem::remove(file);

    EXPECT_EQ(session.passes, 3);
    EXPECT_EQ(FirstSessionPass(session), 3);
    EXPECT_EQ(LastSessionPass(session), 3);
    EXPECT_EQ(session.play.view, View::Study);
    EXPECT_EQ(session.play.shape, Shape::Hexagon);
    Step(session);
    Step(session);
    ASSERT_TRUE(ReturnSessionTo(session, 3));
    EXPECT_EQ(HashSession(session), HashSession(saved));
}

TEST(SceneFile, TheWordsTheShadowsAndTheFreePlacesAreWrittenDown) {
    Session session;
    StartSession(session);
    RunLines(session, {"title A bridge", "note Drop boxes on it", "gravity on", "box 300 200", "box 360 200",
                       "breakable on", "hinge 300 200", "lamp 300 200", "step 1"});
    std::string text = SceneText(session);
    EXPECT_EQ(text.rfind("tumble scene 1\ntitle A bridge\nnote Drop boxes on it\nshadows recast\n", 0), 0u)
        << text.substr(0, 120);
    EXPECT_NE(text.find("\nlist joints 1 "), std::string::npos);
    EXPECT_NE(text.find("\nbreakable 1\n"), std::string::npos);

    // A joint that broke leaves its place free, the next joint's, and the
    // file says so, even with no joint left; so does a light taken away.
    RunLines(session, {"erase 300 200", "gravity off", "box 500 200", "hinge 500 200", "mouse 500 200", "grab",
                       "mouse 600 400", "step 1", "step 1", "step 1", "step 1", "step 1", "step 1", "release",
                       "light 100 100", "light 200 100", "unlight"});
    text = SceneText(session);
    EXPECT_EQ(text.find("shadows recast"), std::string::npos);  // inputs came after the pass
    EXPECT_NE(text.find("\nlist joints 0 -1\nspare joints 0\n"), std::string::npos);
    EXPECT_NE(text.find("\nspare lights 2\n"), std::string::npos);
    Session opened;
    std::string error;
    ASSERT_TRUE(Open(text, opened, error)) << error;
    EXPECT_EQ(FirstDifference(session, opened, TraceFields::Left), "");
    RunLines(session, {"hinge 500 200", "light 300 100", "step 1"});
    RunLines(opened, {"hinge 500 200", "light 300 100", "step 1"});
    EXPECT_EQ(FirstDifference(session, opened, TraceFields::Left), "");
}

TEST(SceneFile, ACrowdOf200IsAtMost200KB) {
    Session session;
    StartSession(session);
    for (int32_t i = 0; i < 200; ++i) {
        RunLines(session, {"box " + std::to_string(40 + (i % 14) * 42) + " " + std::to_string(30 + (i / 14) * 30)});
    }
    RunLines(session, {"gravity on", "mouse 320 200"});
    for (int32_t i = 0; i < 120; ++i) Step(session);
    const std::string text = SceneText(session);
    EXPECT_LE(text.size(), 200u * 1024u);
    std::cout << "crowd 200 under gravity, pass 120: " << text.size() << " bytes\n";
}

// A small scene, and the line of it a test changes.
std::string SmallScene() {
    Session session;
    StartSession(session);
    RunLines(session, {"box 320 240", "box 380 240", "hinge 350 240", "mouse 300 100", "step 1", "step 1"});
    return SceneText(session);
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The line number of the first line that begins with `start`, from 1.
int32_t LineOf(const std::string& text, const std::string& start) {
    int32_t line = 1;
    for (std::size_t at = 0; at < text.size(); at = text.find('\n', at) + 1, ++line) {
        if (text.compare(at, start.size(), start) == 0) return line;
        if (text.find('\n', at) == std::string::npos) break;
    }
    return -1;
}

TEST(SceneFile, BadFilesAreRefusedNamingTheFileTheLineAndTheProblem) {
    const std::string scene = SmallScene();
    const std::string sticks = "\nlist sticks ";

    EXPECT_EQ(Refusal(""), "scene.tumble:1: empty: a scene file begins with \"tumble scene 1\"");
    EXPECT_EQ(Refusal(Replace(scene, "tumble scene 1", "tumble scene 2")),
              "scene.tumble:1: a scene of version \"2\"; this tumble reads version 1");
    EXPECT_EQ(Refusal("box 320 240\n"),
              "scene.tumble:1: not a tumble scene: the first line is not \"tumble scene 1\"");

    // Cut short anywhere: refused, never read beyond.
    for (std::size_t cut = 15; cut < scene.size(); cut += scene.size() / 97) {
        std::string error = Refusal(scene.substr(0, cut));
        EXPECT_EQ(error.rfind("scene.tumble:", 0), 0u) << error;
    }

    // A number out of its field's range, or no number at all.
    std::string error = Refusal(Replace(scene, "\nIterationCount 10\n", "\nIterationCount 100000\n"));
    EXPECT_EQ(error, "scene.tumble: IterationCount is out of range (1 to 100)");
    error = Refusal(Replace(scene, "\nlightFrozen 0\n", "\nlightFrozen 2\n"));
    EXPECT_EQ(error, "scene.tumble:" + std::to_string(LineOf(scene, "lightFrozen")) +
                         ": lightFrozen: 2 is out of range (0 to 1)");
    error = Refusal(Replace(scene, "\nmouseX 300\n", "\nmouseX 3e99\n"));
    EXPECT_NE(error.find(":" + std::to_string(LineOf(scene, "mouseX")) + ": mouseX: "), std::string::npos) << error;
    error = Refusal(Replace(scene, "\nTimeStep 0.5\n", "\nTimeStep nan\n"));
    EXPECT_NE(error.find("TimeStep: \"nan\" is not a finite number"), std::string::npos) << error;
    error = Refusal(Replace(scene, "\nTimeStep 0.5\n", "\nTimeStep 1e30\n"));
    EXPECT_NE(error.find("out of range"), std::string::npos) << error;

    // An index that points nowhere: a stick's first end beyond the particles.
    const std::size_t header = scene.find("\n# place", scene.find(sticks)) + 1;
    const std::size_t firstStick = scene.find('\n', header) + 1;
    const std::size_t end = scene.find(' ', scene.find(' ', firstStick) + 1);
    std::string pointless = scene;
    pointless.replace(firstStick, end - firstStick, "0 77");
    error = Refusal(pointless);
    EXPECT_NE(error.find("refers to particle 77, which is not there"), std::string::npos) << error;

    // Places that are not each of 0 … n - 1 once.
    error = Refusal(Replace(scene, "\n1 ", "\n0 "));
    EXPECT_NE(error.find("its places and free places are not each of"), std::string::npos) << error;

    // Lines out of their place, too many values, something after the end.
    error = Refusal(Replace(scene, "\npasses ", "\npassed "));
    EXPECT_EQ(error, "scene.tumble:" + std::to_string(LineOf(scene, "passes")) +
                         ": expected passes, found \"passed 2\"");
    error = Refusal(Replace(scene, "\nlist walls 4 3\n# place point.x point.y direction.x direction.y normal.x normal.y\n0 ",
                            "\nlist walls 4 3\n# place point.x point.y direction.x direction.y normal.x normal.y\n0 1 "));
    EXPECT_NE(error.find("values, not"), std::string::npos) << error;
    error = Refusal(scene + "box 1 2\n");
    EXPECT_NE(error.find("more after the end of the scene"), std::string::npos) << error;

    // A line of 10 MB stops at the line limit.
    error = Refusal(Replace(scene, "\npasses 2\n", "\npasses 2" + std::string(10 << 20, '0') + "\n"));
    EXPECT_EQ(error, "scene.tumble:" + std::to_string(LineOf(scene, "passes")) + ": " + TooLongReason());
    // A title with a control character in it.
    error = Refusal(Replace(scene, "tumble scene 1\n", "tumble scene 1\ntitle a\x01 b\n"));
    EXPECT_EQ(error, "scene.tumble:2: the title holds a control character");
}

TEST(SceneFile, ARefusedFileLeavesTheSessionAsItWas) {
    Session session;
    StartSession(session);
    RunLines(session, {"title Mine", "box 320 240", "step 1", "step 1"});
    const std::string before = SceneText(session);
    const std::string hash = HashSession(session);
    std::string error;
    std::filesystem::path file = std::filesystem::temp_directory_path() / "tumble-bad-scene.tumble";
    {
        std::ofstream out(file);
        out << SmallScene().substr(0, 900);
    }
    EXPECT_FALSE(LoadSceneFile(session, file.string(), error));
    EXPECT_EQ(error.rfind(file.string() + ":", 0), 0u) << error;
    EXPECT_FALSE(LoadSceneFile(session, "/no/such/scene.tumble", error));
    EXPECT_EQ(error, "cannot read /no/such/scene.tumble: No such file or directory");
    EXPECT_FALSE(LoadSceneFile(session, std::filesystem::temp_directory_path().string(), error));
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
    EXPECT_FALSE(LoadSceneFile(session, "/dev/zero", error));
    EXPECT_EQ(error, "/dev/zero:1: " + TooLongReason());
    std::filesystem::remove(file);
    EXPECT_EQ(SceneText(session), before);
    EXPECT_EQ(HashSession(session), hash);
    EXPECT_EQ(LastSessionPass(session), 2);
}

}  // namespace

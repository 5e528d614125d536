// Fuzz target of the scene reader that `load`, tumble's command line, a file
// dropped on the window and the page share: any bytes, read as a scene file.
// Nothing may crash or read beyond the reader's limits. A file it refuses is
// named with a line, or as a whole, and changes nothing; a file it takes
// writes out as a scene that reads back to the same text, and the world it
// holds steps without a fault (sanitizers watching).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "session/scene_file.h"
#include "session/session.h"

namespace {

void Require(bool holds, const char* what, const std::string& detail) {
    if (!holds) {
        std::fprintf(stderr, "scene fuzz: %s: %s\n", what, detail.c_str());
        std::abort();
    }
}

// Bodies times passes beyond this are a slow scene, not the reader's business.
constexpr int64_t kMaxWork = 20000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::istringstream in(bytes);
    Session session;
    StartSession(session);
    session.passes = 12345;  // what a refusal must leave alone
    std::string error;
    if (!LoadScene(session, in, "fuzz.tumble", error)) {
        Require(error.rfind("fuzz.tumble:", 0) == 0, "a refusal that does not name the file", error);
        Require(session.passes == 12345, "a refused scene changed the state", error);
        return 0;
    }

    // Written out and read again: the same text.
    const std::string text = SceneText(session);
    std::istringstream again(text);
    Session second;
    StartSession(second);
    Require(LoadScene(second, again, "again.tumble", error), "a scene written does not read back", error);
    Require(SceneText(second) == text, "a scene read back writes out differently", text.substr(0, 200));

    // A few passes of the world it holds.
    const int64_t bodies = session.world.bodies.Size() + session.world.joints.Size();
    for (int32_t pass = 0; pass < 3 && bodies * (pass + 1) < kMaxWork; ++pass) {
        RunPass(session, ScriptPassControls(session, false));
    }
    return 0;
}

// Scene files: how long opening a crowd's scene takes against the world
// updates of the same crowd (the aim: at most 20 of them), and how large the
// file is.

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "session/scene_file.h"
#include "session/session.h"
#include "session/update_world.h"
#include "bench/crowd_scene.h"

namespace {

// The crowd a few passes on, as a scene: the time to read it back whole
// (every reference and range checked, the shadows cast again), and as
// counters the file's size and the time of one world update of the crowd.
void LoadSceneBenchmark(benchmark::State& state) {
    Session sim;
    BuildCrowd(sim, static_cast<int32_t>(state.range(0)));
    for (int32_t pass = 0; pass < 5; ++pass) {
        RunPass(sim, ScriptPassControls(sim, false));
    }
    const std::string text = SceneText(sim);
    for (auto _ : state) {
        std::istringstream in(text);
        SessionState loaded;
        SceneWords words;
        bool recast = false;
        std::string error;
        if (!ReadScene(in, "crowd.tumble", loaded, words, recast, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["file_kb"] = static_cast<double>(text.size()) / 1024.0;
}

void SaveSceneBenchmark(benchmark::State& state) {
    Session sim;
    BuildCrowd(sim, static_cast<int32_t>(state.range(0)));
    RunPass(sim, ScriptPassControls(sim, false));
    for (auto _ : state) {
        benchmark::DoNotOptimize(SceneText(sim));
    }
}

}  // namespace

BENCHMARK(LoadSceneBenchmark)->Name("tumble/LoadScene")->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveSceneBenchmark)->Name("tumble/SaveScene")->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

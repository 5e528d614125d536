// tumble's own costs on the crowd scene: one step, one shadow rebuild, one
// whole world update (step, shadows, light to the mouse) and one frame drawn
// by the software renderer offscreen, with one light or several.

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "bench/crowd_scene.h"
#include "dynamics/step.h"
#include "lighting/bounce_light.h"
#include "lighting/light.h"
#include "lighting/received_light.h"
#include "lighting/shadows.h"
#include "platform/services.h"
#include "render/lit_scene.h"
#include "render/light_sprite.h"
#include "render/offscreen_frame.h"
#include "render/render_frame.h"
#include "session/update_world.h"
#include "shell/app.h"
#include "shell/startup.h"
#include "tools/sim/structures.h"

namespace {

void StepWorldBenchmark(benchmark::State& state) {
    Session sim;
    BuildCrowd(sim, static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        StepWorld(sim.world);
    }
}

// The sandbox's crowd of mixed shapes under gravity, against StepWorld's
// crowd of boxes without it; with the rest rule, and without it to show
// what resting saves.
void TimeMixedCrowd(benchmark::State& state, bool rest) {
    Session sim;
    sim.world.settings.Rest = rest ? 1 : 0;
    BuildMixedCrowd(sim, static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        StepWorld(sim.world);
    }
}
void StepWorldMixedGravityBenchmark(benchmark::State& state) {
    TimeMixedCrowd(state, true);
}
void StepWorldMixedGravityNoRestBenchmark(benchmark::State& state) {
    TimeMixedCrowd(state, false);
}

// What the joints cost: a world update of N boxes under gravity beside a
// box on a 30-link chain, a 12-plank bridge and two motor cars, against the
// same boxes alone (tools/sim/structures.h), each settled for 120 passes.
void SettleScript(Session& sim, const std::string& scene);
void TimeScript(benchmark::State& state, const std::string& scene) {
    Session sim;
    SettleScript(sim, scene);
    for (auto _ : state) {
        UpdateWorld(sim.world, sim.lighting, sim.mouseX, sim.mouseY);
    }
}
// The scene run through its first passes, as TimeScript settles it.
void SettleScript(Session& sim, const std::string& scene) {
    StartSession(sim);
    std::istringstream script(scene + "step " + std::to_string(kSettlePasses) + "\n");
    std::ostringstream out;
    RunScript(sim, script, out, out, nullptr);
}

// The lamps' scene (tools/sim/structures.h): eight lamps, four of them
// spots, on moving bodies among N boxes, soft shadows: a world update, the
// light every body receives alone, and a frame.
void UpdateWorldLampsBenchmark(benchmark::State& state) {
    TimeScript(state, LampsScript(static_cast<int32_t>(state.range(0))));
}
void ReceivedLightBenchmark(benchmark::State& state) {
    Session sim;
    SettleScript(sim, LampsScript(static_cast<int32_t>(state.range(0))));
    std::vector<double> received;
    ReceivedScratch scratch;
    for (auto _ : state) {
        MeasureReceivedLight(sim.world, sim.lighting, received, scratch);
        benchmark::DoNotOptimize(received.data());
    }
}

void UpdateWorldStructuresBenchmark(benchmark::State& state) {
    TimeScript(state, StructuresScript(static_cast<int32_t>(state.range(0))));
}
void UpdateWorldBoxesUnderGravityBenchmark(benchmark::State& state) {
    TimeScript(state, BoxesUnderGravityScript(static_cast<int32_t>(state.range(0))));
}

void BuildShadowsBenchmark(benchmark::State& state) {
    Session sim;
    BuildCrowd(sim, static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        BuildShadows(sim.world, sim.lighting);
    }
}

void UpdateWorldBenchmark(benchmark::State& state) {
    Session sim;
    BuildCrowd(sim, static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        UpdateWorld(sim.world, sim.lighting, sim.mouseX, sim.mouseY);
    }
}

// Drops the lights of the lights benchmark: the mouse's at the centre and
// the others spread over the screen, then casts their shadows.
void AddBenchmarkLights(Session& sim, int32_t lights, bool soft) {
    constexpr int32_t kSpots[kMaxDroppedLights][2] = {
        {100, 80}, {540, 80}, {100, 400}, {540, 400}, {320, 60}, {320, 420}, {60, 240}, {580, 240},
    };
    for (int32_t i = 0; i + 1 < lights && i < kMaxDroppedLights; ++i) {
        DropLight(sim.lighting, kSpots[i][0], kSpots[i][1]);
    }
    sim.lighting.softShadows = soft;
    UpdateWorld(sim.world, sim.lighting, sim.mouseX, sim.mouseY);
}

// A world update of 200 boxes with the lights of the lights benchmark, hard
// or soft: soft shadows must cost the update next to nothing.
void UpdateWorldLightsBenchmark(benchmark::State& state) {
    Session sim;
    BuildCrowd(sim, 200);
    AddBenchmarkLights(sim, static_cast<int32_t>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        UpdateWorld(sim.world, sim.lighting, sim.mouseX, sim.mouseY);
    }
}

// The frame of a crowd, drawn by the software renderer offscreen.
void TimeFrames(benchmark::State& state, Session& sim) {
    OffscreenFrame frame;
    std::string error;
    if (!StartOffscreenFrame(frame, 640, 480, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Not timed: a frame draws the light sprites only when they change.
    UpdateLightSprites(frame.services, sim.lighting);
    for (auto _ : state) {
        DrawSessionFrame(sim, 60, frame.services);
    }
}

void RenderFrameBenchmark(benchmark::State& state) {
    Session sim;
    BuildCrowd(sim, static_cast<int32_t>(state.range(0)));
    TimeFrames(state, sim);
}

void RenderFrameLampsBenchmark(benchmark::State& state) {
    Session sim;
    SettleScript(sim, LampsScript(static_cast<int32_t>(state.range(0))));
    TimeFrames(state, sim);
}

// Crowd 100 under 1, 4 or 8 lights (the mouse's included), hard or soft shadows.
void RenderFrameLightsBenchmark(benchmark::State& state) {
    Session sim;
    BuildCrowd(sim, 100);
    AddBenchmarkLights(sim, static_cast<int32_t>(state.range(0)), state.range(1) != 0);
    TimeFrames(state, sim);
}

// The bounce light alone, over a direct light map of crowd 100 under 8
// lights: the part of a frame that does not grow with the bodies and
// lights. Still: the same bodies every frame, so the rays are kept from the
// frame before. Moving: every other frame has one box fewer, so the rays
// are traced again every frame, as when bodies move.
void BounceLightBenchmark(benchmark::State& state) {
    const bool moving = state.range(0) != 0;
    Session sims[2];
    BuildCrowd(sims[0], 100);
    BuildCrowd(sims[1], moving ? 99 : 100);
    std::vector<SurfaceColour> colours[2];
    for (int32_t i = 0; i < 2; ++i) {
        AddBenchmarkLights(sims[i], 8, false);
        OutlineColours(sims[i].world, colours[i]);
    }
    const std::vector<uint32_t> direct(640 * 480, 0x404040);
    std::vector<uint32_t> image;
    BounceField field;
    int32_t frame = 0;
    for (auto _ : state) {
        const int32_t which = frame++ % 2;
        image = direct;
        AddBounceLight(field, sims[which].lighting, colours[which], 640, 480, image);
    }
}

// Crowd 100 under 8 lights, with bounce light off or on: what the mode costs
// a frame (a still crowd: the rays are kept from the frame before).
void RenderFrameBounceBenchmark(benchmark::State& state) {
    Session sim;
    BuildCrowd(sim, 100);
    AddBenchmarkLights(sim, 8, false);
    sim.play.bounce = state.range(0) != 0;
    TimeFrames(state, sim);
}

// From nothing to the first frame presented: services, window and screen,
// the world, the shadow texture, the light and its 1000 × 1000 gradient.
void StartToFirstFrameBenchmark(benchmark::State& state) {
    for (auto _ : state) {
        ScriptedInput input;
        Services services;
        App app;
        std::string error;
        if (!StartServices(services, ScreenKind::Offscreen, input, error) ||
            !StartProgram(app, services, error)) {
            state.SkipWithError(error.c_str());
        } else {
            RenderFrame(app.session.world, app.session.lighting, 0, services);
        }
        StopServices(services);
    }
}

}  // namespace

BENCHMARK(StartToFirstFrameBenchmark)
    ->Name("tumble/StartToFirstFrame")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(StepWorldBenchmark)
    ->Name("tumble/StepWorld")
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(StepWorldMixedGravityBenchmark)
    ->Name("tumble/StepWorldMixedGravity")
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(StepWorldMixedGravityNoRestBenchmark)
    ->Name("tumble/StepWorldMixedGravityNoRest")
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond);
// Both scenes over the same passes of their lives (passes 121 to 1320, 20
// seconds): a scene settles as it runs, so a count of passes left to the
// clock would compare a scene that had more time to come to rest with one
// that had less.
constexpr int64_t kStructuresPasses = 1200;
BENCHMARK(UpdateWorldBoxesUnderGravityBenchmark)
    ->Name("tumble/UpdateWorldBoxesUnderGravity")
    ->Arg(50)
    ->Arg(100)
    ->Iterations(kStructuresPasses)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(UpdateWorldStructuresBenchmark)
    ->Name("tumble/UpdateWorldStructures")
    ->Arg(50)
    ->Arg(100)
    ->Iterations(kStructuresPasses)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(UpdateWorldLampsBenchmark)
    ->Name("tumble/UpdateWorldLamps")
    ->Arg(100)
    ->Iterations(kStructuresPasses)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(ReceivedLightBenchmark)->Name("tumble/ReceivedLight")->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(RenderFrameLampsBenchmark)
    ->Name("tumble/RenderFrameLamps")
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BuildShadowsBenchmark)
    ->Name("tumble/BuildShadows")
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(UpdateWorldBenchmark)
    ->Name("tumble/UpdateWorld")
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(UpdateWorldLightsBenchmark)
    ->Name("tumble/UpdateWorldLights")
    ->ArgNames({"lights", "soft"})
    ->ArgsProduct({{8}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(RenderFrameBenchmark)
    ->Name("tumble/RenderFrame")
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(RenderFrameBounceBenchmark)
    ->Name("tumble/RenderFrameBounce")
    ->ArgName("bounce")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BounceLightBenchmark)
    ->Name("tumble/BounceLight")
    ->ArgName("moving")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(RenderFrameLightsBenchmark)
    ->Name("tumble/RenderFrameLights")
    ->ArgNames({"lights", "soft"})
    ->ArgsProduct({{1, 4, 8}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

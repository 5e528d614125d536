#include "session/update_world.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "dynamics/drag.h"
#include "dynamics/measures.h"
#include "dynamics/step.h"
#include "lighting/lamps.h"
#include "lighting/received_light.h"
#include "lighting/shadows.h"
#include "session/play.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The plots' figures of the step just taken, the oldest dropped beyond kPlotSteps.
void KeepPlotSample(const World& world, StudyTrace& trace) {
    std::vector<StudyTrace::PlotSample>& plots = trace.plots;
    if (plots.size() == static_cast<std::size_t>(kPlotSteps)) {
        plots.erase(plots.begin());
    }
    const PassFigures figures = MeasureWorld(world);
    plots.push_back({static_cast<float>(figures.kineticEnergy), figures.contacts,
                     static_cast<float>(figures.largestStickError),
                     static_cast<float>(trace.stepMilliseconds), 0.0f});
}

// Each solar motor turns at its full speed times the share of full light its
// body received at the last rebuild (none in the dark, all from kFullLight on).
void SetSolarSpeeds(World& world, const Lighting& lighting) {
    std::vector<Ref<Joint>> solar;  // found without moving the registry's cursor
    for (const Joint& joint : world.joints) {
        if (joint.kind == JointKind::Solar) {
            solar.push_back(world.joints.RefOf(&joint));
        }
    }
    if (solar.empty()) {
        return;
    }
    const std::vector<double>& received = ReceivedLight(world, lighting);
    for (Ref<Joint> ref : solar) {
        Joint& joint = world.joints[ref];
        const double light = joint.a.body ? received[joint.a.body.place] : 0;
        const double share = std::min(1.0, light / kFullLight);
        joint.turnPerStep = TurnOf(joint.fullTurn * share);
    }
}

}  // namespace

void UpdateWorld(World& world, Lighting& lighting, int32_t mouseX, int32_t mouseY,
                 const PassControls& controls, StudyTrace* watch) {
    const bool timed = watch != nullptr;
    Clock::time_point start = timed ? Clock::now() : Clock::time_point{};
    if (controls.step) {
        if (IsGrabbing(world)) {
            AimGrab(world, mouseX, mouseY);
        }
        SetSolarSpeeds(world, lighting);
        StepWorld(world, watch);
    }
    if (timed) {
        if (controls.step) {
            watch->stepMilliseconds = MillisecondsSince(start);  // else the last step's stays
            KeepPlotSample(world, *watch);
        }
        start = Clock::now();
    }
    BuildShadows(world, lighting);
    if (timed) {
        watch->shadowMilliseconds = MillisecondsSince(start);
        if (controls.step) {
            double total = 0;
            for (double received : ReceivedLight(world, lighting)) {
                total += received;
            }
            watch->plots.back().receivedLight = static_cast<float>(total);
        }
    }
    if (!controls.lightFollows || IsGrabbing(world)) {
        return;
    }
    // Only the mouse's light follows; dropped lights stay where they were put.
    if (Light* light = MouseLight(lighting)) {
        TurnTorch(lighting, mouseX - static_cast<double>(light->x),
                  mouseY - static_cast<double>(light->y));
        light->x = static_cast<float>(mouseX);
        light->y = static_cast<float>(mouseY);
    }
}

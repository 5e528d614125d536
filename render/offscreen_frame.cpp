/*
 * Starts an offscreen frame with its shadow texture, and draws a session's frame with the
 * session's view, bounce, shape and trace copied into the options.
 */
#include "render/offscreen_frame.h"

#include <algorithm>

#include "render/lit_scene.h"

bool StartOffscreenFrame(OffscreenFrame& frame, int32_t width, int32_t height, std::string& error) {
    if (!StartOffscreenServices(frame.services, frame.input, width, height, error)) {
        return false;
    }
    CreateShadowTexture(frame.services);
    return true;
}

void DrawSessionFrame(const Session& session, int32_t framesPerSecond, Services& services,
                      FrameOptions options) {
    options.view = session.play.view;
    options.bounce = session.play.bounce;
    options.shape = session.play.shape;
    options.trace = &session.trace;
    // The max with 0 keeps the clamp's upper bound from falling below its lower one on a
    // zero-width screen; at width 640 a mouseX of 700 becomes 639.
    options.mouseX = std::clamp(session.mouseX, 0, std::max(services.screenWidth - 1, 0));
    options.mouseY = std::clamp(session.mouseY, 0, std::max(services.screenHeight - 1, 0));
    RenderFrame(session.world, session.lighting, framesPerSecond, services, options);
}

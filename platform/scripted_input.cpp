/*
 * Plays back a test's script: window events leave their queue one per call, each file drop taking
 * the next queued path, and mouse motion is handed over once and then zeroed.
 */
#include "platform/input_source.h"

int32_t ScriptedInput::NextWindowEvent() {
    if (windowEvents.empty()) {
        return kNoEvent;
    }
    int32_t event = windowEvents.front();
    windowEvents.pop_front();
    if (event == kFileDropped) {
        // A drop with no queued path left reports an empty path.
        droppedFile.clear();
        if (!droppedFiles.empty()) {
            droppedFile = droppedFiles.front();
            droppedFiles.pop_front();
        }
    }
    return event;
}

void ScriptedInput::ReadKeys(KeyStates& down) {
    down = keysDown;
}

void ScriptedInput::ReadMouseMotion(int32_t& dx, int32_t& dy, bool& left) {
    left = leftButton;
    dx = mouseDx;
    dy = mouseDy;
    mouseDx = 0;
    mouseDy = 0;
}

bool ScriptedInput::ReadRightButton() {
    return rightButton;
}

uint32_t ScriptedInput::Milliseconds() {
    return clock;
}

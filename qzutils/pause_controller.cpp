/*
 * Derives the engine's time scale from a pause count and the speed wanted while running.
 */
#include "qzutils/pause_controller.h"

#include <algorithm>

#include "engine/time.h"
#include "qzutils/editor_debug.h"

namespace QZUtils {

int PauseController::pauses = 0;
float PauseController::unpausedTime = 1;

void PauseController::SetTime() { Time::timeScale = paused() ? 0.0f : unpausedTime; }

void PauseController::Pause(bool p) {
    pauses += p ? 1 : -1;
    EditorDebug::Log("pauses = {0}", pauses);
    // An unmatched unpause is dropped, so the next Pause still counts. A forced Unpause relies on
    // this: 3 becomes 0, then -1, then 0.
    pauses = std::max(0, pauses);
    SetTime();
}

void PauseController::Unpause(bool force) {
    if (force) pauses = 0;
    Pause(false);
}

void PauseController::Reset() {
    pauses = 0;
    unpausedTime = 1;
}

}  // namespace QZUtils

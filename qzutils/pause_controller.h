#pragma once
// A pause counter: every Pause() needs its own Unpause before the game runs again.
namespace QZUtils {

class PauseController {
public:
    static bool paused() { return pauses > 0; }
    static float timeScale() { return unpausedTime; }
    static void SetTimeScale(float value) {
        unpausedTime = value;
        SetTime();
    }
    static void SetTime();
    static void Pause() { Pause(true); }
    static void Pause(bool p);
    static void Unpause(bool force = false);
    static int PauseCount() { return pauses; }
    // Back to no pauses and a time scale of 1 (tests, a fresh run).
    static void Reset();

private:
    static int pauses;
    static float unpausedTime;
};

}  // namespace QZUtils

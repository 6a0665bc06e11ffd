#pragma once
// Game clock. Time is kept in integer microseconds so that waits never drift: adding 1/60 s as a
// float ninety times ends a 1.5 s wait one frame late, adding 16,667 us does not.
#include <cstdint>

class Time {
public:
    static constexpr int64_t kFixedStepMicros = 20000;  // physics step, 0.02 s
    static constexpr float fixedDeltaTime = 0.02f;
    // Game time advances by at most this much per frame, so a long stall (the application coming
    // back from the background) cannot demand hundreds of physics steps at once. Real time is exact.
    static constexpr int64_t kMaxFrameMicros = 333333;

    static float deltaTime;          // scaled seconds of this frame
    static float unscaledDeltaTime;  // real seconds of this frame
    static float timeScale;
    static int64_t frameCount;

    static float time() { return static_cast<float>(static_cast<double>(timeMicros) / 1e6); }
    static float realtimeSinceStartup() { return static_cast<float>(static_cast<double>(realMicros) / 1e6); }
    static int64_t TimeMicros() { return timeMicros; }
    static int64_t RealMicros() { return realMicros; }
    // This frame's scaled length, exact (the physics accumulator adds these).
    static int64_t DeltaMicros() { return deltaMicros; }

    // Engine side: advance by one frame of the given real length.
    static void BeginFrame(int64_t realFrameMicros);
    static void Reset();

    static int64_t ToMicros(float seconds);

private:
    static int64_t timeMicros;
    static int64_t realMicros;
    static int64_t deltaMicros;
};

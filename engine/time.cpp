#include "engine/time.h"

#include <algorithm>
#include <cmath>

float Time::deltaTime = 0;
float Time::unscaledDeltaTime = 0;
float Time::timeScale = 1;
int64_t Time::frameCount = 0;
int64_t Time::timeMicros = 0;
int64_t Time::realMicros = 0;
int64_t Time::deltaMicros = 0;

// Out of range, llround answers the most negative number: a wait of 1e30 s would end at once.
// Capped at some three thousand years, a time plus a duration never overflows.
int64_t Time::ToMicros(float seconds) {
    if (std::isnan(seconds)) return 0;
    return static_cast<int64_t>(std::llround(std::clamp(static_cast<double>(seconds) * 1e6, -1e17, 1e17)));
}

void Time::BeginFrame(int64_t realFrameMicros) {
    if (realFrameMicros < 0) realFrameMicros = 0;
    int64_t gameFrame = std::min(realFrameMicros, kMaxFrameMicros);
    int64_t scaled = timeScale <= 0 ? 0 : static_cast<int64_t>(std::llround(static_cast<double>(gameFrame) * timeScale));
    realMicros += realFrameMicros;
    timeMicros += scaled;
    deltaMicros = scaled;
    unscaledDeltaTime = static_cast<float>(static_cast<double>(realFrameMicros) / 1e6);
    deltaTime = static_cast<float>(static_cast<double>(scaled) / 1e6);
    ++frameCount;
}

void Time::Reset() {
    deltaTime = unscaledDeltaTime = 0;
    timeScale = 1;
    frameCount = 0;
    timeMicros = realMicros = deltaMicros = 0;
}

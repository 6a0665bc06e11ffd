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

int64_t Time::ToMicros(float seconds) { return static_cast<int64_t>(std::llround(static_cast<double>(seconds) * 1e6)); }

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

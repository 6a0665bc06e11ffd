#include "engine/harness.h"

#include <unistd.h>

#include <filesystem>

#include "engine/application.h"
#include "engine/http_client.h"
#include "engine/random.h"
#include "engine/time.h"

Harness::Harness() {
    Time::Reset();
    Random::InitState(20261223);
    Application::isHeadless = true;
    Application::ClearQuitRequest();
    char pattern[] = "/tmp/kp-harness-XXXXXX";
    if (char* dir = mkdtemp(pattern)) dataDirectory = dir;
    Application::SetPersistentDataPath(dataDirectory);
    PreferenceStore::SetActive(&store);
    worldPtr = std::make_unique<World>();
    worldPtr->AddSystem<HttpPollSystem>();
}

Harness::~Harness() {
    worldPtr.reset();
    PreferenceStore::SetActive(nullptr);
    std::error_code ec;
    if (!dataDirectory.empty()) std::filesystem::remove_all(dataDirectory, ec);
}

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i) worldPtr->Frame(kFrameMicros);
}

void Harness::Advance(float seconds) {
    int64_t target = Time::RealMicros() + Time::ToMicros(seconds);
    while (Time::RealMicros() < target) worldPtr->Frame(kFrameMicros);
}

bool Harness::RunUntil(const std::function<bool()>& predicate, float maxSeconds) {
    int64_t limit = Time::RealMicros() + Time::ToMicros(maxSeconds);
    while (!predicate()) {
        if (Time::RealMicros() >= limit) return false;
        worldPtr->Frame(kFrameMicros);
    }
    return true;
}

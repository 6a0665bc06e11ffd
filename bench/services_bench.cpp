// The services against the local service server, answering well and badly: the consent
// question, the house-advert feed and the more-games page with their pictures, all at once.
// Each run steps frames for three seconds of wall time and reports the longest frame.
//   build/bench/kp_bench --benchmark_filter=Services
// Goal: no frame longer than 16 ms, whatever the server does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "engine/harness.h"
#include "engine/log.h"
#include "services/consent_form.h"
#include "services/house_ad_manager.h"
#include "services/more_games.h"
#include "services/plugin_interface.h"
#include "services/services.h"
#include "support/local_http_server.h"
#include "support/service_server.h"

namespace {
const char* kKinds[] = {"", "404", "500", "garbage", "slow", "silent", "cut"};

void BM_ServicesWorstFrame(benchmark::State& state) {
    Log::SetConsole(false);
    static ServiceServer server;
    if (!server.Ok()) {
        state.SkipWithError("kp-service-server did not start");
        return;
    }
    std::string kind = kKinds[state.range(0)];
    std::string base = server.Url(kind.empty() ? "" : "/fault/" + kind);
    double worst = 0, total = 0;
    long frames = 0;
    for (auto _ : state) {
        Services::ResetRun();
        ScopedSettings settings(R"({"services":{"timeoutSeconds":2},"consent":{"locationUrl":")" + base +
                                R"(/eea/getconfig/pubvendors"},)" + R"("moreGames":{"feedUrl":")" + base +
                                R"(/ad/71.json"},"keys":{"HouseAds":{"AndroidLink":")" + base + R"(/houseads"}}})");
        PluginInterface::ReloadKeys();
        Harness h;
        SceneObject::Create("Consent").AddComponent<QZConsentForm>();
        SceneObject& page = SceneObject::Create("MoreGames");
        page.AddComponent<MoreGamesManager>().adParent = page;
        PluginInterface::HouseAdInstance()->GetXMLFromServer(true);
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < end) {
            auto t0 = std::chrono::steady_clock::now();
            h.Step();
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            worst = std::max(worst, ms);
            total += ms;
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        state.SetIterationTime(worst / 1000.0);
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["mean_frame_ms"] = frames ? total / static_cast<double>(frames) : 0;
    state.SetLabel(kind.empty() ? "a good server" : kind);
}
BENCHMARK(BM_ServicesWorstFrame)->DenseRange(0, 6)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace

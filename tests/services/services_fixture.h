#pragma once
// What the services' tests share: a headless game with the fakes, the settings a test changes,
// a fresh run of the services, the log, and the local service server when a test wants one.
#include <gtest/gtest.h>

#include <memory>

#include "engine/application.h"
#include "engine/harness.h"
#include "engine/log.h"
#include "engine/platform_bridge.h"
#include "engine/scene_object.h"
#include "services/plugin_interface.h"
#include "services/service_clock.h"
#include "services/services.h"
#include "support/local_http_server.h"
#include "support/service_server.h"

class ServicesTest : public ::testing::Test {
protected:
    ServicesTest() {
        Log::SetConsole(false);
        Services::ResetRun();
    }
    ~ServicesTest() override {
        settings.reset();
        Services::ResetRun();
        PlatformBridge::SetHandler({});
        ServiceClock::SetForTests({});
    }

    // Settings over the defaults for this test (JSON text), the key table read again.
    void Use(const std::string& overrides) {
        settings.reset();
        settings = std::make_unique<ScopedSettings>(overrides);
        PluginInterface::ReloadKeys();
    }
    ServiceServer& Server() {
        if (!server) server = std::make_unique<ServiceServer>();
        EXPECT_TRUE(server->Ok()) << "kp-service-server did not start";
        return *server;
    }
    bool Until(const std::function<bool()>& predicate, double seconds = 10) { return StepUntil(h, predicate, seconds); }

    Harness h;
    ScopedLogCapture log;
    std::unique_ptr<ScopedSettings> settings;
    std::unique_ptr<ServiceServer> server;
};

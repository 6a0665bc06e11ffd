// Application: web addresses are opened only with the schemes the game uses.
#include "engine/application.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/log.h"
#include "tests/support/process.h"

namespace {

TEST(ApplicationOpenURL, OnlyTheGamesSchemesReachTheOpener) {
    std::vector<std::string> opened;
    Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        std::string url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"market://details?id=com.kestrel.police", true},
        {"mailto:support@example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {std::string("https://example.com/\0x", 22), false},
        {"-https://example.com", false},
        {"", false},
    };
    for (const auto& c : cases) {
        ScopedLogCapture log;
        opened.clear();
        EXPECT_EQ(Application::OpenURL(c.url), c.allowed) << c.url;
        EXPECT_EQ(opened.size(), c.allowed ? 1u : 0u) << c.url;
        if (!c.allowed) EXPECT_TRUE(log->Contains("refused", LogLevel::Error)) << c.url;
        else EXPECT_EQ(Application::lastOpenedURL(), c.url);
    }
    Application::SetUrlOpener(nullptr);
}

// The caller hears that an address was opened only when it was: not when the gate is refused
// or the opener fails.
TEST(ApplicationOpenURL, TheOpenedCallbackRunsOnlyOnceTheAddressIsHandedOn) {
    bool openerWorks = true;
    Application::SetUrlOpener([&](const std::string&) { return openerWorks; });
    std::function<void()> passGate;
    struct Case {
        bool gate, pass, works, heard;
    };
    for (Case c : {Case{false, false, true, true}, Case{false, false, false, false}, Case{true, false, true, false},
                   Case{true, true, true, true}, Case{true, true, false, false}}) {
        passGate = nullptr;
        openerWorks = c.works;
        if (c.gate) Application::SetLinkGate([&](const std::string&, std::function<void()> open) { passGate = std::move(open); });
        ScopedLogCapture log;
        int heard = 0;
        Application::OpenURL("https://example.com", [&] { ++heard; });
        if (c.pass && passGate) passGate();
        EXPECT_EQ(heard, c.heard ? 1 : 0) << c.gate << c.pass << c.works;
        Application::SetLinkGate(nullptr);
    }
    Application::SetUrlOpener(nullptr);
}

TEST(ApplicationDataPath, TrailingSlashesAreDroppedAndTheFolderMade) {
    testing_support::TempDir temp;
    std::string dir = temp / "data/inner";
    Application::SetPersistentDataPath(dir + "//");
    EXPECT_EQ(Application::persistentDataPath(), dir);
    EXPECT_TRUE(std::filesystem::is_directory(dir));
}

}  // namespace

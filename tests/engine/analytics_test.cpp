/*
 * Checks the analytics sinks by sending events and reading them back, from a file under the
 * harness data folder or from the fake that the harness makes active. Both sinks take the same two
 * calls, one for screens and one for events.
 */
#include "engine/analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/harness.h"
#include "engine/log.h"

TEST(Analytics, DesktopAppendsOneJsonObjectALine) {
    Harness h;
    std::string path = h.dataDir() + "/analytics.jsonl";
    {
        // The inner scope ends the writer's life before the file is opened for reading.
        FileAnalytics file(path);
        file.SetCurrentScreen("MainMenu");
        file.LogEvent("Level", "CompleteEasy", "Level 1 - Match 3 \"quoted\"");
        file.LogEvent("Game", "Closed", "");
    }
    std::ifstream in(path);
    std::string line;
    std::vector<nlohmann::json> lines;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line, nullptr, false));
    // One screen change and two events make three lines; the assert guards the indexing below.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["screen"], "MainMenu");
    EXPECT_EQ(lines[1]["event"], "Level");
    EXPECT_EQ(lines[1]["parameter"], "CompleteEasy");
    EXPECT_EQ(lines[1]["value"], "Level 1 - Match 3 \"quoted\"");
    EXPECT_EQ(lines[2]["value"], "");
    EXPECT_TRUE(lines[2].contains("time"));
}

TEST(Analytics, AnUnwritableFileWarnsOnceAndGoesOn) {
    Harness h;
    ScopedLogCapture log;
    // The parent folders do not exist, so both screen changes fail to append.
    FileAnalytics file(h.dataDir() + "/no/such/folder/analytics.jsonl");
    file.SetCurrentScreen("MainMenu");
    file.SetCurrentScreen("PoliceStation");
    EXPECT_EQ(log->Count("Analytics: cannot append"), 1);
}

TEST(Analytics, HarnessInstallsTheFake) {
    Harness h;
    Analytics::Active().LogEvent("Rank", "RankedUp", "Patrolman");
    Analytics::Active().SetCurrentScreen("PoliceStation");
    EXPECT_EQ(h.analytics().Count("Rank", "RankedUp", "Patrolman"), 1);
    EXPECT_TRUE(h.analytics().HasScreen("PoliceStation"));
}

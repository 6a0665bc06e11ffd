// The state dump of the automation: whatever the progress file holds, it is written, never thrown.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/script_runner.h"
#include "engine/harness.h"
#include "engine/preference_store.h"

namespace {

TEST(StateDump, BytesThatAreNotUtf8AreReplacedNotThrown) {
    Harness h;
    MemoryPreferenceStore store;
    PreferenceStore::SetActive(&store);
    store.SetString("ClothingName", "Cap\xff\xfe");
    store.SetString("Bad\xc3", "ok");
    store.SetInt("Current Stars", 7);
    SceneObject::Create("Badge\xe2\x82");
    std::string text;
    EXPECT_NO_THROW(text = DumpStateJson());
    PreferenceStore::SetActive(nullptr);
    auto doc = nlohmann::json::parse(text, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << text;
    EXPECT_EQ(doc["progress"]["Current Stars"], 7);
    EXPECT_EQ(doc["progress"]["ClothingName"], "Cap\xef\xbf\xbd\xef\xbf\xbd");
}

}  // namespace

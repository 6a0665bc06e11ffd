/*
 * Sends two record types through JSON and XML and back, and checks what bad or partial input
 * leaves. QZ_RECORD names the fields once, and both the JSON helpers and the XML serializer work
 * from that. JSON is compared as exact text, while XML goes through a file in the Harness data
 * folder. An absent field keeps its default in both formats, but a field of the wrong type costs
 * the whole record.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/harness.h"
#include "qzutils/io_utilities.h"
#include "qzutils/json_helper.h"
#include "qzutils/xml_serializer.h"

namespace fixture {
// The defaults of weight, chance and enabled are not zero or false, so a field that was absent can
// be told from one that was cleared.
struct Slot {
    std::string id;
    int weight = 1;
    float chance = 0.5f;
    bool enabled = true;
    std::vector<std::string> tags;
};
// JSON members are written in this order, so changing it breaks the exact-text checks below.
QZ_RECORD(Slot, id, weight, chance, enabled, tags)

struct Feed {
    std::string name = "feed";
    std::vector<Slot> slots;
    std::vector<int> order;
};
// Holds a list of records and a list of plain numbers, so the XML round trip covers nesting as
// well as simple lists.
QZ_RECORD(Feed, name, slots, order)
}  // namespace fixture

using fixture::Feed;
using fixture::Slot;
using QZUtils::JsonHelper;
using QZUtils::MGJsonHelper;
using QZUtils::XmlSerializer;

TEST(JsonHelper, BatchTextRoundTripsExactly) {
    std::string text =
        R"([{"id":"a","weight":3,"chance":0.25,"enabled":false,"tags":["x"]},{"id":"b","weight":1,"chance":0.5,"enabled":true,"tags":[]}])";
    // The batch form is a bare array, without the "Items" object that FromJson expects.
    auto list = JsonHelper<Slot>::FromJsonBatch(text);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, "a");
    EXPECT_EQ(list[0].weight, 3);
    EXPECT_FALSE(list[0].enabled);
    EXPECT_EQ(JsonHelper<Slot>::ToJsonBatch(list), text);
}

TEST(JsonHelper, WrappedArraysReadAndWrite) {
    auto items = JsonHelper<Slot>::FromJson(R"({"Items":[{"id":"only","unknown":7}]})");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, "only");
    EXPECT_EQ(items[0].weight, 1);  // absent fields keep their defaults; unknown members are ignored
    EXPECT_EQ(JsonHelper<Slot>::ToJson({items[0]}), R"({"Items":[{"id":"only","weight":1,"chance":0.5,"enabled":true,"tags":[]}]})");
    // With true the text is spread over lines, indented by four spaces; one line is enough to show
    // it.
    EXPECT_NE(JsonHelper<Slot>::ToJson({items[0]}, true).find("\n    \"Items\": ["), std::string::npos);
}

TEST(JsonHelper, BadInputIsLoggedAndLosesOnlyTheBadPart) {
    Log::SetConsole(false);
    ScopedLogCapture log;
    EXPECT_TRUE(JsonHelper<Slot>::FromJson("{not json").empty());
    EXPECT_TRUE(log->Contains("JsonHelper: text is not JSON", LogLevel::Error));
    // The second item has a number for its id and the third is no object. Each is dropped with its
    // own log line, and the good ones keep their order.
    auto items = JsonHelper<Slot>::FromJson(R"({"Items":[{"id":"good"},{"id":5},"plain",{"id":"also good"}]})");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].id, "also good");
    EXPECT_EQ(log->Count("JsonHelper: item "), 2);
    // "Items" is present but is an object instead of an array, so the result is empty.
    EXPECT_TRUE(JsonHelper<Slot>::FromJson(R"({"Items":{}})").empty());
}

TEST(MGJsonHelper, ReadsSlotsAndNothingElse) {
    // This helper looks for "slots" only; "Items" or a bare array gives an empty list.
    EXPECT_EQ(MGJsonHelper<Slot>::FromJson(R"({"slots":[{"id":"m1"},{"id":"m2"}]})").size(), 2u);
    EXPECT_TRUE(MGJsonHelper<Slot>::FromJson(R"({"Items":[{"id":"m1"}]})").empty());
    EXPECT_TRUE(MGJsonHelper<Slot>::FromJson("[]").empty());
}

TEST(XmlSerializer, RecordsRoundTripThroughAFile) {
    Harness h;
    Feed feed;
    // & and < have a meaning in XML, so they must be escaped in the file and come back unchanged.
    feed.name = "Kestrel & <Co>";
    // The tag "12" looks like a number but must return as text. The second slot has no tags, which
    // covers an empty list.
    feed.slots = {{"s1", 4, 0.75f, false, {"12", "red"}}, {"s2", 2, 0.125f, true, {}}};
    feed.order = {3, 1, 2};
    std::string path = h.dataDir() + "/xml/feed.xml";
    // The xml folder does not exist yet; writing the file creates it.
    ASSERT_TRUE(XmlSerializer<Feed>::Serialize(feed, path));
    std::string text;
    QZUtils::IOUtilities::GetDataAtPath(path, text);
    EXPECT_NE(text.find("<Feed>"), std::string::npos);
    EXPECT_NE(text.find("<name>Kestrel &amp; &lt;Co&gt;</name>"), std::string::npos);
    auto back = XmlSerializer<Feed>::Deserialize(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, feed.name);
    ASSERT_EQ(back->slots.size(), 2u);
    EXPECT_EQ(back->slots[0].id, "s1");
    EXPECT_EQ(back->slots[0].weight, 4);
    EXPECT_FLOAT_EQ(back->slots[0].chance, 0.75f);
    EXPECT_FALSE(back->slots[0].enabled);
    EXPECT_EQ(back->slots[0].tags, (std::vector<std::string>{"12", "red"}));
    EXPECT_EQ(back->order, feed.order);
}

TEST(XmlSerializer, FailuresAnswerFalseOrNothing) {
    Harness h;
    ScopedLogCapture log;
    std::filesystem::create_directories(h.dataDir() + "/folder/inside");
    // One failure gives two error lines: the serializer reports its own, and the file layer below
    // reports the path it could not write.
    EXPECT_FALSE(XmlSerializer<Feed>::Serialize(Feed{}, h.dataDir() + "/folder"));  // a folder cannot be written
    EXPECT_TRUE(log->Contains("could not write \"" + h.dataDir() + "/folder\"", LogLevel::Error));
    EXPECT_TRUE(log->Contains("cannot write " + h.dataDir() + "/folder", LogLevel::Error));
    EXPECT_FALSE(XmlSerializer<Feed>::Deserialize(h.dataDir() + "/missing.xml"));
    // The closing tag is cut off, so this is not well-formed XML.
    QZUtils::IOUtilities::CreateDataAtPath(h.dataDir() + "/bad.xml", "<Feed><name>x</Feed", true);
    EXPECT_FALSE(XmlSerializer<Feed>::Deserialize(h.dataDir() + "/bad.xml"));
    // Well-formed, but "heavy" is no integer, so nothing is returned rather than a record with the
    // default weight.
    QZUtils::IOUtilities::CreateDataAtPath(h.dataDir() + "/typed.xml", "<Slot><weight>heavy</weight></Slot>", true);
    EXPECT_FALSE(XmlSerializer<Slot>::Deserialize(h.dataDir() + "/typed.xml"));
    // Only id is given, which is no error: weight keeps its default of 1.
    QZUtils::IOUtilities::CreateDataAtPath(h.dataDir() + "/part.xml", "<Slot><id>p</id></Slot>", true);
    auto part = XmlSerializer<Slot>::Deserialize(h.dataDir() + "/part.xml");
    ASSERT_TRUE(part);
    EXPECT_EQ(part->id, "p");
    EXPECT_EQ(part->weight, 1);
}

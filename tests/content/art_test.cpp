/*
 * Checks the picture files on disk, both as sprites loaded by the engine and as plain SVG text. A
 * directory walk supplies the names for the checks that cover the whole folder, so a new picture
 * is tested without being listed here. The numbered and coloured sets are spelled out instead,
 * because a walk cannot notice a file that is absent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/sprite.h"

namespace fs = std::filesystem;

namespace {
// Every art file as its sprite name ("ui/button_play").
std::vector<std::string> ArtNames() {
    std::vector<std::string> names;
    fs::path root = fs::path(Assets::Path("art"));
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".svg") continue;
        // The path below the art folder loses its extension and gets forward slashes, so
        // art/ui/button_play.svg becomes ui/button_play, the form Sprite::Load takes.
        std::string rel = fs::relative(entry.path(), root).replace_extension().generic_string();
        names.push_back(rel);
    }
    return names;
}

// A file that cannot be opened gives an empty string, which then fails the size pattern in the
// test below.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

TEST(Art, EverySvgLoadsWithItsOwnSize) {
    auto names = ArtNames();
    // An empty or wrong folder would let the loop pass without checking a single picture.
    ASSERT_GT(names.size(), 100u);
    ScopedLogCapture log;
    for (const auto& name : names) {
        auto sprite = Sprite::Load(name);
        EXPECT_FALSE(sprite->missing) << name;
        EXPECT_GT(sprite->pixelWidth, 0) << name;
        EXPECT_GT(sprite->pixelHeight, 0) << name;
    }
    EXPECT_FALSE(log->Contains("Sprite:", LogLevel::Error));
}

TEST(Art, FilesAreSelfContained) {
    // The renderer must never reach outside the file or need a font: no scripts, text, images or
    // links other than references to the file's own clip paths.
    const std::regex forbidden(R"(<script|<text|<image|<foreignObject|href=|url\((?!#))");
    // The attributes must come in this order, width, height, viewBox, with whole pixel sizes;
    // another order fails even if the picture draws well.
    const std::regex sized(R"(<svg[^>]*width="\d+px"[^>]*height="\d+px"[^>]*viewBox=")");
    for (const auto& name : ArtNames()) {
        std::string text = ReadFile(Assets::Path("art/" + name + ".svg"));
        // A url( is refused unless # follows at once, so url(#clip) passes and url(other.svg#clip)
        // does not.
        EXPECT_FALSE(std::regex_search(text, forbidden)) << name;
        EXPECT_TRUE(std::regex_search(text, sized)) << name;
    }
}

TEST(Art, TouchTargetsAreBigEnoughForSmallFingers) {
    ScopedLogCapture log;
    for (const auto& name : ArtNames()) {
        // rfind with position 0 can match only at the start, so this is a prefix test.
        bool target = name.rfind("ui/button_", 0) == 0 || name.rfind("map/icon_slot", 0) == 0 || name == "map/icon_carwash" ||
                      name == "ui/slider_knob";
        if (!target) continue;
        auto sprite = Sprite::Load(name);
        EXPECT_GE(sprite->pixelWidth, 120) << name;
        EXPECT_GE(sprite->pixelHeight, 120) << name;
    }
}

TEST(Art, SetsTheGameAsksForByNumberAreComplete) {
    auto has = [](const std::string& name) { return fs::exists(Assets::Path("art/" + name + ".svg")); };
    // Numbers below 10 get a leading zero: 1 gives ach_01 and 10 gives ach_10. The ranks and map
    // slots follow the same rule.
    for (int i = 1; i <= 26; ++i) EXPECT_TRUE(has(Format("achievements/ach_{}{}", i < 10 ? "0" : "", i))) << i;
    for (int i = 1; i <= 10; ++i) EXPECT_TRUE(has(Format("ranks/rank_{}{}", i < 10 ? "0" : "", i))) << i;
    for (int i = 1; i <= 11; ++i) EXPECT_TRUE(has(Format("map/icon_slot{}{}", i < 10 ? "0" : "", i))) << i;
    for (const char* colour : {"red", "blue", "green", "yellow", "purple", "orange"}) {
        EXPECT_TRUE(has(std::string("sweets/sweet_") + colour)) << colour;
        EXPECT_TRUE(has(std::string("sweets/sweet_") + colour + "_striped")) << colour;
    }
}

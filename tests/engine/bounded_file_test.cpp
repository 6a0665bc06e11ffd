// Files from outside are read only when they are regular files within a size cap: a folder, a
// FIFO or /dev/zero given as art, settings or a script answers at once with a reason.
#include "engine/bounded_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/platform/svg_raster.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "tests/support/process.h"

namespace {
using testing_support::TempDir;

TEST(BoundedFile, OnlyRegularFilesWithinTheCap) {
    TempDir dir;
    std::ofstream(dir / "small.txt") << "hello";
    std::ofstream(dir / "big.txt") << std::string(2000, 'x');
    std::filesystem::create_directory(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
    struct Case {
        std::string path;
        bool ok;
        const char* why;
    };
    for (const auto& c : {Case{dir / "small.txt", true, ""}, Case{dir / "big.txt", false, "2000 bytes, more than the 1000 allowed"},
                          Case{dir / "folder", false, "is a folder"}, Case{dir / "fifo", false, "not a regular file"},
                          Case{"/dev/zero", false, "not a regular file"}, Case{dir / "absent", false, "No such file"}}) {
        std::string text = "left over", error;
        EXPECT_EQ(BoundedFile::Read(c.path, 1000, text, error), c.ok) << c.path;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.path << ": " << error;
        EXPECT_EQ(text, c.ok ? "hello" : "") << c.path;
    }
}

TEST(BoundedFile, SettingsFromADeviceOrFolderAreRefusedAndTheOldOnesKept) {
    Settings::SetJson({{"support", "kept"}});
    for (const char* path : {"/dev/zero", "/tmp"}) {
        ScopedLogCapture log;
        EXPECT_FALSE(Settings::Load(path));
        EXPECT_TRUE(log->Contains(std::string("Settings: cannot read \"") + path, LogLevel::Error)) << path;
        EXPECT_EQ(Settings::GetString("support"), "kept");
    }
}

// Pictures declaring sizes no screen shows, in pixels or other units, or that are no file at
// all: a placeholder and one error at once, and the rasteriser never draws more than its cap.
TEST(BoundedFile, ArtWithHostileSizesOrPathsIsRefusedQuickly) {
    TempDir dir;
    const std::string root = Assets::Root();
    Assets::SetRoot(dir.path().string());
    std::filesystem::create_directories(dir / "art/bad");
    auto svg = [&](const std::string& name, const std::string& size) {
        std::ofstream(dir / ("art/bad/" + name + ".svg"))
            << "<svg xmlns='http://www.w3.org/2000/svg' " << size << "><rect width='10' height='10' fill='red'/></svg>";
    };
    svg("huge", "width='40000' height='300'");
    svg("giant", "width='1e9' height='1e9'");
    svg("inches", "width='400in' height='2in' viewBox='0 0 40 20'");
    std::filesystem::create_directory(dir / "art/bad/folder.svg");
    ASSERT_EQ(mkfifo((dir / "art/bad/fifo.svg").c_str(), 0644), 0);
    Sprite::ClearCache();
    for (const char* name : {"bad/huge", "bad/giant", "bad/folder", "bad/fifo"}) {
        ScopedLogCapture log;
        EXPECT_TRUE(Sprite::Load(name)->missing) << name;
        EXPECT_TRUE(log->Contains("Sprite: ", LogLevel::Error)) << name;
    }
    // Read as 40 x 20 by its view box, but librsvg sizes it in inches: 38400 px wide.
    std::string error;
    RasterImage drawn = RasteriseSvg(dir / "art/bad/inches.svg", 1, error);
    EXPECT_TRUE(drawn.Empty()) << drawn.width << " x " << drawn.height;
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
    svg("wide", "width='5000' height='100'");
    drawn = RasteriseSvg(dir / "art/bad/wide.svg", 4, error);
    EXPECT_EQ(drawn.width, kMaxRasterSide);
    EXPECT_LE(drawn.height, kMaxRasterSide);
    for (const char* name : {"fifo", "folder"}) {
        drawn = RasteriseSvg(dir / ("art/bad/" + std::string(name) + ".svg"), 1, error);
        EXPECT_TRUE(drawn.Empty()) << name;
    }
    Sprite::ClearCache();
    Assets::SetRoot(root);
}
}  // namespace

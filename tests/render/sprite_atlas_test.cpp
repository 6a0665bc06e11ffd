// The atlas against SDL's software renderer on a plain surface (no window), and the art cache.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/platform/art_cache.h"
#include "engine/platform/sdl_sprite_atlas.h"
#include "engine/sprite.h"

// A camera that shows more or less of the world changes the pixel scale: what is on the pages
// stays (a switch between such scenes rasterises nothing again), and only a sprite now drawn
// bigger than it was rasterised is drawn again, bigger.
TEST(SpriteAtlas, KeepsItsPagesWhenThePixelScaleChanges) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    {
        SdlSpriteAtlas atlas(renderer);
        SpritePtr icon = Sprite::Load("ui/app_icon");
        ASSERT_FALSE(icon->missing);
        atlas.SetPixelScale(100);
        atlas.Prepare(*icon, atlas.WorldRasterScale(*icon));
        const AtlasRegion first = atlas.Region(*icon);
        ASSERT_NE(first.texture, nullptr);
        const float width = (first.u1 - first.u0) * static_cast<float>(first.textureWidth);

        atlas.SetPixelScale(76);  // a camera showing more of the world
        atlas.Prepare(*icon, atlas.WorldRasterScale(*icon));
        const AtlasRegion kept = atlas.Region(*icon);
        EXPECT_EQ(kept.texture, first.texture);
        EXPECT_FLOAT_EQ((kept.u1 - kept.u0) * static_cast<float>(kept.textureWidth), width);
        EXPECT_EQ(atlas.RasterisedCount(), 1);

        atlas.SetPixelScale(200);  // and one showing much less: drawn again at twice the size
        atlas.Prepare(*icon, atlas.WorldRasterScale(*icon));
        const AtlasRegion bigger = atlas.Region(*icon);
        EXPECT_NEAR((bigger.u1 - bigger.u0) * static_cast<float>(bigger.textureWidth), 2 * width, 2);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

namespace {
struct TempFolder {
    std::string path;
    TempFolder() {
        char pattern[] = "/tmp/kp-art-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

std::vector<std::filesystem::path> Files(const std::string& folder) {
    std::vector<std::filesystem::path> out;
    for (auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() == ".px") out.push_back(e.path());
    return out;
}
}  // namespace

// A picture is rasterised once, then read back the same from the cache; a damaged file is said,
// drawn again and replaced; a scale of its own is a file of its own.
TEST(ArtCache, RasterisesOnceThenReadsBackAndMendsADamagedFile) {
    TempFolder folder;
    SpritePtr icon = Sprite::Load("ui/app_icon");
    ArtCache::Pixels made = ArtCache::Make(*icon, 0.5f, folder.path);
    ASSERT_GT(made.width, 0) << made.error;
    EXPECT_FALSE(made.fromCache);
    ASSERT_EQ(Files(folder.path).size(), 1u);
    ArtCache::Pixels read = ArtCache::Make(*icon, 0.5f, folder.path);
    EXPECT_TRUE(read.fromCache);
    EXPECT_EQ(read.width, made.width);
    EXPECT_EQ(read.argb, made.argb);

    std::filesystem::resize_file(Files(folder.path)[0], 100);
    ScopedLogCapture log;
    ArtCache::Pixels mended = ArtCache::Make(*icon, 0.5f, folder.path);
    EXPECT_FALSE(mended.fromCache);
    EXPECT_EQ(mended.argb, made.argb);
    EXPECT_TRUE(log->Contains("is damaged; it is drawn again", LogLevel::Warning));
    EXPECT_TRUE(ArtCache::Make(*icon, 0.5f, folder.path).fromCache);

    EXPECT_FALSE(ArtCache::Make(*icon, 0.25f, folder.path).fromCache);
    EXPECT_EQ(Files(folder.path).size(), 2u);
    // No folder: nothing kept.
    EXPECT_FALSE(ArtCache::Make(*icon, 0.5f, "").fromCache);
}

// A second atlas (a later run) finds the scene's pictures in the cache and rasterises none.
TEST(ArtCache, ALaterAtlasReadsWhatAnEarlierOneRasterised) {
    TempFolder folder;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    std::vector<SpritePtr> sprites{Sprite::Load("ui/app_icon"), Sprite::Load("ui/balloon_blue"), Sprite::Load("ui/balloon_green")};
    std::vector<std::pair<const Sprite*, float>> wanted;
    for (auto& s : sprites) wanted.emplace_back(s.get(), 0.5f);
    wanted.emplace_back(sprites[0].get(), 0.3f);  // asked twice: one picture at the larger scale
    for (int run = 0; run < 2; ++run) {
        SdlSpriteAtlas atlas(renderer);
        atlas.SetDiskCache(folder.path);
        atlas.PrepareMany(wanted);
        EXPECT_EQ(atlas.RasterisedCount(), 3);
        EXPECT_EQ(atlas.Rasterised(), run == 0 ? 3 : 0) << "run " << run;
        EXPECT_EQ(atlas.CacheReads(), run == 0 ? 0 : 3) << "run " << run;
        for (auto& s : sprites) EXPECT_NE(atlas.Region(*s).texture, nullptr);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// Every job once, each handed on in order after its work, on the calling thread.
TEST(ArtCache, WorkersDoEveryJobOnceHandedOnInOrderAndPruneDropsTheOldest) {
    std::vector<std::atomic<int>> worked(50);
    std::vector<size_t> handed;
    bool allHere = true;
    const auto caller = std::this_thread::get_id();
    ArtCache::MakeAll(
        worked.size(),
        [&](size_t i) {
            if (i % 7 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));  // some finish late
            ++worked[i];
        },
        [&](size_t i) {
            allHere = allHere && worked[i] == 1 && std::this_thread::get_id() == caller;
            handed.push_back(i);
        });
    for (auto& w : worked) EXPECT_EQ(w.load(), 1);
    ASSERT_EQ(handed.size(), worked.size());
    for (size_t i = 0; i < handed.size(); ++i) EXPECT_EQ(handed[i], i);
    EXPECT_TRUE(allHere);
    ArtCache::MakeAll(
        0, [](size_t) { FAIL(); }, [](size_t) { FAIL(); });

    TempFolder folder;
    auto file = [&](const char* name, int age) {
        std::string path = folder.path + "/" + name;
        std::ofstream(path) << std::string(1000, 'x');
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(age));
    };
    file("old.px", 3);
    file("middle.px", 2);
    file("new.px", 1);
    file("other.txt", 9);  // not the cache's
    ArtCache::Prune(folder.path, 2500);
    EXPECT_FALSE(std::filesystem::exists(folder.path + "/old.px"));
    EXPECT_TRUE(std::filesystem::exists(folder.path + "/middle.px"));
    EXPECT_TRUE(std::filesystem::exists(folder.path + "/new.px"));
    EXPECT_TRUE(std::filesystem::exists(folder.path + "/other.txt"));
}

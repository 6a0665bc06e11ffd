/*
 * Runs the page of game tiles against the local server and its disk cache, and checks which tiles
 * appear, what a tap does and how failures end. Page() assembles the scene and activates it, which
 * starts the manager: it takes the list from the cache or the feed, makes tiles under the grid and
 * gathers their pictures over later frames. Feed settings and planted cache files therefore have
 * to come before Page(), and tests step frames until Ready() or a request count tells them to go
 * on.
 */
#include "services/more_games.h"

#include <filesystem>
#include <fstream>

#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "services/picture_cache.h"
#include "services_fixture.h"

namespace fs = std::filesystem;

namespace {
class MoreGames : public ServicesTest {
protected:
    // The function runs for each tile made from the template, so every tile has its own renderer,
    // button and picture child.
    static Prefab Tile(const std::string& name) {
        return Prefab{name, [](SceneObject& root) {
                          root.AddComponent<MoreGamesRenderer>();
                          root.AddComponent<Button>();
                          SceneObject::Create("Picture", root).AddComponent<RawImage>();
                      }};
    }
    MoreGamesManager& Page(bool limited = false, int amount = 0) {
        SceneObject& page = SceneObject::Create("MoreGamesPage");
        SceneObject& grid = SceneObject::Create("Grid", page);
        // Activation starts the manager, so the page stays inactive until the grid, templates and
        // limits are set.
        page.SetActive(false);  // set up as the scene does, then made
        auto& m = page.AddComponent<MoreGamesManager>();
        m.adParent = grid;
        m.houseAdTemplate = Tile("Tile");
        m.houseAdTemplateNew = Tile("NewTile");
        m.showLimited = limited;
        m.AmountToShow = amount;
        if (limited) m.MoreGamesAd = Prefab{"MoreTile", [](SceneObject& root) { root.AddComponent<Button>(); }};
        m.openFullPage = [this] { ++fullPageOpened; };
        page.SetActive(true);
        return m;
    }
    // extra is pasted in front of "moreGames" in the same JSON object, so a non-empty value must
    // end with a comma.
    void Feed(const std::string& path, const std::string& extra = "") {
        Use(R"({)" + extra + R"("moreGames":{"feedUrl":")" + Server().Url(path) + R"("}})");
    }
    std::string CacheFile() const { return PictureCache::Folder() + "moreGames.json"; }
    static std::vector<MoreGamesRenderer*> Tiles(MoreGamesManager& m) {
        return m.adParent->GetComponentsInChildren<MoreGamesRenderer>(true);
    }
    // Both parts are needed: the list must have arrived, and the picture round for it must be
    // over.
    static bool Ready(MoreGamesManager& m) { return !m.adverts.empty() && m.gotImages; }
    int fullPageOpened = 0;
};

// From the local server: this app gets no tile, every other app one with its picture, cached.
TEST_F(MoreGames, TilesForEveryOtherAppWithTheirPicturesCached) {
    Feed("/ad/71.json");
    MoreGamesManager& m = Page();
    ASSERT_TRUE(Until([&] { return Ready(m); }, 20));
    auto tiles = Tiles(m);
    ASSERT_EQ(tiles.size(), 7u);
    // The feed's count of 8 includes this app, which is left out when the tiles are made, hence 7.
    EXPECT_EQ(m.numberOfGames, 8);
    for (auto* t : tiles) EXPECT_NE(t->advert->adURL, "com.kestrel.police");
    // The first tile is made from the template for new games, not from the ordinary one.
    EXPECT_EQ(m.adParent->transform.GetChild(0).sceneObject().name(), "NewTile(Clone)");
    EXPECT_TRUE(fs::exists(CacheFile()));
    EXPECT_TRUE(fs::exists(PictureCache::PicturePath("Tractor", 2)));
    h.Step(2);
    EXPECT_NE(tiles[0]->GetComponentInChildren<RawImage>()->texture, nullptr) << "the picture is on the tile";
    // A tap on a tile opens that app's page.
    tiles[0]->GetComponent<Button>()->Click();
    EXPECT_EQ(Application::lastOpenedURL(), "market://details?id=" + tiles[0]->advert->adURL);
    EXPECT_EQ(Server().RequestsTo("/ad/71.json").size(), 1u);
    // Seven pictures for seven tiles: none is fetched for this app's own entry, and none twice.
    EXPECT_EQ(Server().RequestsTo("/pictures").size(), 7u);

    // The next run: no network, the page from the cache, pictures from the picture cache.
    Destroy(m.sceneObject());
    h.Step();
    Server().Stop();
    // The device is reported offline as well, so the page must fill itself without trying the
    // feed.
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    MoreGamesManager& next = Page();
    ASSERT_TRUE(Until([&] { return Ready(next); }));
    EXPECT_EQ(Tiles(next).size(), 7u);
    EXPECT_TRUE(log->Contains("MGManager: CACHED BRO!"));
}

TEST_F(MoreGames, ALimitedPageShowsItsShareAndAMoreGamesTile) {
    Feed("/ad/71.json");
    MoreGamesManager& m = Page(true, 4);
    ASSERT_TRUE(Until([&] { return Ready(m); }, 20));
    EXPECT_EQ(Tiles(m).size(), 4u);
    // Four game tiles and the extra one, which comes last at index 4.
    ASSERT_EQ(m.adParent->transform.ChildCount(), 5);
    SceneObject& more = m.adParent->transform.GetChild(4).sceneObject();
    EXPECT_EQ(more.name(), "MoreTile(Clone)");
    more.GetComponent<Button>()->Click();
    EXPECT_EQ(fullPageOpened, 1);
}

// A feed that fails makes no tiles, writes no cache and asks once in the run; frames keep coming.
TEST_F(MoreGames, AFailedFeedMakesNoTilesAndNoCache) {
    for (std::string kind : {"404", "500", "garbage", "cut", "silent"}) {
        SCOPED_TRACE(kind);
        Services::ResetRun();
        // Clears what an earlier pass may have left, so that a cache file found below could have
        // come from this pass alone.
        fs::remove_all(PictureCache::Folder());
        Feed("/fault/" + kind + "/ad/71.json", R"("services":{"timeoutSeconds":1},)");
        MoreGamesManager& m = Page();
        int frames = 0;
        StepUntil(
            h, [&] { return m.settingUp && !m.isDownloadingNew; }, 6, &frames);
        EXPECT_FALSE(m.isDownloadingNew);
        EXPECT_GT(frames, 100);
        EXPECT_TRUE(Tiles(m).empty());
        EXPECT_FALSE(fs::exists(CacheFile()));
        // Leaves time for a repeated request to show up before the count is taken.
        h.Advance(3);
        EXPECT_EQ(Server().RequestsTo("/fault/" + kind).size(), 1u) << "one feed request a run";
        EXPECT_TRUE(log->Contains("MGManager: JSON Source was empty! From link: " + Server().Url("/fault/" + kind), LogLevel::Error));
        if (kind == "garbage") { EXPECT_TRUE(log->Contains("is not a JSON list of games", LogLevel::Error)); }
        Destroy(m.sceneObject());
        h.Step();
    }
}

TEST_F(MoreGames, ADamagedCacheIsDiscardedAndTheFeedFetchedAgain) {
    Feed("/ad/71.json");
    fs::create_directories(PictureCache::Folder());
    { std::ofstream(CacheFile()) << R"({"slots":[{"slotid":"Half)"; }
    MoreGamesManager& m = Page();
    ASSERT_TRUE(Until([&] { return Ready(m); }, 20));
    // The planted file breaks off inside a string, so it cannot be parsed. The seven tiles below
    // must come from the feed.
    EXPECT_TRUE(log->Contains("MGManager: the cached feed is damaged", LogLevel::Error));
    EXPECT_EQ(Tiles(m).size(), 7u);
}

// A tile whose picture never comes stays, empty, and a tap on it opens nothing.
TEST_F(MoreGames, ATileWithoutItsPictureOpensNothing) {
    fs::create_directories(PictureCache::Folder());
    {
        // One entry in a readable cache gives the page its list without a feed, so the picture
        // request is the part that fails.
        std::ofstream(CacheFile()) << R"({"slots":[{"slotid":"Broken","adurl":"com.qzgames.broken","imgurl":")" +
                                          Server().Url("/fault/404/pictures/game_boat.png") + R"(","updatetime":1,"active":true}]})";
    }
    MoreGamesManager& m = Page();
    // A second request shows that the first attempt has ended in failure and been tried again.
    ASSERT_TRUE(Until([&] { return Server().RequestsTo("/fault/404").size() >= 2; }, 10));
    auto tiles = Tiles(m);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0]->GetComponentInChildren<RawImage>()->texture, nullptr);
    // Compared with the value before the tap, since an earlier page may already be recorded there.
    std::string before = Application::lastOpenedURL();
    tiles[0]->Click();
    EXPECT_EQ(Application::lastOpenedURL(), before);
    EXPECT_TRUE(log->Contains("MGManager: imgDownloadAttempts = "));
}
}  // namespace

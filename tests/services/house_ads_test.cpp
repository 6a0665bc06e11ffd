/*
 * Checks how the advert feed is parsed, rotated, shown, cached on disk and fetched again after
 * damage or a server fault. Some tests hand XML straight to a manager; others point the settings
 * at the local server, make the manager and step frames until its download state settles. The
 * cache folder and the stored preferences outlive a manager, so destroying one and asking for
 * another stands for the next run of the app. Settings and planted cache files must therefore be
 * in place before the manager is made, since it reads them and starts its download from then on.
 */
#include <filesystem>
#include <fstream>

#include "engine/analytics.h"
#include "engine/preference_store.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "services/ad_renderer.h"
#include "services/house_ad.h"
#include "services/house_ad_manager.h"
#include "services/picture_cache.h"
#include "services_fixture.h"

namespace fs = std::filesystem;

namespace {
class HouseAds : public ServicesTest {
protected:
    // Makes the manager on first use. After its scene object has been destroyed and a frame
    // stepped, the same call gives a new one.
    QZHouseAdManager& Manager() { return *PluginInterface::HouseAdInstance(); }
    void Feed(const std::string& path) { Use(R"({"keys":{"HouseAds":{"AndroidLink":")" + Server().Url(path) + R"("}}})"); }
    std::string CacheFile() const { return PictureCache::Folder() + "advertCache.xml"; }
    // A file that does not exist reads as an empty string, so comparing with the expected feed
    // also covers a lost file.
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Every active advert has its picture, and no picture is being fetched.
    bool AllPictures() {
        // The empty list is ruled out first, because all_of is true for an empty range and the
        // wait would end before the feed had arrived. Inactive adverts pass without a picture.
        auto& list = Manager().m_AdvertList;
        return !list.empty() && !Manager().m_IsDownloadingImage &&
               std::all_of(list.begin(), list.end(), [](const QZHouseAdPtr& a) { return !a->active || a->image; });
    }
    // The download flag alone is not enough, as it is also false before a download starts and
    // after one fails. The stored time is written on success, which tells these cases apart.
    bool Downloaded() { return !Manager().m_IsDownloadingNewXML && h.prefs().HasKey("TimeOfLastAdvertUpdate") && AllPictures(); }
    static std::string Xml(std::initializer_list<std::string> ads) {
        std::string out = "<container slotid=\"x\">";
        for (auto& a : ads) out += a;
        return out + "</container>";
    }
    // The object is returned inactive so that the slot name and default page are set before the
    // renderer chooses its advert. The caller activates it, and the choice is made then.
    QZAdRenderer& Renderer(const std::string& slot) {
        SceneObject& obj = SceneObject::Create("AdRenderer");
        obj.SetActive(false);
        SceneObject::Create("Surface", obj).AddComponent<RawImage>();
        auto& r = obj.AddComponent<QZAdRenderer>();
        r.slotName = slot;
        r.advertType = AdvertType::Small;
        r.defaultLocationAndroid = "com.qzgames.default";
        return r;
    }
};

TEST_F(HouseAds, OneAdvertPerSlotIdANewUpdateTimeReplacesTheOld) {
    struct Case {
        const char* second;
        int updateTime;
        const char* adurl;
    };
    // Both rows repeat slot id A. An equal update time of 1 keeps "one.a", while the higher 2
    // brings in "two.b".
    for (Case c : {Case{R"(<ad slotid="A" updatetime="1" adurl="two.b"/>)", 1, "one.a"},
                   Case{R"(<ad slotid="A" updatetime="2" adurl="two.b"/>)", 2, "two.b"}}) {
        QZHouseAdManager m;
        m.ParseXmlFile(
            Xml({R"(<ad slotid="A" updatetime="1" adurl="one.a" hd="true" x="1.5" active="1"/>)", c.second, R"(<ad slotid="B"/>)"}));
        // Three elements go in and two come out, as the second A merges into the first and keeps
        // its place at index 0.
        ASSERT_EQ(m.m_AdvertList.size(), 2u);
        EXPECT_EQ(m.m_AdvertList[0]->updateTime, c.updateTime);
        EXPECT_EQ(m.m_AdvertList[0]->adURL, c.adurl);
        EXPECT_EQ(m.m_AdvertList[1]->slotId, "B") << "first-seen order";
        EXPECT_FALSE(m.m_AdvertList[1]->active) << "active only for \"1\"";
    }
}

TEST_F(HouseAds, SlotsHoldTheirAdvertsReversedAndFallbacksOnlyWhenAskedFor) {
    QZHouseAdManager& m = Manager();
    // Menu1 and Menu2 share the slot "Menu", while MenuFallBack is kept apart from them and has to
    // be asked for by its own name.
    m.ParseXmlFile(Xml(
        {R"(<ad slotid="Menu1" adurl="a.one"/>)", R"(<ad slotid="Menu2" adurl="a.two"/>)", R"(<ad slotid="MenuFallBack" adurl="a.fb"/>)"}));
    std::vector<std::string> menu, fallback;
    for (int i = 0; i < 2; ++i) menu.push_back(m.GetAdFromSlot("Menu", AdvertType::FullScreen)->slotId);
    // Sorted because the rotation starts at a random advert, so either of the two may come first.
    std::sort(menu.begin(), menu.end());
    EXPECT_EQ(menu, (std::vector<std::string>{"Menu1", "Menu2"}));
    EXPECT_EQ(m.GetAdFromSlot("MenuFallBack", AdvertType::Small)->slotId, "MenuFallBack");
    // Asked for twice, since a slot with one advert must come round to that same advert again.
    EXPECT_EQ(m.GetAdFromSlot("MenuFallBack", AdvertType::Small)->slotId, "MenuFallBack");
}

// The first query of a type starts at a random advert, then each comes in turn.
TEST_F(HouseAds, RotationStartsAtRandomAndCyclesThroughAll) {
    std::set<std::string> starts;
    for (int run = 0; run < 12; ++run) {
        // The rotation position is shared by slot objects rather than held in one, so without this
        // reset a later run would carry on from the previous one instead of drawing a new start.
        QZHouseAdSlot::ResetRotation();
        QZHouseAdSlot slot;
        for (const char* id : {"a", "b", "c"}) {
            auto ad = std::make_shared<QZHouseAd>();
            ad->slotId = id;
            slot.AddAdvert(ad);
        }
        std::string seen;
        for (int i = 0; i < 6; ++i) seen += slot.GetNextAdvert(AdvertType::Small)->slotId;
        starts.insert(seen.substr(0, 1));
        // Six queries over three adverts give two full rounds, such as "bcabca": the halves must
        // match, and the first half must hold three different letters.
        EXPECT_EQ(seen.substr(0, 3), seen.substr(3, 3)) << seen;
        EXPECT_EQ(std::set<char>(seen.begin(), seen.begin() + 3).size(), 3u) << seen;
    }
    // If the three starts are equally likely, twelve runs agree by chance about once in 3^11 =
    // 177147 times.
    EXPECT_GT(starts.size(), 1u) << "always the same first advert";
    QZHouseAdSlot empty;
    EXPECT_EQ(empty.GetNextAdvert(AdvertType::Small), nullptr);
    EXPECT_TRUE(log->Contains("QZHouseAdSlot: Advert list was empty", LogLevel::Error));
}

TEST_F(HouseAds, ARendererNeverShowsThisAppAndFallsBackToItsDefaultPage) {
    QZHouseAdManager& m = Manager();
    // Before any feed: nothing shown, a tap opens the default store page.
    QZAdRenderer& early = Renderer("Menu");
    // Activating the object makes the renderer ask for an advert, which is why the error for the
    // empty list is already logged two lines below.
    early.sceneObject().SetActive(true);
    EXPECT_EQ(early.advert, nullptr);
    EXPECT_TRUE(log->Contains("QZHouseAdSlot: Advert list was empty", LogLevel::Error));
    early.Click();
    EXPECT_EQ(Application::lastOpenedURL(), "market://details?id=com.qzgames.default");
    EXPECT_TRUE(log->Contains("open default Ad"));

    m.ParseXmlFile(Xml({R"(<ad slotid="Menu1" adurl="com.kestrel.police" active="1"/>)",
                        R"(<ad slotid="MenuFallBack" adurl="com.qzgames.tractor" active="1"/>)"}));
    m.m_AdSlots.clear();  // as after a download: slots are built again
    QZAdRenderer& r = Renderer("Menu");
    r.sceneObject().SetActive(true);
    ASSERT_NE(r.advert, nullptr);
    EXPECT_EQ(r.advert->adURL, "com.qzgames.tractor") << "this app's own advert gave way to the fallback";
    // Without its picture the advert opens nothing; with it, the store page and the analytics event.
    r.Click();
    // The last page opened is still the default one from the earlier tap, not the advert's store
    // page.
    EXPECT_EQ(Application::lastOpenedURL(), "market://details?id=com.qzgames.default");
    // Four bytes for each of the 64 x 64 pixels.
    r.advert->image = std::make_shared<Texture2D>(Texture2D{64, 64, std::vector<uint8_t>(64 * 64 * 4, 255)});
    r.Click();
    EXPECT_EQ(Application::lastOpenedURL(), "market://details?id=com.qzgames.tractor");
    // The tap made before the picture was there counts as well. The tap on the early renderer does
    // not, because it had no advert.
    EXPECT_EQ(h.analytics().Count("houseads", "clicked", "MenuFallBack"), 2) << "each tap on an advert counts";
    h.Step();
    EXPECT_EQ(r.GetComponentInChildren<RawImage>()->texture, r.advert->image) << "the picture is put up once it is there";
}

// A name from the feed never leaves the cache folder.
TEST_F(HouseAds, PictureNamesFromTheFeedStayInsideTheCacheFolder) {
    // The name with a zero byte is built with its length of 3, otherwise it would end at "a". The
    // other names try path separators, excess length, encoded dots, an empty name and the parent
    // folder.
    for (std::string id : {std::string("../x"), std::string("a/b"), std::string("a\0b", 3), std::string(300, 'x'), std::string("%2e%2e"),
                           std::string(""), std::string("..")}) {
        std::string path = PictureCache::PicturePath(id, 7);
        fs::path p(path);
        SCOPED_TRACE(path);
        EXPECT_EQ(p.parent_path().string() + "/", PictureCache::Folder());
        EXPECT_EQ(p.filename().string().find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-."),
                  std::string::npos);
        // At most 64 characters from the id, one digit for update time 7 and four for ".png", 69
        // in total.
        EXPECT_LE(p.filename().string().size(), 64u + 1 + 4);
        EXPECT_EQ(p.filename().string().find(".."), std::string::npos);
    }
    // A plain id passes through unchanged: "Menu1", then 2, then ".png" gives "Menu12.png". Cached
    // pictures are found again by this name.
    EXPECT_EQ(PictureCache::PicturePath("Menu1", 2), PictureCache::Folder() + "Menu12.png");
}

TEST_F(HouseAds, StoreLinksOpenOnlyForAnAppIdentifier) {
    struct Case {
        std::string adurl;
        bool opens;
    };
    // An identifier needs at least two non-empty parts joined by dots: "a.b" passes, "noDots" has
    // one part and "com..x" has an empty one. Characters from a link, or a newline at the end,
    // also refuse it.
    for (const Case& c :
         {Case{"com.qzgames.fire_engine", true}, Case{"a.b", true}, Case{"noDots", false}, Case{"com..x", false},
          Case{"com.x&referrer=evil", false}, Case{"https://evil.example/x", false}, Case{"com.x\n", false}, Case{"", false}}) {
        SCOPED_TRACE(c.adurl);
        std::vector<std::string> opened;
        Application::SetUrlOpener([&](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        QZHouseAdInterface::OpenHouseAdUrl(c.adurl);
        // Comparing the whole list catches a page opened twice as well as a wrong one.
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{"market://details?id=" + c.adurl} : std::vector<std::string>{});
        if (!c.opens) { EXPECT_TRUE(log->Contains("QZHouseAdInterface: refused to open a store page", LogLevel::Error)); }
    }
    // The opener set in the last pass refers to a list that ended with that pass, so it must be
    // taken out here.
    Application::SetUrlOpener({});
}

// The feed from the local server: cached with its pictures, one picture at a time; the next run
// builds everything from the cache without the network.
TEST_F(HouseAds, TheFeedAndItsPicturesAreCachedAndServeTheNextRunOffline) {
    Feed("/houseads");
    QZHouseAdManager& m = Manager();
    // The limit covers the feed and four pictures fetched one after another.
    ASSERT_TRUE(Until([&] { return Downloaded(); }, 15));
    EXPECT_EQ(m.m_AdvertList.size(), 4u);
    EXPECT_NE(Read(CacheFile()).find("Menu1"), std::string::npos);
    EXPECT_EQ(h.prefs().GetString("HOUSEADXML"), Read(CacheFile()));
    EXPECT_TRUE(fs::exists(PictureCache::PicturePath("Menu1", 3)));
    EXPECT_EQ(Server().RequestsTo("/houseads").size(), 1u);
    EXPECT_EQ(Server().RequestsTo("/pictures").size(), 4u) << "each picture once";

    // A refresh within the hour asks nothing.
    m.GetXMLFromServer(false);
    h.Advance(3);
    EXPECT_EQ(Server().RequestsTo("/houseads").size(), 1u);

    // The next run, offline: the list and pictures come from the cache.
    Destroy(m.sceneObject());
    // Lets the destruction take effect, so that Manager() below makes a new object instead of
    // finding the old one.
    h.Step();
    // With the server gone, the pictures awaited below can come from nowhere but the disk.
    Server().Stop();
    QZHouseAdManager& next = Manager();
    ASSERT_TRUE(Until([&] { return AllPictures(); }));
    EXPECT_EQ(next.m_AdvertList.size(), 4u);
}

// Each way a server can fail: the cached feed and its time stay as they were, frames keep
// coming, and a broken picture answer leaves no file.
TEST_F(HouseAds, ServerFaultsKeepTheCacheAndHoldNoFrame) {
    std::string good = Xml({R"(<ad slotid="Menu1" updatetime="1" adurl="a.one" active="1"/>)"});
    fs::create_directories(PictureCache::Folder());
    for (std::string kind : {"404", "500", "garbage", "cut", "silent"}) {
        SCOPED_TRACE(kind);
        Services::ResetRun();
        // The one-second timeout lets the "silent" case give up within the five seconds allowed
        // below.
        Use(R"({"services":{"timeoutSeconds":1},"keys":{"HouseAds":{"AndroidLink":")" + Server().Url("/fault/" + kind + "/houseads") +
            R"("}}})");
        { std::ofstream(CacheFile()) << good; }
        // Without a stored time the feed is due, so the manager does send its request.
        h.prefs().DeleteKey("TimeOfLastAdvertUpdate");
        QZHouseAdManager& m = Manager();
        int frames = 0;
        // The first wait is for the request to arrive. Going straight to the second could end at
        // once, as the flag is also false before the download begins.
        StepUntil(
            h, [&] { return !Server().RequestsTo("/fault/" + kind).empty(); }, 5, &frames);
        StepUntil(
            h, [&] { return !m.m_IsDownloadingNewXML; }, 5, &frames);
        EXPECT_FALSE(m.m_IsDownloadingNewXML);
        EXPECT_GT(frames, 10);
        EXPECT_EQ(Read(CacheFile()), good);
        EXPECT_FALSE(h.prefs().HasKey("TimeOfLastAdvertUpdate")) << "a failure is not a refresh";
        // The advert comes from the planted cache file, so a failed download leaves the manager
        // with a usable list.
        ASSERT_EQ(m.m_AdvertList.size(), 1u);
        EXPECT_EQ(m.m_AdvertList[0]->slotId, "Menu1");
        EXPECT_TRUE(log->Contains("Xml Download Error(" + Server().Url("/fault/" + kind), LogLevel::Error));
        Destroy(m.sceneObject());
        h.Step();
    }
    // A picture answer that is cut or not a picture is not cached, and the advert keeps trying.
    for (std::string kind : {"cut", "garbage", "404"}) {
        SCOPED_TRACE("picture " + kind);
        Services::ResetRun();
        fs::remove_all(PictureCache::Folder());
        Use(R"({"services":{"pictureRetrySeconds":0.2}})");
        QZHouseAdManager& m = Manager();
        // The XML is handed over directly, so the picture is what fails here and not the feed.
        m.ParseXmlFile(Xml({R"(<ad slotid="Cut" updatetime="1" active="1" imgurl=")" +
                            Server().Url("/fault/" + kind + "/pictures/game_boat.png") + "\"/>"}));
        // Pictures are fetched one at a time, so a second request means the first answer has been
        // dealt with. The check for a missing file then says something about how it was handled.
        ASSERT_TRUE(Until([&] { return Server().RequestsTo("/fault/" + kind + "/pictures").size() >= 2; }));
        EXPECT_FALSE(fs::exists(PictureCache::PicturePath("Cut", 1)));
        EXPECT_EQ(m.m_AdvertList[0]->image, nullptr);
        Destroy(m.sceneObject());
        h.Step();
        EXPECT_TRUE(log->Contains("Image Download error: ", LogLevel::Error));
    }
}

// A damaged cache file is dropped and the feed fetched again; a broken cached picture likewise.
TEST_F(HouseAds, ADamagedCacheIsDiscardedAndFetchedAgain) {
    Feed("/houseads");
    fs::create_directories(PictureCache::Folder());
    { std::ofstream(CacheFile()) << "<container><ad slotid=\"Menu1\" "; }
    { std::ofstream(PictureCache::PicturePath("Menu1", 3)) << "not a picture"; }
    // A time far in the future makes the feed look fresh, so the damage has to be what causes the
    // new download.
    h.prefs().SetString("TimeOfLastAdvertUpdate", "2999-01-01 00:00:00");  // would not be due
    QZHouseAdManager& m = Manager();
    // The damage is found while the manager is being made, before a frame has been stepped.
    EXPECT_TRUE(log->Contains("the cached feed is damaged", LogLevel::Error));
    ASSERT_TRUE(Until([&] { return Downloaded() && m.m_AdvertList.size() == 4; }, 15));
    EXPECT_TRUE(log->Contains("QZHouseAdManager.GetLocalImage() - Error loading image: ", LogLevel::Error));
    EXPECT_NE(Read(CacheFile()).find("MenuFallBack"), std::string::npos);
    // The planted text is 13 bytes long, so a size above 100 shows that a downloaded picture has
    // replaced it.
    EXPECT_GT(fs::file_size(PictureCache::PicturePath("Menu1", 3)), 100u);
}
}  // namespace

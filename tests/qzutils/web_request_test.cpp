/*
 * Runs the download and upload service against a real HTTP server on the local machine. Each test
 * queues requests, steps frames until the callbacks have run or the service is idle, and then
 * compares the answers, the log and the list of requests the server saw. A request is preceded by
 * a HEAD probe for its size, and a failed probe is only logged. Requests share one queue and run
 * one after another, which is why several tests wait for the last answer alone. The server's
 * handlers run on other threads, so what they share with a test is atomic or behind a mutex.
 */
#include "qzutils/web_request.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "engine/harness.h"
#include "engine/image_codec.h"
#include "qzutils/io_utilities.h"
#include "support/local_http_server.h"

using QZUtils::WebRequest;

namespace {

std::string PngBytes() {
    Texture2D image;
    image.width = 2;
    image.height = 2;
    // Four pixels of four bytes each. The tests look at byte 0, the red of the first pixel, and
    // byte 15, the alpha of the last, where 128 shows that partial transparency survives encoding
    // and decoding.
    image.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    auto png = ImageCodec::EncodeToPNG(image);
    return {png.begin(), png.end()};
}

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        // The queue is reached through static functions and is not part of the fixture, so a
        // request left over from one test could run in the next. It is emptied here and again in
        // TearDown.
        WebRequest::ClearQueue();
        auto& r = server.routes();
        for (std::string name : {"a", "b", "c"})
            r.Get("/" + name, [this, name](const httplib::Request&, httplib::Response& res) {
                // The handler counts itself in, so a value above 1 means that a second request
                // arrived before the first had been answered.
                if (++inside > 1) overlapped = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));  // room for overlap, were there any
                --inside;
                res.set_content("text " + name, "text/plain");
            });
        r.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("gone", "text/plain");
        });
        r.Get("/kilo",
              [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(1536, 'k'), "application/octet-stream"); });
        r.Get("/no-head", [](const httplib::Request& req, httplib::Response& res) {
            // The server passes HEAD requests to the GET handlers, so the method has to be checked
            // here to fail the size probe and still answer the download.
            if (req.method == "HEAD") res.status = 500;
            else res.set_content("body anyway", "text/plain");
        });
        r.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
        r.Get("/picture.png", [](const httplib::Request&, httplib::Response& res) { res.set_content(PngBytes(), "image/png"); });
        r.Get("/geo", [this](const httplib::Request& req, httplib::Response& res) {
            // This runs on a server thread while the test body reads the same strings, so both
            // sides take the mutex.
            std::lock_guard lock(seenMutex);
            seenKey = req.get_param_value("api-key");
            // The brackets tell a Cookie header with no value, "[]", from a request that has no
            // such header.
            seenCookie = req.has_header("Cookie") ? "[" + req.get_header_value("Cookie") + "]" : "absent";
            res.set_content(R"({"currency":{"symbol":"£"}})", "application/json");
        });
        r.Post("/form", [](const httplib::Request& req, httplib::Response& res) { res.set_content("form:" + req.body, "text/plain"); });
        r.Put("/bytes", [](const httplib::Request& req, httplib::Response& res) { res.set_content("put:" + req.body, "text/plain"); });
        // The routes are all in place before Start, because from then on the server's threads may
        // be reading them.
        server.AddHangingRoute("/hang");
        server.Start();
    }
    void TearDown() override { WebRequest::ClearQueue(); }

    // QueuedCount leaves out the request in progress, so IsIdle is needed as well. InstanceExists
    // comes first because && stops there when no service object exists, and Instance() is then not
    // called.
    bool Idle() { return WebRequest::InstanceExists() && WebRequest::Instance()->IsIdle() && WebRequest::QueuedCount() == 0; }

    Harness h;
    LocalHttpServer server;
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    std::mutex seenMutex;
    std::string seenKey, seenCookie;
};

TEST_F(WebRequestTest, QueuedDownloadsRunStrictlyInOrder) {
    std::vector<std::string> answers;
    // The callbacks capture answers by reference, so the test must not end normally before all
    // three have run; the wait below sees to that.
    for (std::string name : {"a", "b", "c"})
        WebRequest::DownloadData(server.Url("/" + name),
                                 WebRequest::TextCallback([&](const std::string& url, const std::string& text, bool failed) {
                                     EXPECT_FALSE(failed) << url;
                                     answers.push_back(text);
                                 }));
    EXPECT_EQ(WebRequest::QueuedCount(), 2);  // one running, two waiting
    ASSERT_TRUE(StepUntil(h, [&] { return answers.size() == 3; }));
    EXPECT_EQ(answers, (std::vector<std::string>{"text a", "text b", "text c"}));
    // Each probe is followed by its own download before the next address is touched, so the probes
    // also take their turn in the queue.
    EXPECT_EQ(server.Log(), (std::vector<std::string>{"HEAD /a", "GET /a", "HEAD /b", "GET /b", "HEAD /c", "GET /c"}));
    EXPECT_FALSE(overlapped);
    EXPECT_TRUE(StepUntil(h, [&] { return Idle(); }));
}

TEST_F(WebRequestTest, AnHttpErrorFailsThatRequestAndTheQueueMovesOn) {
    ScopedLogCapture log;
    std::vector<std::tuple<std::string, std::string, bool>> results;
    // One callback serves both requests, so the order of results is also the order in which they
    // finished.
    auto record = WebRequest::TextCallback(
        [&](const std::string& url, const std::string& text, bool failed) { results.emplace_back(url, text, failed); });
    auto first = WebRequest::DownloadData(server.Url("/missing"), record);
    WebRequest::DownloadData(server.Url("/a"), record);
    ASSERT_TRUE(StepUntil(h, [&] { return results.size() == 2; }));
    EXPECT_EQ(results[0], std::make_tuple(server.Url("/missing"), std::string(), true));
    EXPECT_EQ(results[1], std::make_tuple(server.Url("/a"), std::string("text a"), false));
    // The failure is reported exactly once. The failed probe logs an error of its own with
    // different wording, checked below.
    EXPECT_EQ(log->Count("Web request failed @\"" + server.Url("/missing") + "\"\nHTTP 404"), 1);
    EXPECT_TRUE(log->Contains("Web request failed", LogLevel::Error));
    EXPECT_TRUE(log->Contains("Error retrieving size of data @\"" + server.Url("/missing") + "\"", LogLevel::Error));
    EXPECT_TRUE(log->Contains("Downloaded string from @\"" + server.Url("/a") + "\" Time passed: "));
    EXPECT_TRUE(log->Contains("s\n[TEXT]\ntext a"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->response().code, 404);  // the request stays inspectable
}

TEST_F(WebRequestTest, TheSizeProbeLogsTheContentLength) {
    ScopedLogCapture log;
    int done = 0;
    auto count = WebRequest::BytesCallback([&](const std::string&, const std::optional<std::vector<uint8_t>>& bytes, bool failed) {
        EXPECT_FALSE(failed);
        // An empty body still arrives as a present, zero-length vector, so callers cannot take a
        // missing value to mean an empty answer.
        EXPECT_TRUE(bytes.has_value());
        ++done;
    });
    WebRequest::DownloadData(server.Url("/kilo"), count);
    WebRequest::DownloadData(server.Url("/empty"), count);
    ASSERT_TRUE(StepUntil(h, [&] { return done == 2; }));
    // 1536 / 1024 = 1.5, printed with two decimals.
    EXPECT_TRUE(log->Contains("data @\"" + server.Url("/kilo") + "\" size: 1.50KB", LogLevel::Info));
    EXPECT_TRUE(log->Contains("data @\"" + server.Url("/empty") + "\" size: 0", LogLevel::Info));
    EXPECT_TRUE(log->Contains("Downloaded Bytes from @\"" + server.Url("/kilo") + "\" Time passed: "));
}

TEST_F(WebRequestTest, AFailedProbeDoesNotStopTheRequest) {
    ScopedLogCapture log;
    std::string answer;
    WebRequest::DownloadData(server.Url("/no-head"),
                             WebRequest::TextCallback([&](const std::string&, const std::string& text, bool failed) {
                                 // Only a successful answer is stored, so the wait below can end
                                 // only if the download worked despite its failed probe.
                                 if (!failed) answer = text;
                             }));
    ASSERT_TRUE(StepUntil(h, [&] { return !answer.empty(); }));
    EXPECT_EQ(answer, "body anyway");
    EXPECT_TRUE(log->Contains("Error retrieving size of data @\"" + server.Url("/no-head") + "\"\nHTTP 500", LogLevel::Error));
}

TEST_F(WebRequestTest, InvalidImageAddressesAreRefused) {
    // One address for each way to be refused: a scheme other than HTTP, a relative path, a path
    // without a host, and nothing at all.
    for (std::string url : {"ftp://127.0.0.1/picture.png", "images/picture.png", "/picture.png", ""}) {
        ScopedLogCapture log;
        bool called = false;
        auto request = WebRequest::DownloadImage(url, [&](const std::string&, const std::optional<Texture2D>&, bool) { called = true; });
        EXPECT_EQ(request, nullptr) << url;
        EXPECT_TRUE(log->Contains("Url not valid!", LogLevel::Error)) << url;
        EXPECT_EQ(WebRequest::QueuedCount(), 0);
        // Gives a request that had slipped through some frames in which to call back, before the
        // test concludes that none did.
        h.Step(5);
        EXPECT_FALSE(called);
    }
    EXPECT_TRUE(server.Log().empty());
}

TEST_F(WebRequestTest, ImagesDecodeAndReportFailures) {
    ScopedLogCapture log;
    std::optional<Texture2D> got;
    // Starts as true so that the later check passes only if the callback ran and reported success.
    bool gotFailed = true;
    WebRequest::DownloadImage(server.Url("/picture.png"), [&](const std::string&, const std::optional<Texture2D>& image, bool failed) {
        got = image;
        gotFailed = failed;
    });
    bool textFailed = false, textCalled = false;
    WebRequest::DownloadImage(server.Url("/a"), [&](const std::string&, const std::optional<Texture2D>& image, bool failed) {
        textCalled = true;
        textFailed = failed && !image;
    });
    // Waiting for the second request is enough, because the queue has finished the picture by
    // then.
    ASSERT_TRUE(StepUntil(h, [&] { return textCalled; }));
    EXPECT_FALSE(gotFailed);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->width, 2);
    EXPECT_EQ(got->rgba[15], 128);
    EXPECT_TRUE(textFailed);  // a text answer is not a picture
    EXPECT_TRUE(log->Contains("Web request failed @\"" + server.Url("/a") + "\"", LogLevel::Error));
}

TEST_F(WebRequestTest, SavingAnImageReplacesTheFile) {
    std::string path = h.dataDir() + "/HouseAds/ad.png";
    // Puts a file in place first, so the test covers replacing it and not just creating one.
    ASSERT_TRUE(QZUtils::IOUtilities::CreateDataAtPath(path, "old contents", true));
    WebRequest::DownloadImageAndSaveToLocation(server.Url("/picture.png"), path);
    // This call takes no callback, so the end of the work shows only in the service becoming idle.
    // The same holds for the byte downloads in the next test.
    ASSERT_TRUE(StepUntil(h, [&] { return Idle(); }));
    auto saved = QZUtils::IOUtilities::GetTextureAtPath(path);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width, 2);
    EXPECT_EQ(saved->rgba[0], 255);
    // Only the file itself: no copy beside it and no temporary left over.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(h.dataDir() + "/HouseAds"), std::filesystem::directory_iterator()), 1);
}

TEST_F(WebRequestTest, SavingBytesWritesOnlyOnSuccess) {
    std::string path = h.dataDir() + "/feed.bin";
    ASSERT_TRUE(QZUtils::IOUtilities::CreateDataAtPath(path, "keep me", true));
    ScopedLogCapture log;
    // The 404 comes with the body "gone". The file must keep its old text, so an error's body is
    // not written either.
    WebRequest::DownloadDataAndSaveToLocation(server.Url("/missing"), path);
    ASSERT_TRUE(StepUntil(h, [&] { return Idle(); }));
    EXPECT_TRUE(log->Contains("Error retrieving size of data @\"" + server.Url("/missing") + "\"", LogLevel::Error));
    EXPECT_TRUE(log->Contains("Web request failed @\"" + server.Url("/missing") + "\"", LogLevel::Error));
    std::string text;
    QZUtils::IOUtilities::GetDataAtPath(path, text);
    EXPECT_EQ(text, "keep me");
    WebRequest::DownloadDataAndSaveToLocation(server.Url("/b"), path);
    ASSERT_TRUE(StepUntil(h, [&] { return Idle(); }));
    QZUtils::IOUtilities::GetDataAtPath(path, text);
    EXPECT_EQ(text, "text b");
    WebRequest::DownloadDataAndSaveToLocation("relative/path", path);  // refused: nothing queued
    EXPECT_EQ(WebRequest::QueuedCount(), 0);
}

TEST_F(WebRequestTest, ANeverAnsweringServerTimesOutWhileFramesRun) {
    // Shortens the timeout to one second so that the test ends soon: about one second for the
    // probe and one more for the request.
    ScopedSettings settings(R"({"http": {"timeoutSeconds": 1}})");
    ScopedLogCapture log;
    bool failed = false, called = false;
    WebRequest::DownloadData(server.Url("/hang"), WebRequest::TextCallback([&](const std::string&, const std::string& text, bool f) {
                                 called = true;
                                 failed = f && text.empty();
                             }));
    int frames = 0;
    // The probe and the request each wait out the timeout.
    ASSERT_TRUE(StepUntil(
        h, [&] { return called; }, 6, &frames));
    EXPECT_TRUE(failed);
    // Many frames went by during the wait, which shows that a pending request does not block the
    // frame loop.
    EXPECT_GT(frames, 60);
    EXPECT_TRUE(log->Contains("Error retrieving size of data @\"" + server.Url("/hang") + "\"", LogLevel::Error));
    EXPECT_TRUE(log->Contains("Web request failed @\"" + server.Url("/hang") + "\"", LogLevel::Error));
}

TEST_F(WebRequestTest, UploadsSendFormsAndBytes) {
    ScopedLogCapture log;
    std::vector<std::string> answers;
    auto record = WebRequest::TextCallback([&](const std::string&, const std::string& text, bool) { answers.push_back(text); });
    // The type of the data picks the method: a string is sent with POST and a byte vector with
    // PUT. The prefixes "form:" and "put:" in the answers show which route was reached.
    WebRequest::UploadData(server.Url("/form"), std::string("stars=5"), record);
    WebRequest::UploadData(server.Url("/bytes"), std::vector<uint8_t>{'o', 'k'}, record);
    ASSERT_TRUE(StepUntil(h, [&] { return answers.size() == 2; }));
    // These routes answer no size probe (HEAD); the probe's failure is only logged.
    for (const char* route : {"/form", "/bytes"})
        EXPECT_TRUE(log->Contains("Error retrieving size of data @\"" + server.Url(route) + "\"", LogLevel::Error)) << route;
    EXPECT_EQ(answers, (std::vector<std::string>{"form:stars=5", "put:ok"}));
}

TEST_F(WebRequestTest, GeoDataSendsTheKeyButNeverLogsIt) {
    // The address is known only once the server runs, so the settings text is put together here
    // around it.
    ScopedSettings settings(R"({"webRequest": {"geoDataUrl": ")" + server.Url("/geo") + R"(", "geoDataApiKey": "s3cret"}})");
    ScopedLogCapture log;
    std::string answer;
    WebRequest::GetGeoData([&](const std::string&, const std::string& text, bool) { answer = text; });
    ASSERT_TRUE(StepUntil(h, [&] { return !answer.empty(); }));
    // Parsing into GeoData shows that the answer fits the type callers use, and that the non-ASCII
    // symbol comes through unchanged.
    auto geo = nlohmann::json::parse(answer).get<WebRequest::GeoData>();
    EXPECT_EQ(geo.currency.symbol, "£");
    {
        std::lock_guard lock(seenMutex);
        EXPECT_EQ(seenKey, "s3cret");
        EXPECT_TRUE(seenCookie == "absent" || seenCookie == "[]") << seenCookie;  // no cookie value goes out
    }
    // Looks through every captured line, whatever its level. The masked form checked afterwards
    // proves that the address was in fact logged, so the key's absence is not due to an empty log.
    for (auto& e : log->Entries()) EXPECT_EQ(e.line.find("s3cret"), std::string::npos) << e.line;
    EXPECT_TRUE(log->Contains("api-key=***"));
}

TEST_F(WebRequestTest, TheServiceIsOneSurvivingObject) {
    auto* first = WebRequest::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sceneObject().name(), "WebRequest");
    // A persistent object outlives a scene change, so requests do not depend on the scene that
    // made them. The second Instance() call must return the same pointer, or there would be two
    // queues running side by side.
    EXPECT_TRUE(first->sceneObject().IsPersistent());
    EXPECT_EQ(WebRequest::Instance(), first);
}

}  // namespace

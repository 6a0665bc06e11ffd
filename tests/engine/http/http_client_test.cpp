#include "engine/http_client.h"

#include <gtest/gtest.h>

#include <atomic>

#include "engine/harness.h"
#include "support/local_http_server.h"

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        auto& r = server.routes();
        r.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Kind", "greeting");
            res.set_content("hello", "text/plain");
        });
        r.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        r.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            std::string out = req.get_header_value("Content-Type") + "|" + req.body;
            for (auto& [name, file] : req.files)
                out += "|" + name + "=" + file.content + (file.filename.empty() ? "" : "@" + file.filename);
            res.set_content(out, "text/plain");
        });
        r.Put("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        r.Get("/hop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        r.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        r.Get("/set-cookie", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Set-Cookie", "session=abc; Path=/");
            res.set_content("set", "text/plain");
        });
        r.Get("/cookie",
              [](const httplib::Request& req, httplib::Response& res) { res.set_content(req.get_header_value("Cookie"), "text/plain"); });
        r.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(5000, 'x'), "text/plain"); });
        r.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            int now = ++slowOpen;
            for (int seen = slowMax; now > seen && !slowMax.compare_exchange_weak(seen, now);) {}
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            --slowOpen;
            res.set_content("slow", "text/plain");
        });
        server.AddHangingRoute("/hang");
        server.Start();
    }
    void TearDown() override { HttpClient::AbortAll(); }

    // Sends and steps frames until the answer is in.
    std::shared_ptr<HttpRequest> Fetch(std::shared_ptr<HttpRequest> request, double seconds = 5) {
        EXPECT_TRUE(HttpClient::Send(request));
        EXPECT_TRUE(StepUntil(
            h, [&] { return request->isDone(); }, seconds))
            << request->url;
        return request;
    }

    Harness h;
    LocalHttpServer server;
    std::atomic<int> slowOpen{0}, slowMax{0};  // requests inside the /slow handler at once
};

TEST_F(HttpClientTest, GetGivesCodeHeadersAndBody) {
    auto r = Fetch(HttpRequest::Get(server.Url("/hello")));
    EXPECT_TRUE(r->response().ok());
    EXPECT_EQ(r->response().code, 200);
    EXPECT_EQ(r->response().Text(), "hello");
    EXPECT_EQ(r->response().Bytes(), (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(r->response().Header("x-kind"), "greeting");
    EXPECT_EQ(r->response().Header("Content-Length"), "5");
}

TEST_F(HttpClientTest, HeadHasHeadersButNoBody) {
    auto r = Fetch(HttpRequest::Head(server.Url("/big")));
    EXPECT_TRUE(r->response().ok());
    EXPECT_EQ(r->response().Header("Content-Length"), "5000");
    EXPECT_TRUE(r->response().body.empty());
}

TEST_F(HttpClientTest, UploadsCarryTheirBodies) {
    struct Case {
        std::shared_ptr<HttpRequest> request;
        std::string expected;
    };
    std::vector<Case> cases = {
        {HttpRequest::PostForm(server.Url("/echo"), {{"name", "Kes trel"}, {"rank", "1&2"}}),
         "application/x-www-form-urlencoded|name=Kes%20trel&rank=1%262"},
        {HttpRequest::Put(server.Url("/echo"), std::string("\x01\x02raw", 5)), "application/octet-stream|" + std::string("\x01\x02raw", 5)},
    };
    for (auto& c : cases) {
        auto r = Fetch(c.request);
        EXPECT_EQ(r->response().code, 200) << c.request->method;
        EXPECT_EQ(r->response().Text(), c.expected) << c.request->method;
    }
    auto multipart =
        Fetch(HttpRequest::PostMultipart(server.Url("/echo"), {{"field", "v1", "", ""}, {"file", "data", "a.txt", "text/plain"}}));
    EXPECT_NE(multipart->response().Text().find("multipart/form-data"), std::string::npos);
    EXPECT_NE(multipart->response().Text().find("|field=v1"), std::string::npos);
    EXPECT_NE(multipart->response().Text().find("|file=data@a.txt"), std::string::npos);
}

TEST_F(HttpClientTest, HttpErrorKeepsCodeAndBody) {
    auto r = Fetch(HttpRequest::Get(server.Url("/missing")));
    EXPECT_FALSE(r->response().networkError);
    EXPECT_TRUE(r->response().httpError());
    EXPECT_EQ(r->response().code, 404);
    EXPECT_EQ(r->response().Text(), "no such page");
    EXPECT_EQ(r->response().error, "HTTP 404");
}

TEST_F(HttpClientTest, RedirectsAreFollowedUpToTheLimit) {
    auto hop = Fetch(HttpRequest::Get(server.Url("/hop")));
    EXPECT_EQ(hop->response().code, 200);
    EXPECT_EQ(hop->response().Text(), "hello");
    EXPECT_EQ(hop->response().Header("X-Kind"), "greeting");  // headers of the final answer only

    ScopedSettings settings(R"({"http": {"maxRedirects": 3}})");
    auto loop = Fetch(HttpRequest::Get(server.Url("/loop")));
    EXPECT_TRUE(loop->response().networkError);
    EXPECT_NE(loop->response().error.find("redirect"), std::string::npos) << loop->response().error;
    int loopRequests = 0;
    for (auto& line : server.Log()) loopRequests += line == "GET /loop";
    EXPECT_EQ(loopRequests, 4);  // the first request and three redirects
}

TEST_F(HttpClientTest, CookiesAreSharedUntilTheCacheIsCleared) {
    Fetch(HttpRequest::Get(server.Url("/set-cookie")));
    EXPECT_EQ(Fetch(HttpRequest::Get(server.Url("/cookie")))->response().Text(), "session=abc");
    HttpClient::ClearCookieCache();
    EXPECT_EQ(Fetch(HttpRequest::Get(server.Url("/cookie")))->response().Text(), "");
}

TEST_F(HttpClientTest, AnEmptyCookieHeaderKeepsCookiesBack) {
    Fetch(HttpRequest::Get(server.Url("/set-cookie")));
    auto r = HttpRequest::Get(server.Url("/cookie"));
    r->SetRequestHeader("Cookie", "");
    EXPECT_EQ(Fetch(r)->response().Text(), "");
    HttpClient::ClearCookieCache();
}

TEST_F(HttpClientTest, ANeverAnsweringServerTimesOutWhileFramesRun) {
    ScopedSettings settings(R"({"http": {"timeoutSeconds": 1}})");
    auto r = HttpRequest::Get(server.Url("/hang"));
    bool called = false;
    HttpClient::Send(r, [&](HttpRequest& done) { called = done.response().networkError; });
    int frames = 0;
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(StepUntil(
        h, [&] { return r->isDone(); }, 5, &frames));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(called);
    EXPECT_NE(r->response().error.find("imed out"), std::string::npos) << r->response().error;
    EXPECT_GE(seconds, 0.9);
    EXPECT_LT(seconds, 4.0);
    EXPECT_GT(frames, 30);  // the game kept running while the transfer waited
}

TEST_F(HttpClientTest, NetworkFailuresAreReportedNotThrown) {
    LocalHttpServer closed;  // never started: nothing listens on its port
    std::vector<std::string> urls = {"http://127.0.0.1:1/", "not a url", "ftp://127.0.0.1/file", ""};
    for (auto& url : urls) {
        auto r = Fetch(HttpRequest::Get(url));
        EXPECT_TRUE(r->response().networkError) << url;
        EXPECT_FALSE(r->response().error.empty()) << url;
    }
}

TEST_F(HttpClientTest, AnswersOverTheSizeCapFail) {
    ScopedSettings settings(R"({"http": {"maxBodyBytes": 1000}})");
    auto r = Fetch(HttpRequest::Get(server.Url("/big")));
    EXPECT_TRUE(r->response().networkError);
    EXPECT_TRUE(r->response().body.empty());
}

TEST_F(HttpClientTest, AbortedRequestsNeverCallBack) {
    auto r = HttpRequest::Get(server.Url("/hang"));
    bool called = false;
    HttpClient::Send(r, [&](HttpRequest&) { called = true; });
    h.Step(3);
    HttpClient::Abort(r);
    EXPECT_TRUE(r->isDone());
    EXPECT_TRUE(r->response().networkError);
    server.Release();
    h.Step(30);
    EXPECT_FALSE(called);
    ScopedLogCapture log;
    EXPECT_FALSE(HttpClient::Send(r));  // a request is sent once
    EXPECT_TRUE(log->Contains("was sent twice", LogLevel::Error));
}

// A request sent right after everything was aborted (a world ending, the next one starting)
// is not swept away with the old ones.
TEST_F(HttpClientTest, RequestsSentJustAfterAbortAllStillComplete) {
    for (int round = 0; round < 3; ++round) {
        auto old = HttpRequest::Get(server.Url("/hang"));
        HttpClient::Send(old);
        h.Step(2);
        HttpClient::AbortAll();
        EXPECT_TRUE(old->isDone());
        auto fresh = Fetch(HttpRequest::Get(server.Url("/hello")));
        EXPECT_EQ(fresh->response().Text(), "hello") << "round " << round;
    }
    server.Release();
}

TEST_F(HttpClientTest, CallbacksRunOnTheMainThreadInsideAFrame) {
    auto mainThread = std::this_thread::get_id();
    FramePhase phase = FramePhase::Idle;
    std::thread::id callbackThread;
    auto r = HttpRequest::Get(server.Url("/hello"));
    HttpClient::Send(r, [&](HttpRequest&) {
        callbackThread = std::this_thread::get_id();
        phase = h.world().Phase();
    });
    StepUntil(h, [&] { return r->isDone(); });
    EXPECT_EQ(callbackThread, mainThread);
    EXPECT_EQ(phase, FramePhase::Events);
}

TEST_F(HttpClientTest, ConnectionsPerHostAreCapped) {
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (int i = 0; i < 10; ++i) {
        requests.push_back(HttpRequest::Get(server.Url("/slow")));
        HttpClient::Send(requests.back());
    }
    EXPECT_TRUE(StepUntil(h, [&] { return std::all_of(requests.begin(), requests.end(), [](auto& r) { return r->isDone(); }); }));
    for (auto& r : requests) EXPECT_EQ(r->response().Text(), "slow");
    EXPECT_LE(slowMax.load(), 4);
    EXPECT_GE(slowMax.load(), 2);  // but they do run side by side
}

TEST(HttpUrls, SecretQueryValuesAreMasked) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (auto c : {Case{"https://geo.example/v1?api-key=s3cret&lang=en", "https://geo.example/v1?api-key=***&lang=en"},
                   Case{"https://x.example/?lang=en&TOKEN=abc#top", "https://x.example/?lang=en&TOKEN=***#top"},
                   Case{"https://user:pw@x.example/a?key=1", "https://user:***@x.example/a?key=***"},
                   Case{"https://x.example/a?monkey=1&keyless", "https://x.example/a?monkey=1&keyless"},
                   Case{"https://x.example/plain", "https://x.example/plain"}})
        EXPECT_EQ(MaskSecretsInUrl(c.in), c.out) << c.in;
}

TEST(HttpUrls, OnlyAbsoluteHttpAddressesAreValid) {
    struct Case {
        const char* url;
        bool valid;
    };
    for (auto c : {Case{"http://127.0.0.1/a.png", true}, Case{"HTTPS://example.com/x", true}, Case{"ftp://example.com/a.png", false},
                   Case{"images/a.png", false}, Case{"/a.png", false}, Case{"http://", false}, Case{"http://exa mple.com/", false},
                   Case{"", false}, Case{"file:///etc/passwd", false}})
        EXPECT_EQ(HttpClient::IsValidHttpUrl(c.url), c.valid) << c.url;
}

TEST(HttpUrls, EscapingKeepsOnlyTheUnreservedCharacters) {
    struct Case {
        std::string in;
        const char* out;
    };
    for (const auto& c : {Case{"Az09-._~", "Az09-._~"}, Case{"a b&c=d/e?f#g+h%", "a%20b%26c%3Dd%2Fe%3Ff%23g%2Bh%25"},
                          Case{"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"}, Case{std::string("n\0ul\n", 5), "n%00ul%0A"}, Case{"", ""}})
        EXPECT_EQ(UrlEscape(c.in), c.out) << c.in;
}

}  // namespace

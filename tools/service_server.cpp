// kp-service-server: the local stand-in for the servers the game's services talk to, for tests
// and `scripts/run --demo-services`. It listens on 127.0.0.1 only.
//   GET /getconfig/pubvendors            the consent location ("--eea yes|no|none"; "/eea/...",
//                                        "/outside/..." and "/nomember/..." answer each case)
//   GET /ads/<banner|interstitial|rewarded>?unit=..&npa=..   an advert picture (PNG)
//   GET /houseads/true                   the house-advert feed (XML)
//   GET /ad/71.json                      the more-games feed (JSON)
//   GET /pictures/<name>.png             a picture drawn from content/services/pictures/<name>.svg
//   GET /fault/<kind>/<path>             <path> answered badly: 404, 500, garbage, slow (3 s),
//                                        silent (no answer for 30 s), cut (closes mid-body)
//   GET /_log, POST /_log/clear          every request so far, as JSON lines
// Feeds name their pictures with "{base}", replaced by this server's own address.
#include <httplib.h>
#include <librsvg/rsvg.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

namespace {
std::string contentDir = KP_SERVICE_CONTENT_DIR;
std::string eea = "yes";
// Set in main before the first request is handled, so Feed can read it from the worker threads
// without a lock.
std::string base;
// Guards requestLog, which worker threads append to while others may be listing or clearing it.
std::mutex logMutex;
std::vector<std::string> requestLog;

std::string ReadFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Keeps one request as a single line of JSON: dump() without an indent escapes line breaks inside
// values, so the reader can split the log at '\n'. A query key given twice keeps its last value.
void Record(const httplib::Request& req) {
    nlohmann::json line{{"method", req.method}, {"path", req.path}};
    nlohmann::json query = nlohmann::json::object(), headers = nlohmann::json::object();
    for (auto& [k, v] : req.params) query[k] = v;
    // httplib adds these four entries itself to describe the connection; the client did not send
    // them.
    for (auto& [k, v] : req.headers)
        if (k != "REMOTE_ADDR" && k != "REMOTE_PORT" && k != "LOCAL_ADDR" && k != "LOCAL_PORT") headers[k] = v;
    line["query"] = query;
    line["headers"] = headers;
    std::lock_guard lock(logMutex);
    requestLog.push_back(line.dump());
}

struct Answer {
    int status = 200;
    std::string body, type = "text/plain";
};

// The picture drawn at its own size and written as PNG by cairo.
Answer Picture(const std::string& name) {
    // The name becomes part of a file path, so dots, slashes and capitals are refused with a 404
    // before the disk is touched.
    static const std::regex safe("[a-z0-9_-]{1,64}");
    if (!std::regex_match(name, safe)) return {404, "no such picture"};
    std::string path = contentDir + "/pictures/" + name + ".svg";
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), nullptr);
    if (!handle) return {404, "no such picture"};
    double w = 0, h = 0;
    // An SVG without a size in pixels, or with a side under one pixel that the cast below would
    // turn into 0, is drawn at 256 by 256.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w < 1 || h < 1) w = h = 256;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w), static_cast<int>(h));
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, w, h};
    rsvg_handle_render_document(handle, cr, &viewport, nullptr);
    cairo_destroy(cr);
    std::string png;
    // Cairo hands over the PNG in pieces, so each call appends. The callback is a plain function
    // pointer and cannot capture, which is why the string travels as the closure argument.
    cairo_surface_write_to_png_stream(
        surface,
        [](void* out, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return {200, png, "image/png"};
}

Answer Feed(const std::string& file, const std::string& type) {
    bool ok = false;
    std::string text = ReadFile(contentDir + "/" + file, ok);
    if (!ok) return {404, "no feed " + file};
    for (size_t at; (at = text.find("{base}")) != std::string::npos;) text.replace(at, 6, base);
    return {200, text, type};
}

// "none" answers with valid JSON that lacks the expected member. Of the other values only "yes"
// gives true; the rest count as outside.
Answer Consent(const std::string& region) {
    if (region == "none") return {200, "{\"other\": 1}", "application/json"};
    bool in = region == "yes";
    return {200, std::string("{\"is_request_in_eea_or_unknown\": ") + (in ? "true" : "false") + "}", "application/json"};
}

Answer Route(const std::string& path) {
    static const std::regex consent("(?:/(eea|outside|nomember))?/getconfig/pubvendors");
    static const std::regex advert("/ads/(banner|interstitial|rewarded)");
    static const std::regex picture("/pictures/([^/]+)\\.png");
    std::smatch m;
    if (std::regex_match(path, m, consent)) {
        // Empty when the path had no region prefix, and then the --eea setting decides.
        std::string which = m[1].str();
        return Consent(which == "eea" ? "yes" : which == "outside" ? "no" : which == "nomember" ? "none" : eea);
    }
    // The unit and npa parameters do not affect the picture; they are only kept in the log.
    if (std::regex_match(path, m, advert)) return Picture("advert_" + m[1].str());
    if (std::regex_match(path, m, picture)) return Picture(m[1].str());
    if (path == "/houseads/true") return Feed("house_ads.xml", "application/xml");
    if (path == "/ad/71.json") return Feed("more_games.json", "application/json");
    return {404, "not found"};
}

void Serve(const httplib::Request& req, httplib::Response& res) {
    // Recorded before any fault is applied, so a request that is left hanging or cut off is still
    // in the log, under its full "/fault/..." path.
    Record(req);
    std::string path = req.path;
    static const std::regex fault("/fault/(404|500|garbage|slow|silent|cut)(/.*)");
    std::smatch m;
    std::string kind;
    // "/fault/slow/ad/71.json" gives kind "slow" and path "/ad/71.json". An unknown kind does not
    // match, so the whole path goes to Route and ends as a 404.
    if (std::regex_match(path, m, fault)) {
        kind = m[1].str();
        path = m[2].str();
    }
    if (kind == "404" || kind == "500") {
        res.status = std::stoi(kind);
        res.set_content("fault " + kind, "text/plain");
        return;
    }
    // The sleep holds one of the pool's threads for the full 30 seconds.
    if (kind == "silent") {
        std::this_thread::sleep_for(std::chrono::seconds(30));
        return;
    }
    if (kind == "slow") std::this_thread::sleep_for(std::chrono::seconds(3));
    Answer a = Route(path);
    // Route has run only for its content type: junk for "/ad/71.json" still goes out as
    // application/json, so it is the client's parser that meets it. Route's status is not passed
    // on.
    if (kind == "garbage") {
        res.set_content("<<<\x01\x02 this is neither XML, JSON nor a picture {{{", a.type);
        return;
    }
    res.status = a.status;
    if (kind == "cut") {
        // Promise the whole body, send half of it and close the connection.
        auto body = std::make_shared<std::string>(std::move(a.body));
        // The provider runs after Serve has returned, so it shares ownership of the body. For 1000
        // bytes the first call, at offset 0, sends 500; the next, at offset 500, returns false,
        // and httplib drops the connection with half the promised length unsent.
        res.set_content_provider(body->size(), a.type, [body](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset >= body->size() / 2) return false;
            sink.write(body->data(), body->size() / 2);
            return true;
        });
        return;
    }
    res.set_content(a.body, a.type);
}
}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Steps i past the value so that the loop does not take it for an option. A missing value
        // reads as empty, so a trailing "--port" means 0, any free port.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--port") port = std::atoi(next().c_str());
        else if (arg == "--content") contentDir = next();
        else if (arg == "--eea") eea = next();
        else {
            std::fprintf(stderr, "usage: kp-service-server [--port N] [--content DIR] [--eea yes|no|none]\n");
            return 2;
        }
    }
    httplib::Server server;
    server.set_tcp_nodelay(true);
    // Slow and silent answers block their thread, so there must be enough threads left to serve
    // other requests meanwhile. The server owns and deletes the pool.
    server.new_task_queue = [] { return new httplib::ThreadPool(16); };
    server.Get("/_log", [](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(logMutex);
        std::string out;
        for (auto& line : requestLog) out += line + "\n";
        res.set_content(out, "application/x-ndjson");
    });
    server.Post("/_log/clear", [](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(logMutex);
        requestLog.clear();
        res.set_content("cleared", "text/plain");
    });
    // httplib tries handlers in the order they were added, so this catch-all has to come after
    // "/_log"; placed first, it would record the log request and answer it with 404.
    server.Get(".*", Serve);
    if (port > 0) {
        if (!server.bind_to_port("127.0.0.1", port)) {
            std::fprintf(stderr, "kp-service-server: port %d is taken\n", port);
            return 1;
        }
    } else {
        port = server.bind_to_any_port("127.0.0.1");
    }
    base = "http://127.0.0.1:" + std::to_string(port);
    std::printf("kp-service-server listening on %s\n", base.c_str());
    // Output to a pipe is buffered in full, and without the flush a parent waiting for the address
    // would not receive it.
    std::fflush(stdout);
    // _exit may be called from a signal handler and does not wait for worker threads, so a silent
    // answer still sleeping cannot delay the stop.
    std::signal(SIGTERM, [](int) { _exit(0); });
    std::signal(SIGINT, [](int) { _exit(0); });
    server.listen_after_bind();
    return 0;
}

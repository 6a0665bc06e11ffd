/*
 * Runs HTTP requests one at a time from a shared queue and gives each result to the callback that
 * fits its type. The static operations build a request and pass it to the instance, which queues
 * it under requestsLock. StartDownloader() takes the front request and starts RunRequest(), which
 * probes the size, sends, waits, calls Report() and then starts the next one. Requests queued on
 * another thread wait for Update() on the main thread. inFlight holds the request being waited
 * for, so that StopDownloader() can abort it.
 */
#include "qzutils/web_request.h"

#include <cctype>
#include <chrono>
#include <cstdlib>

#include "engine/settings.h"
#include "qzutils/file_logger.h"
#include "qzutils/io_utilities.h"

namespace QZUtils {

std::mutex WebRequest::requestsLock;
std::deque<WebRequest::Request> WebRequest::requests;

namespace {
// The error text wins when there is one; otherwise a status such as 404 reads "HTTP 404".
std::string ErrorText(const HttpResponse& r) { return r.error.empty() ? "HTTP " + std::to_string(r.code) : r.error; }
}  // namespace

// ---------------------------------------------------------------------------------------------
// Static operations

WebRequest::RequestPtr WebRequest::DownloadData(const std::string& url, TextCallback callback) {
    auto request = HttpRequest::Get(url);
    // Without an instance, as while quitting, the caller still gets the request, but it is not
    // queued and the callback does not run.
    if (auto* self = Instance()) self->DownloadData(request, std::move(callback));
    return request;
}

WebRequest::RequestPtr WebRequest::DownloadData(const std::string& url, BytesCallback callback) {
    auto request = HttpRequest::Get(url);
    if (auto* self = Instance()) self->DownloadData(request, std::move(callback));
    return request;
}

WebRequest::RequestPtr WebRequest::DownloadImage(const std::string& url, ImageCallback callback) {
    if (!ValidateURL(url)) {
        EditorDebug::LogError("Url not valid!");
        return nullptr;
    }
    auto request = HttpRequest::Get(url);
    if (auto* self = Instance()) self->DownloadImage(request, std::move(callback));
    return request;
}

WebRequest::RequestPtr WebRequest::UploadData(const std::string& url, const std::string& data, TextCallback callback) {
    auto request = HttpRequest::PostForm(url, data);
    if (auto* self = Instance()) self->DownloadData(request, std::move(callback));
    return request;
}

WebRequest::RequestPtr WebRequest::UploadData(const std::string& url, std::vector<HttpFormPart> data, TextCallback callback) {
    auto request = HttpRequest::PostMultipart(url, std::move(data));
    if (auto* self = Instance()) self->DownloadData(request, std::move(callback));
    return request;
}

WebRequest::RequestPtr WebRequest::UploadData(const std::string& url, const Bytes& data, TextCallback callback) {
    // Raw bytes go out with PUT, unlike the form variants, which use POST. Building the string
    // from both iterators keeps zero bytes in the data.
    auto request = HttpRequest::Put(url, std::string(data.begin(), data.end()));
    if (auto* self = Instance()) self->DownloadData(request, std::move(callback));
    return request;
}

WebRequest::RequestPtr WebRequest::GetGeoData(TextCallback callback) {
    std::string base = Settings::GetString("webRequest.geoDataUrl");
    if (base.empty()) {
        EditorDebug::LogError("WebRequest: no geolocation address in the settings (\"webRequest.geoDataUrl\")");
        return nullptr;
    }
    std::string key = Settings::GetString("webRequest.geoDataApiKey");
    std::string encoded;
    // The key is percent-encoded byte by byte: a space, 0x20, becomes "%20". The char must be
    // unsigned, since a negative value is not valid for std::isalnum and would index outside kHex.
    for (unsigned char c : key) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') encoded += static_cast<char>(c);
        else {
            static const char* kHex = "0123456789ABCDEF";
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    // A base address that already has a query gets the key as a further parameter.
    std::string url = base + (base.find('?') == std::string::npos ? "?" : "&") + "api-key=" + encoded;
    auto request = HttpRequest::Get(url);
    // No cookies go to the geolocation service.
    request->SetRequestHeader("Cookie", "");
    if (auto* self = Instance()) self->DownloadData(request, std::move(callback));
    return request;
}

void WebRequest::DownloadDataAndSaveToLocation(const std::string& url, const std::string& path) {
    if (!ValidateURL(url)) return;
    if (auto* self = Instance()) self->DownloadDataAndSave(url, path);
}

void WebRequest::DownloadImageAndSaveToLocation(const std::string& url, const std::string& path) {
    if (!ValidateURL(url)) return;
    if (auto* self = Instance()) self->DownloadImageAndSave(url, path);
}

std::optional<Texture2D> WebRequest::PullImageFromRequest(const RequestPtr& request) {
    // A request that is null, unfinished or failed gives no image, so callers can poll this
    // without checking first.
    if (!request || !request->isDone() || !request->response().ok()) return std::nullopt;
    return ImageCodec::Decode(request->response().body);
}

void WebRequest::ClearCookieCache() { HttpClient::ClearCookieCache(); }

bool WebRequest::ValidateURL(const std::string& url) { return HttpClient::IsValidHttpUrl(url); }

int WebRequest::QueuedCount() {
    std::lock_guard lock(requestsLock);
    return static_cast<int>(requests.size());
}

// Drops only the waiting requests, whose callbacks then do not run. The one in progress has
// already left the queue and carries on.
void WebRequest::ClearQueue() {
    std::lock_guard lock(requestsLock);
    requests.clear();
}

// ---------------------------------------------------------------------------------------------
// Instance

void WebRequest::Constructor() {
    // The thread that creates the instance counts as the main thread, so the first use must happen
    // there; Enqueue() compares against this id.
    mainThread = std::this_thread::get_id();
    MarkPersistent(sceneObject());
}

void WebRequest::DownloadData(RequestPtr request, TextCallback callback) {
    Request r;
    r.request = std::move(request);
    r.type = RequestType::general;
    r.generalAction = std::move(callback);
    Enqueue(std::move(r));
}

void WebRequest::DownloadData(RequestPtr request, BytesCallback callback) {
    Request r;
    r.request = std::move(request);
    r.type = RequestType::bytes;
    r.byteAction = std::move(callback);
    Enqueue(std::move(r));
}

void WebRequest::DownloadImage(RequestPtr request, ImageCallback callback) {
    Request r;
    r.request = std::move(request);
    r.type = RequestType::texture;
    r.textureAction = std::move(callback);
    Enqueue(std::move(r));
}

void WebRequest::DownloadDataAndSave(const std::string& url, const std::string& path) {
    DownloadData(HttpRequest::Get(url), BytesCallback([path](const std::string&, const std::optional<Bytes>& bytes, bool failed) {
                     // A successful but empty answer arrives as an empty byte list, not as
                     // nullopt, so it needs its own test to keep from writing an empty file.
                     if (!failed && bytes && !bytes->empty()) IOUtilities::CreateDataAtPath(path, *bytes, true);
                 }));
}

void WebRequest::DownloadImageAndSave(const std::string& url, const std::string& path) {
    DownloadImage(HttpRequest::Get(url), [path](const std::string&, const std::optional<Texture2D>& image, bool failed) {
        if (failed || !image) return;
        auto png = ImageCodec::EncodeToPNG(*image);
        if (!png.empty()) IOUtilities::CreateDataAtPath(path, png, true);
    });
}

void WebRequest::Enqueue(Request request) {
    {
        // The inner block releases the lock before StartDownloader() takes it again; std::mutex is
        // not recursive, so holding it would deadlock.
        std::lock_guard lock(requestsLock);
        requests.push_back(std::move(request));
    }
    // Routines live on the main thread; a request queued elsewhere is picked up by Update().
    if (IsIdle() && std::this_thread::get_id() == mainThread) StartDownloader();
}

void WebRequest::Update() {
    if (IsIdle() && QueuedCount() > 0) StartDownloader();
}

// The queue is static and is not cleared here, so waiting requests outlive the instance.
void WebRequest::OnDestroy() { StopDownloader(); }

void WebRequest::StartDownloader() {
    StopDownloader();
    Request next;
    {
        std::lock_guard lock(requestsLock);
        if (requests.empty()) return;
        next = std::move(requests.front());
        requests.pop_front();
    }
    // Entries without a request are skipped here, which lets RunRequest() and Report() dereference
    // it unchecked. The lock is already released, and each nested call removes one more entry, so
    // this ends at the latest with an empty queue.
    if (!next.request) {
        StartDownloader();
        return;
    }
    // The token moves into the routine's frame, so it goes away with the frame even when the
    // routine is stopped halfway.
    auto life = std::make_shared<char>(0);
    downloaderLife = life;
    Downloader = StartRoutine(RunRequest(std::move(next), std::move(life)));
}

void WebRequest::StopDownloader() {
    // The routine is stopped before its request is aborted, so it does not wake up to report the
    // aborted request; that request's callback does not run.
    if (Downloader) StopRoutine(Downloader);
    Downloader = {};
    if (inFlight) HttpClient::Abort(inFlight);
    inFlight.reset();
}

Routine WebRequest::GetFileSize(std::string url) {
    auto probe = HttpRequest::Head(url);
    // Registered before sending, so that StopDownloader() can abort the probe as well.
    inFlight = probe;
    HttpClient::Send(probe);
    // Built before the co_await: see engine/routine.h on g++ 12.
    WaitUntil probeDone{[probe] { return probe->isDone(); }};
    co_await std::move(probeDone);
    inFlight.reset();
    const HttpResponse& r = probe->response();
    std::string shown = MaskSecretsInUrl(url);
    if (!r.ok()) {
        EditorDebug::LogError("Error retrieving size of data @\"{0}\"\n{1}", shown, ErrorText(r));
        co_return;
    }
    std::string header = r.Header("Content-Length");
    char* end = nullptr;
    // A missing or non-numeric length counts as 0 and is logged as such below.
    long long size = header.empty() ? 0 : std::strtoll(header.c_str(), &end, 10);
    if (size <= 0) {
        EditorDebug::Log("data @\"{0}\" size: 0", shown);
        co_return;
    }
    static const char* kUnits[] = {"B", "KB", "MB", "GB", "TB", "PB", "EB"};
    double value = static_cast<double>(size);
    int unit = 0;
    // Exactly 1024 stays in its unit, so 1024 shows as "1,024.00B" and 1536 as "1.50KB". The limit
    // of 6 keeps unit within kUnits.
    while (value > 1024 && unit < 6) {
        value /= 1024;
        ++unit;
    }
    EditorDebug::Log("data @\"{0}\" size: {1:N2}{2}", shown, value, kUnits[unit]);
}

Routine WebRequest::RunRequest(Request request, std::shared_ptr<char> life) {
    (void)life;  // held by the frame: IsIdle() while no routine runs
    // The probe only logs: whether or not it succeeds, the real request follows. The timer starts
    // after it, so the reported time leaves the probe out.
    co_await GetFileSize(request.request->url);
    auto http = request.request;
    auto started = std::chrono::steady_clock::now();
    // A request that is already done goes straight to the report, and one already sent is waited
    // for without sending it twice.
    if (!http->isDone()) {
        inFlight = http;
        if (http->state() == HttpRequest::State::Unsent) HttpClient::Send(http);
        WaitUntil answered{[http] { return http->isDone(); }};
        co_await std::move(answered);
        inFlight.reset();
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Callbacks run while this routine still holds its token, so a request they queue is only
    // added; the StartDownloader() call below picks it up.
    Report(request, seconds);
    // This routine ends here; forget it before taking the next request.
    Downloader = {};
    life.reset();
    StartDownloader();
}

void WebRequest::Report(const Request& request, double seconds) {
    const HttpRequest& http = *request.request;
    const HttpResponse& r = http.response();
    const std::string& url = http.url;
    // Log lines show the masked address, while callbacks receive the full one.
    std::string shown = MaskSecretsInUrl(url);
    // Only the callback matching the type counts; one set for another type is ignored.
    bool hasCallback = (request.type == RequestType::bytes && request.byteAction) ||
                       (request.type == RequestType::texture && request.textureAction) ||
                       (request.type != RequestType::bytes && request.type != RequestType::texture && request.generalAction);

    std::optional<Texture2D> image;
    bool failed = !r.ok();
    std::string error = failed ? ErrorText(r) : "";
    // A picture is decoded before logging, so an answer that arrives but cannot be decoded is
    // logged and reported as a failure.
    if (!failed && request.type == RequestType::texture) {
        image = ImageCodec::Decode(r.body);
        if (!image) {
            failed = true;
            error = "the answer is not a picture we can decode";
        }
    }
    // A failure is logged as one even when nobody listens for the result.
    if (failed) {
        FileLogger::LogErrorToFile("Web request failed @\"{0}\"\n{1}", shown, error);
    } else if (request.type == RequestType::bytes) {
        FileLogger::LogToFile("Downloaded Bytes from @\"{0}\" Time passed: {1:0.00}s", shown, seconds);
    } else if (request.type == RequestType::texture) {
        FileLogger::LogToFile("Downloaded Image from @\"{0}\" Time passed: {1:0.00}s", shown, seconds);
    } else {
        FileLogger::LogToFile("Downloaded string from @\"{0}\" Time passed: {1:0.00}s\n[TEXT]\n{2}", shown, seconds, r.body);
    }
    if (!hasCallback) return;
    switch (request.type) {
        case RequestType::bytes:
            // Failure passes nullopt, so a listener can tell it from a successful answer with no
            // bytes.
            if (failed) request.byteAction(url, std::nullopt, true);
            else request.byteAction(url, Bytes(r.body.begin(), r.body.end()), false);
            break;
        case RequestType::texture: request.textureAction(url, failed ? std::nullopt : image, failed); break;
        // Text callbacks get an empty string on failure, even if the server sent a body, so they
        // must check the flag.
        default: request.generalAction(url, failed ? std::string() : r.body, failed); break;
    }
}

}  // namespace QZUtils

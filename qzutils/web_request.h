#pragma once
// The library's download service: one request at a time from a first-in first-out queue, each
// preceded by a HEAD probe that logs the size, each result handed to its callback as
// (url, payload, failed). Downloads text, bytes and images, uploads forms and bytes, and can save
// a download straight to a file. Addresses in log lines have their secret query values masked.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/http_client.h"
#include "engine/image_codec.h"
#include "qzutils/json_record.h"
#include "qzutils/singleton.h"

namespace QZUtils {

enum class RequestType { general = 0, bytes = 1, texture = 2 };

class WebRequest : public Singleton<WebRequest> {
public:
    using Bytes = std::vector<uint8_t>;
    using TextCallback = std::function<void(const std::string& url, const std::string& text, bool failed)>;
    using BytesCallback = std::function<void(const std::string& url, const std::optional<Bytes>& bytes, bool failed)>;
    using ImageCallback = std::function<void(const std::string& url, const std::optional<Texture2D>& image, bool failed)>;
    using RequestPtr = std::shared_ptr<HttpRequest>;

    struct Request {
        RequestPtr request;
        RequestType type = RequestType::general;
        TextCallback generalAction;
        BytesCallback byteAction;
        ImageCallback textureAction;
    };

    // The geolocation answer, for callers that read it.
    struct GeoData {
        struct Currency {
            std::string symbol;
        };
        Currency currency;
    };

    // Each queues on the instance and answers the request so the caller may inspect it later.
    static RequestPtr DownloadData(const std::string& url, TextCallback callback);
    static RequestPtr DownloadData(const std::string& url, BytesCallback callback);
    static RequestPtr DownloadData_string(const std::string& url, TextCallback callback) { return DownloadData(url, std::move(callback)); }
    static RequestPtr DownloadData_bytes(const std::string& url, BytesCallback callback) { return DownloadData(url, std::move(callback)); }
    // An address that is not absolute http(s) logs "Url not valid!" and answers nothing.
    static RequestPtr DownloadImage(const std::string& url, ImageCallback callback);
    static RequestPtr UploadData(const std::string& url, const std::string& data, TextCallback callback);         // POST, form body
    static RequestPtr UploadData(const std::string& url, std::vector<HttpFormPart> data, TextCallback callback);  // POST, multipart
    static RequestPtr UploadData(const std::string& url, const Bytes& data, TextCallback callback);               // PUT, raw bytes
    // Settings "webRequest.geoDataUrl" and "webRequest.geoDataApiKey" (sent as "api-key").
    static RequestPtr GetGeoData(TextCallback callback);
    static void DownloadDataAndSaveToLocation(const std::string& url, const std::string& path);
    static void DownloadImageAndSaveToLocation(const std::string& url, const std::string& path);
    static std::optional<Texture2D> PullImageFromRequest(const RequestPtr& request);
    static void ClearCookieCache();
    static bool ValidateURL(const std::string& url);

    // Requests waiting in the queue (not counting the one running).
    static int QueuedCount();
    // Drops every queued request without calling back (tests, a fresh run).
    static void ClearQueue();

    void DownloadData(RequestPtr request, TextCallback callback);
    void DownloadData(RequestPtr request, BytesCallback callback);
    void DownloadImage(RequestPtr request, ImageCallback callback);
    void DownloadImageAndSave(const std::string& url, const std::string& path);
    void DownloadDataAndSave(const std::string& url, const std::string& path);
    bool IsIdle() const { return downloaderLife.expired(); }

    void Update() override;
    void OnDestroy() override;

protected:
    void Constructor() override;

private:
    void Enqueue(Request request);
    void StartDownloader();
    void StopDownloader();
    Routine GetFileSize(std::string url);
    Routine RunRequest(Request request, std::shared_ptr<char> life);
    void Report(const Request& request, double seconds);

    static std::mutex requestsLock;
    static std::deque<Request> requests;

    RoutineHandle Downloader;
    std::weak_ptr<char> downloaderLife;  // expires when the running routine's frame is freed
    RequestPtr inFlight;
    std::thread::id mainThread;
};

QZ_RECORD(WebRequest::GeoData::Currency, symbol)
QZ_RECORD(WebRequest::GeoData, currency)

}  // namespace QZUtils

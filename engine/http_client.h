#pragma once
// HTTP on libcurl, opened when first wanted. Transfers run on one worker thread; their results wait there until the main
// thread calls HttpClient::Poll() (HttpPollSystem does so once a frame), so every completion
// callback and every read of a finished request happens on the main thread.
//
// Settings (seconds unless named otherwise):
//   "http.connectTimeoutSeconds"  default 10
//   "http.timeoutSeconds"         default 60 (the whole transfer)
//   "http.maxRedirects"           default 10
//   "http.maxConnectionsPerHost"  default 4, read when the client starts (uncapped pools stall
//                                 small requests)
//   "http.maxBodyBytes"           default 64 MiB (a larger answer fails)
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_system.h"

// One part of a multipart form: a text field, or a file when fileName is set.
struct HttpFormPart {
    std::string name;
    std::string value;
    std::string fileName;
    std::string contentType;
};

struct HttpResponse {
    long code = 0;                                             // HTTP status; 0 when no answer came
    bool networkError = false;                                 // no usable answer: refused, timed out, bad address, aborted
    std::string error;                                         // what went wrong, empty on success
    std::vector<std::pair<std::string, std::string>> headers;  // of the final answer, in order
    std::string body;                                          // raw bytes

    bool httpError() const { return !networkError && code >= 400; }
    bool ok() const { return !networkError && !httpError(); }
    // Case-insensitive; empty when absent.
    std::string Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const;
    const std::string& Text() const { return body; }
    std::vector<uint8_t> Bytes() const { return {body.begin(), body.end()}; }
};

// Percent-encodes every byte but letters, digits and "-._~" (the characters an address may
// carry as they are), as a form field or a part of an address needs.
std::string UrlEscape(const std::string& text);

// A request, built on the main thread and then sent once. After it is done, response() holds the
// answer; the object may be kept and inspected later.
class HttpRequest {
public:
    enum class State { Unsent, InFlight, Done };

    HttpRequest(std::string method, std::string url) : method(std::move(method)), url(std::move(url)) {}

    static std::shared_ptr<HttpRequest> Get(const std::string& url);
    static std::shared_ptr<HttpRequest> Head(const std::string& url);
    // A URL-encoded form body, already encoded ("a=1&b=2").
    static std::shared_ptr<HttpRequest> PostForm(const std::string& url, std::string encodedBody);
    static std::shared_ptr<HttpRequest> PostForm(const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields);
    static std::shared_ptr<HttpRequest> PostMultipart(const std::string& url, std::vector<HttpFormPart> parts);
    static std::shared_ptr<HttpRequest> Put(const std::string& url, std::string bytes,
                                            std::string contentType = "application/octet-stream");

    // An empty value sends the header with no value. A request with its own "Cookie" header
    // does not use the shared cookie cache.
    void SetRequestHeader(const std::string& name, const std::string& value);

    std::string method;
    std::string url;
    std::vector<std::pair<std::string, std::string>> requestHeaders;
    std::string body;
    bool hasBody = false;
    std::vector<HttpFormPart> multipart;
    // Negative: the settings' values.
    double connectTimeoutSeconds = -1;
    double timeoutSeconds = -1;

    State state() const { return requestState; }
    bool isDone() const { return requestState == State::Done; }
    const HttpResponse& response() const { return answer; }
    // Real seconds from sending to the answer reaching the main thread.
    double elapsedSeconds() const { return elapsed; }

private:
    friend class HttpClient;
    State requestState = State::Unsent;
    HttpResponse answer;
    double elapsed = 0;
    uint64_t transferId = 0;
};

class HttpClient {
public:
    using Callback = std::function<void(HttpRequest&)>;

    // Starts the transfer; false (and logged) when the request was already sent. The callback,
    // if any, runs in a later Poll() on the main thread, after the request is marked done.
    static bool Send(const std::shared_ptr<HttpRequest>& request, Callback onDone = {});
    // Stops a transfer; its callback never runs and the request ends as a network error.
    static void Abort(const std::shared_ptr<HttpRequest>& request);
    // Stops every transfer without running callbacks (a world ending).
    static void AbortAll();
    // Hands finished transfers to the main thread: marks them done and runs their callbacks.
    static void Poll();
    static int InFlightCount();
    // Empties the cookie cache shared by every transfer.
    static void ClearCookieCache();
    // An absolute http or https address with a host.
    static bool IsValidHttpUrl(const std::string& url);
    // Opens libcurl, which is otherwise opened by the first request; any thread. False (logged)
    // when it cannot be, and every request then fails saying so.
    static bool OpenLibrary();
};

// Polls the client at the start of every frame, and runs what other threads handed to the main
// thread (engine/main_thread.h), so every answer from outside reaches the game at one point.
class HttpPollSystem : public EngineSystem {
public:
    ~HttpPollSystem() override;
    void PollEvents() override;
};

// The address with the values of secret query keys ("api-key", "token", ...) and any password
// replaced by "***", for logging.
std::string MaskSecretsInUrl(const std::string& url);

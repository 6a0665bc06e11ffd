/*
 * Runs web requests without blocking the frame: the main thread queues jobs, one worker thread
 * drives them through a libcurl multi handle, and the main thread collects the answers. Send
 * copies a request into a Job, notes it in pending and enqueues it; Run starts, performs and
 * completes transfers and leaves each Result in finished; Poll matches results to pending by id
 * and calls the callbacks. An id missing from pending means an aborted request, whose result is
 * dropped. The threads meet in the mutex-guarded queues and in the shared cookies, which libcurl
 * locks through Client.
 */
#include "engine/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/settings.h"
#include "engine/shared_library.h"

namespace {
using Clock = std::chrono::steady_clock;

// libcurl, opened at the first request rather than at the start: with the thirty-odd libraries it
// needs it would be most of a start's loading.
// clang-format off
#define KP_CURL_FUNCTIONS(X)                                                                                  \
    X(global_init) X(global_cleanup) X(share_init) X(share_setopt) X(share_cleanup)                           \
    X(multi_init) X(multi_setopt) X(multi_wakeup) X(multi_cleanup) X(multi_add_handle) X(multi_remove_handle) \
    X(multi_perform) X(multi_info_read) X(multi_poll)                                                         \
    X(easy_init) X(easy_setopt) X(easy_cleanup) X(easy_getinfo) X(easy_strerror) X(free)                      \
    X(slist_append) X(slist_free_all)                                                                         \
    X(mime_init) X(mime_addpart) X(mime_name) X(mime_data) X(mime_filename) X(mime_type) X(mime_free)         \
    X(url) X(url_set) X(url_get) X(url_cleanup)
// clang-format on

struct CurlApi {
// decltype gives each pointer the exact type of the curl function it stands for. A name added to
// the list above gets both its member here and its lookup in Curl().
#define KP_CURL_MEMBER(name) decltype(&curl_##name) name = nullptr;
    KP_CURL_FUNCTIONS(KP_CURL_MEMBER)
#undef KP_CURL_MEMBER
    bool ok = false;  // every function found
};

const CurlApi& Curl() {
    // A function-local static is set up once, and a second thread arriving meanwhile waits, so the
    // library can be opened off the main thread.
    static const CurlApi api = [] {
        CurlApi a;
        // Static so that it outlives this lambda: the pointers copied out lead into the library.
        static SharedLibrary library("libcurl.so.4");
        a.ok = library.Ok();
// Find comes before a.ok in the test, so one missing name clears ok without stopping the search
// for the rest.
#define KP_CURL_FIND(name) a.ok = library.Find(a.name, "curl_" #name) && a.ok;
        KP_CURL_FUNCTIONS(KP_CURL_FIND)
#undef KP_CURL_FIND
        return a;
    }();
    return api;
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts keep bytes above 127 from reaching tolower as negative values, which is undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Strips whitespace at both ends, including the line break curl leaves on a header line. The first
// erase empties a text of nothing but whitespace, and the second then has nothing to do.
std::string Trim(std::string s) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

// Everything the worker needs, copied from the request so the threads share nothing.
struct Job {
    uint64_t id = 0;
    std::string method, url, body;
    bool hasBody = false;
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<HttpFormPart> multipart;
    // These are long because easy_setopt is variadic and reads a long for them; an int would not
    // be converted. Send overwrites the defaults.
    long connectMs = 10000, totalMs = 60000, maxRedirects = 10;
    size_t maxBody = 64u << 20;

    // Made by Start on the worker. curl keeps raw pointers to this Job, its errorText and its body
    // during the transfer, so the Job must stay at one address; only its unique_ptr is passed
    // around.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    curl_mime* mime = nullptr;
    std::array<char, CURL_ERROR_SIZE> errorText{};
    // Lets Complete tell a stop ordered by OnBody from a failure of the network.
    bool tooLarge = false;
    HttpResponse response;

    // A job that was never started has null handles and makes no curl call here. A started one
    // must already be off the multi handle, as Complete and Drop see to. The easy handle goes
    // first because it still refers to the header list and the form.
    ~Job() {
        if (easy) Curl().easy_cleanup(easy);
        if (headerList) Curl().slist_free_all(headerList);
        if (mime) Curl().mime_free(mime);
    }
};

struct Result {
    uint64_t id;
    HttpResponse response;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<Job*>(user);
    size_t n = size * count;
    // A body of exactly maxBody bytes passes. With a limit of 100 and 60 bytes held, a piece of 40
    // is kept, while one of 41 makes 101 and ends the transfer.
    if (job->response.body.size() + n > job->maxBody) {
        job->tooLarge = true;
        return 0;  // curl stops the transfer
    }
    job->response.body.append(data, n);
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<Job*>(user);
    size_t n = size * count;
    std::string line(data, n);
    // A new status line starts the headers of the next answer (redirects, 100 Continue).
    if (line.rfind("HTTP/", 0) == 0) {
        job->response.headers.clear();
        return n;
    }
    auto colon = line.find(':');
    if (colon != std::string::npos) job->response.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    return n;
}

// Owns the worker thread and the curl handles both threads use. Start, Complete, Drop and Run
// belong to the worker, and Finish runs on either thread. The main thread touches multi just to
// set it up, to wake it, and to clean it up once the worker has ended.
class Client {
public:
    // libcurl's side is made at the first request (a windowed run has opened the library on the
    // side by then); without libcurl every request answers why. Main thread only.
    bool Ready() {
        // The outcome of the first try is kept, so a missing library is not looked for again at
        // each request.
        if (started) return usable;
        started = true;
        usable = Curl().ok;
        if (!usable) return false;
        Curl().global_init(CURL_GLOBAL_DEFAULT);
        share = Curl().share_init();
        // Cookies are touched by the worker's transfers and by ClearCookies on the main thread, so
        // the share needs lock callbacks; USERDATA hands them this Client.
        Curl().share_setopt(share, CURLSHOPT_LOCKFUNC, &Client::Lock);
        Curl().share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Client::Unlock);
        Curl().share_setopt(share, CURLSHOPT_USERDATA, this);
        Curl().share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
        multi = Curl().multi_init();
        long perHost = Settings::GetInt("http.maxConnectionsPerHost", 4);
        // Values below 1 are raised to 1, since curl takes 0 as no limit. A setting of 4 allows 16
        // connections in all; a setting of 0 allows 1 per host and 4 in all.
        Curl().multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, std::max(1L, perHost));
        Curl().multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, std::max(1L, perHost) * 4);
        return true;
    }

    // The order matters: the worker must see stopping and be joined before the multi handle goes,
    // because Run takes the remaining transfers off it on the way out. The share can go once no
    // easy handle uses it, and global_cleanup comes last.
    ~Client() {
        if (!usable) return;
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        Curl().multi_wakeup(multi);
        if (worker.joinable()) worker.join();
        Curl().multi_cleanup(multi);
        Curl().share_cleanup(share);
        Curl().global_cleanup();
    }

    void Enqueue(std::unique_ptr<Job> job) {
        // Without libcurl the job goes straight to finished, so the sender gets the error through
        // Poll like any other answer.
        if (!Ready()) {
            job->response.networkError = true;
            job->response.error = "no HTTP: libcurl cannot be opened";
            Finish(std::move(job));
            return;
        }
        {
            std::lock_guard lock(mutex);
            incoming.push_back(std::move(job));
            // The worker starts with the first job. Its first step is to take the mutex, so it
            // cannot look at the queue before this block ends.
            if (!worker.joinable()) worker = std::thread([this] { Run(); });
        }
        // curl remembers a wake-up sent while nobody waits, so a job queued just before the worker
        // enters multi_poll is not left for the full second.
        Curl().multi_wakeup(multi);
    }

    void Abort(uint64_t id) {
        // Before the first request, or without libcurl, there is no worker to tell.
        if (!usable) return;
        {
            std::lock_guard lock(mutex);
            aborts.push_back(id);
        }
        Curl().multi_wakeup(multi);
    }

    // Named ids, not "everything": a request sent just after must survive.
    void Abort(const std::vector<uint64_t>& ids) {
        if (!usable) return;
        {
            std::lock_guard lock(mutex);
            aborts.insert(aborts.end(), ids.begin(), ids.end());
        }
        Curl().multi_wakeup(multi);
    }

    std::vector<Result> TakeFinished() {
        // Takes the whole batch at once, so that callbacks run without the lock and the worker can
        // go on adding results.
        std::lock_guard lock(mutex);
        return std::exchange(finished, {});
    }

    void ClearCookies() {
        if (!usable) return;
        // A short-lived handle joins the share just to pass on the ALL command, which erases the
        // cookies held there; no transfer is run.
        CURL* easy = Curl().easy_init();
        if (!easy) return;
        Curl().easy_setopt(easy, CURLOPT_SHARE, share);
        Curl().easy_setopt(easy, CURLOPT_COOKIELIST, "ALL");
        Curl().easy_cleanup(easy);
    }

    // Main thread only: what Poll() hands back, and to whom.
    struct Pending {
        // Keeps the request alive until its answer is in, even if the sender has let go of it.
        std::shared_ptr<HttpRequest> request;
        HttpClient::Callback callback;
        Clock::time_point sent;
    };
    std::unordered_map<uint64_t, Pending> pending;
    uint64_t nextId = 1;

private:
    bool started = false, usable = false;

    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
        // The modulo keeps the index inside the array. Unlock must compute the same index to free
        // the same mutex.
        static_cast<Client*>(user)->shareLocks[static_cast<size_t>(data) % kLockCount].lock();
    }
    static void Unlock(CURL*, curl_lock_data data, void* user) {
        static_cast<Client*>(user)->shareLocks[static_cast<size_t>(data) % kLockCount].unlock();
    }

    // Turns a Job into a running transfer. Each failure ends in Finish; success leaves the job in
    // active, from where Complete or Drop takes it.
    void Start(std::unique_ptr<Job> job) {
        Job& j = *job;
        j.easy = Curl().easy_init();
        if (!j.easy) {
            j.response.networkError = true;
            j.response.error = "cannot create a transfer";
            Finish(std::move(job));
            return;
        }
        CURL* e = j.easy;
        // Leads Complete from the bare handle curl reports back to its Job.
        Curl().easy_setopt(e, CURLOPT_PRIVATE, &j);
        Curl().easy_setopt(e, CURLOPT_URL, j.url.c_str());
        // Keeps curl from using signals for timeouts, which are unreliable with several threads.
        Curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        Curl().easy_setopt(e, CURLOPT_ERRORBUFFER, j.errorText.data());
        // Holds the first address and each redirect to web schemes, so an answer cannot lead the
        // transfer to a file: address.
        Curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        Curl().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        Curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        Curl().easy_setopt(e, CURLOPT_MAXREDIRS, j.maxRedirects);
        Curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, j.connectMs);
        Curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, j.totalMs);
        // A request that sets its own Cookie header (even an empty one) stays out of the shared
        // cookie cache: it neither sends the cached cookies nor stores new ones.
        bool ownCookies = std::any_of(j.headers.begin(), j.headers.end(), [](auto& h) { return EqualsIgnoreCase(h.first, "Cookie"); });
        if (!ownCookies) {
            Curl().easy_setopt(e, CURLOPT_SHARE, share);
            Curl().easy_setopt(e, CURLOPT_COOKIEFILE, "");
        }
        Curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
        Curl().easy_setopt(e, CURLOPT_WRITEDATA, &j);
        Curl().easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
        Curl().easy_setopt(e, CURLOPT_HEADERDATA, &j);

        // "Expect: 100-continue" would hold every upload back by a second on servers that ignore it.
        j.headerList = Curl().slist_append(j.headerList, "Expect:");
        for (auto& [name, value] : j.headers) {
            // curl reads "Name:" as an order to leave the header out and "Name;" as a header with
            // no value, so an empty value takes the second form. slist_append copies the text, so
            // line may die with the loop.
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            j.headerList = Curl().slist_append(j.headerList, line.c_str());
        }
        Curl().easy_setopt(e, CURLOPT_HTTPHEADER, j.headerList);

        // The order of the branches counts. HEAD needs NOBODY, or curl would wait for a body that
        // does not come, and form parts win over a plain body. hasBody decides on an upload, not
        // the length, so an empty body is still sent as one. What remains is GET, curl's default,
        // or a bare method name.
        if (j.method == "HEAD") {
            Curl().easy_setopt(e, CURLOPT_NOBODY, 1L);
        } else if (!j.multipart.empty()) {
            j.mime = Curl().mime_init(e);
            for (auto& part : j.multipart) {
                curl_mimepart* p = Curl().mime_addpart(j.mime);
                Curl().mime_name(p, part.name.c_str());
                // The length is given so that zero bytes survive; curl copies the data into the
                // part.
                Curl().mime_data(p, part.value.data(), part.value.size());
                if (!part.fileName.empty()) Curl().mime_filename(p, part.fileName.c_str());
                if (!part.contentType.empty()) Curl().mime_type(p, part.contentType.c_str());
            }
            Curl().easy_setopt(e, CURLOPT_MIMEPOST, j.mime);
            if (j.method != "POST") Curl().easy_setopt(e, CURLOPT_CUSTOMREQUEST, j.method.c_str());
        } else if (j.hasBody) {
            // POSTFIELDS does not copy, so curl reads j.body during the transfer, and without the
            // size it would stop at a zero byte. It also selects POST, so a PUT just replaces the
            // method name.
            Curl().easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(j.body.size()));
            Curl().easy_setopt(e, CURLOPT_POSTFIELDS, j.body.data());
            if (j.method != "POST") Curl().easy_setopt(e, CURLOPT_CUSTOMREQUEST, j.method.c_str());
        } else if (j.method != "GET") {
            Curl().easy_setopt(e, CURLOPT_CUSTOMREQUEST, j.method.c_str());
        }

        if (Curl().multi_add_handle(multi, e) != CURLM_OK) {
            j.response.networkError = true;
            j.response.error = "cannot start the transfer";
            Finish(std::move(job));
            return;
        }
        active.emplace(j.id, std::move(job));
    }

    void Complete(CURL* easy, CURLcode code) {
        Job* raw = nullptr;
        Curl().easy_getinfo(easy, CURLINFO_PRIVATE, &raw);
        auto it = raw ? active.find(raw->id) : active.end();
        if (it == active.end()) return;
        // Moved out before the erase, which would otherwise destroy the Job and its easy handle
        // while that is still on the multi handle.
        auto job = std::move(it->second);
        active.erase(it);
        Curl().multi_remove_handle(multi, easy);
        long status = 0;
        Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        job->response.code = status;
        // A failed transfer loses its partial body but keeps its status, so an answer cut off as
        // too large can still show 200. A status of 400 or more is no network error: it sets the
        // error text and keeps the body.
        if (code != CURLE_OK) {
            job->response.networkError = true;
            job->response.body.clear();
            if (job->tooLarge) job->response.error = "the answer is larger than " + std::to_string(job->maxBody) + " bytes";
            else job->response.error = job->errorText[0] ? job->errorText.data() : Curl().easy_strerror(code);
        } else if (status >= 400) {
            job->response.error = "HTTP " + std::to_string(status);
        }
        Finish(std::move(job));
    }

    // The response is moved out under the lock; the job and its curl handles are destroyed on
    // return.
    void Finish(std::unique_ptr<Job> job) {
        std::lock_guard lock(mutex);
        finished.push_back({job->id, std::move(job->response)});
    }

    // An id that has already completed is not found, so a late abort does nothing here. No Result
    // is made, as the main thread has ended an aborted request itself.
    void Drop(uint64_t id) {
        auto it = active.find(id);
        if (it == active.end()) return;
        Curl().multi_remove_handle(multi, it->second->easy);
        active.erase(it);
    }

    void Run() {
        while (true) {
            std::deque<std::unique_ptr<Job>> fresh;
            std::vector<uint64_t> dropping;
            {
                // Both queues are taken under one lock, so a job whose abort is seen here is in
                // fresh, in active or already finished.
                std::lock_guard lock(mutex);
                if (stopping) break;
                fresh.swap(incoming);
                dropping.swap(aborts);
            }
            // Aborts go before starts, so a request sent and aborted within one batch never
            // reaches the network.
            for (auto id : dropping) {
                Drop(id);
                std::erase_if(fresh, [id](const std::unique_ptr<Job>& j) { return j->id == id; });
            }
            for (auto& job : fresh) Start(std::move(job));

            int running = 0;
            Curl().multi_perform(multi, &running);
            int left = 0;
            // The handle and the result are passed by value because removing the handle in
            // Complete makes the message invalid.
            while (CURLMsg* msg = Curl().multi_info_read(multi, &left))
                if (msg->msg == CURLMSG_DONE) Complete(msg->easy_handle, msg->data.result);
            // Waits for socket activity, a curl timer or a wake-up, for a second at most; the loop
            // then looks at the queues again.
            Curl().multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        while (!active.empty()) Drop(active.begin()->first);
    }

    static constexpr size_t kLockCount = 16;
    std::array<std::mutex, kLockCount> shareLocks;
    CURLSH* share = nullptr;
    CURLM* multi = nullptr;

    // Guards the queues and the flag below. Transfers run outside it, so a slow one does not hold
    // up Send or Poll.
    std::mutex mutex;
    std::deque<std::unique_ptr<Job>> incoming;
    std::vector<uint64_t> aborts;
    std::vector<Result> finished;
    bool stopping = false;
    std::thread worker;

    std::unordered_map<uint64_t, std::unique_ptr<Job>> active;  // worker thread only
};

Client& TheClient() {
    static Client client;
    return client;
}

long SecondsToMillis(double seconds) { return static_cast<long>(std::max(0.001, seconds) * 1000.0); }

void EndAborted(HttpResponse& answer) {
    answer = {};
    answer.networkError = true;
    answer.error = "Request aborted";
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// HttpResponse, HttpRequest

std::string HttpResponse::Header(const std::string& name) const {
    // The first of several equal names wins. A missing header and an empty one both give an empty
    // string; HasHeader tells them apart.
    for (auto& [key, value] : headers)
        if (EqualsIgnoreCase(key, name)) return value;
    return {};
}

bool HttpResponse::HasHeader(const std::string& name) const {
    return std::any_of(headers.begin(), headers.end(), [&](auto& h) { return EqualsIgnoreCase(h.first, name); });
}

std::shared_ptr<HttpRequest> HttpRequest::Get(const std::string& url) { return std::make_shared<HttpRequest>("GET", url); }
std::shared_ptr<HttpRequest> HttpRequest::Head(const std::string& url) { return std::make_shared<HttpRequest>("HEAD", url); }

// The body must be encoded already; the overload below does that and then comes here.
std::shared_ptr<HttpRequest> HttpRequest::PostForm(const std::string& url, std::string encodedBody) {
    auto r = std::make_shared<HttpRequest>("POST", url);
    r->body = std::move(encodedBody);
    r->hasBody = true;
    r->SetRequestHeader("Content-Type", "application/x-www-form-urlencoded");
    return r;
}

std::shared_ptr<HttpRequest> HttpRequest::PostForm(const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string encoded;
    for (auto& [name, value] : fields) {
        if (!encoded.empty()) encoded += '&';
        // Names and values are escaped but the separators are not: the field "a b" with the value
        // "1&2" becomes "a%20b=1%262".
        encoded += UrlEscape(name) + "=" + UrlEscape(value);
    }
    return PostForm(url, std::move(encoded));
}

std::shared_ptr<HttpRequest> HttpRequest::PostMultipart(const std::string& url, std::vector<HttpFormPart> parts) {
    auto r = std::make_shared<HttpRequest>("POST", url);
    // No Content-Type is set, because curl writes it together with the boundary between the parts.
    r->multipart = std::move(parts);
    return r;
}

std::shared_ptr<HttpRequest> HttpRequest::Put(const std::string& url, std::string bytes, std::string contentType) {
    auto r = std::make_shared<HttpRequest>("PUT", url);
    r->body = std::move(bytes);
    r->hasBody = true;
    r->SetRequestHeader("Content-Type", contentType);
    return r;
}

void HttpRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    // Keeps one entry per name whatever its case, so a caller can replace the Content-Type set by
    // PostForm or Put.
    for (auto& h : requestHeaders)
        if (EqualsIgnoreCase(h.first, name)) {
            h.second = value;
            return;
        }
    requestHeaders.emplace_back(name, value);
}

// ---------------------------------------------------------------------------------------------
// HttpClient

bool HttpClient::Send(const std::shared_ptr<HttpRequest>& request, Callback onDone) {
    if (!request) return false;
    // A request object serves once: after it is done, or aborted, it is refused as well.
    if (request->requestState != HttpRequest::State::Unsent) {
        Log::Error("HttpClient: a request to \"{}\" was sent twice", MaskSecretsInUrl(request->url));
        return false;
    }
    Client& client = TheClient();
    auto job = std::make_unique<Job>();
    job->id = client.nextId++;
    job->method = request->method;
    job->url = request->url;
    job->body = request->body;
    job->hasBody = request->hasBody;
    job->headers = request->requestHeaders;
    job->multipart = request->multipart;
    // A negative timeout means the setting applies. Zero counts as given and becomes 1 ms.
    double connect =
        request->connectTimeoutSeconds >= 0 ? request->connectTimeoutSeconds : Settings::GetDouble("http.connectTimeoutSeconds", 10);
    double total = request->timeoutSeconds >= 0 ? request->timeoutSeconds : Settings::GetDouble("http.timeoutSeconds", 60);
    job->connectMs = SecondsToMillis(connect);
    job->totalMs = SecondsToMillis(total);
    job->maxRedirects = std::max(0, Settings::GetInt("http.maxRedirects", 10));
    double maxBody = Settings::GetDouble("http.maxBodyBytes", 64.0 * 1024 * 1024);
    // Clamped first, since converting a negative double to an unsigned type is undefined.
    job->maxBody = static_cast<size_t>(std::max(0.0, maxBody));

    request->requestState = HttpRequest::State::InFlight;
    request->transferId = job->id;
    client.pending[job->id] = {request, std::move(onDone), Clock::now()};
    // Comes last because it gives the job away, and job->id is read above. The callback does not
    // run inside Send, even when the request fails at once.
    client.Enqueue(std::move(job));
    return true;
}

void HttpClient::Abort(const std::shared_ptr<HttpRequest>& request) {
    if (!request || request->requestState != HttpRequest::State::InFlight) return;
    Client& client = TheClient();
    // With the entry gone, Poll skips a result that was already on its way, and the callback is
    // not called.
    client.pending.erase(request->transferId);
    client.Abort(request->transferId);
    EndAborted(request->answer);
    request->requestState = HttpRequest::State::Done;
}

void HttpClient::AbortAll() {
    Client& client = TheClient();
    // The map is emptied before the loop, which then works on its own copy. The callbacks are
    // dropped without being called.
    auto pending = std::exchange(client.pending, {});
    std::vector<uint64_t> ids;
    for (auto& [id, p] : pending) {
        EndAborted(p.request->answer);
        p.request->requestState = HttpRequest::State::Done;
        ids.push_back(id);
    }
    if (!ids.empty()) client.Abort(ids);
}

void HttpClient::Poll() {
    Client& client = TheClient();
    if (client.pending.empty()) return;
    for (auto& result : client.TakeFinished()) {
        auto it = client.pending.find(result.id);
        if (it == client.pending.end()) continue;  // aborted meanwhile
        // The entry is taken out before the callback, which may send or abort requests and so
        // change pending. p keeps the request alive meanwhile, and a request aborted by an earlier
        // callback in the batch is skipped by the lookup above.
        auto p = std::move(it->second);
        client.pending.erase(it);
        p.request->answer = std::move(result.response);
        // Measured when the answer is picked up, so it includes the wait for this Poll.
        p.request->elapsed = std::chrono::duration<double>(Clock::now() - p.sent).count();
        p.request->requestState = HttpRequest::State::Done;
        if (p.callback) p.callback(*p.request);
    }
}

// Touches just the static in Curl() and makes no Client, so it can run on another thread ahead of
// the first request.
bool HttpClient::OpenLibrary() { return Curl().ok; }

// Counts a request until Poll delivers it, even if its transfer has already ended on the worker.
int HttpClient::InFlightCount() { return static_cast<int>(TheClient().pending.size()); }

void HttpClient::ClearCookieCache() { TheClient().ClearCookies(); }

bool HttpClient::IsValidHttpUrl(const std::string& url) {
    // Without libcurl there is no parser, and every address is refused.
    if (url.empty() || url.find_first_of(" \t\r\n") != std::string::npos || !Curl().ok) return false;
    CURLU* parsed = Curl().url();
    if (!parsed) return false;
    bool ok = false;
    // No default scheme: a relative or scheme-less text is refused.
    if (Curl().url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        // url_get allocates both strings, which must go back through curl's free. They start as
        // null, which free ignores, so a failure halfway needs no case of its own.
        if (Curl().url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            Curl().url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host) {
            std::string s = scheme ? scheme : "";
            ok = EqualsIgnoreCase(s, "http") || EqualsIgnoreCase(s, "https");
        }
        Curl().free(scheme);
        Curl().free(host);
    }
    Curl().url_cleanup(parsed);
    return ok;
}

HttpPollSystem::~HttpPollSystem() {
    // The Client is static and outlives the world, so requests still running are ended here,
    // before their callbacks could reach objects that are gone.
    HttpClient::AbortAll();
    MainThread::Clear();
}

void HttpPollSystem::PollEvents() {
    // Answers are delivered before posted work, both in the first phase of the frame.
    HttpClient::Poll();
    MainThread::RunPosted();
}

std::string UrlEscape(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Works on bytes, so a UTF-8 character gives one escape per byte: C3 A9 becomes "%C3%A9".
    // Unsigned, because a negative char would give a negative index into kHex.
    for (unsigned char c : text) {
        // By their ASCII codes: the C library's character classes change with the locale.
        bool unreserved =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Masking secrets for logs

std::string MaskSecretsInUrl(const std::string& url) {
    static const char* kSecretKeys[] = {"api-key",  "api_key", "apikey", "key",           "token",     "access_token", "auth",
                                        "password", "passwd",  "secret", "client_secret", "signature", "sig"};
    std::string out = url;
    // user:password@host
    auto scheme = out.find("://");
    if (scheme != std::string::npos) {
        size_t hostStart = scheme + 3;
        size_t hostEnd = out.find_first_of("/?#", hostStart);
        // The last '@' before the path, query or fragment ends the login part, so an '@' further
        // on is not taken for it.
        size_t at = out.rfind('@', hostEnd == std::string::npos ? std::string::npos : hostEnd);
        if (at != std::string::npos && at > hostStart) {
            size_t colon = out.find(':', hostStart);
            // A colon after the '@' belongs to the port, as in "user@host:80", and is left alone.
            if (colon != std::string::npos && colon < at) out.replace(colon + 1, at - colon - 1, "***");
        }
    }
    // Searched for after the password is masked, because that can shift the positions.
    auto query = out.find('?');
    if (query == std::string::npos) return out;
    size_t end = out.find('#', query);
    if (end == std::string::npos) end = out.size();
    std::string result = out.substr(0, query + 1);
    size_t pos = query + 1;
    while (pos <= end) {
        size_t amp = out.find('&', pos);
        if (amp == std::string::npos || amp > end) amp = end;
        std::string pair = out.substr(pos, amp - pos);
        // Splits at the first '=', so "key=a=b" becomes "key=***". A name without '=' has no value
        // to hide and is copied.
        auto eq = pair.find('=');
        std::string name = pair.substr(0, eq);
        bool secret = eq != std::string::npos &&
                      std::any_of(std::begin(kSecretKeys), std::end(kSecretKeys), [&](const char* k) { return EqualsIgnoreCase(name, k); });
        result += secret ? name + "=***" : pair;
        // The '&' is added back just where there was one, so "?key=1&n=2#top" becomes
        // "?key=***&n=2#top". At the last pair amp equals end, and pos then passes end and stops
        // the loop.
        if (amp < end) result += '&';
        pos = amp + 1;
    }
    result += out.substr(end);
    return result;
}

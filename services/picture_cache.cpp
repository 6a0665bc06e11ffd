/*
 * Keeps pictures as PNG files on disk and moves file work, decoding and encoding onto background
 * tasks, handing results back through callbacks. A file name joins the slot id and the update
 * time, so a new update time leads to a new file and the outdated picture is not picked up.
 * Callers can take the callback directly, have the picture placed on an advert, or receive a
 * shared answer and wait for its done flag.
 */
#include "services/picture_cache.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/application.h"
#include "engine/background_task.h"
#include "engine/http_client.h"
#include "engine/image_codec.h"
#include "engine/settings.h"
#include "qzutils/editor_debug.h"
#include "qzutils/io_utilities.h"

using QZUtils::EditorDebug;
using QZUtils::IOUtilities;

namespace PictureCache {
std::string Folder() { return Application::persistentDataPath() + "/HouseAds/"; }

// Works byte by byte, so a two-byte UTF-8 letter becomes two underscores. "shop/1.a" turns into
// "shop_1_a".
std::string SafeName(const std::string& slotId) {
    std::string out;
    for (unsigned char c : slotId) {
        if (out.size() == 64) break;
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        out += keep ? static_cast<char>(c) : '_';
    }
    return out.empty() ? "advert" : out;
}

std::string PicturePath(const std::string& slotId, int updateTime) {
    return Folder() + SafeName(slotId) + std::to_string(updateTime) + ".png";
}

// Both sides must exceed 20: 21 by 21 passes, 300 by 20 does not.
bool Usable(const Texture2D& image) { return image.width > 20 && image.height > 20; }

void Load(const std::string& path, const std::string& errorPrefix, std::function<void(Picture)> done) {
    // The worker's answer has two layers: the outer one is empty when there is no file, the inner
    // one when the file does not decode. That is how the second function can stay quiet about the
    // first case and log the other.
    RunInBackground(
        [path]() -> std::optional<std::optional<Texture2D>> {
            std::error_code ec;
            // With an error code the check does not throw; if it fails, the file counts as
            // missing.
            if (!std::filesystem::exists(path, ec)) return std::nullopt;
            IOUtilities::Bytes bytes;
            std::ifstream in(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
            return ImageCodec::Decode(bytes, kMaxSide);
        },
        [path, errorPrefix, done = std::move(done)](std::optional<std::optional<Texture2D>> answer) {
            if (!answer) {
                done(nullptr);  // not cached: no log
                return;
            }
            if (!*answer || !Usable(**answer)) {
                EditorDebug::LogError(errorPrefix + path);
                done(nullptr);
                return;
            }
            done(std::make_shared<const Texture2D>(std::move(**answer)));
        });
}

void Download(const std::string& url, const std::string& savePath, std::function<void(Picture, const std::string& error)> done) {
    // Here done runs before Download() returns, so a caller must be ready for its callback at
    // once.
    if (!HttpClient::IsValidHttpUrl(url)) {
        done(nullptr, "\"" + url + "\" is not a web address");
        return;
    }
    auto request = HttpRequest::Get(url);
    request->timeoutSeconds = Settings::GetDouble("services.timeoutSeconds", 20);
    HttpClient::Send(request, [savePath, done = std::move(done)](HttpRequest& answered) {
        const HttpResponse& r = answered.response();
        if (!r.ok()) {
            done(nullptr, r.error.empty() ? "HTTP " + std::to_string(r.code) : r.error);
            return;
        }
        // The body is copied into the task, so the worker does not depend on the response staying
        // alive.
        RunInBackground(
            [bytes = r.body, savePath]() -> std::optional<Texture2D> {
                auto image = ImageCodec::Decode(bytes, kMaxSide);
                if (!image) return std::nullopt;
                auto png = ImageCodec::EncodeToPNG(*image);
                std::error_code ec;
                std::filesystem::create_directories(std::filesystem::path(savePath).parent_path(), ec);
                // The result of the write is ignored: if it fails, the picture is still handed
                // over and is merely not cached.
                if (!png.empty()) IOUtilities::CreateDataAtPath(savePath, png, true);
                return image;
            },
            [done](std::optional<Texture2D> image) {
                if (image) done(std::make_shared<const Texture2D>(std::move(*image)), "");
                else done(nullptr, "the answer is not a picture");
            });
    });
}

// Holds the advert weakly, so a pending read does not keep it alive; if it is gone by then, looked
// does not run either. A picture the advert gained meanwhile is left in place. looked is called
// untested and must not be empty.
void LoadInto(const std::shared_ptr<QZHouseAd>& advert, const std::string& errorPrefix,
              std::function<void(const std::string& slotId)> looked) {
    std::weak_ptr<QZHouseAd> weak = advert;
    Load(PicturePath(advert->slotId, advert->updateTime), errorPrefix, [weak, looked = std::move(looked)](Picture picture) {
        auto ad = weak.lock();
        if (!ad) return;
        if (picture && !ad->image) ad->image = std::move(picture);
        looked(ad->slotId);
    });
}

// The text is moved into the task, so the caller's own string need not outlive the call. Whether
// the write worked is not reported.
void StoreFeed(const std::string& path, std::string text) {
    RunInBackground(
        [path, text = std::move(text)] {
            std::error_code ec;
            std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
            return IOUtilities::CreateDataAtPath(path, text, true);
        },
        [](bool) {});
}

// The callback shares ownership of the answer, so a routine may stop waiting and drop its copy.
// error stays empty here: done with a null picture stands for a missing and a broken file alike.
AnswerPtr LoadAnswer(const std::string& path, const std::string& errorPrefix) {
    auto answer = std::make_shared<Answer>();
    Load(path, errorPrefix, [answer](Picture p) {
        answer->picture = std::move(p);
        answer->done = true;
    });
    return answer;
}

// For an address that is not valid, done is already true when this returns.
AnswerPtr DownloadAnswer(const std::string& url, const std::string& savePath) {
    auto answer = std::make_shared<Answer>();
    Download(url, savePath, [answer](Picture p, const std::string& error) {
        answer->picture = std::move(p);
        answer->error = error;
        answer->done = true;
    });
    return answer;
}
}  // namespace PictureCache

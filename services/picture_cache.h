#pragma once
// The advert pictures' cache in the data folder's "HouseAds/", shared by the house adverts and
// the more-games page: names made safe, pictures read, downloaded and written off the main
// thread. A cached picture of 20 by 20 pixels or less, or one that does not decode, is broken.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/texture2d.h"
#include "services/house_ad.h"

namespace PictureCache {
// Advert pictures are tiles and banners: nothing larger is decoded.
constexpr int kMaxSide = 2048;

// persistent data directory + "HouseAds/".
std::string Folder();
// A feed's slot id reduced to a file name that stays inside the folder: letters, digits, "-"
// and "_" only (anything else becomes "_"), at most 64 characters, never empty.
std::string SafeName(const std::string& slotId);
// Folder() + SafeName(slotId) + updateTime + ".png".
std::string PicturePath(const std::string& slotId, int updateTime);

using Picture = std::shared_ptr<const Texture2D>;
// Reads and decodes a cached picture on a worker; `done` runs on the main thread with the
// picture, or nothing when the file is missing (quietly) or broken (`errorPrefix` + the path is
// logged as an error).
void Load(const std::string& path, const std::string& errorPrefix, std::function<void(Picture)> done);
// Fetches a picture (setting "services.timeoutSeconds", default 20) and, when the answer is a
// picture, decodes it and writes it to `savePath` as PNG on a worker; `done` runs on the main
// thread with the picture, or with nothing and what went wrong.
void Download(const std::string& url, const std::string& savePath, std::function<void(Picture, const std::string& error)> done);

// What a routine waits for: set once by a Load or Download callback.
struct Answer {
    bool done = false;
    Picture picture;
    std::string error;
};
using AnswerPtr = std::shared_ptr<Answer>;
AnswerPtr LoadAnswer(const std::string& path, const std::string& errorPrefix);
AnswerPtr DownloadAnswer(const std::string& url, const std::string& savePath);
// Puts an advert's cached picture on it when it has none yet; `looked` runs with its slot id
// once the cache was read, picture or not.
void LoadInto(const std::shared_ptr<QZHouseAd>& advert, const std::string& errorPrefix,
              std::function<void(const std::string& slotId)> looked);
// Writes a feed's text into the cache folder on a worker (the write waits for the disk).
void StoreFeed(const std::string& path, std::string text);
// Whether a decoded picture is large enough to be a real one.
bool Usable(const Texture2D& image);
}  // namespace PictureCache

#include "services/picture_cache.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/application.h"
#include "engine/background_task.h"
#include "engine/image_codec.h"
#include "qzutils/editor_debug.h"
#include "qzutils/io_utilities.h"

using QZUtils::EditorDebug;
using QZUtils::IOUtilities;

namespace PictureCache {
std::string Folder() { return Application::persistentDataPath() + "/HouseAds/"; }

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

bool Usable(const Texture2D& image) { return image.width > 20 && image.height > 20; }

void Load(const std::string& path, const std::string& errorPrefix, std::function<void(Picture)> done) {
    RunInBackground(
        [path]() -> std::optional<std::optional<Texture2D>> {
            std::error_code ec;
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

void DecodeAndStore(std::string bytes, const std::string& path, std::function<void(Picture)> done) {
    RunInBackground(
        [bytes = std::move(bytes), path]() -> std::optional<Texture2D> {
            auto image = ImageCodec::Decode(bytes, kMaxSide);
            if (!image) return std::nullopt;
            auto png = ImageCodec::EncodeToPNG(*image);
            std::error_code ec;
            std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
            if (!png.empty()) IOUtilities::CreateDataAtPath(path, png, true);
            return image;
        },
        [done = std::move(done)](std::optional<Texture2D> image) {
            done(image ? std::make_shared<const Texture2D>(std::move(*image)) : nullptr);
        });
}
}  // namespace PictureCache

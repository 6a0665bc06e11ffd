#pragma once
// The art cache: rasterised pictures kept as files, each named by a hash of its SVG file's
// content, the scale and the cut, so a picture is drawn again only when its file changes. Free
// of SDL and safe on any thread; the atlas rasterises a scene's missing pictures with it on
// worker threads.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Sprite;

namespace ArtCache {
// A picture ready to upload: straight alpha, one native 32-bit word a pixel (A, R, G, B from the
// top bits), four bytes each.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> argb;
    uint32_t At(size_t pixel) const;
    bool fromCache = false;
    std::string error;  // why there is none
};

// The SVG file a sprite is drawn from.
std::string SourcePath(const Sprite& sprite);
// The sprite at `scale` times its own size: read from `folder` when it holds this picture of the
// file as it is now, else rasterised and written there (nothing written when `folder` is empty).
// A cached file that is damaged is logged, drawn again and replaced.
Pixels Make(const Sprite& sprite, float scale, const std::string& folder);
// Runs work(0) to work(count - 1) on a few worker threads (the calling one among them), and
// done(i) on the calling thread in order, as soon as work(i) and every done before it are
// finished; returns when all are done.
void MakeAll(size_t count, const std::function<void(size_t)>& work, const std::function<void(size_t)>& done);
// Removes the least recently written files until the folder holds at most maxBytes.
void Prune(const std::string& folder, uintmax_t maxBytes);
}  // namespace ArtCache

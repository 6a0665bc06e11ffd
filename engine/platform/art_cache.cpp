/*
 * Turns SVG pictures into 32-bit pixels and keeps the results on disk between runs. Each file is
 * named by a hash of the SVG text, the scale and the cut, so a changed picture looks for another
 * name and needs no separate check for staleness. Make tries the stored file first, then
 * rasterises and stores. MakeAll spreads such jobs over threads but hands results back in order,
 * and Prune holds the folder to a size. Trouble with a cache file is not an error for the caller:
 * the picture is drawn instead.
 */
#include "engine/platform/art_cache.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/platform/svg_raster.h"
#include "engine/sprite.h"

namespace fs = std::filesystem;

namespace {
// Changes whenever the way pictures are drawn or stored changes, so old files are never read.
constexpr char kMagic[8] = {'K', 'P', 'A', 'R', 'T', '0', '1', '\n'};
// Bounds the size read from a file before memory is reserved for it: at most 8192 * 8192 * 4
// bytes, or 256 MiB.
constexpr int kMaxSide = 8192;

// Each byte is mixed in before the multiplication, so order counts as well as content. Floats go
// in by their bytes, so 0.0 and -0.0 hash differently.
struct Hash {
    uint64_t h = 1469598103934665603ull;
    void Add(const void* data, size_t n) {
        auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void Add(float f) { Add(&f, sizeof f); }
};

bool ReadAll(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = std::move(s).str();
    return true;
}

// Everything that shapes the pixels must be hashed here, or a changed picture would be served from
// an old file. The name is 16 hex digits plus ".px", 19 characters, which fits the buffer.
std::string FileName(const Sprite& sprite, float scale, const std::string& svg) {
    Hash hash;
    hash.Add(svg.data(), svg.size());
    hash.Add(scale);
    if (const SpriteCut* cut = sprite.cut.get()) {
        for (float f : {cut->x, cut->y, cut->width, cut->height, cut->rimWidth, cut->rim.r, cut->rim.g, cut->rim.b, cut->rim.a})
            hash.Add(f);
        for (Vector2 p : cut->outline) {
            hash.Add(p.x);
            hash.Add(p.y);
        }
    }
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.px", static_cast<unsigned long long>(hash.h));
    return name;
}

// False when there is no such file; a damaged one is logged too.
bool Load(const std::string& path, ArtCache::Pixels& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    char magic[8];
    int32_t size[2] = {0, 0};
    in.read(magic, sizeof magic);
    in.read(reinterpret_cast<char*>(size), sizeof size);
    bool ok =
        in && std::memcmp(magic, kMagic, sizeof magic) == 0 && size[0] > 0 && size[1] > 0 && size[0] <= kMaxSide && size[1] <= kMaxSide;
    if (ok) {
        out.argb.resize(static_cast<size_t>(size[0]) * static_cast<size_t>(size[1]) * 4);
        in.read(reinterpret_cast<char*>(out.argb.data()), static_cast<std::streamsize>(out.argb.size()));
        // The length must match exactly, with nothing after the pixels: a 2 by 3 picture is 8 + 8
        // + 24 = 40 bytes.
        ok = in.gcount() == static_cast<std::streamsize>(out.argb.size()) && in.peek() == std::char_traits<char>::eof();
    }
    if (!ok) {
        Log::Warning("Atlas: the cached picture \"{}\" is damaged; it is drawn again", path);
        out.argb.clear();
        return false;
    }
    out.width = size[0];
    out.height = size[1];
    out.fromCache = true;
    return true;
}

// Written beside its place and moved there, so a reader never sees half a file.
void Store(const std::string& folder, const std::string& name, const ArtCache::Pixels& p) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::ostringstream tmpName;
    // The thread id keeps two threads storing the same picture from writing into one temporary
    // file.
    tmpName << folder << "/." << name << "." << std::this_thread::get_id() << ".tmp";
    const std::string tmp = tmpName.str();
    {
        // The stream lives in its own block so that it is flushed and closed before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        int32_t size[2] = {p.width, p.height};
        out.write(kMagic, sizeof kMagic);
        out.write(reinterpret_cast<const char*>(size), sizeof size);
        out.write(reinterpret_cast<const char*>(p.argb.data()), static_cast<std::streamsize>(p.argb.size()));
        if (!out) {
            Log::Warning("Atlas: cannot write the art cache in \"{}\"; pictures are drawn again next time", folder);
            out.close();
            fs::remove(tmp, ec);
            return;
        }
    }
    fs::rename(tmp, folder + "/" + name, ec);
    if (ec) fs::remove(tmp, ec);
}
}  // namespace

namespace ArtCache {
// Counts in whole pixels, so 5 reads bytes 20 to 23; the index must lie inside the picture. The
// copy avoids reading a byte buffer through a wider type.
uint32_t Pixels::At(size_t pixel) const {
    uint32_t word = 0;
    std::memcpy(&word, argb.data() + pixel * 4, 4);
    return word;
}

std::string SourcePath(const Sprite& sprite) { return Assets::Path("art/" + (sprite.cut ? sprite.cut->source : sprite.name) + ".svg"); }

Pixels Make(const Sprite& sprite, float scale, const std::string& folder) {
    Pixels out;
    const std::string path = SourcePath(sprite);
    std::string name;
    // The name stays empty without a folder or a readable source, and that later also keeps the
    // result from being stored.
    if (!folder.empty()) {
        std::string svg;
        if (ReadAll(path, svg)) {
            name = FileName(sprite, scale, svg);
            if (Load(folder + "/" + name, out)) return out;
        }
    }
    RasterImage image = sprite.cut ? RasteriseSvgCut(path, *sprite.cut, scale, out.error) : RasteriseSvg(path, scale, out.error);
    if (image.Empty()) return out;
    out.width = image.width;
    out.height = image.height;
    // Turned into the pages' layout where it lies: no second copy of a big picture.
    for (uint8_t* c = image.rgba.data(); c < image.rgba.data() + image.rgba.size(); c += 4) {
        // Alpha goes in the top byte, then red, green and blue: the bytes 10 20 30 FF in hex
        // become 0xFF102030. Both layouts take four bytes a pixel, so overwriting in place is
        // possible.
        uint32_t word = static_cast<uint32_t>(c[3]) << 24 | static_cast<uint32_t>(c[0]) << 16 | static_cast<uint32_t>(c[1]) << 8 | c[2];
        std::memcpy(c, &word, 4);
    }
    out.argb = std::move(image.rgba);
    if (!name.empty()) Store(folder, name, out);
    return out;
}

// Runs work on several threads in no fixed order, so calls must not depend on each other. done
// runs only on the calling thread, with indexes rising from 0.
void MakeAll(size_t count, const std::function<void(size_t)>& work, const std::function<void(size_t)>& done) {
    if (count == 0) return;
    // A few threads: the machine also runs the game, and librsvg gains little past that.
    const size_t threads = std::min<size_t>({count, std::max(1u, std::thread::hardware_concurrency()), 6});
    std::atomic<size_t> next{0};
    std::mutex lock;
    std::condition_variable finishedOne;
    std::vector<char> finished(count, 0);
    auto one = [&](size_t i) {
        work(i);
        {
            // Setting the flag under the lock means the waiting thread cannot miss the wake-up,
            // and that it sees all that work wrote.
            std::lock_guard hold(lock);
            finished[i] = 1;
        }
        finishedOne.notify_all();
    };
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t)
        helpers.emplace_back([&] {
            for (size_t i = next++; i < count; i = next++) one(i);
        });
    // This thread hands each result on in order as soon as it is there (so a scene's pictures
    // are not all held at once), and works too while the next one is not ready.
    for (size_t handed = 0; handed < count; ++handed) {
        for (;;) {
            {
                std::unique_lock hold(lock);
                if (finished[handed]) break;
            }
            // The shared counter gives each index to one thread. Once it has passed count, the
            // awaited job is already with a helper, so waiting is all that is left.
            if (size_t i = next++; i < count) {
                one(i);
                continue;
            }
            std::unique_lock hold(lock);
            finishedOne.wait(hold, [&] { return finished[handed] != 0; });
            break;
        }
        done(handed);
    }
    // The helpers use this function's locals by reference, so they must end before it returns.
    for (auto& t : helpers) t.join();
}

// Deletes the files written longest ago until the rest fit. With sizes 40, 30 and 50 from oldest
// to newest and a limit of 80, removing the first is enough. A missing folder yields no entries
// and so nothing to do.
void Prune(const std::string& folder, uintmax_t maxBytes) {
    std::error_code ec;
    struct File {
        fs::path path;
        fs::file_time_type written;
        uintmax_t size;
    };
    std::vector<File> files;
    uintmax_t total = 0;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        if (!e.is_regular_file(ec) || e.path().extension() != ".px") continue;
        File f{e.path(), e.last_write_time(ec), e.file_size(ec)};
        total += f.size;
        files.push_back(std::move(f));
    }
    if (total <= maxBytes) return;
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.written < b.written; });
    for (const File& f : files) {
        if (total <= maxBytes) break;
        // A file that could not be removed still counts, so the loop goes on to the next oldest.
        if (fs::remove(f.path, ec)) total -= f.size;
    }
}
}  // namespace ArtCache

/*
 * Turns SVG files into straight-alpha RGBA pixels, either a whole picture or an outlined piece of
 * one. Both entry points load and measure the file with Open, limit the scale with Bounded, and
 * hand Draw the steps that differ as callbacks. Draw renders into a cairo surface and converts it
 * row by row with Unpremultiply. Failures travel back as an empty image with the reason in
 * `error`.
 */
#include "engine/platform/svg_raster.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>

#include "engine/bounded_file.h"
#include "engine/sprite.h"

void Unpremultiply(const uint8_t* src, int pixelCount, uint8_t* dst) {
    // Cairo's ARGB32 is a native-endian 32-bit word: bytes B, G, R, A on little-endian machines.
    for (int i = 0; i < pixelCount; ++i, src += 4, dst += 4) {
        uint32_t word = static_cast<uint32_t>(src[0]) | static_cast<uint32_t>(src[1]) << 8 | static_cast<uint32_t>(src[2]) << 16 |
                        static_cast<uint32_t>(src[3]) << 24;
        uint8_t a = static_cast<uint8_t>(word >> 24);
        uint8_t r = static_cast<uint8_t>(word >> 16), g = static_cast<uint8_t>(word >> 8), b = static_cast<uint8_t>(word);
        // Without alpha there is no colour to recover, and the division below would be by zero.
        if (a == 0) {
            dst[0] = dst[1] = dst[2] = dst[3] = 0;
            continue;
        }
        // Half the alpha is added so that the division rounds: 64 at alpha 128 gives (16320 + 64)
        // / 128 = 128. The cap covers a colour byte larger than its alpha.
        auto un = [a](uint8_t c) { return static_cast<uint8_t>(std::min(255, (c * 255 + a / 2) / a)); };
        dst[0] = un(r);
        dst[1] = un(g);
        dst[2] = un(b);
        dst[3] = a;
    }
}

namespace {
// The file drawn into a fresh surface of pw x ph pixels; `place` sets up the cairo context first
// (and may clip), `finish` draws over the result.
template <typename Place, typename Finish>
RasterImage Draw(RsvgHandle* handle, int pw, int ph, double docW, double docH, Place place, Finish finish, std::string& error) {
    RasterImage out;
    GError* gerror = nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(surface);
    place(cr);
    RsvgRectangle viewport{0, 0, docW, docH};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
    // Runs on the same context, so the scale and shift set by `place` still hold.
    if (ok) finish(cr);
    cairo_destroy(cr);
    // Cairo may hold drawing back, so the surface is flushed before its bytes are read.
    cairo_surface_flush(surface);
    if (!ok) {
        error = gerror ? gerror->message : "cannot be drawn";
        if (gerror) g_error_free(gerror);
    } else {
        out.width = pw;
        out.height = ph;
        out.rgba.resize(static_cast<size_t>(pw) * static_cast<size_t>(ph) * 4);
        const uint8_t* data = cairo_image_surface_get_data(surface);
        // Cairo's rows may be padded, so the source steps by stride while the output is packed at
        // pw * 4 bytes a row.
        int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < ph; ++y)
            Unpremultiply(data + static_cast<ptrdiff_t>(y) * stride, pw,
                          out.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(pw) * 4);
    }
    cairo_surface_destroy(surface);
    return out;
}

// The file's handle and its own size, or nullptr with `error` set.
RsvgHandle* Open(const std::string& path, double& w, double& h, std::string& error) {
    // The caller owns the handle returned and must unref it; the failure paths here release their
    // own.
    std::string bytes;
    if (!BoundedFile::Read(path, BoundedFile::kArtCap, bytes, error)) return nullptr;
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &gerror);
    if (!handle) {
        error = gerror ? gerror->message : "cannot be read";
        if (gerror) g_error_free(gerror);
        return nullptr;
    }
    w = h = 0;
    // A file without a usable size in pixels is measured by the logical extent of its contents
    // instead.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0) {
        RsvgRectangle ink{}, logical{};
        if (rsvg_handle_get_geometry_for_element(handle, nullptr, &ink, &logical, nullptr)) {
            w = logical.width;
            h = logical.height;
        }
    }
    if (w <= 0 || h <= 0 || w > Sprite::kMaxDeclaredSide || h > Sprite::kMaxDeclaredSide) {
        error = w <= 0 || h <= 0 ? "has no size"
                                 : "declares a size larger than " + std::to_string(int(Sprite::kMaxDeclaredSide)) + " px a side";
        g_object_unref(handle);
        return nullptr;
    }
    return handle;
}

int Pixels(double size, float scale) { return std::max(1, static_cast<int>(std::lround(size * scale))); }

// A file may declare any size in any unit: never draw more than a large screen shows, whatever
// the scale asked for, so a hostile size costs no more than an honest one.
float Bounded(double w, double h, float scale) {
    const double side = std::max(w, h) * scale;
    // Both sides shrink by one factor: 8000 x 2000 at scale 1 gets 4096 / 8000 = 0.512 and is
    // drawn 4096 x 1024.
    return side > kMaxRasterSide ? static_cast<float>(kMaxRasterSide / std::max(w, h)) : scale;
}

void OutlinePath(cairo_t* cr, const std::vector<Vector2>& outline) {
    cairo_new_path(cr);
    for (size_t i = 0; i < outline.size(); ++i) {
        if (i == 0) cairo_move_to(cr, outline[i].x, outline[i].y);
        else cairo_line_to(cr, outline[i].x, outline[i].y);
    }
    cairo_close_path(cr);
}
}  // namespace

RasterImage RasteriseSvg(const std::string& path, float scale, std::string& error) {
    double w = 0, h = 0;
    RsvgHandle* handle = Open(path, w, h, error);
    if (!handle) return {};
    scale = Bounded(w, h, scale);
    int pw = Pixels(w, scale), ph = Pixels(h, scale);
    // The viewport is the pixel size itself, so librsvg does the scaling and `place` has nothing
    // to set up.
    RasterImage out = Draw(
        handle, pw, ph, pw, ph, [](cairo_t*) {}, [](cairo_t*) {}, error);
    g_object_unref(handle);
    return out;
}

RasterImage RasteriseSvgCut(const std::string& path, const SpriteCut& cut, float scale, std::string& error) {
    if (cut.width <= 0 || cut.height <= 0 || cut.outline.size() < 3) {
        error = "has a cut with no area";
        return {};
    }
    double w = 0, h = 0;
    RsvgHandle* handle = Open(path, w, h, error);
    if (!handle) return {};
    // Limited by the cut's size rather than the document's, so a small piece of a large picture
    // keeps the scale asked for.
    scale = Bounded(cut.width, cut.height, scale);
    auto place = [&](cairo_t* cr) {
        // Cairo applies the later call to points first: with the cut at x 100 and scale 2,
        // document x 110 moves to 10 and lands on pixel 20.
        cairo_scale(cr, scale, scale);
        cairo_translate(cr, -cut.x, -cut.y);
        OutlinePath(cr, cut.outline);
        cairo_clip(cr);
    };
    auto rim = [&](cairo_t* cr) {
        if (cut.rimWidth <= 0) return;
        // The stroke is centred on the outline, so the clip left by `place` would cut away its
        // outer half.
        cairo_reset_clip(cr);
        OutlinePath(cr, cut.outline);
        cairo_set_source_rgba(cr, cut.rim.r, cut.rim.g, cut.rim.b, cut.rim.a);
        cairo_set_line_width(cr, cut.rimWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    };
    RasterImage out = Draw(handle, Pixels(cut.width, scale), Pixels(cut.height, scale), w, h, place, rim, error);
    g_object_unref(handle);
    return out;
}

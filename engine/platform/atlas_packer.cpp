/*
 * Packs rectangles left to right along shelves, taking pages in order and adding one only when no
 * existing page has room. Space is never given back singly, only by clearing all pages.
 */
#include "engine/platform/atlas_packer.h"

AtlasSlot AtlasPacker::Place(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    // The gap counts too: with a page of 1024 and a gap of 2, a side of 1022 still fits and 1023
    // gets its own page.
    if (width + gap > pageSize || height + gap > pageSize) {
        Page p;
        p.oversized = true;
        pages.push_back(p);
        return {static_cast<int>(pages.size()) - 1, 0, 0, width, height};
    }
    int w = width + gap, h = height + gap;
    for (size_t i = 0; i < pages.size(); ++i) {
        Page& page = pages[i];
        if (page.oversized) continue;
        // The first shelf tall enough (and not much taller) with room left.
        for (auto& shelf : page.shelves)
            if (h <= shelf.height && h * 2 > shelf.height && shelf.used + w <= pageSize) {
                AtlasSlot slot{static_cast<int>(i), shelf.used, shelf.y, width, height};
                shelf.used += w;
                return slot;
            }
        // The first rectangle fixes the shelf's height.
        if (page.top + h <= pageSize) {
            page.shelves.push_back({page.top, h, w});
            AtlasSlot slot{static_cast<int>(i), 0, page.top, width, height};
            page.top += h;
            return slot;
        }
    }
    pages.push_back({});
    Page& page = pages.back();
    page.shelves.push_back({0, h, w});
    page.top = h;
    return {static_cast<int>(pages.size()) - 1, 0, 0, width, height};
}

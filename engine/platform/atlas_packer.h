#pragma once
// Places rectangles on square pages, shelf by shelf, with a gap so that filtering never pulls
// in a neighbour's edge.
#include <cstddef>
#include <vector>

struct AtlasSlot {
    int page = -1;
    int x = 0, y = 0, width = 0, height = 0;
    bool Valid() const { return page >= 0; }
};

class AtlasPacker {
public:
    explicit AtlasPacker(int pageSize, int gap = 2) : pageSize(pageSize), gap(gap) {}
    // A slot for a rectangle; one larger than a page gets a page of its own (size it itself).
    AtlasSlot Place(int width, int height);
    int PageCount() const { return static_cast<int>(pages.size()); }
    int PageSize() const { return pageSize; }
    // True when the page holds a single oversized picture.
    bool IsOversized(int page) const { return pages.at(static_cast<size_t>(page)).oversized; }
    void Clear() { pages.clear(); }

private:
    struct Shelf {
        int y, height, used;
    };
    struct Page {
        std::vector<Shelf> shelves;
        int top = 0;
        bool oversized = false;
    };
    int pageSize;
    int gap;
    std::vector<Page> pages;
};

/*
 * Turns the active renderers into sorted draw items. Each enabled one goes with its sort keys and
 * mask rectangle into a reused scratch list, which is sorted and then stripped down to the items.
 * Items hold borrowed pointers, so a list must not be used after its renderers are destroyed.
 */
#include "engine/render/render_list.h"

#include <algorithm>
#include <tuple>

#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_mask.h"
#include "engine/scene_object.h"

namespace {
std::optional<Rect> MaskFor(const Renderer& r) {
    if (r.maskInteraction != SpriteMaskInteraction::VisibleInsideMask) return std::nullopt;
    // An enabled mask found through the parents wins over the first enabled one in the active
    // list; the empty rectangle below still clips, unlike nullopt.
    if (auto* m = r.GetComponentInParent<SpriteMask>(); m && m->isActiveAndEnabled()) return m->WorldRect();
    for (auto* m : SpriteMask::Active())
        if (m->isActiveAndEnabled()) return m->WorldRect();
    // Opted in but nothing to be inside of: nothing shows.
    return Rect{0, 0, 0, 0};
}
}  // namespace

std::vector<DrawItem> BuildRenderList() {
    std::vector<DrawItem> out;
    BuildRenderList(out);
    return out;
}

void BuildRenderList(std::vector<DrawItem>& out) {
    struct Keyed {
        int layer, order;
        float z;
        uint64_t seq;
        DrawItem item;
    };
    // Drawing happens on one thread and never inside itself: one list whose room stays.
    static std::vector<Keyed> keyed;
    keyed.clear();
    keyed.reserve(Renderer::Count());
    for (const Renderer* r : Renderer::Active()) {
        if (!r->isActiveAndEnabled()) continue;
        keyed.push_back(
            {SortingLayers::Order(r->sortingLayerName), r->sortingOrder, r->transform().Position().z, r->Sequence(), {r, MaskFor(*r)}});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        // Swapping z between the sides sorts it descending: a.z = 5 against b.z = 1 compares 1 <
        // 5, so a comes first.
        return std::tie(a.layer, a.order, b.z, a.seq) < std::tie(b.layer, b.order, a.z, b.seq);
    });
    out.clear();
    for (auto& k : keyed) out.push_back(k.item);
}

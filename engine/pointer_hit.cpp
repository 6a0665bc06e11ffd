/*
 * Keeps one shared list of providers, without owning them, so a provider must be unregistered
 * before it is destroyed.
 */
#include "engine/pointer_hit.h"

#include <algorithm>

namespace {
std::vector<PointerHitProvider*>& Providers() {
    static std::vector<PointerHitProvider*> providers;
    return providers;
}
}  // namespace

void PointerHitProvider::Register(PointerHitProvider* provider) {
    auto& list = Providers();
    if (!provider || std::find(list.begin(), list.end(), provider) != list.end()) return;
    list.push_back(provider);
    // The stable sort leaves equal priorities in registration order, so the newest comes last
    // among its equals.
    std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->HitPriority() < b->HitPriority(); });
}

void PointerHitProvider::Unregister(PointerHitProvider* provider) {
    auto& list = Providers();
    list.erase(std::remove(list.begin(), list.end(), provider), list.end());
}

const std::vector<PointerHitProvider*>& PointerHitProvider::All() { return Providers(); }

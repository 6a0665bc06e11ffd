/*
 * Keeps the list of enabled renderers that drawing walks. Construction counts a renderer and makes
 * room for it, enabling adds it, and disabling or destruction takes it out. The listed flag turns
 * repeated calls into no-ops.
 */
#include "engine/render/renderer.h"

#include <algorithm>

namespace {
std::vector<Renderer*>& List() {
    static std::vector<Renderer*> list;
    return list;
}
uint64_t nextSequence = 1;
size_t made = 0;
}  // namespace

Renderer::Renderer() : sequence(nextSequence++) {
    ++made;
    // Doubling keeps reallocations rare: with room for 4, the fifth renderer reserves max(5, 8) =
    // 8.
    if (List().capacity() < made) List().reserve(std::max(made, 2 * List().capacity()));
}

// A world torn down without disabling its objects must not leave dangling entries.
Renderer::~Renderer() {
    Unlist();
    --made;
}

size_t Renderer::Count() { return made; }

void Renderer::OnEnable() {
    if (listed) return;
    List().push_back(this);
    listed = true;
}

void Renderer::OnDisable() { Unlist(); }

void Renderer::Unlist() {
    if (!listed) return;
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
    listed = false;
}

const std::vector<Renderer*>& Renderer::Active() { return List(); }

// The global operator new of the tests and benchmarks: counts each allocation on its thread
// (engine/alloc_counter.h). The sanitizer build keeps the sanitizer's own, which checks more.
#if !defined(__SANITIZE_ADDRESS__)
#include <cstddef>
#include <cstdlib>
#include <new>

#include "engine/alloc_counter.h"

namespace {
// Nothing reads this constant; its initializer is there for the call it makes while the program's
// globals are being set up.
[[maybe_unused]] const bool counting = [] {
    AllocCounter::SetCounting();
    return true;
}();

// Returns null on failure. The throwing operators turn that into bad_alloc and the nothrow ones
// hand it on. The request is noted first, so a failed one counts too.
void* Allocate(std::size_t size, std::size_t align) {
    AllocCounter::Note();
    // malloc(0) may return null, which would be taken for running out of memory.
    if (size == 0) size = 1;
    // aligned_alloc expects a size that is a multiple of the alignment, so it is rounded up: 100
    // bytes at alignment 64 become 128.
    void* p = align <= alignof(std::max_align_t) ? std::malloc(size) : std::aligned_alloc(align, (size + align - 1) / align * align);
    return p;
}
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size, alignof(std::max_align_t))) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, so an array is still counted once.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, alignof(std::max_align_t)); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, alignof(std::max_align_t)); }
void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = Allocate(size, static_cast<std::size_t>(align))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
// free accepts memory from both malloc and aligned_alloc, so every delete form can ignore the size
// and alignment it is given.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#endif

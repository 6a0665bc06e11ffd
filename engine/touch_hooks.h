#pragma once
// Which touch hooks a component class overrides, worked out from its type when it is added.
// An override names a member of the class's own type; a private or protected override cannot
// be named from here at all, which also means it is an override.
#include <cstdint>
#include <type_traits>

class Component;

namespace touch_hooks_detail {
#define KP_OVERRIDES_HOOK(Hook)                                                                                  \
    template <typename T>                                                                                        \
    constexpr bool Overrides##Hook() {                                                                           \
        if constexpr (requires { &T::Hook; }) return !std::is_same_v<decltype(&T::Hook), void (Component::*)()>; \
        else return true;                                                                                        \
    }
KP_OVERRIDES_HOOK(OnTouchDown)
KP_OVERRIDES_HOOK(OnTouchDrag)
KP_OVERRIDES_HOOK(OnTouchUp)
KP_OVERRIDES_HOOK(OnTouchEnter)
KP_OVERRIDES_HOOK(OnTouchOver)
KP_OVERRIDES_HOOK(OnTouchExit)
#undef KP_OVERRIDES_HOOK
}  // namespace touch_hooks_detail

// The bits match TouchHook in engine/component.h.
template <typename T>
constexpr uint8_t TouchHookMask() {
    using namespace touch_hooks_detail;
    return static_cast<uint8_t>((OverridesOnTouchDown<T>() ? 1 : 0) | (OverridesOnTouchDrag<T>() ? 2 : 0) |
                                (OverridesOnTouchUp<T>() ? 4 : 0) | (OverridesOnTouchEnter<T>() ? 8 : 0) |
                                (OverridesOnTouchOver<T>() ? 16 : 0) | (OverridesOnTouchExit<T>() ? 32 : 0));
}

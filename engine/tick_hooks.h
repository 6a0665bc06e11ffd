#pragma once
// Which frame ticks a component class overrides, worked out from its type when it is added, so
// each tick walks only the components that have something to do. As in engine/touch_hooks.h, a
// private or protected override cannot be named from here, which also means it is an override.
#include <cstdint>
#include <type_traits>

class Component;

enum TickHook : uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kAllTickHooks = 7 };

namespace tick_hooks_detail {
#define KP_OVERRIDES_TICK(Hook)                                                                                  \
    template <typename T>                                                                                        \
    constexpr bool Overrides##Hook() {                                                                           \
        if constexpr (requires { &T::Hook; }) return !std::is_same_v<decltype(&T::Hook), void (Component::*)()>; \
        else return true;                                                                                        \
    }
KP_OVERRIDES_TICK(FixedUpdate)
KP_OVERRIDES_TICK(Update)
KP_OVERRIDES_TICK(LateUpdate)
#undef KP_OVERRIDES_TICK
}  // namespace tick_hooks_detail

template <typename T>
constexpr uint8_t TickHookMask() {
    using namespace tick_hooks_detail;
    return static_cast<uint8_t>((OverridesFixedUpdate<T>() ? kFixedUpdateHook : 0) | (OverridesUpdate<T>() ? kUpdateHook : 0) |
                                (OverridesLateUpdate<T>() ? kLateUpdateHook : 0));
}

/*
 * Turns one InjectedEvent into a single SDL_Event and queues it for the next SDL_PollEvent loop.
 * The switch picks the type and ids, and a small lambda for each event family writes them into the
 * union member that belongs to that type.
 */
#include "engine/platform/sdl_event_injection.h"

#include <SDL.h>

void InjectPlatformEvent(InjectedEvent kind, Vector2 at) {
    SDL_Event e{};
    auto window = [&](Uint8 what) {
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
    };
    auto mouse = [&](Uint32 type, Uint32 which) {
        e.type = type;
        // Motion and button events lay out their fields differently, so the position must go
        // through the member matching the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = static_cast<Sint32>(at.x);
            e.motion.y = static_cast<Sint32>(at.y);
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(at.x);
            e.button.y = static_cast<Sint32>(at.y);
        }
    };
    // The position stays a fraction; PollEvents multiplies it by the screen size, so x 0.5 lands
    // at 640 on a 1280-pixel width.
    auto finger = [&](Uint32 type, SDL_FingerID id) {
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = at.x;
        e.tfinger.y = at.y;
    };
    switch (kind) {
        case InjectedEvent::FocusLost: window(SDL_WINDOWEVENT_FOCUS_LOST); break;
        case InjectedEvent::FocusGained: window(SDL_WINDOWEVENT_FOCUS_GAINED); break;
        case InjectedEvent::Minimised: window(SDL_WINDOWEVENT_MINIMIZED); break;
        case InjectedEvent::Restored: window(SDL_WINDOWEVENT_RESTORED); break;
        case InjectedEvent::Close: e.type = SDL_QUIT; break;
        case InjectedEvent::MouseDown: mouse(SDL_MOUSEBUTTONDOWN, 0); break;
        case InjectedEvent::MouseUp: mouse(SDL_MOUSEBUTTONUP, 0); break;
        case InjectedEvent::MouseMove: mouse(SDL_MOUSEMOTION, 0); break;
        case InjectedEvent::MouseFromTouchDown: mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID); break;
        case InjectedEvent::FingerDown: finger(SDL_FINGERDOWN, 1); break;
        case InjectedEvent::FingerMove: finger(SDL_FINGERMOTION, 1); break;
        case InjectedEvent::FingerUp: finger(SDL_FINGERUP, 1); break;
        // Another id than the first finger's, so PollEvents ignores it while that one is down.
        case InjectedEvent::SecondFingerDown: finger(SDL_FINGERDOWN, 2); break;
        case InjectedEvent::BackKey:
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_ESCAPE;
            break;
    }
    SDL_PushEvent(&e);
}

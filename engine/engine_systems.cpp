/*
 * Registers the engine's systems on a world; their hooks run in registration order, so moving a
 * line here changes what runs first within a frame phase.
 */
#include "engine/engine_systems.h"

#include "engine/animation_system.h"
#include "engine/audio_system.h"
#include "engine/http_client.h"
#include "engine/input.h"
#include "engine/physics/physics_system.h"
#include "engine/touch_dispatch.h"
#include "engine/world.h"

AudioSystem& AddEngineSystems(World& world) {
    world.AddSystem<PhysicsSystem>();
    world.AddSystem<InputSystem>();
    world.AddSystem<TouchDispatcher>();
    world.AddSystem<AnimationSystem>();
    auto& audio = world.AddSystem<AudioSystem>();
    world.AddSystem<HttpPollSystem>();
    return audio;
}

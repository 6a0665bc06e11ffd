#pragma once
// The engine's systems, added to a world in their frame order: the same list for the program and
// for every headless test, so the two cannot drift apart.
class AudioSystem;
class World;

// Physics, input, touch dispatch, animation, audio (answered, for a sound device to attach to),
// then the web requests' polling.
AudioSystem& AddEngineSystems(World& world);

/*
 * Assembles a car under a given parent. Build makes the root with its body and collider, hangs the
 * pictures on it as children, then adds the DT_Car component and hands it the effects and sounds.
 * The drawn picture's child index depends on the setup, so Picture finds it by name.
 */
#include "minigames/driving_test/police_car.h"

#include "content/synth.h"
#include "core/scene_kit.h"
#include "core/widgets.h"
#include "engine/audio_source.h"
#include "engine/clip_player.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/driving_test/dt_car.h"

namespace PoliceCar {
namespace {
// The other pieces are ordered around this: smoke 18, flame 19, the car 20 and the crash burst 21
// on top.
constexpr int kCarOrder = 20;

SceneObject& Piece(SceneObject& car, const char* name, const std::string& art, Vector3 at, float scale, int order, bool active) {
    SceneObject& o = SceneKit::WorldPicture(&car, name, {}, at, scale, active);
    SceneKit::AddWorldSprite(o, art, order);
    return o;
}

SceneObject& Look(SceneObject& car, const std::string& art) {
    SceneObject& picture = Piece(car, "Picture", art, {}, kScale, kCarOrder, true);
    // The art points up; the car drives along its local -y.
    picture.transform.localRotation = 180;
    return picture;
}

// Blinks the picture for a second: the car is back and can drive again.
AnimationClip Flicker(const std::string& path) {
    AnimationClip clip("Flicker", 1.0f);
    // Nine keys, 0.125 seconds apart, alternate between full and quarter alpha. The last key is an
    // even one, so the car ends fully visible.
    for (int i = 0; i <= 8; ++i) clip.AddAlphaKey(path, 0.125f * static_cast<float>(i), i % 2 == 0 ? 1.0f : 0.25f);
    return clip;
}
}  // namespace

DT_Car& Build(SceneObject& parent, const Setup& setup) {
    SceneObject& car = SceneObject::Create(setup.name, parent);
    car.transform.localPosition = setup.at;
    car.transform.localRotation = setup.rotation;
    // Continuous detection keeps a fast car from skipping through a thin barrier between two
    // physics steps.
    car.AddComponent<Rigidbody2D>(Rigidbody2D::Def{.gravityScale = 0, .angularDrag = 0, .continuous = true});
    car.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = kBodySize, .friction = 0.1f});

    // The nose is at -y, so the flame and the smoke sit at +y, behind.
    if (setup.boostEffectFirst) {
        Piece(car, "BoostFX", "driving_test/boost_flame", {0, 1.25f, 0}, 0.6f, kCarOrder - 1, false);
        SceneObject& picture = Look(car, setup.look);
        // Here the clip sits on the car and reaches the picture by its name; in the other branch
        // it sits on the picture itself with an empty path. Flicker has to be played on the object
        // that holds it.
        Clips::Add(car, Flicker(picture.name()));
    } else {
        SceneObject& picture = Look(car, setup.look);
        Clips::Add(picture, Flicker(""));
    }
    SceneObject& smoke = Piece(car, "Smoke", "driving_test/smoke", {0.15f, 1.15f, 0}, 0.5f, kCarOrder - 2, true);
    smoke.transform.localRotation = 90;
    SceneObject& crash = Piece(car, "CrashFX", "driving_test/crash_fx", {0, -0.7f, 0}, 0.6f, kCarOrder + 1, false);

    auto& driver = car.AddComponent<DT_Car>();
    driver.SmokeFX = smoke;
    driver.crashFX = crash;
    driver.audioSource = car.AddComponent<AudioSource>();
    driver.EngineLoopSFX = SynthSound("engine");
    // A second source, so the hum's loop and low volume do not touch the effects played through
    // audioSource.
    driver.engineAudioSource =
        car.AddComponent<AudioSource>(AudioSource::Def{.clip = driver.EngineLoopSFX, .volume = 0.25f, .loop = true, .playOnAwake = true});
    driver.StarCollectSFX = SynthSound("blip");
    driver.ObstacleCompleteSFX = SynthSound("chime");
    driver.CrashSFX = SynthSound("crash");
    driver.speedBasedFingerPos = true;
    // The checkpoint, the crash popup and the boost screen effect are not set here, nor are the
    // two flags that Driving() needs.
    return driver;
}

SceneObject* Picture(SceneObject& car) {
    // The name must match the one Look gives the child; without such a child the result is
    // nullptr.
    Transform* t = car.transform.Find("Picture");
    return t ? &t->sceneObject() : nullptr;
}
}  // namespace PoliceCar

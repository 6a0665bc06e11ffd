#include "minigames/colour_lanes/match_colour_car.h"

#include <string_view>

#include "audio/sound_manager.h"
#include "core/reference_manager.h"
#include "engine/clip_player.h"
#include "engine/physics/collider2d.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time.h"
#include "minigames/colour_lanes/level_manager_match_colour.h"
#include "minigames/colour_lanes/match_colour_lane.h"

namespace {
// Each lane's exit clip, by the lane's object name.
const char* ExitClip(std::string_view lane) {
    if (lane == "CarSpawnArea (1)") return "CompletePinkLane";
    if (lane == "CarSpawnArea (2)") return "CompleteBlueLane";
    if (lane == "CarSpawnArea (3)") return "CompleteYellowLane";
    if (lane == "CarSpawnArea (4)") return "CompleteRedLane";
    return nullptr;
}
}  // namespace

LevelManager_MatchColour* MatchColour_Car::Level() {
    ReferenceManager* refs = ReferenceManager::Main();
    SceneObject* level = refs ? refs->Level.get() : nullptr;
    return level ? level->GetComponent<LevelManager_MatchColour>() : nullptr;
}

SpritePtr MatchColour_Car::SpriteFor(int colour) const {
    switch (colour) {
        case Blue: return BlueCarSprite;
        case Pink: return PinkCarSprite;
        case Red: return RedCarSprite;
        case Yellow: return YellowCarSprite;
        default: return nullptr;
    }
}

void MatchColour_Car::Start() { SetupCar(); }

void MatchColour_Car::SetupCar() {
    carColour = Random::Range(0, kColourCount);
    if (auto* renderer = GetComponent<SpriteRenderer>()) renderer->sprite = SpriteFor(carColour);
}

void MatchColour_Car::MoveCar() {
    startPos = Vector2(transform().Position());
    isMoving = true;
    // A car on its way can no longer be touched: a second send would take the next car's place
    // in the queue.
    if (auto* collider = GetComponent<Collider2D>()) collider->SetEnabled(false);
    // The queue clip it may still be playing would hold it in the lane.
    if (auto* clips = GetComponent<ClipPlayer>()) clips->Stop();
}

void MatchColour_Car::Update() {
    if (!isMoving || arrived || !firstTarget) return;
    Vector2 here = Vector2(transform().Position());
    Vector2 target = Vector2(firstTarget->transform.Position());
    if (Vector2::Distance(here, target) > 0.5f) {
        Vector2 next = Vector2::Lerp(here, target, Time::deltaTime * 3);
        transform().SetPosition({next.x, next.y, transform().Position().z});
        return;
    }
    Arrive();
}

// Once, on reaching the first waypoint: the lane takes the car and its exit clip drives it away.
void MatchColour_Car::Arrive() {
    arrived = true;
    if (!correctLane) return;
    transform().SetParent(&correctLane->transform(), true);
    const char* clip = ExitClip(correctLane->name());
    auto* clips = GetComponent<ClipPlayer>();
    if (!clip || !clips || !clips->HasClip(clip)) return;
    clips->Play(clip);
    Destroy(sceneObject(), clips->Length(clip));
}

void MatchColour_Car::OnTouchDown() {
    if (LevelManager_MatchColour* level = Level()) level->AssignSelectedCar(sceneObject());
    if (!SoundManager::SfxMuted()) PlayOnce(GetComponent<AudioSource>(), Clicked);
}

void MatchColour_Car::OnTouchUp() {
    if (LevelManager_MatchColour* level = Level()) level->ReleaseCar(sceneObject());
}

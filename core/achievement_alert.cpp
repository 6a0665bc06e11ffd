/*
 * Plays achievement alerts one at a time: AssignValues starts AlertPlay when nothing is showing
 * and queues the achievement otherwise, and AlertPlay hands the front of the queue back to
 * AssignValues when it ends. The playing flag, shared with the clothing alert, decides between the
 * two.
 */
#include "core/achievement_alert.h"

#include <algorithm>

#include "core/scene_kit.h"
#include "core/widgets.h"
#include "engine/clip_player.h"

SceneObject* AchievementAlert::AlertClips() const {
    for (Transform* child : transform().Children())
        if (auto* player = child->sceneObject().GetComponentInChildren<ClipPlayer>(true)) return &player->sceneObject();
    return nullptr;
}

void AchievementAlert::AssignValues(AchievementPtr a) {
    if (!a) return;
    if (playing) AchievementQueue.push_back(a);
    else StartRoutine(AlertPlay(a));
    a->Complete = true;
}

void AchievementAlert::OnEnable() {
    // A queued achievement leaves the queue only at the end of its alert, so one cut short by
    // hiding is still at the front and plays again from the start.
    if (!playing && !AchievementQueue.empty()) StartRoutine(AlertPlay(AchievementQueue.front()));
}

void AchievementAlert::OnDisable() { playing = false; }

// Runs on the alert's own object, so it ends with it.
Routine AchievementAlert::AlertPlay(AchievementPtr a) {
    playing = true;
    // Said once it has slid in, after what the scene says as it opens.
    SceneKit::Say(*this, AlertLine, Clips::Length(AlertClips(), "AchievementAlert") + 0.1f);
    Clips::Play(AlertClips(), "AchievementAlert");
    co_await WaitSeconds{Clips::Length(AlertClips(), "AchievementAlert") + 0.5f};
    co_await WaitSeconds{2.5f};
    Clips::Play(AlertClips(), "AchievementAlertRemove");
    co_await WaitSeconds{Clips::Length(AlertClips(), "AchievementAlertRemove")};
    if (auto it = std::find(AchievementQueue.begin(), AchievementQueue.end(), a); it != AchievementQueue.end()) AchievementQueue.erase(it);
    // Cleared before the call below, or AssignValues would queue the front entry a second time
    // instead of starting it.
    playing = false;
    if (!AchievementQueue.empty()) AssignValues(AchievementQueue.front());
}

Routine AchievementAlert::ClothingAlertPlay() {
    playing = true;
    SceneKit::Say(*this, AlertLine, Clips::Length(AlertClips(), "AchievementAlert") + 0.1f);
    if (SceneObject* clips = AlertClips()) {
        Clips::Play(clips, "AchievementAlert");
        co_await WaitSeconds{Clips::Length(clips, "AchievementAlert") + 0.5f};
        co_await WaitSeconds{2.5f};
        // Looked up afresh, as the child may have gone during the waits.
        if ((clips = AlertClips())) {
            Clips::Play(clips, "AchievementAlertRemove");
            co_await WaitSeconds{Clips::Length(clips, "AchievementAlertRemove")};
        }
    } else {
        // Without clips, playing still holds for 2.5 seconds.
        co_await WaitSeconds{2.5f};
    }
    playing = false;
}

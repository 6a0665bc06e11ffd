/*
 * Selects a star on the level popup and stores the matching difficulty in the minigame's slot.
 * When a star is enabled it takes the slot from MS_PopupMain and preselects itself if its name
 * fits the progress; a tap selects by name alone. The star images belong to the popup, so one star
 * can light or clear its neighbours.
 */
#include "screens/map/ms_level_popup.h"

#include "audio/sound_manager.h"
#include "core/game_manager.h"
#include "core/reference_manager.h"
#include "core/widgets.h"
#include "screens/map/ms_popup_main.h"

MS_PopupMain* MS_LevelPopup::Popup() const {
    // The enclosing popup comes first; the one held by ReferenceManager is the fallback for a star
    // placed outside it.
    if (auto* popup = GetComponentInParent<MS_PopupMain>()) return popup;
    ReferenceManager* refs = ReferenceManager::Main();
    return refs && refs->LevelPopup ? refs->LevelPopup->GetComponent<MS_PopupMain>() : nullptr;
}

void MS_LevelPopup::Select(std::initializer_list<int> on, std::initializer_list<int> off) {
    MS_PopupMain* popup = Popup();
    if (!popup) return;
    for (int k : on) Widgets::SetImageEnabled(popup->Star(k), true);
    for (int k : off) Widgets::SetImageEnabled(popup->Star(k), false);
}

void MS_LevelPopup::OnEnable() {
    // Read again at each enabling, because the popup may now stand for another minigame.
    if (MS_PopupMain* popup = Popup()) lvlID = popup->lvlID;
    CheckLevel(lvlID);
}

// Every star runs this, but only one whose name fits curMax acts: at curMax 2, "Star2" lights 1
// and 2, clears 3 and sets difficulty 2. The difficulty goes to lvlID's slot, so the argument has
// to be that same slot.
void MS_LevelPopup::CheckLevel(int slot) {
    GameManager* gm = GameManager::instance;
    if (!gm || slot < 1 || slot > Activities::kSlotCount) return;
    const int m = gm->Slot(slot).curMax;
    const std::string& name = sceneObject().name();
    // Slot 5 uses only the two-level row, "Star4" and "Star5".
    if (slot != 5) {
        if (name == "Star1" && m == 1) {
            Select({1});
            AssignDifficulty(1);
        }
        if (name == "Star2" && m == 2) {
            Select({1, 2}, {3});
            AssignDifficulty(2);
        }
        if (name == "Star3" && m > 2) {
            Select({1, 2, 3});
            AssignDifficulty(3);
        }
        // A one-level minigame stays playable at its level once it is done.
        if (name == "Star6" && m >= 1) {
            Select({6});
            AssignDifficulty(1);
        }
    }
    if (name == "Star4" && m == 1) {
        Select({4}, {5});
        AssignDifficulty(1);
    }
    if (name == "Star5" && m > 1) {
        Select({4, 5});
        AssignDifficulty(2);
    }
}

void MS_LevelPopup::AssignDifficulty(int difficulty) {
    // A slot out of range or missing progress drops the choice silently.
    if (lvlID >= 1 && lvlID <= Activities::kSlotCount && GameManager::instance) GameManager::instance->Slot(lvlID).difficulty = difficulty;
}

void MS_LevelPopup::OnTouchDown() {
    GameManager* gm = GameManager::instance;
    if (!SoundManager::SfxMuted() && gm)
        if (auto* source = gm->GetComponent<AudioSource>()) source->PlayOneShot(ClickSound);
    const std::string& name = sceneObject().name();
    if (name == "Star1") {
        Select({1}, {2, 3});
        AssignDifficulty(1);
    } else if (name == "Star2") {
        Select({1, 2}, {3});
        AssignDifficulty(2);
    } else if (name == "Star3") {
        Select({1, 2, 3});
        AssignDifficulty(3);
    } else if (name == "Star4") {
        Select({4}, {5});
        AssignDifficulty(1);
    } else if (name == "Star5") {
        Select({4, 5});
        AssignDifficulty(2);
    } else if (name == "Star6") {
        Select({6});
        AssignDifficulty(1);
    }
}

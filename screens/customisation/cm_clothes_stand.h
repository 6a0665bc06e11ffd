#pragma once
// The clothes stand of the dress-up: one suit and one hat at a time, with next and previous for
// each. Suits and hats open with the police rank; a locked one brings up the lock screen naming
// the rank. Each change dresses the character at once and is kept by the progress singleton. Left
// alone four seconds after a change the stand shakes, to invite another try.
#include <string>
#include <vector>

#include "core/rank.h"
#include "engine/animator.h"
#include "engine/audio_clip.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/sprite.h"

class UI_Customisation;

class CM_ClothesStand : public Component {
public:
    // Parallel lists in rising order of the rank that opens them: suit i opens at the rank with
    // RankID i + 2.
    std::vector<SpritePtr> Suits;              // shown on the stand
    std::vector<const Clothing*> playerSuits;  // put on the character
    std::vector<SpritePtr> HatList;            // shown on the stand
    std::vector<::Hats> _hatList;
    std::vector<std::string> hatNames;  // the character's skin for each hat

    Ref<SceneObject> Hats;  // its image shows the current hat
    Ref<Animator> Shake;    // "Shake" and "New State"
    Ref<SceneObject> RateMeWindow;
    AudioClipPtr BttnPressed;
    Ref<SceneObject> lockedScreen;
    Ref<UI_Customisation> Screen;  // whose hand prompts the tutorial steps move on

    int curSuit = 0, curHat = 0;

    void Start() override;
    void Update() override;

    void NextSuit();
    void PreviousSuit();
    void NextHat();
    void PreviousHat();
    // Puts the current suit and hat on the character and in the progress.
    void suitChange();
    // The lock screen for suit (or hat) `refused`.
    void ShowUnlockScreen(bool hat, int refused);

    // The current rank opens what `rankToUnlock` opens.
    static bool Unlocked(const Rank* rankToUnlock);

private:
    const Rank* RankToUnlock(bool hat, int i) const;
    // Takes suit (or hat) `to` unless the rank has not opened it (nor any one, with
    // `needsRank`), which shows its lock screen instead.
    bool StepTo(bool hat, int to, bool needsRank = false);
    void ButtonSound();
    Routine NotHadInput();
    Routine ShowRateme();

    RoutineHandle idleTimer{};
    bool rateMePending = false;
};

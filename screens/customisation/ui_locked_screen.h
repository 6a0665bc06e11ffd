#pragma once
// The lock screen of the dress-up: the suit or hat the child reached for, the rank that opens
// it (its name and badge) and a continue button that closes it. It speaks a "not yet" line each
// time it shows.
#include "core/rank.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/sprite.h"

class UI_LockedScreen : public Component {
public:
    // Found by name when shown: "rankName", "unlockSuit" and the badge "rankBadge".
    Ref<SceneObject> rankText, clothingImage, rankImage;

    void OnEnable() override;
    void ShowLockedClothes(const Clothing* torso);
    void ShowLockedHat(SpritePtr HatSprite, const Rank* RankToUnlock);
    void ContinueBttn();

private:
    void FindParts();
    void ShowRank(const Rank* rank);
};

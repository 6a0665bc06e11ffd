/*
 * Speaks a line when the lock screen is enabled, then shows the refused suit or hat with the rank
 * that opens it, looking its parts up by name once and keeping them.
 */
#include "screens/customisation/ui_locked_screen.h"

#include "audio/sound_manager.h"
#include "core/scene_kit.h"
#include "core/widgets.h"

void UI_LockedScreen::OnEnable() {
    if (SoundManager* sm = SoundManager::instance) SceneKit::SayOneOf(*this, sm->CustomisationLocked, "CustomisationLocked");
    FindParts();
}

// By name, once the screen shows (the stand fills it in the same frame it shows it).
void UI_LockedScreen::FindParts() {
    if (!rankText) rankText = SceneObject::Find("rankName");
    if (!clothingImage) clothingImage = SceneObject::Find("unlockSuit");
    if (!rankImage) rankImage = SceneObject::Find("rankBadge");
}

void UI_LockedScreen::ShowRank(const Rank* rank) {
    // Repeated here so the fill does not depend on OnEnable having run; parts already found are
    // not searched for again.
    FindParts();
    Widgets::SetText(rankText.get(), rank ? rank->RankName : "");
    // No rank, or one without an icon, hides the badge and so keeps an earlier one from staying
    // up.
    Widgets::Show(rankImage.get(), rank && rank->RankIcon);
    if (rank) Widgets::SetSprite(rankImage.get(), rank->RankIcon);
}

void UI_LockedScreen::ShowLockedClothes(const Clothing* torso) {
    if (!torso) return;
    ShowRank(torso->RankToUnlock);
    Widgets::SetSprite(clothingImage.get(), torso->LockedSprite);
}

void UI_LockedScreen::ShowLockedHat(SpritePtr HatSprite, const Rank* RankToUnlock) {
    ShowRank(RankToUnlock);
    Widgets::SetSprite(clothingImage.get(), std::move(HatSprite));
}

void UI_LockedScreen::ContinueBttn() { sceneObject().SetActive(false); }

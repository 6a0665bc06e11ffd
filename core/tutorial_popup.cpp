/*
 * Builds the panel that offers the tutorial again or the level without it, and carries out the
 * choice. Both choices end in a reload of the active scene; they differ only in whether the slot's
 * tutorial flag in the GameManager is cleared first. The panel comes back inactive, so its owner
 * has to show it.
 */
#include "core/tutorial_popup.h"

#include "core/game_manager.h"
#include "core/scene_kit.h"
#include "core/spoken_line.h"
#include "engine/scene_manager.h"
#include "engine/ui/image.h"

void TutorialPopup::RestartLevelWithTutorial(int /*lvlID*/) { SceneManager::ReloadActiveScene(); }

void TutorialPopup::RestartLevelNoTutorial(int lvlID) {
    // The flag is cleared before the reload is requested, so the fresh scene finds it off; without
    // a GameManager the scene still reloads.
    if (GameManager* gm = GameManager::instance) gm->Slot(lvlID).tutorial = false;
    SceneManager::ReloadActiveScene();
}

namespace SceneKit {
SceneObject& TutorialPopupPanel(SceneObject& parent, int slot, Vector2 at, Vector2 anchor) {
    SceneObject& panel = Anchor(Element(parent, "TutorialPopup", "ui/panel", true, at, {640, 300}), anchor);
    if (auto* image = panel.GetComponent<Image>()) image->type = ImageType::Sliced;
    auto& popup = panel.AddComponent<TutorialPopup>();
    panel.AddComponent<SpokenLine>().line = Voice("tutorial_popup");
    // The click handlers hold this Ref and test it, so a click does nothing once the Ref is empty.
    Ref<TutorialPopup> handler = popup;
    ButtonElement(panel, "TutorialReplayButton", "ui/button_retry",
                  [handler, slot] {
                      if (handler) handler->RestartLevelWithTutorial(slot);
                  },
                  {-150, 30}, {160, 160});
    LightText(Label(panel, "TutorialReplayText", "Show me again", true, {-150, -90}, 36, {280, 60}));
    ButtonElement(panel, "TutorialPlayButton", "ui/button_play",
                  [handler, slot] {
                      if (handler) handler->RestartLevelNoTutorial(slot);
                  },
                  {150, 30}, {160, 160});
    LightText(Label(panel, "TutorialPlayText", "Let's play!", true, {150, -90}, 36, {280, 60}));
    panel.SetActive(false);
    return panel;
}
}  // namespace SceneKit

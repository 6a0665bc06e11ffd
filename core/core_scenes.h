#pragma once
// The scenes of the scene flow itself: the boot scene and "Loading".
namespace CoreScenes {
// The first scene: the persistent managers, then the preloader that opens "MainMenu".
void BuildBoot();
// Saves on entry and loads GameManager::SceneToLoad in the background behind a spinner.
void BuildLoading();
}  // namespace CoreScenes

#pragma once
// The names of the scenes every run passes through. The activities' scenes are in the activity
// table (core/activities.h).
namespace SceneNames {
inline constexpr const char* kBoot = "Boot";
inline constexpr const char* kMainMenu = "MainMenu";
inline constexpr const char* kLoading = "Loading";
inline constexpr const char* kPoliceStation = "PoliceStation";
inline constexpr const char* kMap = "MinigameSelection";
}  // namespace SceneNames

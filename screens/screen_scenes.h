#pragma once
// Registers the scenes of screens/: "MainMenu" and "PoliceStation".
namespace ScreenScenes {
void Register();
}

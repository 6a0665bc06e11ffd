#include "screens/screen_scenes.h"

void ScreenScenes::Register() {}

#include "content/scene_catalogue.h"

#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "screens/engine_showcase.h"

void RegisterGameScenes() {
    RegisterEngineShowcase();
    // Until the game's own boot scene exists, the program starts in an empty one.
    if (!SceneCatalogue::Has(kBootScene)) SceneCatalogue::Register(kBootScene, [] { SceneObject::Create("Main Camera"); });
}

/*
 * Maps scene names to builder functions in one shared catalogue, and passes load requests on to
 * World rather than running a builder here.
 */
#include "engine/scene_manager.h"

#include "engine/world.h"

namespace {
// Built on first use, so registration from another file's static initialiser finds a ready map.
std::map<std::string, SceneCatalogue::Builder>& Catalogue() {
    static std::map<std::string, SceneCatalogue::Builder> scenes;
    return scenes;
}
}  // namespace

void SceneCatalogue::Register(const std::string& name, Builder builder) { Catalogue()[name] = std::move(builder); }
bool SceneCatalogue::Has(const std::string& name) { return Catalogue().count(name) != 0; }
// The pointer refers into the map: adding other names leaves it valid, registering the same name
// again changes the builder behind it, and Clear invalidates it.
const SceneCatalogue::Builder* SceneCatalogue::Get(const std::string& name) {
    auto it = Catalogue().find(name);
    return it == Catalogue().end() ? nullptr : &it->second;
}
std::vector<std::string> SceneCatalogue::Names() {
    std::vector<std::string> out;
    for (auto& [name, _] : Catalogue()) out.push_back(name);
    return out;
}
void SceneCatalogue::Clear() { Catalogue().clear(); }

namespace SceneManager {
bool LoadScene(const std::string& name) { return World::Get().RequestLoad(name); }
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, int priority) {
    return World::Get().RequestLoadAsync(name, priority);
}
bool ReloadActiveScene() { return World::Get().RequestLoad(World::Get().ActiveSceneName()); }
const std::string& ActiveSceneName() { return World::Get().ActiveSceneName(); }
}  // namespace SceneManager

#pragma once
// Scenes are built by registered builder functions and switched at the end of a frame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class SceneCatalogue {
public:
    using Builder = std::function<void()>;
    static void Register(const std::string& name, Builder builder);
    static bool Has(const std::string& name);
    static const Builder* Get(const std::string& name);
    static std::vector<std::string> Names();
    static void Clear();
};

// A background scene load: progress rises while the current scene keeps running.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    int priority = 0;
    bool allowSceneActivation = true;
    std::string sceneName;
};

namespace SceneManager {
// Each answers false (and logs an error) for a scene the catalogue does not know; nothing changes.
bool LoadScene(const std::string& name);
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, int priority = 0);
bool ReloadActiveScene();
const std::string& ActiveSceneName();
}  // namespace SceneManager

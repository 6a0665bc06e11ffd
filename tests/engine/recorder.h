#pragma once
// A component that writes every hook it receives into a shared journal ("id.Hook").
#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine_system.h"
#include "engine/scene_object.h"

using Journal = std::vector<std::string>;

class Recorder : public Component {
public:
    Recorder(Journal& journal, std::string id) : journal(&journal), id(std::move(id)) {}
    void OnCreate() override { Note("OnCreate"); }
    void Start() override { Note("Start"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }

    void Note(const std::string& what) { journal->push_back(id + "." + what); }
    Journal* journal;
    std::string id;
};

// Records the engine-system hooks, to place them in the frame.
class RecordingSystem : public EngineSystem {
public:
    explicit RecordingSystem(Journal& journal) : journal(&journal) {}
    void PollEvents() override { journal->push_back("sys.PollEvents"); }
    void FixedStep() override { journal->push_back("sys.FixedStep"); }
    void TouchDispatch() override { journal->push_back("sys.TouchDispatch"); }
    void Animate() override { journal->push_back("sys.Animate"); }
    void EndFrame() override { journal->push_back("sys.EndFrame"); }
    Journal* journal;
};

inline int CountOf(const Journal& j, const std::string& entry) { return static_cast<int>(std::count(j.begin(), j.end(), entry)); }

// Entries of the journal that start with the prefix, in order.
inline Journal Only(const Journal& j, const std::string& prefix) {
    Journal out;
    for (auto& e : j)
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

// The journal less the entries that end with the suffix (".FixedUpdate" where steps do not matter).
inline Journal Without(const Journal& j, const std::string& suffix) {
    Journal out;
    for (auto& e : j)
        if (!e.ends_with(suffix)) out.push_back(e);
    return out;
}

#pragma once
// Runs a parsed play-through script against the running game, a little before every frame,
// so a window keeps drawing while the script waits or drags.
#include <optional>
#include <string>
#include <vector>

#include "app/script_command.h"
#include "engine/math.h"

class SceneObject;

// What the runner needs from the program around it.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // The scripted pointer, in output pixels from the top left.
    virtual void SetScriptPointer(bool down, Vector2 screen) = 0;
    virtual bool Screenshot(const std::string& path) = 0;
};

// Where a tap on this object lands on screen: the centre of its drawn sprite, else its position.
std::optional<Vector2> ObjectScreenPoint(const SceneObject& object);
// The state dump: every stored preference; for the active scene, every object's name, active
// flag, world position and drawn picture; and what sounds started where and when.
std::string DumpStateJson();

class ScriptRunner {
public:
    ScriptRunner(std::vector<ScriptCommand> commands, ScriptHost& host);
    // Runs what is due before the next frame: nullopt while the script goes on, else the exit
    // code (0 finished or quit, 1 a failed expectation).
    std::optional<int> BeforeFrame();
    // The command running now (the count of those done).
    size_t Index() const { return index; }
    // The failure the exit code 1 came from.
    const std::string& Failure() const { return failure; }

private:
    std::optional<Vector2> Resolve(const ScriptCommand& c);
    int Fail(const ScriptCommand& c, const std::string& why);
    void Next() {
        ++index;
        step = 0;
    }

    std::vector<ScriptCommand> commands;
    ScriptHost& host;
    size_t index = 0;
    int step = 0;
    int64_t startMicros = 0;
    Vector2 from, to;
    bool down = false;
    Vector2 position;
    std::string failure;
};

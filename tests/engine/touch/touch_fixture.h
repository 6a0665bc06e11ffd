#pragma once
// Pieces shared by the touch and interface tests: a component that writes down every touch it
// receives, and a stand-in for the world's touch areas (screen rectangles at priority 100).
#include <deque>
#include <string>
#include <vector>

#include "engine/pointer_hit.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

struct TouchLog {
    std::vector<std::string> lines;
    int Count(const std::string& line) const {
        int n = 0;
        for (auto& l : lines) n += l == line;
        return n;
    }
    bool Empty() const { return lines.empty(); }
};

class TouchRecorder : public Component {
public:
    explicit TouchRecorder(TouchLog& log) : log(&log) {}
    void OnTouchDown() override { Write("down"); }
    void OnTouchDrag() override { Write("drag"); }
    void OnTouchUp() override { Write("up"); }
    void OnTouchEnter() override { Write("enter"); }
    void OnTouchOver() override { Write("over"); }
    void OnTouchExit() override { Write("exit"); }

private:
    void Write(const char* what) { log->lines.push_back(name() + " " + what); }
    TouchLog* log;
};

// World touch areas as screen rectangles; an area answers while its object is active and the
// area is enabled, as a collider does.
class FakeWorldHit : public PointerHitProvider {
public:
    struct Area {
        Ref<SceneObject> object;
        Rect screen;
        bool enabled = true;
    };
    FakeWorldHit() { Register(this); }
    ~FakeWorldHit() override { Unregister(this); }
    int HitPriority() const override { return 100; }
    SceneObject* HitTest(Vector2 p) override {
        for (auto it = areas.rbegin(); it != areas.rend(); ++it)
            if (it->object && it->enabled && it->object->activeInHierarchy() && it->screen.Contains(p)) return it->object.get();
        return nullptr;
    }
    Area& Add(SceneObject& object, Rect screen) { return areas.emplace_back(Area{&object, screen, true}); }
    std::deque<Area> areas;  // stable references for Add
};

/*
 * Builds test scenes from named objects and turns collision and trigger callbacks into plain
 * strings. Recorders keep a pointer to a log owned by the test, so several can write into one log
 * and the order of contacts across objects can be compared. The log must outlive its recorders.
 */
#pragma once
// Small scenes for the physics tests: a ground, bodies and a component that writes down every
// contact it hears, in order.
#include <string>
#include <vector>

#include "engine/harness.h"
#include "engine/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody2d.h"

struct ContactLog {
    std::vector<std::string> lines;
    // Counts exact matches of the whole line, so a partial text gives 0.
    int Count(const std::string& line) const {
        int n = 0;
        for (auto& l : lines) n += l == line;
        return n;
    }
    // Gives the first match. A missing line gives -1, which compares as earlier than any real
    // entry, so check presence before comparing order.
    int IndexOf(const std::string& line) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == line) return static_cast<int>(i);
        return -1;
    }
};

class ContactRecorder : public Component {
public:
    explicit ContactRecorder(ContactLog& log) : log(&log) {}
    void OnCollisionEnter2D(const Collision2D& c) override { Add("collision enter", c.sceneObject); }
    void OnCollisionStay2D(const Collision2D& c) override { Add("collision stay", c.sceneObject); }
    void OnCollisionExit2D(const Collision2D& c) override { Add("collision exit", c.sceneObject); }
    void OnTriggerEnter2D(Collider2D& o) override { Add("trigger enter", &o.sceneObject()); }
    void OnTriggerStay2D(Collider2D& o) override { Add("trigger stay", &o.sceneObject()); }
    void OnTriggerExit2D(Collider2D& o) override { Add("trigger exit", &o.sceneObject()); }
    void FixedUpdate() override { ++physicsTicks; }
    int physicsTicks = 0;

private:
    // The recorder's own object comes first: an "Item" entering a trigger "Zone" logs "Item
    // trigger enter Zone".
    void Add(const char* what, SceneObject* other) { log->lines.push_back(name() + " " + what + " " + other->name()); }
    ContactLog* log;
};

// No Rigidbody2D is added. The default box is 1 high and centred on y 0, so its top lies at 0.5.
inline SceneObject& MakeGround(const char* name = "Ground", Vector2 at = {0, 0}, Vector2 size = {20, 1}) {
    auto& g = SceneObject::Create(name);
    g.transform.localPosition = at;
    g.AddComponent<BoxCollider2D>({.size = size});
    return g;
}

inline SceneObject& MakeBox(const char* name, Vector2 at, BodyType type = BodyType::Dynamic, bool trigger = false) {
    auto& o = SceneObject::Create(name);
    o.transform.localPosition = at;
    o.AddComponent<Rigidbody2D>({.type = type});
    o.AddComponent<BoxCollider2D>({.isTrigger = trigger});
    return o;
}

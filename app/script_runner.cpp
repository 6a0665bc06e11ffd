/*
 * Plays a parsed script from inside the frame loop and writes the game's state as JSON. RunFrames
 * calls BeforeFrame ahead of each frame: nullopt lets the frame run, a number ends the run with
 * that exit code. A command that spans frames keeps its progress in step, startMicros and the
 * pointer's position between calls. Cases that break go on with the script in the same call, while
 * those that return let the game see a frame first.
 */
#include "app/script_runner.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio_system.h"
#include "engine/camera.h"
#include "engine/format.h"
#include "engine/input.h"
#include "engine/physics/collider2d.h"
#include "engine/preference_store.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/touch_dispatch.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

std::optional<Vector2> ObjectScreenPoint(const SceneObject& object) {
    // An interface rectangle or touch area as the Harness's verbs aim, then a drawn sprite's
    // middle, then the object's position.
    Vector2 p;
    // A false from ScreenPointOf is no failure yet; the search goes on with the sprite.
    if ((object.GetComponent<RectTransform>() || object.GetComponent<Collider2D>()) && ScreenPointOf(object, p)) return p;
    Camera* cam = Camera::main();
    // Needs a main camera as well as a sprite; without either, the general answer below is tried.
    if (auto* sr = object.GetComponent<SpriteRenderer>(); cam && sr && sr->sprite)
        return cam->WorldToScreenPoint(Vector3(sr->WorldBounds().Center()));
    if (ScreenPointOf(object, p)) return p;
    return std::nullopt;
}

namespace {
// Writes a parent and then its children into one flat list, so nesting is not kept. Inactive
// objects are marked, not left out.
void DumpObject(const SceneObject& o, nlohmann::json& out) {
    Vector3 p = o.transform.Position();
    nlohmann::json entry = {
        {"name", o.name()}, {"active", o.activeInHierarchy()}, {"activeSelf", o.activeSelf()}, {"position", {p.x, p.y, p.z}}};
    // What it shows, so a script can be written from a dump (which sweet is which colour).
    if (auto* sr = o.GetComponent<SpriteRenderer>(); sr && sr->sprite) entry["sprite"] = sr->sprite->name;
    out.push_back(std::move(entry));
    for (auto* child : o.transform.Children()) DumpObject(child->sceneObject(), out);
}
}  // namespace

std::string DumpStateJson() {
    nlohmann::json doc;
    // Starts as an object, since a default json value is null and an empty store would be written
    // as null instead of {}.
    nlohmann::json progress = nlohmann::json::object();
    // The visit stores each value with its own JSON type, so numbers do not become strings.
    for (const auto& [key, value] : PreferenceStore::Active().Values()) std::visit([&, k = key](const auto& v) { progress[k] = v; }, value);
    doc["progress"] = progress;
    nlohmann::json objects = nlohmann::json::array();
    if (World::Exists()) {
        doc["scene"] = World::Get().ActiveSceneName();
        for (auto* root : World::Get().Roots()) DumpObject(*root, objects);
    }
    doc["objects"] = objects;
    nlohmann::json sounds = nlohmann::json::array();
    // Without an audio system the list is still written, but empty.
    if (AudioSystem* audio = AudioSystem::Current())
        for (const auto& r : audio->mixer().History())
            sounds.push_back({{"source", r.source}, {"clip", r.clip}, {"time", r.time}, {"oneShot", r.oneShot}});
    doc["sounds"] = sounds;
    // A stored string or an object name need not be UTF-8; a strict dump would throw and end the run.
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Keeps a reference to the host, which must outlive the runner; RunGame declares the host first,
// so it is destroyed last.
ScriptRunner::ScriptRunner(std::vector<ScriptCommand> c, ScriptHost& h) : commands(std::move(c)), host(h) {}

// The 1 returned here goes through BeforeFrame and RunFrames to become the program's exit code.
int ScriptRunner::Fail(const ScriptCommand& c, const std::string& why) {
    failure = "script line " + std::to_string(c.line) + ": " + ScriptVerbName(c.verb) + ": " + why;
    std::fprintf(stderr, "%s\n", failure.c_str());
    return 1;
}

std::optional<Vector2> ScriptRunner::Resolve(const ScriptCommand& c) {
    // With a 1280x720 screen, the point (0.5, 0.25) becomes (640, 180). The size is read at each
    // call, so a script does not depend on one window size.
    if (c.point) return Vector2{c.point->x * static_cast<float>(Screen::width), c.point->y * static_cast<float>(Screen::height)};
    if (c.name.empty()) return position;
    SceneObject* o = SceneObject::Find(c.name);
    if (!o) return std::nullopt;
    return ObjectScreenPoint(*o);
}

std::optional<int> ScriptRunner::BeforeFrame() {
    // Read once, so all commands handled in this call share the same moment.
    int64_t now = Time::RealMicros();
    while (index < commands.size()) {
        const ScriptCommand& c = commands[index];
        std::string scene = World::Exists() ? World::Get().ActiveSceneName() : "";
        switch (c.verb) {
            case ScriptVerb::Tap:
                // Down on one frame, up on the next, as a finger would.
                if (step == 0) {
                    auto p = Resolve(c);
                    if (!p) return Fail(c, "expected an active object named \"" + c.name + "\", found none in scene \"" + scene + "\"");
                    position = *p;
                    down = true;
                    host.SetScriptPointer(true, position);
                    step = 1;
                    return std::nullopt;
                }
                if (step == 1) {
                    down = false;
                    host.SetScriptPointer(false, position);
                    step = 2;
                    return std::nullopt;
                }
                // Reached on the third call, after the game has had one frame with the pointer
                // down and one with it up.
                Next();
                break;
            case ScriptVerb::Press: {
                auto p = Resolve(c);
                if (!p) return Fail(c, "expected an active object named \"" + c.name + "\", found none in scene \"" + scene + "\"");
                position = *p;
                down = true;
                host.SetScriptPointer(true, position);
                Next();
                // Returns even though the command is done; otherwise a release right after it
                // would lift the pointer before any frame saw it down.
                return std::nullopt;
            }
            case ScriptVerb::Release:
                down = false;
                host.SetScriptPointer(false, position);
                Next();
                return std::nullopt;
            case ScriptVerb::Back:
                Input::FeedBackKey();
                Next();
                return std::nullopt;
            case ScriptVerb::DragTo: {
                if (step == 0) {
                    auto p = Resolve(c);
                    if (!p) return Fail(c, "expected an active object named \"" + c.name + "\", found none in scene \"" + scene + "\"");
                    // The target is fixed when the drag begins; an object that moves meanwhile is
                    // not followed.
                    to = *p;
                    step = 1;
                    // A finger that is up goes down where it is first, for a frame, as the
                    // Harness's drag does: a pointer that is up touches nothing on its way.
                    if (!down) {
                        down = true;
                        host.SetScriptPointer(true, position);
                        return std::nullopt;
                    }
                }
                // A pointer already down comes here in the same call as step 0. One just pressed
                // comes a frame later, so that frame does not count towards the drag's time.
                if (step == 1) {
                    from = position;
                    startMicros = now;
                    step = 2;
                }
                float total = static_cast<float>(Time::ToMicros(c.seconds));
                // Half a second into a 2 second drag t is 0.25, a quarter of the way. A drag of 0
                // seconds takes t = 1, which avoids dividing by zero and jumps straight to the
                // target.
                float t = total > 0 ? static_cast<float>(now - startMicros) / total : 1;
                position = Vector2::Lerp(from, to, t);
                host.SetScriptPointer(down, position);
                if (t >= 1) Next();
                // Also returns on the last step, so the game sees the pointer at the target before
                // the next command. The pointer stays down until a release or a tap lifts it.
                return std::nullopt;
            }
            case ScriptVerb::Wait:
                if (step == 0) {
                    startMicros = now;
                    step = 1;
                }
                // The clock starts when the command is first reached, so a wait of 0 passes at
                // once without a frame.
                if (now - startMicros < Time::ToMicros(c.seconds)) return std::nullopt;
                Next();
                break;
            case ScriptVerb::Background:
                // As a phone's home button and a return: the game pauses, frames go on idle.
                if (step == 0) {
                    if (World::Exists()) World::Get().NotifyPause(true);
                    startMicros = now;
                    step = 1;
                }
                if (now - startMicros < Time::ToMicros(c.seconds)) return std::nullopt;
                // The resume comes only after the time has passed; until then each call returns
                // above and the frames run paused.
                if (World::Exists()) World::Get().NotifyPause(false);
                Next();
                break;
            case ScriptVerb::WaitFor:
                if (step == 0) {
                    startMicros = now;
                    step = 1;
                }
                // Looked for before the time limit is tested, so an object that appears just as
                // time runs out still counts, and a limit of 0 gives it one look.
                if (SceneObject::Find(c.name)) {
                    Next();
                    break;
                }
                if (now - startMicros >= Time::ToMicros(c.seconds))
                    return Fail(c, "expected \"" + c.name + "\" to be active within " + Format("{}", c.seconds) +
                                       " s, found it inactive or missing in scene \"" + scene + "\"");
                return std::nullopt;
            case ScriptVerb::Screenshot:
                // A headless run always fails here, as ProgramHost refuses the picture.
                if (!host.Screenshot(c.name)) return Fail(c, "could not write \"" + c.name + "\"");
                Next();
                break;
            case ScriptVerb::ExpectScene:
                // Compared once with no waiting, so a script that has just caused a scene change
                // needs a wait or wait-for first.
                if (scene != c.name) return Fail(c, "expected scene \"" + c.name + "\", found \"" + scene + "\"");
                Next();
                break;
            case ScriptVerb::DumpState: {
                std::ofstream out(c.name, std::ios::binary | std::ios::trunc);
                out << DumpStateJson() << "\n";
                // A file that would not open leaves the stream failed and the write does nothing,
                // so this test catches that too.
                if (!out) return Fail(c, "could not write \"" + c.name + "\"");
                Next();
                break;
            }
            case ScriptVerb::Quit: return 0;
        }
    }
    // Running out of commands ends the game with 0, just as quit does.
    return 0;
}

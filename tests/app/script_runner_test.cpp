// A play-through script moves the finger as the Harness's verbs do: the same moves touch the same
// objects in the same order, so a script shows what a test proved.
#include "app/script_runner.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/camera.h"
#include "engine/harness.h"
#include "engine/input.h"
#include "engine/physics/collider2d.h"
#include "tests/engine/touch/touch_fixture.h"

namespace {
class FeedHost : public ScriptHost {
public:
    void SetScriptPointer(bool down, Vector2 screen) override { Input::FeedPointer(down, screen); }
    bool Screenshot(const std::string&) override { return true; }
};

// A tool button on the left and three spots in a row to its right, as in the car wash.
void Scene(TouchLog& log) {
    auto& cam = SceneObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    auto add = [&](const std::string& name, Vector3 at) {
        auto& o = SceneObject::Create(name);
        o.transform.localPosition = at;
        o.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {1, 1}, .isTrigger = true});
        o.AddComponent<TouchRecorder>(log);
    };
    add("Button", {-6, 0, 0});
    for (int i = 1; i <= 3; ++i) add("Spot " + std::to_string(i), {-3.0f + 2.5f * static_cast<float>(i), 0, 0});
}

// The touches that say what the finger did, without the per-frame drags and overs.
std::vector<std::string> Moments(const TouchLog& log) {
    std::vector<std::string> out;
    for (const auto& line : log.lines)
        if (!line.ends_with(" drag") && !line.ends_with(" over")) out.push_back(line);
    return out;
}
}  // namespace

TEST(ScriptRunner, MovesTheFingerAsTheHarnessDoes) {
    struct Case {
        const char* name;
        const char* script;
        std::function<void(Harness&)> harness;
        const char* passed;  // a touch both must make on the way
    };
    const Case cases[] = {
        {"a tap, then a drag from there", "tap Button\ndrag-to \"Spot 3\" 0.5\nrelease\n",
         [](Harness& h) {
             h.Tap("Button");
             h.DragTo("Spot 3", 0.5f);
             h.Release();
         },
         "Spot 2 enter"},
        {"a press, then two drags", "press \"Spot 1\"\ndrag-to \"Spot 2\" 0.3\ndrag-to Button 0.3\nrelease\n",
         [](Harness& h) {
             h.Press("Spot 1");
             h.DragTo("Spot 2", 0.3f);
             h.DragTo("Button", 0.3f);
             h.Release();
         },
         "Button enter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TouchLog byHarness, byScript;
        {
            Harness h;
            Scene(byHarness);
            h.Step();
            c.harness(h);
            h.Step();
        }
        {
            Harness h;
            Scene(byScript);
            h.Step();
            std::string error;
            auto commands = ParseScript(c.script, error);
            ASSERT_TRUE(commands) << error;
            FeedHost host;
            ScriptRunner runner(std::move(*commands), host);
            int frames = 0;
            while (!runner.BeforeFrame() && ++frames < 600) h.Step();
            h.Step();
            ASSERT_LT(frames, 600) << "the script did not end";
        }
        EXPECT_EQ(Moments(byScript), Moments(byHarness));
        EXPECT_EQ(byHarness.Count(c.passed), 1);
        EXPECT_EQ(byScript.Count(c.passed), 1);
    }
}

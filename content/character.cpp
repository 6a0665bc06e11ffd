// The officer stands facing the viewer on the 500 x 920 pixel canvas of assets/art/character,
// its origin at the canvas's centre; "left" and "right" are the screen's. It hangs from its hips
// ("Body"), with the legs, the two arms (shoulder and elbow) and the neck below them, named as
// the chase's poses key them. The arms are drawn twice, behind and in front of the torso; the
// front ones show only while a move folds the arms across the body.
#include "content/character.h"

#include <string>

#include "content/game_data.h"
#include "core/player.h"
#include "core/scene_kit.h"
#include "engine/animator.h"
#include "engine/skin_mix_and_match.h"

namespace OfficerRig {
namespace {
constexpr const char* kTemplateSkin = "template";

// A point of the rig's canvas, from the hips (250, 630), in skeleton units (100 pixels each).
Vector2 FromHips(float px, float py) { return {(px - 250) / 100, -(py - 630) / 100}; }

// An arm picture is a sheet: the upper arm (shoulder at 40, 30) on its left, the forearm (elbow
// at 40, 10) on its right.
constexpr Rect kUpperArm{0, 0, 80, 160}, kForearm{80, 0, 80, 170};

struct ArmSide {
    const char* side;  // "Left" or "Right"
    const char* art;   // the default suit's sheet
    float shoulderX;
};
constexpr ArmSide kArms[] = {{"Left", "character/arm_left", 136}, {"Right", "character/arm_right", 364}};

std::string Upper(const ArmSide& a, bool front) { return std::string("Arm") + a.side + "Upper" + (front ? "Front" : ""); }
std::string Lower(const ArmSide& a, bool front) { return std::string("Arm") + a.side + "Lower" + (front ? "Front" : ""); }

SkeletonData Build() {
    SkeletonData d;
    d.bounds = {-2.5f, -4.6f, 5, 9.2f};
    d.bones = {{"Body", "", {0, -1.7f}}, {"Legs", "Body"}, {"Neck", "Body", FromHips(250, 350)}};
    for (const ArmSide& a : kArms) {
        d.bones.push_back({std::string("Arm") + a.side, "Body", FromHips(a.shoulderX, 370)});
        d.bones.push_back({std::string("Elbow") + a.side, std::string("Arm") + a.side, {0, -1.1f}});
    }
    // Back to front. The forearm goes under the upper arm, whose round end hides the elbow.
    d.slots.push_back({"Legs", "Legs", "legs"});
    auto arms = [&d](bool front) {
        for (const ArmSide& a : kArms) {
            d.slots.push_back({Lower(a, front), std::string("Elbow") + a.side, "forearm", !front});
            d.slots.push_back({Upper(a, front), std::string("Arm") + a.side, "upper_arm", !front});
        }
    };
    arms(false);
    d.slots.push_back({"Torso", "Body", "torso"});
    arms(true);
    d.slots.push_back({"Head", "Neck", "head"});
    d.slots.push_back({"Hat", "Neck", "hat"});

    d.defaultSkin.Set("Legs", "legs", {SceneKit::Art("character/legs"), {}, {0, -1.3f}});
    d.defaultSkin.Set("Head", "head", {SceneKit::Art("character/head"), {}, {0, 1.2f}});
    // One skin a hat, named as the progress stores the hat.
    for (const Hats& hat : GameHats()) {
        Skin& s = d.skins.emplace_back(hat.HatName);
        s.Set("Hat", "hat", {hat.HatUnlockSprite, {}, {0, 2.2f}});
    }
    // The template every outfit is dressed on, drawn in the default suit.
    Skin& t = d.skins.emplace_back(kTemplateSkin);
    t.Set("Torso", "torso", {SceneKit::Art("character/torso"), {}, FromHips(250, 480)});
    for (const ArmSide& a : kArms)
        for (bool front : {false, true}) {
            t.Set(Upper(a, front), "upper_arm", {SceneKit::Art(a.art), kUpperArm, {0, -0.5f}});
            t.Set(Lower(a, front), "forearm", {SceneKit::Art(a.art), kForearm, {0, -0.75f}});
        }
    return d;
}

// One pose: the body's lift, lean and squash, each arm at the shoulder and the elbow, the head's
// tilt.
struct Pose {
    float lift = 0, lean = 0, squash = 0, armLeft = 0, armRight = 0, elbowLeft = 0, elbowRight = 0, head = 0;
};

void Key(AnimationClip& clip, float t, const Pose& p) {
    clip.AddPositionKey("Body", t, {0, -1.7f + p.lift, 0});
    clip.AddRotationKey("Body", t, p.lean);
    clip.AddScaleKey("Body", t, {1 + p.squash, 1 - p.squash, 1});
    clip.AddRotationKey("Body/ArmLeft", t, p.armLeft);
    clip.AddRotationKey("Body/ArmRight", t, p.armRight);
    clip.AddRotationKey("Body/ArmLeft/ElbowLeft", t, p.elbowLeft);
    clip.AddRotationKey("Body/ArmRight/ElbowRight", t, p.elbowRight);
    clip.AddRotationKey("Body/Neck", t, p.head);
}

// Which arms show, behind the torso or in front of it, from `t` on.
void ArmsKey(AnimationClip& clip, const SkeletonData& d, float t, bool inFront) {
    for (const ArmSide& a : kArms)
        for (bool front : {false, true}) {
            clip.AddActiveKey(d.SlotPath(Upper(a, front)), t, front == inFront);
            clip.AddActiveKey(d.SlotPath(Lower(a, front)), t, front == inFront);
        }
}

void Moves(Animator& animator, const SkeletonData& d) {
    // Standing: a slow breath, the arms swaying a little.
    AnimationClip idle("Idle", 2.4f, true);
    Key(idle, 0, {.armLeft = 3, .armRight = -3});
    Key(idle, 1.2f, {.lift = 0.05f, .armLeft = 6, .armRight = -6, .elbowLeft = 4, .elbowRight = -4, .head = 2});
    Key(idle, 2.4f, {.armLeft = 3, .armRight = -3});

    // The right arm up, the hand waving from the elbow.
    AnimationClip wave("Wave", 1.8f);
    Key(wave, 0, {});
    float t = 0.3f;
    for (int i = 0; i < 5; ++i, t += 0.25f)
        Key(wave, t, {.lean = 3, .armLeft = 4, .armRight = 150, .elbowRight = i % 2 == 0 ? 25.0f : -20.0f, .head = -5});
    Key(wave, 1.8f, {});

    // A giggle: arms folded over the tummy, a squash, a wriggle and a little hop.
    AnimationClip poke("Poke", 1.0f);
    const Pose hug{.armLeft = 35, .armRight = -35, .elbowLeft = 75, .elbowRight = -75};
    Key(poke, 0, {});
    Pose squash = hug;
    squash.squash = 0.07f;
    Key(poke, 0.1f, squash);
    const float wriggle[] = {5, -5, 5, -4};
    t = 0.25f;
    for (float w : wriggle) {
        Pose p = hug;
        p.lean = w;
        p.head = -w * 1.5f;
        p.lift = t < 0.5f ? 0.15f : 0.0f;
        Key(poke, t, p);
        t += 0.15f;
    }
    Key(poke, 1.0f, {});
    ArmsKey(poke, d, 0, true);
    ArmsKey(poke, d, 1.0f, false);

    // A jump for joy, both arms up.
    AnimationClip celebrate("Celebrate", 1.2f, true);
    Key(celebrate, 0, {});
    Key(celebrate, 0.15f, {.lift = -0.15f, .squash = 0.06f, .armLeft = -30, .armRight = 30});
    Key(celebrate, 0.4f, {.lift = 0.6f, .squash = -0.04f, .armLeft = -160, .armRight = 160, .elbowLeft = -15, .elbowRight = 15});
    Key(celebrate, 0.7f, {.armLeft = -150, .armRight = 150, .elbowLeft = -10, .elbowRight = 10});
    Key(celebrate, 0.85f, {.lift = -0.1f, .squash = 0.04f, .armLeft = -60, .armRight = 60});
    Key(celebrate, 1.2f, {});

    animator.AddState("Idle", std::move(idle));
    animator.AddState("Wave", std::move(wave));
    animator.AddState("Poke", std::move(poke));
    animator.AddState("Celebrate", std::move(celebrate));
    animator.AddParameter("Celebrating", false);
    animator.AddTransition({.from = "Wave", .to = "Idle", .atEnd = true});
    animator.AddTransition({.from = "Poke", .to = "Idle", .atEnd = true});
    animator.AddTransition({.from = "Celebrate", .to = "Idle", .parameter = "Celebrating", .value = false, .atEnd = true});
}
}  // namespace

std::shared_ptr<const SkeletonData> Data() {
    static const std::shared_ptr<const SkeletonData> data = std::make_shared<const SkeletonData>(Build());
    return data;
}

Prefab Template() {
    return Prefab{"Character", [](SceneObject& root) {
                      auto data = Data();
                      root.AddComponent<Skeleton>().Setup(data);
                      auto& mix = root.AddComponent<SkinMixAndMatch>();
                      mix.templateSkin = kTemplateSkin;
                      mix.torsoTargets = {{"Torso", "torso"}};
                      for (const ArmSide& a : kArms) {
                          auto& targets = a.side[0] == 'L' ? mix.leftArmTargets : mix.rightArmTargets;
                          for (bool front : {false, true}) {
                              targets.push_back({Upper(a, front), "upper_arm"});
                              targets.push_back({Lower(a, front), "forearm"});
                          }
                      }
                      if (const Clothing* first = GameClothing().empty() ? nullptr : GameClothing().front()) {
                          mix.SetPictures(first->TorsoSprite, first->LeftArmSprite, first->RightArmSprite);
                          mix.Apply();
                      }
                      Moves(root.AddComponent<Animator>(), *data);
                      root.AddComponent<Player>();
                  }};
}
}  // namespace OfficerRig

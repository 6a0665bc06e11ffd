/*
 * Builds the officer and the robber in code: the object tree first, then the pose clips, whose
 * paths name the child objects they turn, so renaming or moving a part breaks its track. Motion is
 * split over nested objects, with physics or the chase's path on the outer one and the poses on an
 * inner one. Both pose animators carry a "Moving" flag that RunnerPace feeds from the course
 * speed, while Runner_Player starts the officer's jump, dash and fall by state name.
 */
#include "minigames/runner/runner_character.h"

#include <cmath>
#include <string>

#include "content/synth.h"
#include "core/player.h"
#include "core/scene_kit.h"
#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/clip_player.h"
#include "engine/layers.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "minigames/runner/runner_art.h"
#include "minigames/runner/runner_player.h"
#include "minigames/runner/runner_rig.h"

namespace RunnerCharacter {
namespace {
using RunnerArt::kEffectOrder;
using RunnerArt::kOfficerOrder;
using RunnerArt::kRobberOrder;

// An empty pivot. A picture hung below it at an offset swings around this point when a clip
// rotates the pivot, which is how the robber's legs turn at the hip.
SceneObject& Part(SceneObject& parent, const std::string& name, Vector2 at) {
    SceneObject& o = SceneObject::Create(name, parent);
    o.transform.localPosition = at;
    return o;
}

SceneObject& Picture(SceneObject& parent, const std::string& name, const std::string& art, Vector2 at, int order) {
    return RunnerArt::Picture(parent, name, art, at, order);
}

// The player's officer (core/player.h), 9.2 units tall at its art's size, scaled to the runner's
// height. Its bones hang from the hips, "Body", so a pose is a few rotations.
constexpr float kRigScale = 0.24f;
// Position keys hold the full local position, so Key adds each pose's lift to this resting place;
// without it the body would jump to the rig's origin.
constexpr Vector2 kHips{0, -1.7f};

// One pose key set: the body's lift and lean, each arm at the shoulder and elbow, the legs' swing
// and stride, the head's tilt.
struct Pose {
    // Angles are in degrees. Lift is in the rig's own units, so after kRigScale a lift of 0.15
    // raises the body by 0.036 in the world.
    float lift = 0, lean = 0, armLeft = 0, armRight = 0, elbowLeft = 0, elbowRight = 0, legs = 0, stride = 1, head = 0;
};

// Writes all nine tracks at every key. A field left out of a pose is keyed at its default (0, or 1
// for stride) rather than left as it was, so no state inherits a bent limb from the one before it.
void Key(AnimationClip& clip, float t, const Pose& p) {
    clip.AddPositionKey("Body", t, {kHips.x, kHips.y + p.lift, 0});
    clip.AddRotationKey("Body", t, p.lean);
    clip.AddRotationKey("Body/ArmLeft", t, p.armLeft);
    clip.AddRotationKey("Body/ArmRight", t, p.armRight);
    clip.AddRotationKey("Body/ArmLeft/ElbowLeft", t, p.elbowLeft);
    clip.AddRotationKey("Body/ArmRight/ElbowRight", t, p.elbowRight);
    clip.AddRotationKey("Body/Legs", t, p.legs);
    clip.AddScaleKey("Body/Legs", t, {1, p.stride, 1});
    clip.AddRotationKey("Body/Neck", t, p.head);
}

void OfficerClips(Animator& animator) {
    // Pose a at both 0 and 0.5 joins the loop without a jerk. b mirrors a halfway, and the raised,
    // shortened pose between them makes two steps per loop.
    AnimationClip run("CharRun", 0.5f, true);
    const Pose a{.lift = 0, .lean = -6, .armLeft = 40, .armRight = -40, .elbowLeft = -25, .elbowRight = 25, .legs = 8, .stride = 1};
    const Pose up{.lift = 0.15f, .lean = -6, .armLeft = 0, .armRight = 0, .elbowLeft = -25, .elbowRight = 25, .legs = 0, .stride = 0.9f};
    const Pose b{.lift = 0, .lean = -6, .armLeft = -40, .armRight = 40, .elbowLeft = -25, .elbowRight = 25, .legs = -8, .stride = 1};
    Key(run, 0, a);
    Key(run, 0.125f, up);
    Key(run, 0.25f, b);
    Key(run, 0.375f, up);
    Key(run, 0.5f, a);
    AnimationClip idle("CharIdle", 1.2f, true);
    Key(idle, 0, {.armLeft = 4, .armRight = -4});
    Key(idle, 0.6f, {.lift = 0.04f, .armLeft = 8, .armRight = -8, .head = 3});
    Key(idle, 1.2f, {.armLeft = 4, .armRight = -4});
    // Without the loop flag the clip has an end, which the atEnd transitions below wait for. Its
    // 0.7 s is the length of the pose, not of the flight, which depends on jumpForce and gravity.
    AnimationClip jump("CharJump", 0.7f);
    Key(jump, 0, {.lift = 0.1f, .lean = -4, .armLeft = -120, .armRight = 120, .stride = 0.85f});
    Key(jump, 0.15f, {.lift = 0.2f, .lean = -4, .armLeft = -150, .armRight = 150, .elbowLeft = -10, .elbowRight = 10, .stride = 0.8f});
    Key(jump, 0.7f, {.lift = 0.1f, .lean = -4, .armLeft = -140, .armRight = 140, .stride = 0.85f});
    // Two equal keys hold one pose for 0.5 s, the same as the DashTime set in BuildOfficer. Change
    // them together, or the pose and the rush end at different moments.
    AnimationClip dash("CharDash", 0.5f);
    const Pose rush{.lift = -0.1f,
                    .lean = -22,
                    .armLeft = -70,
                    .armRight = -70,
                    .elbowLeft = -20,
                    .elbowRight = -20,
                    .legs = 10,
                    .stride = 0.95f,
                    .head = 10};
    Key(dash, 0, rush);
    Key(dash, 0.5f, rush);
    AnimationClip fall("CharFall", 0.6f);
    Key(fall, 0, {.lean = 10, .armLeft = -100, .armRight = 100});
    // The body tips to 80 degrees and settles back to 78, while the hips sink 1.4 rig units, about
    // 0.34 in the world.
    Key(fall, 0.35f, {.lift = -1.3f, .lean = 80, .armLeft = -150, .armRight = 150, .legs = -10, .head = 15});
    Key(fall, 0.6f, {.lift = -1.4f, .lean = 78, .armLeft = -130, .armRight = 130, .legs = -10, .head = 15});

    animator.AddState("CharRun", std::move(run));
    animator.AddState("CharIdle", std::move(idle));
    animator.AddState("CharJump", std::move(jump));
    animator.AddState("CharDash", std::move(dash));
    animator.AddState("CharFall", std::move(fall));
    // RunnerPace sets this flag by exactly this name. It starts true to agree with the default
    // state, CharRun.
    animator.AddParameter("Moving", true);
    // A jump or a dash lands back in the run (or in standing still once the course has stopped);
    // a fall stays down.
    for (const char* from : {"CharJump", "CharDash"}) {
        animator.AddTransition({.from = from, .to = "CharRun", .parameter = "Moving", .value = true, .atEnd = true});
        animator.AddTransition({.from = from, .to = "CharIdle", .parameter = "Moving", .value = false, .atEnd = true});
    }
    // No atEnd here: running and standing swap when the flag changes instead of finishing the loop
    // first.
    animator.AddTransition({.from = "CharRun", .to = "CharIdle", .parameter = "Moving", .value = false});
    animator.AddTransition({.from = "CharIdle", .to = "CharRun", .parameter = "Moving", .value = true});
}

Prefab Sparkle() {
    return Prefab{"StarSparkle", [](SceneObject& root) {
                      SceneKit::AddWorldSprite(root, "runner/star_sparkle", kEffectOrder);
                      AnimationClip burst("Sparkle", 0.45f);
                      burst.AddScaleKey("", 0, {0.4f, 0.4f, 1}).AddScaleKey("", 0.45f, {1.4f, 1.4f, 1});
                      burst.AddAlphaKey("", 0, 1).AddAlphaKey("", 0.45f, 0);
                      auto& clips = root.AddComponent<ClipPlayer>();
                      clips.AddClip(std::move(burst));
                      clips.playAutomatically = true;
                      // Removal comes just after the 0.45 s burst, so the star has faded out
                      // before it goes and collected stars leave no objects behind.
                      Destroy(root, 0.5f);
                  }};
}
}  // namespace

// A null parent makes a root object. The rig has to be created before the two dash pictures,
// because Runner_Player::PlayAnimation takes the animator from child 0.
Runner_Player& BuildOfficer(SceneObject* parent, const std::string& name, Vector3 at) {
    SceneObject& o = parent ? SceneObject::Create(name, *parent) : SceneObject::Create(name);
    o.transform.localPosition = at;
    o.SetTag("Player");
    o.SetLayer(Layers::NameToLayer("Player"));

    // Child 0: the officer in the chosen outfit, with its running poses beside its own moves.
    SceneObject& rig = PlayerCharacter::InWorld(&o, "CharacterRig", {0, 0}, kRigScale, kOfficerOrder);
    // The rig may come with an animator of its own; the poses then join it instead of going to a
    // second one.
    auto* animator = rig.GetComponent<Animator>();
    if (!animator) animator = &rig.AddComponent<Animator>();
    OfficerClips(*animator);
    animator->SetDefaultState("CharRun");
    // Has to match the run state's name, since RunnerPace scales the playback speed only while the
    // animator is in this state.
    rig.AddComponent<RunnerPace>().runState = "CharRun";

    // Orders 49 and 48 put the glow and the lines just behind the officer, yet in front of the
    // robber, whose pictures end at 43. Both stay hidden until DashRoutine shows them.
    SceneObject& glow = Picture(o, "DashGlow", "runner/dash_glow", {0.1f, 0}, kOfficerOrder - 1);
    glow.SetActive(false);
    SceneObject& lines = Picture(o, "SpeedLines", "runner/dash_lines", {-1.9f, 0}, kOfficerOrder - 2);
    lines.SetActive(false);

    // X is frozen because the course moves instead of the officer, and rotation so that a knock
    // cannot tip the body over. DashRoutine ends by setting these same constraints again, so a
    // change here is needed there too.
    o.AddComponent<Rigidbody2D>(
        Rigidbody2D::Def{.type = BodyType::Dynamic, .gravityScale = 3.2f, .freezePositionX = true, .freezeRotation = true});
    // The box is 2.16 high around the centre, so its lower edge lies at the soles, 1.08 down.
    o.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {1.0f, 2 * kFeet}, .friction = 0});
    o.AddComponent<AudioSource>();
    auto& player = o.AddComponent<Runner_Player>();
    player.DashFX = glow;
    player.BoostEffect = lines;
    player.DashSpeed = 20;
    player.DashTime = 0.5f;
    // The fill reaches 1 after -100 ln(1 - 1/34), about three seconds.
    player.DashCooldown = 34;
    player.jumpForce = 12.5f;
    // A pit counts as ground for the officer's probe, while the robber's mask has "Ground" alone,
    // so he hops where only a pit lies ahead. The "Player" layer is left out, so the downward ray
    // does not stop at the officer's own box.
    player.groundLayer = Layers::GetMask({"Ground", "Pit"});
    player.Jumped = SynthSound("jump");
    player.StarCollected = SynthSound("blip");
    player.DashSFX = SynthSound("whoosh");
    player.HitSFX = SynthSound("crash");
    player.FailSFX = SynthSound("fail");
    player.StarCollectedParticle = Sparkle();
    return player;
}

// Three nested objects each own one motion: this one the path, "CriminalHop" the height,
// "CriminalChildAnim" the pose. Kept apart they add up; on a single object CriminalHop, which
// writes its local y every frame, would fight the clips' position keys.
SceneObject& BuildRobber(SceneObject* parent, const std::string& name, Vector3 at, float caughtAtX) {
    SceneObject& o = parent ? SceneObject::Create(name, *parent) : SceneObject::Create(name);
    o.transform.localPosition = at;
    auto& chase = o.AddComponent<Animator>();
    // A state without a clip, so the robber keeps the place he was built at.
    chase.AddState("CrimRun");
    // At the end he stumbles back into the officer's arms.
    AnimationClip caught("CrimMovementTrack2", 2.4f);
    // The keys are fixed from `at` when the robber is built. With x = 5 and caughtAtX = -2 he
    // lurches to 5.3 in half a second, then takes 1.9 s to slide to -2.
    caught.AddPositionKey("", 0, at).AddPositionKey("", 0.5f, {at.x + 0.3f, at.y, at.z}).AddPositionKey("", 2.4f, {caughtAtX, at.y, at.z});
    chase.AddState("CrimMovementTrack2", std::move(caught));

    // RunnerScene::Build finds the pose by the path "CriminalHop/CriminalChildAnim", so both names
    // must stay.
    SceneObject& hopper = Part(o, "CriminalHop", {0, 0});
    auto& hop = hopper.AddComponent<CriminalHop>();
    hop.groundLayer = Layers::GetMask({"Ground"});
    hop.feet = kRobberFeet;

    // The robber's 300 x 420 picture on two 90 x 190 legs, about the officer's height: his soles
    // are 265 pixels below his centre.
    SceneObject& pose = Part(hopper, "CriminalChildAnim", {0, 0});
    // Soles 2.65 units below the centre come to 1.007 at this scale, which agrees with
    // kRobberFeet.
    pose.transform.localScale = {0.38f, 0.38f, 1};
    // Turns a pixel of the picture, counted from its top left with y down, into units from the
    // centre at (150, 273), with y up and 100 pixels to a unit. The back hip at (182, 362) becomes
    // (0.32, -0.89).
    auto fromCentre = [](float px, float py) { return Vector2{(px - 150) / 100, -(py - 273) / 100}; };
    SceneObject& backLeg = Part(pose, "RobberLegBack", fromCentre(182, 362));
    // The leg is 1.9 high, so hanging it 0.81 below the pivot leaves its top 0.14 above it and it
    // turns near its upper end. The sole lies 0.89 + 0.81 + 0.95 = 2.65 below the centre.
    Picture(backLeg, "RobberLegBackPicture", "runner/robber_leg", {0, -0.81f}, kRobberOrder);
    SceneObject& frontLeg = Part(pose, "RobberLegFront", fromCentre(124, 362));
    Picture(frontLeg, "RobberLegFrontPicture", "runner/robber_leg", {0, -0.81f}, kRobberOrder + 1);
    const Vector2 bodyAt = fromCentre(150, 210);
    Picture(pose, "RobberBody", "runner/robber_body", bodyAt, kRobberOrder + 2);
    SceneObject& dizzy = Part(pose, "Dizzy", {0.1f, 2.4f});
    for (int i = 0; i < 3; ++i) {
        // 2.094 radians is a third of a turn. The stars sit on a flattened ring, 0.9 wide and 0.3
        // high each way: the second is at about (-0.45, 0.26).
        const float a = static_cast<float>(i) * 2.094f;
        Picture(dizzy, "DizzyStar" + std::to_string(i + 1), "ui/star", {std::cos(a) * 0.9f, std::sin(a) * 0.3f}, kRobberOrder + 3)
            .transform.localScale = {0.35f, 0.35f, 1};
    }
    AnimationClip spin("Spin", 1.0f, true);
    spin.AddRotationKey("", 0, 0).AddRotationKey("", 0.5f, 180).AddRotationKey("", 1.0f, 360);
    auto& spinner = dizzy.AddComponent<ClipPlayer>();
    spinner.AddClip(std::move(spin));
    spinner.playAutomatically = true;
    dizzy.SetActive(false);

    auto& animator = pose.AddComponent<Animator>();
    // Keys the body and both legs together. The lift is added to bodyAt because position keys
    // replace the body's place rather than shift it.
    auto keys = [&](AnimationClip& clip, float t, float lift, float lean, float back, float front) {
        clip.AddPositionKey("RobberBody", t, {bodyAt.x, bodyAt.y + lift, 0});
        clip.AddRotationKey("RobberBody", t, lean);
        clip.AddRotationKey("RobberLegBack", t, back);
        clip.AddRotationKey("RobberLegFront", t, front);
    };
    AnimationClip run("CrimRunCycle", 0.45f, true);
    // The legs swing in opposition and trade places at 0.225 s; the body rises as they pass each
    // other. The last key repeats the first to close the loop.
    keys(run, 0, 0, -5, 30, -30);
    keys(run, 0.11f, 0.15f, -5, 0, 0);
    keys(run, 0.225f, 0, -5, -30, 30);
    keys(run, 0.34f, 0.15f, -5, 0, 0);
    keys(run, 0.45f, 0, -5, 30, -30);
    AnimationClip idle("CrimIdle", 1.0f, true);
    keys(idle, 0, 0, 0, 0, 0);
    keys(idle, 0.5f, 0.05f, 2, 0, 0);
    keys(idle, 1.0f, 0, 0, 0, 0);
    // He trips over his own feet, lands flat and sees stars.
    AnimationClip fall("CrimFall", 1.2f);
    keys(fall, 0, 0, -5, 30, -30);
    keys(fall, 0.3f, 0.3f, -25, -40, 50);
    keys(fall, 0.7f, -0.2f, 0, 20, -10);
    // These tracks move the whole pose. Lying down he needs less height below his centre, so it
    // sinks by 0.55, from 1.0 to 0.45 above the ground. No transition leads out of CrimFall, so he
    // stays down.
    fall.AddRotationKey("", 0, 0).AddRotationKey("", 0.3f, -20).AddRotationKey("", 0.7f, -85).AddRotationKey("", 1.2f, -85);
    fall.AddPositionKey("", 0, {0, 0, 0}).AddPositionKey("", 0.7f, {0.5f, -0.55f, 0}).AddPositionKey("", 1.2f, {0.5f, -0.55f, 0});
    // The stars appear 0.1 s after he has landed at 0.7 s. This is the only clip that switches
    // them on.
    fall.AddActiveKey("Dizzy", 0, false).AddActiveKey("Dizzy", 0.8f, true);
    animator.AddState("CrimRunCycle", std::move(run));
    animator.AddState("CrimIdle", std::move(idle));
    animator.AddState("CrimFall", std::move(fall));
    animator.AddParameter("Moving", true);
    animator.AddTransition({.from = "CrimRunCycle", .to = "CrimIdle", .parameter = "Moving", .value = false});
    animator.AddTransition({.from = "CrimIdle", .to = "CrimRunCycle", .parameter = "Moving", .value = true});
    pose.AddComponent<RunnerPace>().runState = "CrimRunCycle";
    return o;
}
}  // namespace RunnerCharacter

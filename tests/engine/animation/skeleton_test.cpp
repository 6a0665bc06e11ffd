// The skeletal character: bones as objects that clips move, slots drawn back to front, skins and
// their fallback, the template skin dressed with new pictures, and bad data survived.
#include "engine/skeleton.h"

#include <gtest/gtest.h>

#include "engine/animator.h"
#include "engine/assets.h"
#include "engine/harness.h"
#include "engine/log.h"
#include "engine/render/render_list.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skin_mix_and_match.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/skeleton_graphic.h"
#include "tests/engine/animation/animation_fixtures.h"

namespace {
// Compares each axis within a thousandth, since turned bones give sines and cosines that are not
// exact.
void ExpectNear(Vector2 got, Vector2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

// A one-armed figure: "Body" at the origin, "Arm" 1 to the right of it, "Hand" 1 further. The
// slot on the hand comes before the body's in the tree but draws after it; "Badge" starts
// hidden. Skins "red" and "bare" (which has no glove, so the default skin's shows).
struct Figure {
    SpritePtr body = NamedSprite("body"), grey = NamedSprite("grey_glove"), red = NamedSprite("red_glove");
    std::shared_ptr<SkeletonData> data = std::make_shared<SkeletonData>();

    Figure() {
        data->bounds = {-1, -1, 4, 2};
        // Each bone gives its name, its parent's name and its offset from that parent, so the hand
        // ends up 2 to the right of the body.
        data->bones = {{"Body"}, {"Arm", "Body", {1, 0}}, {"Hand", "Arm", {1, 0}}};
        // A slot names its bone and the key it looks up in a skin. The order of this list is the
        // drawing order.
        data->slots = {{"Back", "Body", "body"}, {"Glove", "Hand", "glove"}, {"Badge", "Body", "badge", false}};
        data->defaultSkin.Set("Back", "body", {body});
        // The last pair is an offset from the bone, which puts the glove half a unit past the
        // hand.
        data->defaultSkin.Set("Glove", "glove", {grey, {}, {0.5f, 0}});
        data->defaultSkin.Set("Badge", "badge", {body});
        // The first named skin is the one shown after Setup, so figures start with the red glove.
        data->skins.emplace_back("red").Set("Glove", "glove", {red, {}, {0.5f, 0}});
        data->skins.emplace_back("bare");
    }
    Skeleton& Build(SceneObject& root) {
        // The component is added to the object first and then given its data; Setup builds the
        // bones and slots below that object.
        auto& s = root.AddComponent<Skeleton>();
        s.Setup(data);
        return s;
    }
};

Vector2 WorldOf(const Skeleton& s, const char* slot) { return s.Slot(slot)->transform.Position(); }
}  // namespace

TEST(Skeleton, BonesAreObjectsThatClipsMoveAndSlotsDrawBackToFront) {
    Harness h;
    Figure f;
    SceneObject& root = SceneObject::Create("Figure");
    Skeleton& s = f.Build(root);
    s.SetSortingOrder(7);
    // Paths start below the skeleton's object, as clip tracks do, so they can be used as track
    // paths directly.
    EXPECT_EQ(f.data->BonePath("Hand"), "Body/Arm/Hand");
    EXPECT_EQ(f.data->SlotPath("Glove"), "Body/Arm/Hand/Glove");
    EXPECT_EQ(s.Bone("Hand"), &root.transform.Find("Body/Arm/Hand")->sceneObject());
    // The arm's 1, the hand's 1 and the glove's own 0.5 add up to 2.5.
    ExpectNear(WorldOf(s, "Glove"), {2.5f, 0}, "the glove hangs 0.5 past the hand");
    EXPECT_EQ(s.Attachment("Glove")->picture, f.red) << "the first skin is shown";
    EXPECT_FALSE(s.Slot("Badge")->activeSelf()) << "a hidden slot waits for a clip";

    // Back to front in the slots' order, at the one sorting order given.
    h.Step();
    std::vector<const Renderer*> drawn;
    for (const DrawItem& item : BuildRenderList()) drawn.push_back(item.renderer);
    // Three slots exist, but the hidden badge gives no draw item.
    ASSERT_EQ(drawn.size(), 2u);
    // Both renderers have the same sorting order, so the slot list alone has to put the body
    // behind the glove.
    EXPECT_EQ(drawn[0], s.Slots()[0].renderer.get());
    EXPECT_EQ(drawn[1], s.Slots()[1].renderer.get());
    EXPECT_EQ(s.Slots()[1].renderer->sortingOrder, 7);

    // An animator keys the arm by its path: the glove swings round with it, the badge shows.
    AnimationClip raise("Raise", 1);
    raise.AddRotationKey(f.data->BonePath("Arm"), 0, 0).AddRotationKey(f.data->BonePath("Arm"), 1, 90);
    raise.AddActiveKey(f.data->SlotPath("Badge"), 0, true);
    root.AddComponent<Animator>().AddState("Raise", std::move(raise));
    // Runs past the one-second clip, so the arm rests at 90 degrees. Its joint stays at (1, 0),
    // and the 1.5 units beyond it now point up, giving (1, 1.5).
    h.Advance(1.1f);
    ExpectNear(WorldOf(s, "Glove"), {1, 1.5f}, "the arm turned a quarter up");
    EXPECT_TRUE(s.Slot("Badge")->activeInHierarchy());
}

TEST(Skeleton, SkinsSwapWhatTheSlotsShowAndFallBackOnTheDefaultSkin) {
    Harness h;
    Figure f;
    Skeleton& s = f.Build(SceneObject::Create("Figure"));
    struct Case {
        const char* skin;
        bool known;
        const char* glove;  // the glove shown after
    };
    // The cases share one skeleton, so their order counts: the unknown skin comes last and must
    // leave the red glove of the case before it.
    for (auto c : {Case{"bare", true, "grey_glove"}, Case{"red", true, "red_glove"}, Case{"gold", false, "red_glove"}}) {
        ScopedLogCapture log;
        EXPECT_EQ(s.SetSkin(c.skin), c.known) << c.skin;
        EXPECT_EQ(s.Attachment("Glove")->picture->name, c.glove) << c.skin;
        // The attachment and the renderer's sprite are checked separately, since a swap must reach
        // the renderer as well as the skeleton's own record.
        EXPECT_EQ(s.Slots()[1].renderer->sprite->name, c.glove) << c.skin;
        EXPECT_EQ(log->Contains("no skin \"gold\"; it keeps \"red\"", LogLevel::Error), !c.known) << c.skin;
    }
    // Clearing a slot counts as success, while naming a slot that does not exist returns false and
    // logs an error.
    EXPECT_TRUE(s.SetAttachment("Glove", ""));
    EXPECT_EQ(s.Attachment("Glove"), nullptr);
    EXPECT_EQ(s.Slots()[1].renderer->sprite, nullptr) << "an empty key shows nothing";
    ScopedLogCapture log;
    EXPECT_FALSE(s.SetAttachment("Tail", "tail"));
    EXPECT_TRUE(log->Contains("no slot \"Tail\"", LogLevel::Error));
}

TEST(Skeleton, BadDataIsLoggedAndTheRestStillBuilds) {
    Harness h;
    Figure f;
    // No bone is called Head, so this one can't find its parent.
    f.data->bones.push_back({"Ear", "Head", {0, 2}});
    f.data->slots.push_back({"Earring", "Ear", "ring"});
    // Back is a slot here, not a bone, and the lookup must not confuse the two.
    f.data->slots.push_back({"Tail", "Back", "tail"});
    // Capturing starts before the build because the broken links are reported during Setup.
    ScopedLogCapture log;
    SceneObject& root = SceneObject::Create("Figure");
    Skeleton& s = f.Build(root);
    EXPECT_TRUE(log->Contains("bone \"Ear\" of \"Figure\" hangs from \"Head\"", LogLevel::Error));
    EXPECT_TRUE(log->Contains("slot \"Tail\" of \"Figure\" has no bone \"Back\"", LogLevel::Error));
    EXPECT_EQ(s.Bone("Ear")->transform.Parent(), &root.transform) << "a lost bone hangs from the skeleton";
    EXPECT_EQ(s.Slot("Tail")->transform.Parent(), &root.transform);
    EXPECT_EQ(s.Attachment("Earring"), nullptr) << "nothing under its key";
    EXPECT_NE(s.Attachment("Glove"), nullptr);
    // A second Setup on the same skeleton is answered with a warning, whereas null data is logged
    // as an error.
    s.Setup(f.data);
    EXPECT_TRUE(log->Contains("\"Figure\" is already set up", LogLevel::Warning));
    SceneObject::Create("Empty").AddComponent<Skeleton>().Setup(nullptr);
    EXPECT_TRUE(log->Contains("\"Empty\" was given no skeleton data", LogLevel::Error));
}

TEST(SkinMixAndMatch, DressesTheTemplatesSlotsInNewPicturesKeepingTheirPlaceAndPart) {
    Harness h;
    // The asset root is shared by the whole process, so it is put back at the end and the cached
    // fixture sprites are dropped.
    const std::string savedRoot = Assets::Root();
    Assets::SetRoot(KP_TEST_FIXTURES);
    Figure f;
    // The template: the body is the left half of a sheet, placed a little up; the glove whole.
    Skin& pattern = f.data->skins.emplace_back("template");
    // The region is 50 by 100 pixels of the sheet, followed by the offset and a turn of 10
    // degrees. The pattern reference stays valid only until another skin is added to the vector.
    pattern.Set("Back", "body", {Sprite::Load("left_half"), {0, 0, 50, 100}, {0, 0.25f}, 10});
    pattern.Set("Glove", "glove", {Sprite::Load("solid"), {}, {0.5f, 0}});
    SceneObject& root = SceneObject::Create("Figure");
    Skeleton& s = f.Build(root);
    auto& mix = root.AddComponent<SkinMixAndMatch>();
    mix.templateSkin = "template";
    // Targets are pairs of slot and key, telling which entries of the template receive the torso
    // or arm picture.
    mix.torsoTargets = {{"Back", "body"}};
    mix.rightArmTargets = {{"Glove", "glove"}};
    SpritePtr stripes = Sprite::Load("half_red"), plain = Sprite::Load("solid");
    mix.SetPictures(stripes, nullptr, plain);
    ASSERT_TRUE(mix.Apply());

    const SkeletonAttachment* body = s.Attachment("Back");
    EXPECT_EQ(body->picture, stripes) << "the new picture";
    EXPECT_EQ(body->region, (Rect{0, 0, 50, 100})) << "the template's part of it";
    EXPECT_EQ(body->rotation, 10);
    // The renderer shows a sprite cut from the new picture, not the whole picture that the
    // attachment holds.
    const SpritePtr cut = s.Slots()[0].renderer->sprite;
    ASSERT_TRUE(cut && cut->cut);
    EXPECT_EQ(cut->cut->source, "half_red");
    // The 50 by 100 pixel region at 100 pixels a unit.
    EXPECT_EQ(cut->WorldSize(), (Vector2{0.5f, 1}));
    ExpectNear(WorldOf(s, "Back"), {0, 0.25f}, "the template's place");
    EXPECT_EQ(s.CurrentSkin()->name, "red") << "built on the skin shown, whose name it keeps";

    // No template, no skeleton: logged, and the look stays. A missing target is skipped.
    struct Case {
        const char* what;
        const char* templateName;
        bool skeleton;
        const char* error;
    };
    for (auto c : {Case{"no template", "suit", true, "no template skin \"suit\""},
                   Case{"no skeleton", "template", false, "has no skeleton to dress"}}) {
        ScopedLogCapture log;
        // The first case reuses the dressed figure with a wrong template name; the second makes a
        // bare object whose component finds no skeleton.
        SceneObject& other = c.skeleton ? root : SceneObject::Create("Bare");
        auto& again = c.skeleton ? mix : other.AddComponent<SkinMixAndMatch>();
        const std::string saved = again.templateSkin;
        again.templateSkin = c.templateName;
        EXPECT_FALSE(again.Apply()) << c.what;
        EXPECT_TRUE(log->Contains(c.error, LogLevel::Error)) << c.what;
        // Both cases look at the dressed figure, which a failed Apply must leave as it was.
        EXPECT_EQ(s.Attachment("Back")->picture, stripes) << c.what;
        // The first case changes the component that is used again after the loop, so its template
        // name has to be restored.
        again.templateSkin = saved;
    }
    ScopedLogCapture log;
    mix.leftArmTargets = {{"Sleeve", "sleeve"}};
    mix.SetPictures(nullptr, plain, plain);
    // A missing picture and a missing target are both logged, yet Apply still succeeds with the
    // rest.
    EXPECT_TRUE(mix.Apply());
    EXPECT_TRUE(log->Contains("no torso picture for \"Figure\"; the template's is kept", LogLevel::Error));
    EXPECT_TRUE(log->Contains("nothing under \"sleeve\" in slot \"Sleeve\"", LogLevel::Error));
    // The striped torso from the earlier Apply is gone: each Apply starts from the template's
    // pictures, not from the last result.
    EXPECT_EQ(s.Attachment("Back")->picture->name, "left_half");
    Assets::SetRoot(savedRoot);
    Sprite::ClearCache();
}

TEST(SkeletonGraphic, OnAnInterfaceElementItFitsTheBoundsInTheRectangleAndTurnsWithTheBones) {
    Harness h;
    Figure f;
    // The pixel size makes the body one unit square at 100 pixels a unit, which the corners below
    // depend on.
    f.body = std::make_shared<Sprite>(Sprite{.name = "body", .pixelWidth = 100, .pixelHeight = 100});
    // The skin holds its own pointer to the old sprite, so changing the field alone would not
    // reach it.
    f.data->defaultSkin.Set("Back", "body", {f.body});
    f.data->skins.clear();
    SceneObject& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& element = CreateUIObject("Figure", canvas, {400, 200});
    // The element is already part of the interface when Setup runs, and that decides that a
    // SkeletonGraphic draws the figure instead of sprite renderers.
    Skeleton& s = f.Build(element);
    auto* graphic = element.GetComponent<SkeletonGraphic>();
    ASSERT_NE(graphic, nullptr) << "an interface element draws its skeleton itself";
    EXPECT_FALSE(s.Slots()[0].renderer) << "and has no sprites in the world";

    // Bounds 4 x 2 units in 400 x 200 pixels: 100 a unit, the bounds' centre (1, 0) in the middle.
    std::vector<SkeletonGraphic::Quad> quads;
    // The body spans -0.5 to 0.5 on both axes. Its left edge is 200 + (-0.5 - 1) × 100 = 50, and
    // its bottom edge is 100 + 0.5 × 100 = 150 because y grows downwards here.
    graphic->Quads({0, 0, 400, 200}, quads);
    ASSERT_EQ(quads.size(), 2u) << "the hidden badge is not drawn";
    ExpectNear(quads[0].corners[0], {50, 150}, "the body's bottom left");
    ExpectNear(quads[0].corners[2], {150, 50}, "the body's top right");
    s.Bone("Arm")->transform.localRotation = 90;
    // The turn shows without a step, as the bones are read on each call. The same vector is passed
    // again, and its old quads must be replaced for index 1 to be the new glove.
    graphic->Quads({0, 0, 400, 200}, quads);
    // The glove (no size: 1 unit square) now hangs 1.5 above the arm's joint at x = 1.
    ExpectNear((quads[1].corners[0] + quads[1].corners[2]) / 2, {200, -50}, "the glove's centre, turned up");
    // Turning the corner offset (-0.5, -0.5) by 90 degrees gives (0.5, -0.5). Added to the glove's
    // centre at (1, 1.5) this is (1.5, 1), which lands on pixel (250, 0).
    ExpectNear(quads[1].corners[0], {250, 0}, "its bottom left corner turned a quarter");
}

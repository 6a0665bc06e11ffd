#include "minigames/sweets/sweets_scene.h"

#include <string>

#include "core/level_scene.h"
#include "core/player.h"
#include "core/scene_kit.h"
#include "core/spoken_line.h"
#include "core/tutorial_popup.h"
#include "core/widgets.h"
#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/clip_player.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "minigames/sweets/level_manager_match_sweets.h"
#include "minigames/sweets/match_sweet.h"
#include "minigames/sweets/match_sweet_objective.h"
#include "minigames/sweets/match_sweets_manager.h"
#include "minigames/sweets/sweet_rules.h"

using SceneKit::AddWorldSprite;
using SceneKit::Anchor;
using SceneKit::Art;
using SceneKit::Element;
using SceneKit::Label;
using SceneKit::LightText;
using SceneKit::Picture;

namespace SweetsScene {
namespace {
// Colour order of every sweets list: red round, blue square, green triangle, yellow star,
// purple heart, orange diamond.
const char* const kColours[] = {"red", "blue", "green", "yellow", "purple", "orange"};
const char* const kShapes[] = {"round", "square", "triangle", "star", "heart", "diamond"};
constexpr float kColumnSpacing = 1.8f;
constexpr float kSweetBox = 1.5f;  // a neighbour's body starts 1.05 from a sweet's centre
constexpr float kBoardX = -1.6f;
constexpr float kBoardY = 4.2f;
// From the bottom right; the hand rests on the button's lower left, its finger tip on the button.
constexpr Vector2 kShuffleAt{-150, 430}, kHandFromShuffle{-40, -65};

float ColumnX(int column) { return (static_cast<float>(column) - (kColumns - 1) / 2.0f) * kColumnSpacing; }

// A panel stretched to its rectangle (nine-slice), behind what sits on it.
SceneObject& Panel(SceneObject& parent, const std::string& name, Vector2 at, Vector2 size) {
    SceneObject& o = Element(parent, name, "ui/panel", true, at, size);
    if (auto* image = o.GetComponent<Image>()) image->type = ImageType::Sliced;
    return o;
}

Prefab Burst(const char* name, Color tint, float scale) {
    return Prefab{name, [tint, scale](SceneObject& root) {
                      AddWorldSprite(root, "sweets/sweet_pop", 20, tint);
                      auto& clips = root.AddComponent<ClipPlayer>();
                      AnimationClip pop("Pop", 0.35f);
                      pop.AddScaleKey("", 0, Vector3{0.4f, 0.4f, 1} * scale).AddScaleKey("", 0.35f, Vector3{1.3f, 1.3f, 1} * scale);
                      pop.AddAlphaKey("", 0, 1).AddAlphaKey("", 0.35f, 0);
                      clips.AddClip(std::move(pop));
                      clips.playAutomatically = true;
                      Destroy(root, 0.4f);
                  }};
}

MatchSweet& MakeSweet(SceneObject& board, int column, int row, const Prefab& pop, const Prefab& objectivePop) {
    const std::string first = std::string("sweets/sweet_") + kColours[0];
    SceneObject& o = SceneKit::WorldPicture(&board, "Sweet " + std::to_string(column + 1) + "-" + std::to_string(row), {},
                                            {ColumnX(column), SweetRules::RowHeight(row), 0});
    o.SetTag("Sweet");
    AddWorldSprite(o, first, 5);
    // The glow of a sweet in the chain, the gold edge of a striped one in its own shape, and the stripes.
    SceneObject& glow = SceneKit::WorldPicture(&o, "Selected", {}, {}, 1.25f, false);
    AddWorldSprite(glow, "sweets/sweet_mask_round", 3, Color{1, 0.95f, 0.45f, 0.9f});
    SceneObject& mask = SceneKit::WorldPicture(&o, "Mask", {}, {}, 1.16f, false);
    AddWorldSprite(mask, "sweets/sweet_mask_round", 4, Color{1, 0.8f, 0.15f, 1});
    SceneObject& striped = SceneKit::WorldPicture(&o, "Objective", {}, {}, 1, false);
    AddWorldSprite(striped, first + "_striped", 6);

    o.AddComponent<Rigidbody2D>(
        Rigidbody2D::Def{.type = BodyType::Static, .gravityScale = 2, .freezePositionX = true, .freezeRotation = true});
    o.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {kSweetBox, kSweetBox}});
    o.AddComponent<AudioSource>();

    auto& animator = o.AddComponent<Animator>();
    animator.AddState("New State");
    animator.AddState("Objectives", SceneKit::Pulse("Objectives", 1.0f, 1.1f, true, "Objective"));
    animator.AddParameter("Selected");

    auto& sweet = o.AddComponent<MatchSweet>();
    for (int i = 0; i < 6; ++i) {
        sweet.Sweets.push_back(Art(std::string("sweets/sweet_") + kColours[i]));
        sweet.StripedVariations.push_back(Art(std::string("sweets/sweet_") + kColours[i] + "_striped"));
        sweet.SweetMasks.push_back(Art(std::string("sweets/sweet_mask_") + kShapes[i]));
    }
    sweet.MegaSweetSprite = Art("sweets/sweet_mega");
    sweet.SelectedEffect = glow;
    sweet.Mask = mask;
    sweet.ObjectiveSprite = striped;
    const SceneKit::InterfaceSounds& sounds = SceneKit::sounds;
    sweet.SelectedSoundEffect = sounds.blip;
    sweet.PopSoundEffect = sounds.pop;
    sweet.ObjectivePopSoundEffect = sounds.fanfare;
    sweet.MegaSweetPopSoundEffect = sounds.whoosh;
    sweet.PopEffect = pop;
    sweet.ObjectivePopEffect = objectivePop;
    // Dealt resting in their rows.
    sweet.isSettled = true;
    sweet.ColumnPosition = row;
    return sweet;
}

MatchSweets_Manager& BuildBoard(LevelManager_MatchSweets& level) {
    SceneObject& boardObj = SceneKit::WorldPicture(&level.sceneObject(), "GameBoard", {}, {kBoardX, kBoardY, 0});
    auto& board = boardObj.AddComponent<MatchSweets_Manager>();
    boardObj.AddComponent<AudioSource>();
    board.ShuffleSound = SceneKit::sounds.click;

    SceneObject& back = SceneKit::WorldPicture(&boardObj, "Board", {}, {0, SweetRules::RowHeight(3), 0});
    auto& backDraw = AddWorldSprite(back, "sweets/board", -10);
    backDraw.drawMode = SpriteDrawMode::Sliced;
    backDraw.size = {kColumns * kColumnSpacing + 0.8f, SweetRules::kRows * 1.8f + 0.8f};

    Prefab pop = Burst("Pop", Color::White(), 1.0f);
    Prefab objectivePop = Burst("ObjectivePop", Color{1, 0.9f, 0.3f, 1}, 1.6f);
    for (int c = 0; c < kColumns; ++c) {
        SceneObject& column =
            SceneKit::WorldPicture(&boardObj, "Column " + std::to_string(c + 1), {}, {ColumnX(c), SweetRules::RowHeight(1) - 1.15f, 0});
        column.AddComponent<Rigidbody2D>(Rigidbody2D::Def{.type = BodyType::Static});
        column.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {kSweetBox, 0.6f}});
        SceneObject& lane = SceneKit::WorldPicture(&column, "Lane", {}, {0, 1.15f + 1.8f * 2, 0});
        auto& laneDraw = AddWorldSprite(lane, "sweets/column", -9, Color{1, 1, 1, 0.55f});
        laneDraw.drawMode = SpriteDrawMode::Sliced;
        laneDraw.size = {1.7f, SweetRules::kRows * 1.8f + 0.2f};
    }
    for (int c = 0; c < kColumns; ++c)
        for (int r = 1; r <= SweetRules::kRows; ++r) board.AllSweets.emplace_back(MakeSweet(boardObj, c, r, pop, objectivePop));
    return board;
}

// The player's officer beside the board, in the outfit of the dress-up: it jumps at a big chain.
void BuildOfficer() {
    constexpr Vector3 kAt{7.4f, -1.6f, 0};
    SceneObject& officer = PlayerCharacter::InWorld(nullptr, "Officer", kAt, 0.74f, 1);
    officer.SetTag("Player");
    auto* animator = officer.GetComponent<Animator>();
    if (!animator) animator = &officer.AddComponent<Animator>();
    if (!animator->HasState("Idle")) animator->AddState("Idle");
    AnimationClip cheer("Cheer", 0.9f);
    cheer.AddPositionKey("", 0, kAt).AddPositionKey("", 0.25f, {kAt.x, kAt.y + 1, 0}).AddPositionKey("", 0.5f, kAt);
    cheer.AddPositionKey("", 0.7f, {kAt.x, kAt.y + 0.5f, 0}).AddPositionKey("", 0.9f, kAt);
    animator->AddState("Cheer", std::move(cheer));
    animator->AddTransition({.from = "Cheer", .to = "Idle", .atEnd = true});
}

void BuildHud(LevelManager_MatchSweets& level, MatchSweets_Manager& board) {
    SceneObject& canvas = SceneKit::UICanvas("SweetsCanvas");

    // A strip of sky over the top of the screen: recycled sweets wait above the board behind it
    // and drop out from under it.
    SceneObject& sky = Element(canvas, "Sky", {}, true, {0, -107.5f}, {0, 215});
    auto& skyRect = RectTransform::Of(sky);
    skyRect.anchorMin = {0, 1};
    skyRect.anchorMax = {1, 1};
    auto& skyImage = sky.AddComponent<Image>();
    if (Camera* cam = Camera::main()) skyImage.color = cam->backgroundColor;
    skyImage.raycastTarget = false;

    // Objective markers across the top.
    SceneObject& zone = Anchor(Panel(canvas, "ObjectivesZone", {-150, -168}, {700, 116}), SceneKit::kTop);
    zone.GetComponent<Image>()->raycastTarget = false;
    Ref<MatchSweets_Manager> boardRef = board;
    for (int i = 0; i < 5; ++i) {
        // Until it picks its sweet (a locked one never does) a marker shows a plain disc.
        SceneObject& marker = Picture(zone, "Objective " + std::to_string(i + 1), "sweets/sweet_mask_round",
                                      {-260.0f + 130.0f * static_cast<float>(i), 0}, {100, 100});
        auto& objective = marker.AddComponent<MatchSweet_Objective>();
        objective.Manager = boardRef;
        objective.thisObjectiveID = i + 1;
        SceneObject& lock = Picture(marker, "Lock", "ui/padlock", {}, {84, 84});
        lock.SetActive(false);
        objective.Lock = lock;
        Picture(marker, "Tick", "ui/tick", {32, -32}, {64, 64}).SetActive(false);
        auto& animator = marker.AddComponent<Animator>();
        animator.AddState("New State");
        AnimationClip done = SceneKit::Pulse("ObjectivePulse", 0.5f, 1.3f, false, "", 0.2f);
        done.AddActiveKey("Tick", 0, true).AddAlphaKey("", 0.5f, 0.55f);
        animator.AddState("ObjectivePulse", std::move(done));
        board.Objectives.emplace_back(objective);
    }
    level.ObjectivesZone = zone;

    // The shuffle button on the right, above the bottom corner (a child's hand holding a phone
    // covers the corners), with the hint hand that points at it.
    SceneObject& shuffle = Anchor(SceneKit::ButtonElement(canvas, "ShuffleButton", "ui/button_shuffle",
                                                          [boardRef] {
                                                              if (boardRef) boardRef->OnResetBoard();
                                                          },
                                                          kShuffleAt, {190, 190}),
                                  SceneKit::kBottomRight);
    shuffle.GetComponent<Image>()->preserveAspect = true;
    shuffle.AddComponent<Animator>().AddState("New State");
    board.ShuffleButton = *shuffle.GetComponent<Button>();
    level.ShuffleButton = board.ShuffleButton;
    SceneObject& hand =
        Anchor(Picture(canvas, "ShuffleHand", "ui/hint_hand", kShuffleAt + kHandFromShuffle, {150, 150}), SceneKit::kBottomRight);
    auto& bob = hand.AddComponent<ClipPlayer>();
    bob.AddClip(SceneKit::Pulse("Point", 0.8f, 0.85f, true));
    bob.playAutomatically = true;
    hand.SetActive(false);
    board.ShuffleHand = hand;

    // Unlimited mode: the score and the best score, top right.
    SceneObject& scoreBox = Anchor(Panel(canvas, "ScoreCount", {-220, -90}, {360, 110}), SceneKit::kTopRight);
    SceneObject& score = LightText(Label(scoreBox, "Score", "00000", true, {}, 64, {340, 100}));
    score.GetComponent<Text>()->color = Color{1, 0.93f, 0.4f, 1};
    board.scoreText = *score.GetComponent<Text>();
    scoreBox.SetActive(false);
    level.ScoreCount = scoreBox;
    SceneObject& bestBox = Anchor(Element(canvas, "HighScoreCount", {}, true, {-220, -200}, {360, 90}), SceneKit::kTopRight);
    LightText(Label(bestBox, "HighScore", "0000", true, {}, 44, {340, 80}));
    LightText(Label(bestBox, "Best", "Best", true, {-230, 0}, 40, {120, 80}));
    bestBox.SetActive(false);
    level.HighScoreCount = bestBox;
}

void BuildTutorial(LevelManager_MatchSweets& level) {
    SceneObject& canvas = SceneKit::UICanvas("TutorialCanvas", 5);
    SceneObject& tutorial = Element(canvas, "Tutorial", {}, false, {}, {1920, 1080});
    level.TutorialGO = tutorial;
    level.TutText1 = SceneKit::Caption(tutorial, "TutText1", "Drag your finger over three or more sweets of the same colour.");
    // The board is hidden during the tutorial, so the first line shows what it means: three
    // sweets of one colour with a finger on them. It comes and goes with the line.
    SceneObject& demo = Element(*level.TutText1, "TutDemo", {}, true, {0, -470}, {700, 200});
    for (int i = 0; i < 3; ++i)
        Picture(demo, "DemoSweet" + std::to_string(i + 1), "sweets/sweet_red", {-200.0f + 200.0f * static_cast<float>(i), 0}, {150, 150});
    Picture(demo, "DemoFinger", "ui/hint_hand", {-160, -70}, {130, 130});
    level.TutText2 = SceneKit::Caption(tutorial, "TutText2", "Pop the striped sweets that match the ones at the top to win!");
    level.TutText3 = SceneKit::Caption(tutorial, "TutText3", "Stuck? Press the shuffle button for new sweets.");

    // What the markers at the top show (plain sweets, and padlocks on the ones this level skips),
    // where they stand, and under them the same sweets as the board shows them: striped.
    SceneObject& pictures = Element(tutorial, "TutObjectives", {}, false, {}, {1920, 1080});
    SceneObject& markers = Anchor(Panel(pictures, "TutMarkers", {-150, -168}, {700, 116}), SceneKit::kTop);
    markers.GetComponent<Image>()->raycastTarget = false;
    for (int i = 0; i < 5; ++i) {
        const Vector2 at{-260.0f + 130.0f * static_cast<float>(i), 0};
        if (i < 3) Picture(markers, "TutMarker " + std::to_string(i + 1), std::string("sweets/sweet_") + kColours[i * 2], at, {100, 100});
        else Picture(markers, "TutMarkerLock " + std::to_string(i + 1), "ui/padlock", at, {84, 84});
    }
    for (int i = 0; i < 3; ++i)
        Picture(pictures, "Sweet " + std::to_string(i + 1), std::string("sweets/sweet_") + kColours[i * 2] + "_striped",
                {-220.0f + 220.0f * static_cast<float>(i), 40}, {170, 170});
    level.tutObjectives = pictures;

    SceneObject& finger =
        Anchor(Picture(tutorial, "TutorialFinger", "ui/hint_hand", kShuffleAt + kHandFromShuffle, {150, 150}), SceneKit::kBottomRight);
    finger.AddComponent<ClipPlayer>().AddClip(SceneKit::Pulse("Clicking", 0.7f, 0.8f, true, "", 0.3f));
    finger.SetActive(false);
    level.TutorialFinger = finger;

    // The shared popup, low on the screen beside the shuffle button, which also starts play; it
    // speaks after the last line of the script.
    level.TutPopup = SceneKit::TutorialPopupPanel(tutorial, level.slot, {-120, 190}, SceneKit::kBottom);
    level.TutPopup->GetComponent<SpokenLine>()->delay = 1.5f;

    level.Line0 = SceneKit::Voice("sweets_tut_0");
    level.Line1 = SceneKit::Voice("sweets_tut_1");
    level.Line2 = SceneKit::Voice("sweets_tut_2");
    level.Line3 = SceneKit::Voice("sweets_tut_3");
    level.Line4 = SceneKit::Voice("sweets_tut_4");
}
}  // namespace

void Build() {
    auto [refs, level] = SceneKit::BeginLevel<LevelManager_MatchSweets>(ActivityId::Sweets);
    if (Camera* cam = refs.GetComponent<Camera>()) cam->orthographicSize = 6.6f;
    level.OverallTime = 90;
    // An easy win points the map at the next difficulty.
    level.ShowSpeechBubble = true;
    MatchSweets_Manager& board = BuildBoard(level);
    BuildOfficer();
    BuildHud(level, board);
    BuildTutorial(level);
    // The countdown display the unlimited mode hides whole: the shared timer bar.
    level.TimerGO = SceneObject::Find("TimerBar");
    // The tutorial hides the level's own screens and board until it ends.
    level.overallGameComponents = {level.ObjectivesZone, board.ShuffleHand};
}
}  // namespace SweetsScene

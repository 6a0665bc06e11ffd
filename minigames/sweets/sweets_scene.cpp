#include "minigames/sweets/sweets_scene.h"

#include <string>

#include "content/synth.h"
#include "core/click_collider.h"
#include "core/level_ui.h"
#include "core/scene_kit.h"
#include "core/ui_manager.h"
#include "core/widgets.h"
#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/clip_player.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/voice_lines.h"
#include "minigames/sweets/level_manager_match_sweets.h"
#include "minigames/sweets/match_sweet.h"
#include "minigames/sweets/match_sweet_objective.h"
#include "minigames/sweets/match_sweets_manager.h"
#include "minigames/sweets/sweet_rules.h"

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

SpritePtr Art(const std::string& name) { return Sprite::Load(name); }

SpriteRenderer& Draw(SceneObject& o, const std::string& art, int order, Color tint = Color::White()) {
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = Art(art);
    r.sortingOrder = order;
    r.color = tint;
    return r;
}

float ColumnX(int column) { return (static_cast<float>(column) - (kColumns - 1) / 2.0f) * kColumnSpacing; }

Prefab Burst(const char* name, Color tint, float scale) {
    return Prefab{name, [tint, scale](SceneObject& root) {
                      Draw(root, "sweets/sweet_pop", 20, tint);
                      auto& clips = root.AddComponent<ClipPlayer>();
                      AnimationClip pop("Pop", 0.35f);
                      pop.AddScaleKey("", 0, Vector3{0.4f, 0.4f, 1} * scale).AddScaleKey("", 0.35f, Vector3{1.3f, 1.3f, 1} * scale);
                      pop.AddAlphaKey("", 0, 1).AddAlphaKey("", 0.35f, 0);
                      clips.AddClip(std::move(pop));
                      clips.playAutomatically = true;
                      Destroy(root, 0.4f);
                  }};
}

// Made once per scene: every sweet shares the same clips.
struct SweetSounds {
    AudioClipPtr select = SynthSound("blip"), pop = SynthSound("pop"), objectivePop = SynthSound("fanfare"), mega = SynthSound("whoosh");
};

MatchSweet& MakeSweet(SceneObject& board, int column, int row, const Prefab& pop, const Prefab& objectivePop, const SweetSounds& sounds) {
    SceneObject& o = SceneObject::Create("Sweet " + std::to_string(column + 1) + "-" + std::to_string(row), board);
    o.SetTag("Sweet");
    o.transform.localPosition = {ColumnX(column), SweetRules::RowHeight(row), 0};
    Draw(o, std::string("sweets/sweet_") + kColours[0], 5);

    SceneObject& glow = SceneObject::Create("Selected", o);
    glow.transform.localScale = {1.25f, 1.25f, 1};
    Draw(glow, "sweets/sweet_mask_round", 3, Color{1, 0.95f, 0.45f, 0.9f});
    glow.SetActive(false);
    SceneObject& mask = SceneObject::Create("Mask", o);
    mask.transform.localScale = {1.16f, 1.16f, 1};
    // A gold edge round the striped look, in the sweet's own shape.
    Draw(mask, "sweets/sweet_mask_round", 4, Color{1, 0.8f, 0.15f, 1});
    mask.SetActive(false);
    SceneObject& striped = SceneObject::Create("Objective", o);
    Draw(striped, std::string("sweets/sweet_") + kColours[0] + "_striped", 6);
    striped.SetActive(false);

    o.AddComponent<Rigidbody2D>(
        Rigidbody2D::Def{.type = BodyType::Static, .gravityScale = 2, .freezePositionX = true, .freezeRotation = true});
    o.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {kSweetBox, kSweetBox}});
    o.AddComponent<AudioSource>();

    auto& animator = o.AddComponent<Animator>();
    animator.AddState("New State");
    AnimationClip pulse("Objectives", 1.0f, true);
    pulse.AddScaleKey("Objective", 0, {1, 1, 1}).AddScaleKey("Objective", 0.5f, {1.1f, 1.1f, 1}).AddScaleKey("Objective", 1.0f, {1, 1, 1});
    animator.AddState("Objectives", std::move(pulse));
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
    sweet.SelectedSoundEffect = sounds.select;
    sweet.PopSoundEffect = sounds.pop;
    sweet.ObjectivePopSoundEffect = sounds.objectivePop;
    sweet.MegaSweetPopSoundEffect = sounds.mega;
    sweet.PopEffect = pop;
    sweet.ObjectivePopEffect = objectivePop;
    // Dealt resting in their rows.
    sweet.isSettled = true;
    sweet.ColumnPosition = row;
    return sweet;
}

SceneObject& UI(const std::string& name, SceneObject& parent, Vector2 size, Vector2 at, Vector2 anchor = {0.5f, 0.5f}) {
    SceneObject& o = CreateUIObject(name, parent, size, at);
    auto* rt = o.GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    return o;
}

Image& Picture(SceneObject& o, const std::string& art) {
    auto& image = o.AddComponent<Image>();
    image.sprite = Art(art);
    image.preserveAspect = true;
    return image;
}

Text& Words(SceneObject& o, const std::string& text, int size, Color colour = Color::White()) {
    auto& t = o.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = colour;
    t.outline = true;
    t.outlineColor = Color{0.16f, 0.2f, 0.45f, 1};
    return t;
}

SceneObject& Caption(SceneObject& parent, const std::string& name, const std::string& text) {
    SceneObject& o = UI(name, parent, {1300, 200}, {0, -330}, {0.5f, 1});
    Picture(o, "ui/panel").type = ImageType::Sliced;
    o.GetComponent<Image>()->preserveAspect = false;
    SceneObject& words = UI("Text", o, {1200, 180}, {});
    Words(words, text, 52);
    o.SetActive(false);
    return o;
}

AudioClipPtr Voice(const char* id) { return VoiceLines::Load(id); }

struct Built {
    LevelManager_MatchSweets* level;
    MatchSweets_Manager* board;
};

Built BuildBoard(ReferenceManager& refs) {
    SceneObject& levelObj = SceneObject::Create("Level");
    auto& level = levelObj.AddComponent<LevelManager_MatchSweets>();
    levelObj.AddComponent<AudioSource>();
    level.OverallTime = 90;
    // An easy win points the map at the next difficulty.
    level.ShowSpeechBubble = true;
    level.CompletedSFX = SynthSound("fanfare");
    level.FailSFX = SynthSound("fail");
    level.TimerTicking = SynthSound("ticking");
    refs.Level = levelObj;

    SceneObject& boardObj = SceneObject::Create("GameBoard", levelObj);
    boardObj.transform.localPosition = {kBoardX, kBoardY, 0};
    auto& board = boardObj.AddComponent<MatchSweets_Manager>();
    boardObj.AddComponent<AudioSource>();
    board.ShuffleSound = SynthSound("click");

    SceneObject& back = SceneObject::Create("Board", boardObj);
    back.transform.localPosition = {0, SweetRules::RowHeight(3), 0};
    auto& backDraw = Draw(back, "sweets/board", -10);
    backDraw.drawMode = SpriteDrawMode::Sliced;
    backDraw.size = {kColumns * kColumnSpacing + 0.8f, SweetRules::kRows * 1.8f + 0.8f};

    Prefab pop = Burst("Pop", Color::White(), 1.0f);
    Prefab objectivePop = Burst("ObjectivePop", Color{1, 0.9f, 0.3f, 1}, 1.6f);
    for (int c = 0; c < kColumns; ++c) {
        SceneObject& column = SceneObject::Create("Column " + std::to_string(c + 1), boardObj);
        column.transform.localPosition = {ColumnX(c), SweetRules::RowHeight(1) - 1.15f, 0};
        column.AddComponent<Rigidbody2D>(Rigidbody2D::Def{.type = BodyType::Static});
        column.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {kSweetBox, 0.6f}});
        SceneObject& lane = SceneObject::Create("Lane", column);
        lane.transform.localPosition = {0, 1.15f + 1.8f * 2, 0};
        auto& laneDraw = Draw(lane, "sweets/column", -9, Color{1, 1, 1, 0.55f});
        laneDraw.drawMode = SpriteDrawMode::Sliced;
        laneDraw.size = {1.7f, SweetRules::kRows * 1.8f + 0.2f};
    }
    SweetSounds sounds;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 1; r <= SweetRules::kRows; ++r) board.AllSweets.emplace_back(MakeSweet(boardObj, c, r, pop, objectivePop, sounds));
    return {&level, &board};
}

void BuildOfficer() {
    SceneObject& officer = SceneObject::Create("Officer");
    officer.SetTag("Player");
    officer.transform.localPosition = {7.4f, -1.6f, 0};
    Draw(officer, "station/greeter_01", 1);
    auto& animator = officer.AddComponent<Animator>();
    animator.AddState("Idle");
    AnimationClip cheer("Cheer", 0.9f);
    cheer.AddPositionKey("", 0, {7.4f, -1.6f, 0}).AddPositionKey("", 0.25f, {7.4f, -0.6f, 0}).AddPositionKey("", 0.5f, {7.4f, -1.6f, 0});
    cheer.AddPositionKey("", 0.7f, {7.4f, -1.1f, 0}).AddPositionKey("", 0.9f, {7.4f, -1.6f, 0});
    animator.AddState("Cheer", std::move(cheer));
}

void BuildHud(LevelManager_MatchSweets& level, MatchSweets_Manager& board) {
    SceneObject& canvasObj = SceneObject::Create("SweetsCanvas");
    canvasObj.AddComponent<Canvas>();

    // A strip of sky over the top of the screen: recycled sweets wait above the board behind it
    // and drop out from under it.
    SceneObject& sky = CreateUIObject("Sky", canvasObj, {0, 215}, {0, -107.5f});
    auto* skyRect = sky.GetComponent<RectTransform>();
    skyRect->anchorMin = {0, 1};
    skyRect->anchorMax = {1, 1};
    auto& skyImage = sky.AddComponent<Image>();
    if (SceneObject* camObj = SceneObject::Find("Main Camera"))
        if (auto* cam = camObj->GetComponent<Camera>()) skyImage.color = cam->backgroundColor;
    skyImage.raycastTarget = false;

    // Objective markers across the top.
    SceneObject& zone = UI("ObjectivesZone", canvasObj, {700, 116}, {-150, -168}, {0.5f, 1});
    auto& zoneImage = Picture(zone, "ui/panel");
    zoneImage.type = ImageType::Sliced;
    zoneImage.preserveAspect = false;
    zoneImage.raycastTarget = false;
    Ref<MatchSweets_Manager> boardRef = board;
    for (int i = 0; i < 5; ++i) {
        SceneObject& marker = UI("Objective " + std::to_string(i + 1), zone, {100, 100}, {-260.0f + 130.0f * static_cast<float>(i), 0});
        // Until it picks its sweet (a locked one never does) a marker shows a plain disc.
        Picture(marker, "sweets/sweet_mask_round").raycastTarget = false;
        auto& objective = marker.AddComponent<MatchSweet_Objective>();
        objective.Manager = boardRef;
        objective.thisObjectiveID = i + 1;
        SceneObject& lock = UI("Lock", marker, {84, 84}, {});
        Picture(lock, "ui/padlock").raycastTarget = false;
        lock.SetActive(false);
        objective.Lock = lock;
        SceneObject& tick = UI("Tick", marker, {64, 64}, {32, -32});
        Picture(tick, "ui/tick").raycastTarget = false;
        tick.SetActive(false);
        auto& animator = marker.AddComponent<Animator>();
        animator.AddState("New State");
        AnimationClip done("ObjectivePulse", 0.5f);
        done.AddScaleKey("", 0, {1, 1, 1}).AddScaleKey("", 0.2f, {1.3f, 1.3f, 1}).AddScaleKey("", 0.5f, {1, 1, 1});
        done.AddActiveKey("Tick", 0, true).AddAlphaKey("", 0.5f, 0.55f);
        animator.AddState("ObjectivePulse", std::move(done));
        board.Objectives.emplace_back(objective);
    }
    level.ObjectivesZone = zone;

    // The shuffle button, bottom right, with the hint hand that points at it.
    SceneObject& shuffle = UI("ShuffleButton", canvasObj, {190, 190}, {-150, 150}, {1, 0});
    Picture(shuffle, "ui/button_shuffle");
    auto& button = shuffle.AddComponent<Button>();
    button.onClick.AddListener([boardRef] {
        if (boardRef) boardRef->OnResetBoard();
    });
    auto& shuffleAnim = shuffle.AddComponent<Animator>();
    shuffleAnim.AddState("New State");
    board.ShuffleButton = button;
    level.ShuffleButton = button;
    // The hand rests on the button's lower left, its finger tip on the button.
    SceneObject& hand = UI("ShuffleHand", canvasObj, {150, 150}, {-190, 85}, {1, 0});
    Picture(hand, "ui/hint_hand").raycastTarget = false;
    auto& bob = hand.AddComponent<ClipPlayer>();
    AnimationClip point("Point", 0.8f, true);
    point.AddScaleKey("", 0, {1, 1, 1}).AddScaleKey("", 0.4f, {0.85f, 0.85f, 1}).AddScaleKey("", 0.8f, {1, 1, 1});
    bob.AddClip(std::move(point));
    bob.playAutomatically = true;
    hand.SetActive(false);
    board.ShuffleHand = hand;

    // Unlimited mode: the score and the best score, top right.
    SceneObject& scoreBox = UI("ScoreCount", canvasObj, {360, 110}, {-220, -90}, {1, 1});
    Picture(scoreBox, "ui/panel").type = ImageType::Sliced;
    SceneObject& scoreLabel = UI("Score", scoreBox, {340, 100}, {});
    board.scoreText = Words(scoreLabel, "00000", 64, Color{1, 0.93f, 0.4f, 1});
    scoreBox.SetActive(false);
    level.ScoreCount = scoreBox;
    SceneObject& bestBox = UI("HighScoreCount", canvasObj, {360, 90}, {-220, -200}, {1, 1});
    SceneObject& bestLabel = UI("HighScore", bestBox, {340, 80}, {});
    Words(bestLabel, "0000", 44);
    SceneObject& bestTitle = UI("Best", bestBox, {120, 80}, {-230, 0});
    Words(bestTitle, "Best", 40);
    bestBox.SetActive(false);
    level.HighScoreCount = bestBox;
}

void BuildTutorial(LevelManager_MatchSweets& level) {
    SceneObject& canvasObj = SceneObject::Create("TutorialCanvas");
    canvasObj.AddComponent<Canvas>().sortingOrder = 5;
    SceneObject& tutorial = UI("Tutorial", canvasObj, {1920, 1080}, {});
    tutorial.SetActive(false);
    level.TutorialGO = tutorial;
    level.TutText1 = Caption(tutorial, "TutText1", "Drag your finger over three or more sweets of the same colour.");
    // The board is hidden during the tutorial, so the first line shows what it means: three
    // sweets of one colour with a finger on them. It comes and goes with the line.
    SceneObject& demo = UI("TutDemo", *level.TutText1, {700, 200}, {0, -470});
    for (int i = 0; i < 3; ++i)
        Picture(UI("DemoSweet" + std::to_string(i + 1), demo, {150, 150}, {-200.0f + 200.0f * static_cast<float>(i), 0}),
                "sweets/sweet_red")
            .raycastTarget = false;
    Picture(UI("DemoFinger", demo, {130, 130}, {-160, -70}), "ui/hint_hand").raycastTarget = false;
    level.TutText2 = Caption(tutorial, "TutText2", "Pop the striped sweets shown at the top to win!");
    level.TutText3 = Caption(tutorial, "TutText3", "Stuck? Press the shuffle button for new sweets.");

    SceneObject& pictures = UI("TutObjectives", tutorial, {820, 200}, {0, 40});
    for (int i = 0; i < 3; ++i)
        Picture(UI("Sweet " + std::to_string(i + 1), pictures, {170, 170}, {-220.0f + 220.0f * static_cast<float>(i), 0}),
                std::string("sweets/sweet_") + kColours[i * 2] + "_striped")
            .raycastTarget = false;
    pictures.SetActive(false);
    level.tutObjectives = pictures;

    SceneObject& finger = UI("TutorialFinger", tutorial, {150, 150}, {-190, 85}, {1, 0});
    Picture(finger, "ui/hint_hand").raycastTarget = false;
    auto& clicks = finger.AddComponent<ClipPlayer>();
    AnimationClip click("Clicking", 0.7f, true);
    click.AddScaleKey("", 0, {1, 1, 1}).AddScaleKey("", 0.3f, {0.8f, 0.8f, 1}).AddScaleKey("", 0.7f, {1, 1, 1});
    clicks.AddClip(std::move(click));
    finger.SetActive(false);
    level.TutorialFinger = finger;

    // Two plain choices, each named under its button; the shuffle button also starts play, so
    // the popup names no third way in.
    SceneObject& popup = UI("TutPopup", tutorial, {640, 300}, {-120, 190}, {0.5f, 0});
    auto& popupBack = Picture(popup, "ui/panel");
    popupBack.type = ImageType::Sliced;
    popupBack.preserveAspect = false;
    auto& tutorialPopup = popup.AddComponent<TutorialPopup>();
    Ref<TutorialPopup> popupRef = tutorialPopup;
    SceneObject& again = UI("TutorialAgainButton", popup, {160, 160}, {-150, 30});
    Picture(again, "ui/button_retry");
    again.AddComponent<Button>().onClick.AddListener([popupRef] {
        if (popupRef) popupRef->RestartLevelWithTutorial(1);
    });
    Words(UI("AgainText", popup, {280, 60}, {-150, -90}), "Show me again", 36);
    SceneObject& play = UI("TutorialPlayButton", popup, {160, 160}, {150, 30});
    Picture(play, "ui/button_play");
    play.AddComponent<Button>().onClick.AddListener([popupRef] {
        if (popupRef) popupRef->RestartLevelNoTutorial(1);
    });
    Words(UI("PlayText", popup, {280, 60}, {150, -90}), "Let's play!", 36);
    popup.SetActive(false);
    level.TutPopup = popup;

    level.Line0 = Voice("sweets_tut_0");
    level.Line1 = Voice("sweets_tut_1");
    level.Line2 = Voice("sweets_tut_2");
    level.Line3 = Voice("sweets_tut_3");
    level.Line4 = Voice("sweets_tut_4");
}
}  // namespace

void Build() {
    ReferenceManager& refs = SceneKit::MainCamera();
    if (Camera* cam = refs.GetComponent<Camera>()) cam->orthographicSize = 6.6f;
    SceneKit::TransitionStar(refs);
    Built built = BuildBoard(refs);
    BuildOfficer();
    BuildHud(*built.level, *built.board);
    BuildTutorial(*built.level);
    LevelUI::Build(refs, *built.level);
    // The level screens' timer bar (its fill inside) is the countdown display the unlimited mode hides whole.
    SceneObject* frame = SceneObject::Find("TimerBar");
    if (SceneObject* bar = SceneObject::Find("T_Progress"); bar && frame && bar->transform.Parent() != &frame->transform)
        bar->transform.SetParent(&frame->transform);
    built.level->TimerGO = frame;
    // The tutorial hides the level's own screens and board until it ends.
    built.level->overallGameComponents = {built.level->ObjectivesZone, Ref<SceneObject>(SceneObject::Find("ShuffleHand"))};
}

void Register() {
    SceneCatalogue::Register(kName, Build);
    UIManager::ReadSweetsScore = [](SceneObject& gameBoard) -> std::optional<int> {
        if (auto* board = gameBoard.GetComponent<MatchSweets_Manager>()) return board->score;
        return std::nullopt;
    };
}
}  // namespace SweetsScene

/*
 * Builds the whole match-3 scene in code: camera, background, board, panels, controls and the
 * tutorial's copy of the board. Build makes one Looks, whose pictures and clips the sweet
 * templates and the tutorial share, then hands the level and the board to the helpers, which fill
 * in their references. The board must exist before the panels and the shuffle button, since both
 * point back to it. Object names, clip names and list orders set here are looked up again at run
 * time, so they have to change together with the code that reads them.
 */
#include "minigames/match3/match3_scene.h"

#include <array>
#include <string>
#include <vector>

#include "core/level_scene.h"
#include "core/scene_kit.h"
#include "core/tutorial_popup.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/clip_player.h"
#include "engine/physics/collider2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "minigames/match3/level_manager_match3.h"
#include "minigames/match3/match3_gameplay.h"
#include "minigames/match3/match3_objective.h"
#include "minigames/match3/match3_rules.h"
#include "minigames/match3/match3_sweet.h"

using Match3Rules::ColumnX;
using Match3Rules::kCell;
using Match3Rules::RowY;
using SceneKit::AddWorldSprite;
using SceneKit::Anchor;
using SceneKit::Art;
using SceneKit::Element;
using SceneKit::Picture;
using SceneKit::WorldPicture;

namespace Match3Scene {
namespace {
// Kind order of every list: red round, blue square, green triangle, yellow star, purple heart.
const char* const kKinds[Match3Rules::kKinds] = {"red", "blue", "green", "yellow", "purple"};
// Half the height of the view in world units, so the screen is 11.2 units tall. BuildTutorial uses
// it to turn canvas pixels into world units.
constexpr float kOrthographicSize = 5.6f;
// Shared by the board and the tutorial's copy, so one lies exactly where the other would be.
constexpr Vector3 kBoardAt{0, -0.55f, 0};
// A 160 px picture drawn 1.05 units wide in its 1.5-unit cell, 1.6 when chosen.
constexpr float kPictureScale = 0.66f;
// The touch area: a circle inside the cell, so a finger crossing a corner diagonally touches
// only the two sweets it joins.
constexpr float kTouchRadius = 0.7f;
constexpr int kSweetOrder = 5;
constexpr Vector2 kLeftMiddle{0, 0.5f}, kRightMiddle{1, 0.5f};
// Used twice, for the button and for the spot the tutorial hand taps, so moving the button moves
// the hand too.
constexpr Vector2 kShuffleAt{200, -150};
constexpr float kShuffleSize = 190;

// A cell's place on the board (or on the tutorial's copy of it).
Vector3 CellAt(int column, int row) { return {ColumnX(column), RowY(row) + Match3Rules::kContainerY, 0}; }

// Filled in kKinds order, so an index into the list is a sweet's kind: with "_special", entry 0 is
// match3/jelly_red_special.
std::vector<SpritePtr> Pictures(const std::string& suffix) {
    std::vector<SpritePtr> out;
    for (const char* kind : kKinds) out.push_back(Art(std::string("match3/jelly_") + kind + suffix));
    return out;
}

// The templates copy this struct into their build functions, and the copies share the same clips
// and pictures through pointers, so the one in Build may go out of scope.
struct Looks {
    std::vector<SpritePtr> standard = Pictures(""), special = Pictures("_special");
    SpritePtr mega = Art("match3/mega"), glow = Art("match3/glow");
    AnimationClipPtr spawn, interact, glowPulse;
    Looks() {
        AnimationClip in("Spawn", 0.3f);
        // Swells from a fifth of full size to 1.15 and settles at 1. The keys address the child by
        // the name "Look", which SweetBody must keep.
        in.AddScaleKey("Look", 0, {0.2f, 0.2f, 1}).AddScaleKey("Look", 0.2f, {1.15f, 1.15f, 1}).AddScaleKey("Look", 0.3f, {1, 1, 1});
        spawn = std::make_shared<AnimationClip>(std::move(in));
        AnimationClip wiggle("Interact", 0.5f, true);
        wiggle.AddRotationKey("Look", 0, 0)
            .AddRotationKey("Look", 0.125f, 9)
            .AddRotationKey("Look", 0.375f, -9)
            .AddRotationKey("Look", 0.5f, 0);
        interact = std::make_shared<AnimationClip>(std::move(wiggle));
        glowPulse = std::make_shared<AnimationClip>(SceneKit::Pulse("Glow", 0.9f, 1.12f, true));
    }
};

// The parts every sweet has: the touch area, its clips, the picture that scales and falls, and
// the glow shown behind it while an objective asks for it.
Match3_Sweet& SweetBody(SceneObject& root, const Looks& looks, SpritePtr picture) {
    // What scales and wiggles is this child. The root stays exactly on its cell, which the board's
    // position comparisons rely on.
    SceneObject& look = SceneObject::Create("Look", root);
    // Created inactive. As a child of Look it swells and turns together with the picture.
    SceneObject& glow = WorldPicture(&look, "Glow", {}, {}, 0.6f, false);
    auto& shine = glow.AddComponent<SpriteRenderer>();
    shine.sprite = looks.glow;
    shine.sortingOrder = kSweetOrder - 1;
    auto& pulse = glow.AddComponent<ClipPlayer>();
    pulse.AddClip(looks.glowPulse);
    pulse.playAutomatically = true;
    SceneObject& art = WorldPicture(&look, "Picture", {}, {}, kPictureScale);
    auto& renderer = art.AddComponent<SpriteRenderer>();
    renderer.sprite = std::move(picture);
    renderer.sortingOrder = kSweetOrder;

    // On the root, so the touch area does not wobble with the clips.
    root.AddComponent<CircleCollider2D>(CircleCollider2D::Def{.radius = kTouchRadius, .isTrigger = true});
    auto& clips = root.AddComponent<ClipPlayer>();
    clips.AddClip(looks.spawn);
    clips.AddClip(looks.interact);
    auto& sweet = root.AddComponent<Match3_Sweet>();
    sweet.Look = look;
    sweet.Picture = renderer;
    sweet.ObjectiveGlow = glow;
    // These must equal the names given to the clips in Looks.
    sweet.SpawnAnimation = "Spawn";
    sweet.InteractAnimation = "Interact";
    return sweet;
}

// Begins as the red kind; the board calls RandomiseSweet on each sweet it creates from this.
Prefab SweetTemplate(const Looks& looks) {
    return Prefab{"Sweet", [looks](SceneObject& root) {
                      Match3_Sweet& sweet = SweetBody(root, looks, looks.standard.front());
                      sweet.StandardSweets = looks.standard;
                      sweet.SpecialSweets = looks.special;
                  }};
}

// Gets no picture lists, since its look is fixed. Its kind 5 reads as 6 in the board's chain, the
// value that accepts any kind next.
Prefab MegaSweetTemplate(const Looks& looks) {
    return Prefab{"MegaSweet", [looks](SceneObject& root) {
                      Match3_Sweet& sweet = SweetBody(root, looks, looks.mega);
                      sweet.isMegaSweet = true;
                      sweet.SweetID = Match3Rules::kMegaKind;
                      root.AddComponent<Match3_MegaSweet>();
                  }};
}

Prefab Burst() {
    SpritePtr art = Art("match3/pop");
    AnimationClip pop("Pop", 0.35f);
    pop.AddScaleKey("", 0, {0.3f, 0.3f, 1}).AddScaleKey("", 0.35f, {0.9f, 0.9f, 1});
    pop.AddAlphaKey("", 0, 1).AddAlphaKey("", 0.35f, 0);
    AnimationClipPtr clip = std::make_shared<AnimationClip>(std::move(pop));
    return Prefab{"Pop", [art, clip](SceneObject& root) {
                      auto& renderer = root.AddComponent<SpriteRenderer>();
                      renderer.sprite = art;
                      renderer.sortingOrder = kSweetOrder + 8;
                      auto& clips = root.AddComponent<ClipPlayer>();
                      clips.AddClip(clip);
                      clips.playAutomatically = true;
                      // Slightly longer than the 0.35-second clip, so the burst has faded out
                      // completely before it is removed.
                      Destroy(root, 0.4f);
                  }};
}

Match3_GamePlay& BuildBoard(LevelManager_Match3& level, ReferenceManager& refs, const Looks& looks) {
    SceneObject& boardObject = WorldPicture(&level.sceneObject(), "Match3Board", {}, kBoardAt);
    refs.Match3_GameplayManager = boardObject;
    auto& board = boardObject.AddComponent<Match3_GamePlay>();
    boardObject.AddComponent<AudioSource>();
    AddWorldSprite(WorldPicture(&boardObject, "Tray", {}), "match3/board", -10);
    for (int c = 0; c < Match3_GamePlay::columnSize; ++c) {
        // The board finds its columns by this name, counted from 1, and takes the first child as
        // the container.
        SceneObject& column = WorldPicture(&boardObject, "Column (" + std::to_string(c + 1) + ")", {});
        // The offset sits on the container, not on the column. UpdateAllInArray recognises the
        // column by comparing this x exactly with ColumnX(c).
        WorldPicture(&column, "Sweets", {}, {ColumnX(c), Match3Rules::kContainerY, 0});
        board.Columns.emplace_back(column);
    }
    SceneObject& line = WorldPicture(&boardObject, "ChainLine", {});
    auto& chain = line.AddComponent<LineRenderer>();
    chain.SetWidth(0.28f);
    chain.SetColor(Color{1, 0.79f, 0.24f, 0.9f});
    chain.sortingOrder = kSweetOrder + 3;
    board.ChainLine = chain;

    board.Sweet = SweetTemplate(looks);
    board.MegaSweet = MegaSweetTemplate(looks);
    board.PopEffect = Burst();
    // A copy of the list: the panels blank entries as they draw their kinds, which leaves the
    // sweets' own special pictures whole.
    board.ObjectiveSweets = looks.special;
    const SceneKit::InterfaceSounds& sounds = SceneKit::sounds;
    board.SelectSound = sounds.blip;
    board.PopSound = sounds.pop;
    board.MegaSound = sounds.whoosh;
    board.ObjectiveSound = sounds.claim;
    board.ShuffleSound = sounds.click;
    return board;
}

// The five objective panels down the right side, each with its padlock and tick.
void BuildPanels(LevelManager_Match3& level, Match3_GamePlay& board, SceneObject& canvas) {
    SceneObject& panel = Anchor(Element(canvas, "ObjectivesPanel", "ui/panel", true, {-170, -20}, {250, 810}), kRightMiddle);
    panel.GetComponent<Image>()->type = ImageType::Sliced;
    panel.GetComponent<Image>()->raycastTarget = false;
    Ref<Match3_GamePlay> boardRef = board;
    for (int i = 0; i < Match3Rules::kObjectives; ++i) {
        const std::string n = std::to_string(i + 1);
        // Seats run downwards 150 apart, at y 300, 150, 0, -150 and -300.
        SceneObject& seat =
            Picture(panel, "ObjectiveSlot" + n, "match3/objective_slot", {0, 300.0f - 150.0f * static_cast<float>(i)}, {150, 150});
        SceneObject& picture = Picture(seat, "Objective" + n, {}, {0, 4}, {124, 124});
        auto& image = picture.AddComponent<Image>();
        image.preserveAspect = true;
        image.raycastTarget = false;
        auto& objective = picture.AddComponent<Match3_Objective>();
        objective.GameplayManager = boardRef;
        // The board's SetupObjectives hides the padlock on the panels the difficulty opens.
        objective.Locked = Picture(seat, "Lock" + n, "ui/padlock", {0, 0}, {100, 100});
        SceneObject& tick = Picture(seat, "Tick" + n, "ui/tick", {44, -44}, {76, 76});
        // Has to start hidden: Complete takes a visible tick as a sign that the panel is already
        // done.
        tick.SetActive(false);
        objective.Completed = tick;
        picture.AddComponent<ClipPlayer>().AddClip(SceneKit::Pulse("Done", 0.5f, 1.35f));
        // The order is the panel number, and a difficulty opens panels from the front of this
        // list.
        board.Objectives.emplace_back(objective);
    }
    level.overallGameComponents = {panel};
}

void BuildControls(LevelManager_Match3& level, Match3_GamePlay& board, SceneObject& canvas) {
    // Held as a reference and tested on each press, so a press after the board is gone does
    // nothing.
    Ref<Match3_GamePlay> boardRef = board;
    SceneObject& shuffle = Anchor(SceneKit::ButtonElement(canvas, "ShuffleButton", "ui/button_shuffle",
                                                          [boardRef] {
                                                              if (boardRef) boardRef->ShuffleBoard();
                                                          },
                                                          kShuffleAt, {kShuffleSize, kShuffleSize}),
                                  kLeftMiddle);
    shuffle.GetComponent<Image>()->preserveAspect = true;
    level.ShuffleButton = *shuffle.GetComponent<Button>();
    // The kestrel keeps the child company above the button.
    Anchor(Picture(canvas, "Mascot", "station/greeter_03", {200, 210}, {240, 320}), kLeftMiddle);
}

// The tutorial's copy of the board: hand-placed sweets (M the mega sweet), three chains shown on
// it one after another, and the sweets that take their places.
constexpr std::array<const char*, Match3Rules::kRows> kDemo = {
    "GPBYBG",  // row 0, at the bottom
    "YRRRRP",  // the first chain, to the right along row 1
    "BPYGPY",
    "PYRGBB",  // the second bends left and up from (5, 3)
    "GGBBPR",
    "YPGMYB",  // the third runs from the mega sweet over three greens; its row clears
};
// Column first, the opposite of kDemo, which is indexed by row and then column.
struct Cell {
    int column, row;
};
// The letters follow the order of kKinds, so the result indexes the picture lists directly. Other
// letters, such as the M of the mega sweet, give -1.
int KindOf(char c) {
    const char* kinds = "RBGYP";
    for (int k = 0; kinds[k]; ++k)
        if (kinds[k] == c) return k;
    return -1;
}

// Builds plain pictures without Match3_Sweet components, so nothing here reacts to the finger or
// falls; the level's script shows and hides them.
struct DemoBoard {
    SceneObject* root;
    std::array<std::array<Ref<SceneObject>, Match3Rules::kRows>, Match3Rules::kColumns> sweets;
    const Looks& looks;

    SceneObject& Sweet(Cell at, SpritePtr picture, const std::string& name, bool active = true) {
        SceneObject& o = WorldPicture(root, name, {}, CellAt(at.column, at.row), 1, active);
        SceneObject& art = WorldPicture(&o, "Picture", {}, {}, kPictureScale);
        auto& renderer = art.AddComponent<SpriteRenderer>();
        renderer.sprite = std::move(picture);
        renderer.sortingOrder = kSweetOrder;
        auto& clips = o.AddComponent<ClipPlayer>();
        AnimationClip wiggle("Selected", 0.5f, true);
        wiggle.AddRotationKey("", 0, 0).AddRotationKey("", 0.125f, 9).AddRotationKey("", 0.375f, -9).AddRotationKey("", 0.5f, 0);
        clips.AddClip(std::move(wiggle));
        return o;
    }
    // Keeps the order of the cells given, so a chain listed from its start can be played back in
    // that order.
    std::vector<Ref<SceneObject>> At(std::initializer_list<Cell> cells) {
        std::vector<Ref<SceneObject>> out;
        for (Cell c : cells) out.push_back(sweets[static_cast<size_t>(c.column)][static_cast<size_t>(c.row)]);
        return out;
    }
    // New sweets for these cells, hidden until the script shows them.
    std::vector<Ref<SceneObject>> Replacements(std::initializer_list<Cell> cells, const char* kinds) {
        std::vector<Ref<SceneObject>> out;
        size_t i = 0;
        for (Cell c : cells) {
            // One letter per cell, in the same order. Each must be one of RBGYP, because the -1
            // for an unknown letter would index outside the list.
            int k = KindOf(kinds[i++]);
            out.push_back(Sweet(c, looks.standard[static_cast<size_t>(k)],
                                "TutorialNewSweet " + std::to_string(c.column) + "-" + std::to_string(c.row), false));
        }
        return out;
    }
    SceneObject& Line(const std::string& name, std::initializer_list<Cell> cells) {
        SceneObject& o = WorldPicture(root, name, {}, {}, 1, false);
        auto& line = o.AddComponent<LineRenderer>();
        // The points are cell places local to the tutorial root, unlike the board's own chain
        // line, which is fed world positions.
        line.useWorldSpace = false;
        for (Cell c : cells) line.points.push_back(CellAt(c.column, c.row));
        line.SetWidth(0.32f);
        line.SetColor(Color{1, 0.79f, 0.24f, 0.9f});
        line.sortingOrder = kSweetOrder + 3;
        return o;
    }
};

// Fills the tutorial fields of the level. The root starts inactive, and the board's Start turns it
// on when the tutorial is to play.
void BuildTutorial(LevelManager_Match3& level, const Looks& looks) {
    SceneObject& root = WorldPicture(&level.sceneObject(), "Tutorial", {}, kBoardAt, 1, false);
    level.TutorialGO = root;
    AddWorldSprite(WorldPicture(&root, "TutorialTray", {}), "match3/board", -10);
    DemoBoard demo{&root, {}, looks};
    for (int r = 0; r < Match3Rules::kRows; ++r)
        for (int c = 0; c < Match3Rules::kColumns; ++c) {
            // Read by row and stored by column: the M at row 5, column 3 goes to sweets[3][5].
            const char kind = kDemo[static_cast<size_t>(r)][static_cast<size_t>(c)];
            // The mega sweet is picked out first, since KindOf has no index for it.
            SpritePtr picture = kind == 'M' ? looks.mega : looks.standard[static_cast<size_t>(KindOf(kind))];
            demo.sweets[static_cast<size_t>(c)][static_cast<size_t>(r)] =
                demo.Sweet({c, r}, picture, "TutorialSweet " + std::to_string(c) + "-" + std::to_string(r));
        }
    // The four reds of row 1. The same cells are listed for the chain, its replacements and its
    // line, so the three lists must be changed together.
    level.TutorialSweetsRight = demo.At({{1, 1}, {2, 1}, {3, 1}, {4, 1}});
    level.TutorialSweetsRightReplacements = demo.Replacements({{1, 1}, {2, 1}, {3, 1}, {4, 1}}, "BYPG");
    level.TutorialLine = demo.Line("TutorialLine", {{1, 1}, {2, 1}, {3, 1}, {4, 1}});
    // Four blues; the step from (4, 3) to (3, 4) is the diagonal one that shows corners count.
    level.TutorialSweetsLeft = demo.At({{5, 3}, {4, 3}, {3, 4}, {2, 4}});
    level.TutorialSweetsLeftReplacements = demo.Replacements({{5, 3}, {4, 3}, {3, 4}, {2, 4}}, "RYPY");
    level.TutorialLine2 = demo.Line("TutorialLine2", {{5, 3}, {4, 3}, {3, 4}, {2, 4}});
    level.TutorialMegaSweet = demo.At({{3, 5}}).front();
    // The three greens the mega sweet joins, starting beside it at (2, 5) and going down
    // diagonally into row 4.
    level.TutorialSpecialSweets = demo.At({{2, 5}, {1, 4}, {0, 4}});
    // The rest of row 5, which is not on the line but goes with the mega sweet.
    level.TutorialSpecialSweetsAll = demo.At({{0, 5}, {1, 5}, {4, 5}, {5, 5}});
    // Eight letters for eight cells: the two greens in row 4, then the whole of row 5.
    level.TutorialSweetsAllReplacements = demo.Replacements({{0, 4}, {1, 4}, {0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}, "YRBGRBPG");
    level.TutorialLine3 = demo.Line("TutorialLine3", {{3, 5}, {2, 5}, {1, 4}, {0, 4}});

    // The hand traces each chain, then goes to the shuffle button and taps it.
    SceneObject& finger = WorldPicture(&root, "TutorialFinger", "ui/hint_hand", {}, 0.7f, false);
    finger.GetComponent<SpriteRenderer>()->sortingOrder = kSweetOrder + 10;
    // Added to a target's place to position the hand, so that the fingertip and not the picture's
    // origin lands on it.
    level.fingerTipOffset = {0.2f, -0.67f, 0};
    // 11.2 units over 1080 pixels, about 0.0104 units to a pixel.
    const float unitsPerPixel = 2 * kOrthographicSize / 1080;
    // The button is anchored to the middle of the left edge, 960 pixels left of centre: -960 + 200
    // is -760 pixels, or about -7.88 units, and -150 pixels is about -1.56.
    const Vector3 shuffle{(-960 + kShuffleAt.x) * unitsPerPixel, kShuffleAt.y * unitsPerPixel, 0};
    // Local to the tutorial root; the fingertip just under the button's lower edge.
    const Vector3 rest = CellAt(0, 4) + level.fingerTipOffset;
    // Subtracting kBoardAt turns the world place into one local to the root. The hand ends up at
    // about (-7.68, -2.66).
    const Vector3 press = shuffle - kBoardAt + Vector3{0, -kShuffleSize / 2 * unitsPerPixel, 0} + level.fingerTipOffset;
    // 0.6 seconds to reach the button plus four taps of half a second gives the 2.6.
    AnimationClip clicking("Clicking", 2.6f);
    clicking.AddPositionKey("", 0, rest).AddPositionKey("", 0.6f, press);
    for (int tap = 0; tap < 4; ++tap) {
        const float t = 0.6f + 0.5f * static_cast<float>(tap);
        // A tap lifts the hand a quarter unit and brings it back, ending where the next begins;
        // the last key falls at 2.6, the clip's end.
        clicking.AddPositionKey("", t + 0.25f, press + Vector3{0, 0.25f, 0}).AddPositionKey("", t + 0.5f, press);
    }
    finger.AddComponent<ClipPlayer>().AddClip(std::move(clicking));
    level.TutorialFinger = finger;

    SceneObject& canvas = SceneKit::UICanvas("TutorialCanvas", 5);
    // Broken by hand: the outlined text would wrap its outline apart from its letters.
    const char* const lines[] = {"Drag over four\nor more\nmatching\nsweets!", "Corners count\ntoo. Your\nchain can\nbend!",
                                 "Mega sweets\npop a whole\nrow!", "Pop the gold\nsweets the\npanels show.\nThen press\nshuffle\nto play!"};
    // Written beside the board, where the objective panels stand in play.
    for (int i = 0; i < 4; ++i) {
        SceneObject& caption = Anchor(SceneKit::Caption(canvas, "TutText" + std::to_string(i + 1), lines[i], {}, {-245, 60}), kRightMiddle);
        RectTransform::Of(caption).sizeDelta = {450, 560};
        if (Transform* text = caption.transform.Find("Text")) {
            RectTransform::Of(text->sceneObject()).sizeDelta = {400, 520};
            text->sceneObject().GetComponent<Text>()->fontSize = 52;
        }
        // Added in the order of Line1 to Line4, so a caption's index matches the voice line it
        // spells out.
        level.TutorialCaptions.emplace_back(caption);
    }
    level.TutPopup = SceneKit::TutorialPopupPanel(canvas, level.slot, {0, 170}, SceneKit::kBottom);
    level.Line1 = SceneKit::Voice("match3_tut_1");
    level.Line2 = SceneKit::Voice("match3_tut_2");
    level.Line3 = SceneKit::Voice("match3_tut_3");
    level.Line4 = SceneKit::Voice("match3_tut_4");
}
}  // namespace

// BeginLevel comes first because it supplies the level and the reference manager that the later
// steps fill in.
void Build() {
    auto [refs, level] = SceneKit::BeginLevel<LevelManager_Match3>(ActivityId::Sweets);
    if (Camera* cam = refs.GetComponent<Camera>()) cam->orthographicSize = kOrthographicSize;
    level.OverallTime = 120;
    // Scales a picture 10.8 units tall by 11.2 / 10.8, about 1.04, so that it fills the height of
    // the view.
    SceneObject& back = WorldPicture(nullptr, "Background", "match3/background", {0, 0, 0}, 2 * kOrthographicSize / 10.8f);
    back.GetComponent<SpriteRenderer>()->sortingOrder = -20;

    const Looks looks;
    Match3_GamePlay& board = BuildBoard(level, refs, looks);
    SceneObject& canvas = SceneKit::UICanvas("Match3Canvas");
    BuildPanels(level, board, canvas);
    BuildControls(level, board, canvas);
    BuildTutorial(level, looks);
    // The countdown bar, which the unlimited mode hides whole.
    level.TimerGO = SceneObject::Find("TimerBar");
}
}  // namespace Match3Scene

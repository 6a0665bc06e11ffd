/*
 * Builds the jigsaw level's scene: the board with its puzzle templates, the screen that asks who
 * was in the picture, and the tutorial's moving demonstration. Build opens the level and passes
 * its LevelManager_Jigsaw to BuildBoard, BuildChoice and BuildTutorial, which fill the manager's
 * fields. Puzzles and pieces stay Prefabs holding a building function, and the manager
 * instantiates one puzzle, then that puzzle's pieces. The manager finds things here by clip name
 * ("FadeOut", "FadeIn", "CompletedPuzzle") and by child index, so those names and the order in
 * which children are added must stay in step with it.
 */
#include "minigames/jigsaw/jigsaw_scene.h"

#include "core/level_scene.h"
#include "core/scene_kit.h"
#include "core/tutorial_popup.h"
#include "core/widgets.h"
#include "engine/audio_source.h"
#include "engine/clip_player.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "minigames/jigsaw/jigsaw_character_selection.h"
#include "minigames/jigsaw/jigsaw_piece.h"
#include "minigames/jigsaw/jigsaw_puzzle.h"
#include "minigames/jigsaw/jigsaw_rules.h"
#include "minigames/jigsaw/level_manager_jigsaw.h"

using SceneKit::AddWorldSprite;
using SceneKit::Element;
using SceneKit::Label;
using SceneKit::WorldPicture;

namespace JigsawScene {
namespace {
// A character named here must also be in the list Characters() returns, since that list fills the
// choice screen's PossibleCharacters.
struct PictureOf {
    const char* art;
    const char* character;
};
// Each picture and the character in it.
constexpr PictureOf kPictures[] = {{"jigsaw/picture_street", "station/greeter_01"},
                                   {"jigsaw/picture_station", "station/greeter_02"},
                                   {"jigsaw/picture_park", "station/greeter_03"},
                                   {"jigsaw/picture_crossing", "jigsaw/char_traffic"}};
constexpr float kGhostAlpha = 0.3f;
constexpr float kFadeSeconds = 0.6f;

SpritePtr Picture(const std::string& art) { return Sprite::Load(art, kPixelsPerUnit); }

// The cut's name carries the picture, the grid and the place, as in "jigsaw/picture_park#2x2/TR".
// The grid has to be in it because TR of a 2x2 cut and TR of a 3x3 cut share a place name but
// differ in size and outline.
SpritePtr PieceSprite(const std::string& art, int rows, int columns, const JigsawRules::Cell& cell) {
    JigsawRules::PieceShape shape = JigsawRules::Piece(kPictureWidth, kPictureHeight, rows, columns, cell.row, cell.column);
    SpriteCut cut{
        .source = art, .x = shape.x, .y = shape.y, .width = shape.width, .height = shape.height, .outline = shape.outline, .rimWidth = 4};
    return Sprite::Cut(art + "#" + std::to_string(rows) + "x" + std::to_string(columns) + "/" + JigsawRules::PositionName(cell.pos), cut,
                       kPixelsPerUnit);
}

// The centre of a cell on the board, in world units from the board's centre.
Vector3 CellCentre(int rows, int columns, const JigsawRules::Cell& cell) {
    // Rows count downwards while world y grows upwards, so y is subtracted from the top half and x
    // is not. For TR of a 2x2 grid (row 0, column 1) a cell is 360 x 270 pixels: x = (1.5 * 360 -
    // 360) / 125 = 1.44 and y = (270 - 0.5 * 270) / 125 = 1.08.
    const float w = kPictureWidth / static_cast<float>(columns), h = kPictureHeight / static_cast<float>(rows);
    return {((static_cast<float>(cell.column) + 0.5f) * w - kPictureWidth / 2) / kPixelsPerUnit,
            (kPictureHeight / 2 - (static_cast<float>(cell.row) + 0.5f) * h) / kPixelsPerUnit, 0};
}

// The last key sits exactly at the clip's length, so the fade ends on its target alpha.
// StartPuzzle waits for that length before it changes the board's sprite.
AnimationClip Fade(const char* name, float from, float to) {
    AnimationClip clip(name, kFadeSeconds);
    clip.AddAlphaKey("", 0, from).AddAlphaKey("", kFadeSeconds, to);
    return clip;
}

// A tinted panel round the board, hidden until the puzzle shows it.
SceneObject& Tray(SceneObject& root, const char* name, Vector2 size, Color tint) {
    SceneObject& o = WorldPicture(&root, name, "ui/panel", {}, 1, false);
    auto& draw = *o.GetComponent<SpriteRenderer>();
    // Sliced drawing stretches the panel's middle and keeps its borders, so the same art fits any
    // board size.
    draw.drawMode = SpriteDrawMode::Sliced;
    draw.size = size;
    draw.color = tint;
    // Below the board's 0 and the slots' 1, yet above the table's -20.
    draw.sortingOrder = -1;
    return o;
}

// Makes a loose piece as a Prefab. The function captures its arguments by value because it runs
// later, when LayOutPieces instantiates the piece.
Prefab PieceTemplate(const std::string& art, int rows, int columns, const JigsawRules::Cell& cell) {
    const std::string name = std::string("Piece ") + JigsawRules::PositionName(cell.pos);
    return Prefab{name, [art, rows, columns, cell](SceneObject& root) {
                      AddWorldSprite(root, {}, Jigsaw_Piece::kLooseOrder).sprite = PieceSprite(art, rows, columns, cell);
                      root.AddComponent<AudioSource>();
                      // Kinematic and without gravity, so the physics step neither drops the piece
                      // nor pushes it about.
                      root.AddComponent<Rigidbody2D>(Rigidbody2D::Def{.type = BodyType::Kinematic, .gravityScale = 0});
                      const Vector2 size{kPictureWidth / static_cast<float>(columns) / kPixelsPerUnit,
                                         kPictureHeight / static_cast<float>(rows) / kPixelsPerUnit};
                      // A trigger reports overlaps without blocking movement. At 0.8 of the cell
                      // (2.304 x 1.728 units for a 2.88 x 2.16 cell in a 2x2 grid) the piece must
                      // come a little further over a slot before the two overlap.
                      root.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = size * 0.8f, .isTrigger = true});
                      auto& piece = root.AddComponent<Jigsaw_Piece>();
                      piece.pos = cell.pos;
                      piece.PickUpSound = SceneKit::sounds.pop;
                      piece.PlacedSound = SceneKit::sounds.blip;
                  }};
}

// A picture cut into rows x columns: the board shows the picture, then a faint copy of it to
// put the pieces on; the slots show each piece once it lands; the finished picture covers them.
Prefab PuzzleTemplate(const PictureOf& picture, int rows, int columns) {
    // Copies of the strings go into the function below, so it does not depend on the PictureOf
    // reference once this call has returned.
    const std::string art = picture.art, character = picture.character;
    // Keeps what follows the last underscore: "jigsaw/picture_street" cut 2 x 3 becomes "Puzzle
    // street 2x3".
    const std::string name = "Puzzle " + art.substr(art.rfind('_') + 1) + " " + std::to_string(rows) + "x" + std::to_string(columns);
    return Prefab{name, [art, character, rows, columns](SceneObject& root) {
                      // StartPuzzle sets this sprite twice: first to the finished picture for the
                      // preview, then to PuzzleSprite for the ghost.
                      AddWorldSprite(root, {}, 0);
                      auto& clips = root.AddComponent<ClipPlayer>();
                      clips.AddClip(Fade("FadeOut", 1, 0));
                      // Ends at 0.3 rather than 1. PuzzleSprite is the same art as the finished
                      // picture, and this low alpha alone makes it a faint guide.
                      clips.AddClip(Fade("FadeIn", 0, kGhostAlpha));
                      auto& puzzle = root.AddComponent<Jigsaw_Puzzle>();
                      const Vector2 board{kPictureWidth / kPixelsPerUnit, kPictureHeight / kPixelsPerUnit};
                      // Child 0, the dark tray the pieces go on; child 1, the gold frame of the whole picture.
                      SceneObject& mask = Tray(root, "DarkingMask", board + Vector2{0.3f, 0.3f}, Color{0.16f, 0.2f, 0.36f, 0.55f});
                      Tray(root, "Frame", board + Vector2{0.6f, 0.6f}, Color{1, 0.79f, 0.24f, 1});
                      SceneObject& finished = WorldPicture(&root, "Picture", {}, {}, 1, false);
                      // Order 3 puts the finished picture over the slots, which draw at 1.
                      AddWorldSprite(finished, {}, 3).sprite = Picture(art);
                      auto& fade = finished.AddComponent<ClipPlayer>();
                      fade.AddClip(Fade("FadeIn", 0, 1));
                      fade.SetEnabled(false);
                      for (const JigsawRules::Cell& cell : JigsawRules::Grid(rows, columns)) {
                          // The slot must bear the place name, because SlotTakes matches a piece
                          // by the beginning of its slot's name.
                          SceneObject& slot = WorldPicture(&root, JigsawRules::PositionName(cell.pos), {}, CellCentre(rows, columns, cell));
                          auto& drawn = AddWorldSprite(slot, {}, 1);
                          drawn.sprite = PieceSprite(art, rows, columns, cell);
                          // Already holds the cut picture of its piece, so showing a landed piece
                          // only needs this renderer turned on.
                          drawn.SetEnabled(false);
                          // Covers the whole cell, unlike the smaller box on the piece, so
                          // neighbouring slots meet without a gap. LevelManager_Jigsaw::Update
                          // turns these colliders off when time runs out.
                          slot.AddComponent<BoxCollider2D>(BoxCollider2D::Def{
                              .size = {board.x / static_cast<float>(columns), board.y / static_cast<float>(rows)}, .isTrigger = true});
                          // One template per slot, in the same row-by-row order; no piece exists
                          // until LayOutPieces runs.
                          puzzle.Pieces.push_back(PieceTemplate(art, rows, columns, cell));
                      }
                      puzzle.CorrectChar = SceneKit::Art(character);
                      puzzle.Picture = finished;
                      puzzle.PuzzleSprite = Picture(art);
                      puzzle.DarkingMask = mask;
                  }};
}

Prefab Sparkle() {
    return Prefab{"CorrectEffect", [](SceneObject& root) {
                      AddWorldSprite(root, "ui/star", 30);
                      auto& clips = root.AddComponent<ClipPlayer>();
                      AnimationClip burst("Burst", 0.5f);
                      burst.AddScaleKey("", 0, {0.3f, 0.3f, 1}).AddScaleKey("", 0.5f, {1.4f, 1.4f, 1});
                      burst.AddAlphaKey("", 0, 1).AddAlphaKey("", 0.5f, 0);
                      clips.AddClip(std::move(burst));
                      clips.playAutomatically = true;
                      // Outlasts the 0.5 second burst by a tenth, so the star has faded fully
                      // before its object goes.
                      Destroy(root, 0.6f);
                  }};
}

void BuildBoard(LevelManager_Jigsaw& level) {
    WorldPicture(nullptr, "Table", "jigsaw/table", {}, 10.0f / 10.8f).GetComponent<SpriteRenderer>()->sortingOrder = -20;
    SceneObject& area = WorldPicture(nullptr, "PuzzleArea", {});
    // MoveToCharacterSelection waits for this clip's length minus one second, so the clip has to
    // last longer than a second.
    area.AddComponent<ClipPlayer>().AddClip(SceneKit::Pulse("CompletedPuzzle", 2.4f, 1.12f, false, "", 0.6f));
    level.PuzzleArea = area;
    // Each list gets one template per picture, giving puzzles of 4, 6 and 9 pieces. The manager
    // chooses the list by difficulty.
    for (const PictureOf& picture : kPictures) {
        level.EasyPuzzles.push_back(PuzzleTemplate(picture, 2, 2));
        level.MediumPuzzles.push_back(PuzzleTemplate(picture, 2, 3));
        level.HardPuzzles.push_back(PuzzleTemplate(picture, 3, 3));
    }
    // Round the board in two columns a side, none in the bottom corners.
    for (float side : {-1.0f, 1.0f}) {
        // Three near points and two far ones on each side make ten, enough for the nine pieces of
        // a 3x3 cut to have a point each. At x = 4.8 the widest cell (2.88 units, in a 2x2 cut)
        // starts at 3.36, outside the board's edge at 2.88. A larger grid needs more points here.
        for (float y : {2.2f, -0.2f, -2.6f}) level.PossibleSpawns.push_back({side * 4.8f, y, 0});
        for (float y : {1.2f, -1.4f}) level.PossibleSpawns.push_back({side * 7.3f, y, 0});
    }
    level.CorrectEffect = Sparkle();
}

void BuildChoice(LevelManager_Jigsaw& level) {
    SceneObject& canvas = SceneKit::UICanvas("CharacterCanvas", 2);
    SceneObject& screen = Element(canvas, "CharacterSelection", {}, false, {}, {1920, 1080});
    screen.AddComponent<AudioSource>();
    auto& selection = screen.AddComponent<Jigsaw_CharacterSelection>();
    SceneObject& ui = Element(screen, "CharacterSelectionUI", {}, false, {}, {1920, 1080});
    selection.CharacterSelectionUI = ui;
    SceneKit::LightText(Label(ui, "Question", "Who was in the picture?", true, {0, 390}, 80, {1400, 110}));
    // The click handlers outlive this function, so they hold Refs by value and test them before
    // use instead of keeping references to locals.
    Ref<Jigsaw_CharacterSelection> handle = selection;
    // The cards stand at x = -480, 0 and 480; being 380 wide, they leave gaps of 100. The click
    // chain below knows three cards only: a fourth would fall into its last branch and answer as
    // the third.
    for (int n = 1; n <= 3; ++n) {
        const std::string name = "CharactersBackground (" + std::to_string(n) + ")";
        SceneObject& card =
            SceneKit::ButtonElement(ui, name, "ui/panel", {}, {-480.0f + 480.0f * static_cast<float>(n - 1), -40}, {380, 560});
        card.GetComponent<Image>()->type = ImageType::Sliced;
        Ref<SceneObject> cardRef = card;
        Widgets::SetOnClick(&card, [handle, cardRef, n] {
            if (!handle || !cardRef) return;
            if (n == 1) handle->ClickedOnCharacter1(*cardRef);
            else if (n == 2) handle->ClickedOnCharacter2(*cardRef);
            else handle->ClickedOnCharacter3(*cardRef);
        });
        SceneObject& who = Element(card, "Character", {}, true, {0, 0}, {300, 480});
        who.AddComponent<Image>().preserveAspect = true;
        // Lets a tap on the character through to the card, which is the button; the tick and cross
        // below do the same.
        who.GetComponent<Image>()->raycastTarget = false;
        // Filled from left to right, so spot n - 1 belongs to card n.
        selection.CharacterSpots.emplace_back(who);
        for (const char* marker : {"Tick", "Cross"}) {
            SceneObject& m =
                Element(card, marker, std::string("ui/") + (marker[0] == 'T' ? "tick" : "cross"), false, {120, -200}, {150, 150});
            m.GetComponent<Image>()->raycastTarget = false;
        }
    }
    for (const std::string& art : Characters()) selection.PossibleCharacters.push_back(SceneKit::Art(art));
    level.CharacterSelection = screen;
}

// A small board with a piece sliding into its place under a finger, over and over.
void BuildTutorial(LevelManager_Jigsaw& level) {
    SceneObject& bits = WorldPicture(nullptr, "TutorialBits", {}, {0, -0.4f, 0}, 1, false);
    const char* art = kPictures[2].art;
    SceneObject& ghost = WorldPicture(&bits, "Ghost", {}, {});
    auto& ghostDraw = AddWorldSprite(ghost, {}, 0, Color{1, 1, 1, kGhostAlpha});
    ghostDraw.sprite = Picture(art);
    // Set inside the loop and used after it without a check, so the demonstration relies on the
    // 2x2 grid containing TR.
    SceneObject* moving = nullptr;
    for (const JigsawRules::Cell& cell : JigsawRules::Grid(2, 2)) {
        SceneObject& piece = WorldPicture(&bits, JigsawRules::PositionName(cell.pos), {}, CellCentre(2, 2, cell));
        AddWorldSprite(piece, {}, 2).sprite = PieceSprite(art, 2, 2, cell);
        if (cell.pos == JigsawRules::PuzzlePosition::TR) moving = &piece;
    }
    const Vector3 home = CellCentre(2, 2, {JigsawRules::PuzzlePosition::TR, 0, 1}), from{6.0f, -1.5f, 0};
    // A child of the moving piece, so the slide carries the hand along and needs no keys for it.
    SceneObject& hand = WorldPicture(moving, "Hand", "ui/hint_hand", {0.28f, -0.96f, 0}, 1);
    hand.GetComponent<SpriteRenderer>()->sortingOrder = 5;
    auto& clips = moving->AddComponent<ClipPlayer>();
    AnimationClip slide("Demo", 3, true);
    // The piece straightens from 25 degrees to 0 while it stays at its start for 0.6 seconds, then
    // travels until 2.0. The second key at home holds it there until the clip starts again at 3.
    slide.AddPositionKey("", 0, from).AddRotationKey("", 0, 25).AddPositionKey("", 0.6f, from).AddRotationKey("", 0.6f, 0);
    slide.AddPositionKey("", 2.0f, home).AddPositionKey("", 3.0f, home);
    clips.AddClip(std::move(slide));
    clips.playAutomatically = true;
    level.TutorialBits = bits;

    SceneObject& canvas = SceneKit::UICanvas("TutorialCanvas", 5);
    // The three captions share one position, so TutorialRoutine hides each before it shows the
    // next.
    level.Text1 = SceneKit::Caption(canvas, "Text1", "Look at the picture!", {}, {0, -110});
    level.Text2 = SceneKit::Caption(canvas, "Text2", "Drag each piece back to its place.", "jigsaw_tut_2", {0, -110});
    level.Text3 = SceneKit::Caption(canvas, "Text3", "Then pick who was in the picture!", "jigsaw_tut_3", {0, -110});
    level.TutorialPopup = SceneKit::TutorialPopupPanel(canvas, level.slot, {0, -380});
    level.Line1 = SceneKit::Voice("jigsaw_tut_1");
}
}  // namespace

// Built on the first call and kept, so the returned reference stays valid. The first four
// characters appear in kPictures; the last two are in no picture and can only be wrong answers.
const std::vector<std::string>& Characters() {
    static const std::vector<std::string> all = {"station/greeter_01",  "station/greeter_02",    "station/greeter_03",
                                                 "jigsaw/char_traffic", "jigsaw/char_detective", "jigsaw/char_sheriff"};
    return all;
}

void Build() {
    auto [refs, level] = SceneKit::BeginLevel<LevelManager_Jigsaw>(ActivityId::Jigsaw);
    // In seconds. Start copies it into currentTime, but a round's clock stays stopped until
    // StartPuzzle has laid out the pieces.
    level.OverallTime = 120;
    BuildBoard(level);
    BuildChoice(level);
    BuildTutorial(level);
    level.TimerGO = SceneObject::Find("TimerBar");
    // "Your turn!" shows under the board, so the picture to remember stays in sight.
    if (Transform* plate = level.YourTurnText ? level.YourTurnText->transform.Find("Plate") : nullptr)
        RectTransform::Of(plate->sceneObject()).anchoredPosition = {0, -400};
    level.Line2 = SceneKit::Voice("jigsaw_who");
    level.LookLine = SceneKit::Voice("jigsaw_look");
    // The level's own praise follows a right pick at once, so the pick itself only chimes.
    level.CorrectCharacter = SceneKit::sounds.blip;
    level.IncorrectCharacter = SceneKit::Voice("jigsaw_wrong");
}
}  // namespace JigsawScene

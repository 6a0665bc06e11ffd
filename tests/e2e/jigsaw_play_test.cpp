// The jigsaw from the map at the rank that opens it: the tutorial, then at each difficulty the
// picture remembered, its pieces dragged home as they lie (one onto a wrong place first), and the
// character picked (a wrong one first); then a time-out with retry and exit.
#include "core/widgets.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/jigsaw/jigsaw_character_selection.h"
#include "minigames/jigsaw/jigsaw_piece.h"
#include "minigames/jigsaw/jigsaw_puzzle.h"
#include "minigames/jigsaw/level_manager_jigsaw.h"
#include "tests/e2e/play_through.h"

namespace {
LevelManager_Jigsaw& Level() { return *SceneObject::Find("Level")->GetComponent<LevelManager_Jigsaw>(); }
Vector2 Flat(Vector3 p) { return {p.x, p.y}; }

// The loose pieces round the board, as they lie.
std::vector<Jigsaw_Piece*> LoosePieces() {
    std::vector<Jigsaw_Piece*> out;
    if (SceneObject* area = SceneObject::Find("PuzzleArea"))
        for (Jigsaw_Piece* piece : area->GetComponentsInChildren<Jigsaw_Piece>())
            if (!piece->sceneObject().IsDestroyPending()) out.push_back(piece);
    return out;
}
// The board's place for a piece: the slot named after it.
SceneObject* PlaceFor(const Jigsaw_Piece& piece) {
    Transform* slot = Level().ingamePuzzle ? Level().ingamePuzzle->transform().Find(JigsawRules::PositionName(piece.pos)) : nullptr;
    return slot ? &slot->sceneObject() : nullptr;
}
// The piece the finger takes at its middle (the one on top there).
Jigsaw_Piece* OnTop() {
    for (Jigsaw_Piece* p : LoosePieces())
        if (TouchDispatcher::HitAt(Harness::WorldToScreen(Flat(p->transform().Position()))) == &p->sceneObject()) return p;
    return nullptr;
}
void Carry(PlayThrough& p, Jigsaw_Piece& piece, Vector2 to, float hold, bool shot = false) {
    p.h.PressWorld(Flat(piece.transform().Position()));
    p.h.DragToWorld(to, 0.3f);
    if (shot) p.Shot("jigsaw-dragging");
    p.h.Advance(hold);
    p.h.Release();
}

void SolveJigsaw(PlayThrough& p, int difficulty) {
    ASSERT_TRUE(p.h.RunUntil([] { return static_cast<bool>(Level().ingamePuzzle); }, 5));
    p.h.Advance(1.5f);
    p.Shot("jigsaw-picture-" + std::to_string(difficulty));
    EXPECT_FALSE(Level().useTimer) << "the clock runs during the preview";
    ASSERT_TRUE(p.h.RunUntil([] { return !LoosePieces().empty(); }, 8));
    p.h.Advance(0.3f);
    p.Shot("jigsaw-pieces-" + std::to_string(difficulty));
    const size_t pieces[] = {4, 6, 9};
    EXPECT_EQ(LoosePieces().size(), pieces[difficulty - 1]);
    // A wrong place first: the piece stays where it is left.
    Jigsaw_Piece* first = OnTop();
    ASSERT_NE(first, nullptr);
    SceneObject* elsewhere = nullptr;
    for (Jigsaw_Piece* other : LoosePieces())
        if (other->pos != first->pos) elsewhere = PlaceFor(*other);
    Carry(p, *first, Flat(elsewhere->transform.Position()), 1.5f);
    EXPECT_EQ(Level().ingamePuzzle->Pieces.size(), LoosePieces().size()) << "a piece landed on a wrong place";
    bool shot = true;
    for (int moves = 0; moves < 30 && !LoosePieces().empty(); ++moves) {
        Jigsaw_Piece* piece = OnTop();
        ASSERT_NE(piece, nullptr);
        Carry(p, *piece, Flat(PlaceFor(*piece)->transform.Position()), 1.4f, shot);
        p.h.Step();
        shot = false;
    }
    EXPECT_TRUE(LoosePieces().empty());
    p.h.Advance(0.6f);
    p.Shot("jigsaw-whole-" + std::to_string(difficulty));
}

void PickTheCharacter(PlayThrough& p) {
    ASSERT_TRUE(p.h.RunUntil([] { return PlayThrough::Shown(Level().CharacterSelection); }, 10));
    p.h.Advance(0.5f);
    p.Shot("jigsaw-who-was-it");
    // The character in the picture, read off the cards.
    const SpritePtr who = Level().ingamePuzzle->CorrectChar;
    int right = 0, wrong = 0;
    for (int n = 1; n <= 3; ++n) {
        SceneObject* card = SceneObject::Find("CharactersBackground (" + std::to_string(n) + ")");
        (Widgets::GetSprite(&card->transform.GetChild(0).sceneObject()) == who ? right : wrong) = n;
    }
    ASSERT_NE(right, 0);
    ASSERT_NE(wrong, 0);
    ASSERT_TRUE(p.h.Tap("CharactersBackground (" + std::to_string(wrong) + ")"));
    p.Shot("jigsaw-wrong-character");
    EXPECT_FALSE(Level().completed);
    ASSERT_TRUE(p.h.Tap("CharactersBackground (" + std::to_string(right) + ")"));
    if (right == 1) {
        EXPECT_TRUE(PlayThrough::Shown(Level().WinText));
        p.Shot("jigsaw-win-text");
    }
}
}  // namespace

TEST(PlayThroughJigsaw, TutorialThenEveryDifficultyThenATimeOut) {
    PlayThrough p("jigsaw");
    p.h.Step(2);
    p.WinEveryDifficulty(ActivityId::Jigsaw, "jigsaw", nullptr, [&](int difficulty) {
        SolveJigsaw(p, difficulty);
        if (!HasFatalFailure()) PickTheCharacter(p);
    });
    if (HasFatalFailure()) return;
    EXPECT_EQ(PlayThrough::gm().Lvl3_curMaxDifficulty, 4) << "every level done";

    p.PlayFromMap(ActivityId::Jigsaw, 1, "jigsaw-popup-time-out");
    if (HasFatalFailure()) return;
    p.TimeOutRetryAndExit(ActivityId::Jigsaw);
}

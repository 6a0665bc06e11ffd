/*
 * Plays the jigsaw level through JigsawFixture, from the preview and the placing of pieces to the
 * choice of characters, the lost run, the tutorial and broken scene data. Every test builds its
 * own fixture, which loads the scene and steps two frames before the body runs, so the times given
 * to Advance count from there. Tests that handle pieces go past the preview first, because none
 * are laid out before it ends. A landing is read from the slot, whose SpriteRenderer is enabled by
 * it.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/widgets.h"
#include "engine/physics/collider2d.h"
#include "tests/minigames/jigsaw/jigsaw_fixture.h"

namespace {
// An empty Ref counts as hidden, so expecting false holds for an unset object as well as for an
// inactive one.
bool Shown(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }
}  // namespace

TEST(JigsawLevel, TheClockWaitsThroughThePreviewAndThePiecesLieApart) {
    for (auto [difficulty, pieces] : {std::pair{1, 4}, std::pair{2, 6}, std::pair{3, 9}}) {
        SCOPED_TRACE(difficulty);
        JigsawFixture f({.difficulty = difficulty});
        EXPECT_FALSE(f.level().useTimer);
        EXPECT_EQ(f.puzzle().Pieces.size(), static_cast<size_t>(pieces));
        EXPECT_TRUE(f.Loose().empty()) << "the picture shows whole first";
        // The clock is still stopped at 4.5 s, and the 0.3 s below bring the total to the 4.8 s of
        // PastThePreview, so its start is pinned between the two.
        f.h.Advance(4.5f);
        EXPECT_FALSE(f.level().useTimer) << "nor does it run while the picture fades";
        EXPECT_EQ(f.level().currentTime, f.level().OverallTime);
        f.h.Advance(0.3f);
        EXPECT_TRUE(f.level().useTimer);
        EXPECT_LT(f.level().currentTime, f.level().OverallTime);
        // Equal coordinates collapse in the set, so two pieces on one point leave it smaller than
        // the number of pieces.
        std::set<std::pair<float, float>> points;
        int tilted = 0;
        for (Jigsaw_Piece* p : f.Loose()) {
            points.insert({p->transform().Position().x, p->transform().Position().y});
            tilted += p->transform().localRotation != 0;
        }
        EXPECT_EQ(points.size(), static_cast<size_t>(pieces)) << "two pieces share a spawn point";
        // One piece may come out upright: of 9, at least 8 must be tilted.
        EXPECT_GE(tilted, pieces - 1);
    }
}

// What counts is the time a piece stays over its own slot, whether the finger still holds it or
// not. Two of the moves give it that time and land; the other two must leave the piece loose.
TEST(JigsawPieces, APieceLandsAfterStayingOverItsOwnSlot) {
    enum class Move { HoldOverSlot, LetGoOverSlot, WrongSlot, OffTooSoon };
    for (Move move : {Move::HoldOverSlot, Move::LetGoOverSlot, Move::WrongSlot, Move::OffTooSoon}) {
        SCOPED_TRACE(static_cast<int>(move));
        JigsawFixture f;
        f.PastThePreview();
        Jigsaw_Piece* piece = f.OnTop();
        ASSERT_NE(piece, nullptr);
        // Landing destroys the piece, so only the Ref can tell afterwards whether it still exists;
        // the raw pointer must not be followed once it may have landed.
        Ref<Jigsaw_Piece> ref = piece;
        SceneObject& own = f.SlotOf(*piece);
        SceneObject* other = nullptr;
        // Ends with the slot of the last loose piece that is not the held one, which serves as the
        // wrong target.
        for (Jigsaw_Piece* p : f.Loose())
            if (p != piece) other = &f.SlotOf(*p);
        const Vector2 target = f.Flat((move == Move::WrongSlot ? *other : own).transform.Position());
        f.h.PressWorld(f.Flat(piece->transform().Position()));
        f.h.DragToWorld(target, 0.25f);
        EXPECT_EQ(piece->transform().localRotation, 0) << "a held piece is upright";
        if (move == Move::HoldOverSlot) {
            f.h.Advance(1.4f);
            EXPECT_TRUE(f.Landed(own)) << "held over its slot, it lands without letting go";
            f.h.Release();
        } else if (move == Move::OffTooSoon) {
            // Half a second over the slot is too short to land. The 1.5 s spent away from it
            // afterwards would be enough, as the let-go case shows, so they must not be added to
            // it.
            f.h.Advance(0.5f);
            f.h.DragToWorld({0, 4.6f}, 0.1f);
            f.h.Advance(1.5f);
            f.h.Release();
        } else {
            f.h.Release();
            f.h.Advance(1.5f);
        }
        f.h.Step();
        const bool lands = move == Move::HoldOverSlot || move == Move::LetGoOverSlot;
        EXPECT_EQ(f.Landed(own), lands);
        EXPECT_EQ(static_cast<bool>(ref), !lands) << "a landed piece goes; another stays where it was left";
        // The default mode is difficulty 1 with four pieces, so a landing leaves three.
        EXPECT_EQ(f.puzzle().Pieces.size(), lands ? 3u : 4u);
        if (!lands) {
            const Vector3 at = ref->transform().Position();
            EXPECT_NEAR(at.x, move == Move::OffTooSoon ? 0 : target.x, 0.05f);
        }
    }
}

TEST(JigsawPieces, ASlotNamedLikeThePiecesPlaceAndMoreTakesIt) {
    // The right slot of the top row renamed "TMR": the top middle piece lands on it too.
    JigsawFixture f({.difficulty = 2});
    f.PastThePreview();
    // The slot is looked up while it is still called "TR"; after the rename that name no longer
    // leads to it, so the reference is kept.
    SceneObject& renamed = f.puzzle().sceneObject().transform.Find("TR")->sceneObject();
    renamed.SetName("TMR");
    Jigsaw_Piece* middle = nullptr;
    for (Jigsaw_Piece* p : f.Loose())
        if (p->pos == JigsawRules::PuzzlePosition::TM) middle = p;
    ASSERT_NE(middle, nullptr);
    // Its neighbours out of the way, so the finger takes it; it comes in from the right, so it
    // never passes over its own slot on the way.
    for (Jigsaw_Piece* p : f.Loose())
        if (p != middle) p->transform().localPosition = {0, -20, 0};
    // A world position goes into localPosition here, which is right only while the piece's parent
    // adds no offset, turn or scale.
    middle->transform().localPosition = renamed.transform.Position() + Vector3{2.6f, 0, 0};
    f.h.Step(2);
    f.Carry(*middle, f.Flat(renamed.transform.Position()), 1.5f);
    f.h.Step();
    EXPECT_TRUE(f.Landed(renamed));
}

TEST(JigsawChoice, ThePicturesCharacterStandsInOnePlaceOnly) {
    // Every character listed twice: taking out one copy of the right one would not be enough.
    JigsawFixture f({.afterBuild = [] {
        auto& choice =
            *SceneObject::Find("Level")->GetComponent<LevelManager_Jigsaw>()->CharacterSelection->GetComponent<Jigsaw_CharacterSelection>();
        // Doubled in a copy, because a vector may not insert a range of its own elements: growing
        // would invalidate the iterators being read.
        auto twice = choice.PossibleCharacters;
        twice.insert(twice.end(), choice.PossibleCharacters.begin(), choice.PossibleCharacters.end());
        choice.PossibleCharacters = twice;
    }});
    f.ToTheChoice();
    ASSERT_TRUE(Shown(f.choice().CharacterSelectionUI));
    EXPECT_FALSE(Shown(f.level().TimerGO));
    EXPECT_FALSE(f.level().useTimer);
    const SpritePtr right = f.level().thisCorrectCharacterSprite;
    ASSERT_TRUE(right);
    for (int draw = 0; draw < 40; ++draw) {
        // Draw 0 checks the cards as the scene itself dealt them; the other 39 deal again.
        if (draw > 0) f.choice().AssignCharacters();
        int places = 0;
        for (int n = 1; n <= 3; ++n) {
            SceneObject* card = f.h.Find(JigsawFixture::Card(n));
            const bool isRight = Widgets::GetSprite(&card->transform.GetChild(0).sceneObject()) == right;
            places += isRight;
            // Cards and CorrectCharacterPosition both count from 1, so the right sprite must sit
            // on exactly the card the choice names.
            EXPECT_EQ(isRight, n == f.choice().CorrectCharacterPosition) << draw;
        }
        ASSERT_EQ(places, 1);
    }
}

TEST(JigsawChoice, TheRightPickWinsAtOnceOrAfterTheWinTextByItsPlace) {
    struct Case {
        int position, curMax, curMaxAfter;
    };
    // An easy win with curMax 1 unlocks 2; with 2 already unlocked it stays at 2. Only position 1
    // goes through the win text before the level completes.
    for (auto c : {Case{1, 1, 2}, Case{2, 1, 2}, Case{3, 2, 2}}) {
        SCOPED_TRACE(c.position);
        JigsawFixture f({.difficulty = 1, .curMax = c.curMax});
        f.ToTheChoice();
        // The scene's random draw fixed for the case.
        f.choice().AssignCharacters();
        while (f.choice().CorrectCharacterPosition != c.position) f.choice().AssignCharacters();
        // Picks the next card round: 1 gives 2, 2 gives 3, and 3 wraps to 1.
        const int wrong = c.position % 3 + 1;
        ASSERT_TRUE(f.h.Tap(JigsawFixture::Card(wrong)));
        EXPECT_TRUE(f.h.Find(JigsawFixture::Card(wrong))->transform.Find("Cross")->sceneObject().activeSelf());
        EXPECT_FALSE(f.level().completed) << "a wrong pick costs nothing";
        ASSERT_TRUE(f.h.Tap(JigsawFixture::Card(c.position)));
        EXPECT_FALSE(Shown(f.choice().CharacterSelectionUI));
        if (c.position == 1) {
            EXPECT_TRUE(Shown(f.level().WinText));
            EXPECT_FALSE(f.level().completed);
            f.h.Advance(3.2f);
        } else {
            EXPECT_FALSE(Shown(f.level().WinText));
        }
        EXPECT_TRUE(f.level().completed);
        EXPECT_EQ(f.gm().currentEasyWins, 1);
        EXPECT_EQ(f.gm().Slot(3).curMax, c.curMaxAfter);
    }
}

TEST(JigsawTimeUp, SlotsStopTakingPiecesAndTheTryAgainScreenFollows) {
    JigsawFixture f;
    f.PastThePreview();
    // Leaves 0.05 s on the clock, so the 0.2 s that follow run it out.
    f.level().currentTime = 0.05f;
    f.h.Advance(0.2f);
    Jigsaw_Piece* piece = f.Loose().front();
    SceneObject& slot = f.SlotOf(*piece);
    // Put over its slot without the finger. The 2 s that follow exceed the 1.5 s in which a
    // released piece lands while the clock runs, so staying loose shows that the slot has stopped
    // taking pieces.
    piece->transform().localPosition = slot.transform.Position();
    f.h.Advance(2);
    EXPECT_FALSE(f.Landed(slot));
    EXPECT_EQ(f.puzzle().Pieces.size(), 4u);
    f.h.Advance(2);
    EXPECT_TRUE(ReferenceManager::Main()->TryAgainScreen->activeInHierarchy());
}

TEST(JigsawTutorial, CaptionsInTurnThenThePopupAndNoPuzzle) {
    JigsawFixture f({.tutorial = true});
    EXPECT_FALSE(f.level().ingamePuzzle);
    EXPECT_FALSE(f.level().useTimer);
    EXPECT_TRUE(Shown(f.level().TutorialBits));
    EXPECT_TRUE(Shown(f.level().Text1));
    // The checks fall at 3.1, 6.1 and 9.6 s: the second caption is up by the first, the third by
    // the next, and the popup comes between the last two.
    f.h.Advance(3.1f);
    EXPECT_TRUE(Shown(f.level().Text2) && !Shown(f.level().Text1));
    f.h.Advance(3);
    EXPECT_TRUE(Shown(f.level().Text3) && !Shown(f.level().Text2));
    EXPECT_FALSE(Shown(f.level().TutorialPopup));
    f.h.Advance(3.5f);
    EXPECT_TRUE(Shown(f.level().TutorialPopup));
}

TEST(JigsawScene, MissingPuzzlesOrTooFewSpawnPointsAreLoggedAndTheSceneOpens) {
    {
        // Capture starts before the fixture, since the error can be logged while its constructor
        // runs the first frames. The block closes this fixture and its log before the second scene
        // is built.
        ScopedLogCapture log;
        JigsawFixture f(
            {.difficulty = 3, .afterBuild = [] { SceneObject::Find("Level")->GetComponent<LevelManager_Jigsaw>()->HardPuzzles.clear(); }});
        EXPECT_TRUE(log->Contains("LevelManager_Jigsaw: no puzzles for difficulty 3", LogLevel::Error));
        EXPECT_FALSE(f.level().ingamePuzzle);
        f.h.Advance(1);
    }
    ScopedLogCapture log;
    // Cut to 4 spawn points before the first frame, while difficulty 3 needs 9; the shortage must
    // not cost any piece.
    JigsawFixture f(
        {.difficulty = 3, .afterBuild = [] { SceneObject::Find("Level")->GetComponent<LevelManager_Jigsaw>()->PossibleSpawns.resize(4); }});
    f.PastThePreview();
    EXPECT_TRUE(log->Contains("LevelManager_Jigsaw: 4 spawn points for 9 pieces", LogLevel::Error));
    EXPECT_EQ(f.Loose().size(), 9u) << "every piece is still laid out";
}

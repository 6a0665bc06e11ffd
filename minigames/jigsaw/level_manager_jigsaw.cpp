/*
 * Runs a jigsaw round from the first look at the picture to the win, or plays the tutorial
 * instead. Start picks a random puzzle for the slot's difficulty, and StartPuzzle previews it,
 * fades it to a ghost and scatters the pieces. MoveToCharacterSelection later swaps the board for
 * the question, and WaitForComplete ends the round. useTimer ties these steps together: it is on
 * only between the pieces being laid out and the move to the question.
 */
#include "minigames/jigsaw/level_manager_jigsaw.h"

#include "core/scene_kit.h"
#include "core/widgets.h"
#include "engine/clip_player.h"
#include "engine/log.h"
#include "engine/physics/collider2d.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/jigsaw/jigsaw_piece.h"
#include "minigames/jigsaw/jigsaw_puzzle.h"
#include "minigames/jigsaw/jigsaw_rules.h"

namespace {
void Show(const Ref<SceneObject>& o, bool on) { Widgets::Show(o.get(), on); }
// A parent with too few children is left alone, so index must be 0 or more but may be past the
// end.
void ShowChild(SceneObject& parent, int index, bool on) {
    if (parent.transform.ChildCount() > index) parent.transform.GetChild(index).sceneObject().SetActive(on);
}
}  // namespace

void LevelManager_Jigsaw::Start() {
    LevelManager::Start();
    if (TutorialDue()) {
        useTimer = false;
        Show(TutorialBits, true);
        // Nothing is timed in the tutorial, so its captions take the clock's place.
        Show(TimerGO, false);
        StartRoutine(TutorialRoutine());
    } else {
        Difficulty = Slot().difficulty;
        // The constructor turns the timer on, so it is stopped here to keep the preview off the
        // clock.
        useTimer = false;
        // Any difficulty other than 1 or 2 gets the hard list.
        const std::vector<Prefab>& list = Difficulty == 1 ? EasyPuzzles : Difficulty == 2 ? MediumPuzzles : HardPuzzles;
        if (list.empty()) {
            Log::Error("LevelManager_Jigsaw: no puzzles for difficulty {}", Difficulty);
        } else {
            thisGamePuzzleTemplate = list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
            StartRoutine("StartPuzzle", StartPuzzle());
            // Relies on StartPuzzle having run as far as its first wait, which comes after it sets
            // ingamePuzzle. A wait added before that assignment would leave the right character
            // unset.
            if (ingamePuzzle) thisCorrectCharacterSprite = ingamePuzzle->CorrectChar;
            StartRoutine(ShowYourTurnText());
            SceneKit::Say(*this, LookLine, 1.2f);
        }
    }
    currentTime = OverallTime;
}

Routine LevelManager_Jigsaw::ShowYourTurnText() {
    Show(YourTurnText, true);
    co_await WaitSeconds{JigsawRules::kWinCaption};
    Show(YourTurnText, false);
}

Routine LevelManager_Jigsaw::StartPuzzle() {
    if (!PuzzleArea) {
        Log::Error("LevelManager_Jigsaw: the scene has no PuzzleArea to build the puzzle in");
        co_return;
    }
    SceneObject& copy = Instantiate(thisGamePuzzleTemplate, &PuzzleArea->transform, {0, 0, 0}, 0);
    Jigsaw_Puzzle* puzzle = copy.GetComponent<Jigsaw_Puzzle>();
    if (!puzzle) {
        Log::Error("LevelManager_Jigsaw: the puzzle \"{}\" has no Jigsaw_Puzzle", copy.name());
        co_return;
    }
    ingamePuzzle = puzzle;
    auto* board = copy.GetComponent<SpriteRenderer>();
    auto* finished = puzzle->Picture ? puzzle->Picture->GetComponent<SpriteRenderer>() : nullptr;
    // The board itself shows the finished picture here; the separate Picture object stays hidden.
    if (board && finished) board->sprite = finished->sprite;
    // The finished picture first, with the clock stopped.
    co_await WaitSeconds{JigsawRules::kPreviewSeconds};
    Clips::Play(&copy, "FadeOut");
    // The sprite changes only once the board has faded to nothing, so the swap is not seen.
    co_await WaitSeconds{Clips::Length(&copy, "FadeOut")};
    if (board) board->sprite = puzzle->PuzzleSprite;
    Clips::Play(&copy, "FadeIn");
    Show(puzzle->DarkingMask, true);
    // With a 4 second preview and a 0.6 second fade, the clock starts about 4.6 seconds into the
    // round.
    useTimer = true;
    LayOutPieces(*puzzle);
}

void LevelManager_Jigsaw::LayOutPieces(Jigsaw_Puzzle& puzzle) {
    SceneObject* area = SceneObject::Find("PuzzleArea");
    if (PossibleSpawns.size() < puzzle.Pieces.size())
        Log::Error("LevelManager_Jigsaw: {} spawn points for {} pieces; some pieces share a point", PossibleSpawns.size(),
                   puzzle.Pieces.size());
    // Each point is used once; with too few, the rest go on points already used (or the middle).
    const std::vector<Vector3> every = PossibleSpawns.empty() ? std::vector<Vector3>{{0, 0, 0}} : PossibleSpawns;
    for (const Prefab& piece : puzzle.Pieces) {
        // Points are erased as they are used, so an empty list means a new turn through all of
        // them. With 2 points and 5 pieces it refills before the third and the fifth piece.
        if (PossibleSpawns.empty()) PossibleSpawns = every;
        const size_t pick = static_cast<size_t>(Random::Range(0, static_cast<int>(PossibleSpawns.size())));
        const Vector3 at = PossibleSpawns[pick];
        PossibleSpawns.erase(PossibleSpawns.begin() + static_cast<std::ptrdiff_t>(pick));
        const float tilt = JigsawRules::TiltDegrees(JigsawRules::RandomRotationZ());
        // The pieces hang from PuzzleArea, beside the puzzle and not under it. They vanish with
        // the area when the question comes up, and the collider sweep in Update, which starts at
        // the puzzle, does not reach them through it.
        puzzle.LaidOut.emplace_back(Instantiate(piece, area ? &area->transform : nullptr, at, tilt));
    }
}

void LevelManager_Jigsaw::Update() {
    // Out of time: no slot takes a piece any more (nothing turns them on again, so once is enough).
    if (currentTime < 0 && ingamePuzzle && !slotsClosed) {
        for (Collider2D* area : ingamePuzzle->sceneObject().GetComponentsInChildren<Collider2D>(true)) area->SetEnabled(false);
        slotsClosed = true;
    }
    LevelManager::Update();
}

Routine LevelManager_Jigsaw::MoveToCharacterSelection() {
    useTimer = false;
    if (ingamePuzzle) {
        // Child 0 is the dark tray and child 1 the gold frame, in the order PuzzleTemplate adds
        // them.
        ShowChild(ingamePuzzle->sceneObject(), 0, false);
        ShowChild(ingamePuzzle->sceneObject(), 1, true);
    }
    SceneKit::Say(*this, Line2, 1.5f);
    Clips::Play(PuzzleArea.get(), "CompletedPuzzle");
    // Stops a second before the clip ends, so the area is hidden while it is still playing.
    co_await WaitSeconds{Clips::Length(PuzzleArea.get(), "CompletedPuzzle") - 1};
    Show(PuzzleArea, false);
    Show(CharacterSelection, true);
}

Routine LevelManager_Jigsaw::WaitForComplete() {
    StartRoutine(ShowText());
    // Comes before the wait, so the loose pieces are already disabled while the win caption shows.
    if (ingamePuzzle) ingamePuzzle->DisableLoosePieces();
    co_await WaitSeconds{JigsawRules::kWinCaption};
    CompleteLevel(5);
}

void LevelManager_Jigsaw::CompleteLevel(int stars) {
    LevelManager::CompleteLevel(stars);
    UnlockNextDifficulty();
}

// Text1 shows from 0 to 3 seconds and Text2 from 3 to 6. Text3 follows and is still up when the
// popup appears at 9.5.
Routine LevelManager_Jigsaw::TutorialRoutine() {
    SceneKit::Say(*this, Line1, 1.5f);
    Show(Text1, true);
    co_await WaitSeconds{3};
    Show(Text1, false);
    Show(Text2, true);
    co_await WaitSeconds{3};
    Show(Text1, false);
    Show(Text2, false);
    Show(Text3, true);
    co_await WaitSeconds{3.5f};
    Show(TutorialPopup, true);
}

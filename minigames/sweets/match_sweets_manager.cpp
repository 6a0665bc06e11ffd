/*
 * Turns a released chain into pops, points and mega sweets, and watches for the end of the level.
 * Sweets fill Selection during a drag; ConfirmSelection then walks it over several frames, calling
 * back into each sweet, and empties it at the end. Separate routines poll the markers and time the
 * shuffle hint. Each frame also counts the shown score up and gives the child control only while
 * the sweets are at rest.
 */
#include "minigames/sweets/match_sweets_manager.h"

#include <algorithm>
#include <cstdio>

#include "audio/sound_manager.h"
#include "core/achievements_manager.h"
#include "core/game_manager.h"
#include "core/widgets.h"
#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/log.h"
#include "engine/physics/collider2d.h"
#include "engine/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "minigames/sweets/level_manager_match_sweets.h"
#include "minigames/sweets/match_sweet.h"
#include "minigames/sweets/match_sweet_objective.h"
#include "minigames/sweets/sweet_rules.h"

namespace {
// Pads with zeros to the width, so 42 at width 5 becomes 00042; a longer number is written in
// full.
std::string Digits(int value, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}
void PlayOn(AudioSource* source, const AudioClipPtr& clip) {
    if (source && clip && !SoundManager::SfxMuted() && source->isActiveAndEnabled()) source->PlayOneShot(clip);
}
}  // namespace

LevelManager_MatchSweets* MatchSweets_Manager::Level() const { return GetComponentInParent<LevelManager_MatchSweets>(); }
bool MatchSweets_Manager::InTutorial() const { return Level() && Level()->TutorialDue(); }

bool MatchSweets_Manager::InSelection(const MatchSweet& sweet) const { return IndexInSelection(sweet) >= 0; }
int MatchSweets_Manager::IndexInSelection(const MatchSweet& sweet) const {
    for (size_t i = 0; i < Selection.size(); ++i)
        if (Selection[i].get() == &sweet) return static_cast<int>(i);
    return -1;
}
MatchSweet* MatchSweets_Manager::LastSelected() const { return Selection.empty() ? nullptr : Selection.back().get(); }

bool MatchSweets_Manager::DoesSelectionContainMegaSweet() const {
    return std::any_of(Selection.begin(), Selection.end(), [](const Ref<MatchSweet>& s) { return s && s->isMegaSweet; });
}

void MatchSweets_Manager::DropSelection() {
    SelectionMode = false;
    for (auto& s : Selection)
        if (s) s->Selected = false;
    Selection.clear();
}

void MatchSweets_Manager::Start() {
    ObjectivesThisGame = SweetRules::ObjectivesFor(Level() ? Level()->Slot().difficulty : 1);
    StartRoutine(RepeatedCheckForObjectivesFinished());
    // Started under a name so that RestartHint can stop it and begin the wait again.
    StartRoutine("ShuffleBttnWiggle", ShuffleBttnWiggle());
}

void MatchSweets_Manager::Update() {
    ScoreFrame();
    ControlGate();
}

void MatchSweets_Manager::ScoreFrame() {
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->unlimitedMatchSweets) return;
    // The shown score climbs by one a frame towards its target, so a chain worth 45 takes 45
    // frames to count up.
    if (score < lerpEndScore) ++score;
    if (scoreText) scoreText->text = Digits(score, 5);
    // Raised through the progress singleton so it also notes the beaten high score, which the
    // home button reports when the child leaves.
    if (gm->MatchSweetsHighScore < score) gm->AssignMatchHighScore(score);
    if (auto* level = Level(); level && level->HighScoreCount && level->HighScoreCount->transform.ChildCount() > 0) {
        SceneObject& label = level->HighScoreCount->transform.GetChild(0).sceneObject();
        if (auto* text = label.GetComponent<Text>()) text->text = Digits(gm->MatchSweetsHighScore, 4);
        else Widgets::SetText(&label, Digits(gm->MatchSweetsHighScore, 4));
    }
}

// One unsettled sweet is enough to take control away. OnTouchDown checks control only at the
// press, so this stops new drags while sweets fall but does not end one already begun.
void MatchSweets_Manager::ControlGate() {
    GameManager* gm = GameManager::instance;
    // Once the level has taken the controls away every sweet counts as resting; the gate must not
    // hand control back to the child.
    if (!gm || AllSweets.empty() || controlsRemoved) return;
    for (auto& s : AllSweets)
        if (s && !s->isSettled) {
            gm->playerHasControl = false;
            return;
        }
    gm->playerHasControl = true;
}

void MatchSweets_Manager::RestartHint() {
    StopRoutine("ShuffleBttnWiggle");
    if (ShuffleButton)
        if (auto* animator = ShuffleButton->GetComponent<Animator>()) animator->Play("New State");
    StartRoutine("ShuffleBttnWiggle", ShuffleBttnWiggle());
}

Routine MatchSweets_Manager::ConfirmSelection() {
    // Switches back on the areas that the touch gate turned off during the drag.
    for (auto& s : AllSweets)
        if (s)
            if (auto* area = s->GetComponent<Collider2D>()) area->SetEnabled(true);
    SelectionMode = false;
    RestartHint();

    // Measured before a mega sweet adds its row, so the score and the chain limits count only the
    // sweets the child dragged.
    size_t length = Selection.size();
    int megas =
        static_cast<int>(std::count_if(Selection.begin(), Selection.end(), [](const Ref<MatchSweet>& s) { return s && s->isMegaSweet; }));
    GameManager* gm = GameManager::instance;
    if (gm && gm->unlimitedMatchSweets && length >= SweetRules::kMinChain) {
        // One mega sweet and three others give 50 + 3 * 15 = 95.
        thisScoreToAdd += SweetRules::ChainScore(megas, static_cast<int>(length) - megas);
        // Counted on from the score still to be shown, so a chain confirmed while the last one
        // is counting up keeps both.
        lerpEndScore = std::max(score, lerpEndScore) + thisScoreToAdd;
        thisScoreToAdd = 0;
    }
    if (length < SweetRules::kMinChain) {
        DropSelection();
        co_return;
    }
    bool hasMega = megas > 0;
    if (length >= SweetRules::kMegaChain && hasMega) {
        if (SceneObject* player = SceneObject::FindWithTag("Player"))
            if (auto* animator = player->GetComponent<Animator>()) animator->Play("Cheer");
    }
    if (length >= SweetRules::kMegaChain && !hasMega) {
        if (length >= SweetRules::kBigChain && AchievementsManager::instance)
            AchievementsManager::instance->match3_MatchedMoreThan10 = true;
        // With six sweets, five are recycled in drag order and the last one returns as a mega
        // sweet. The size is read again on each pass because the objective check can empty
        // Selection during a wait.
        for (size_t i = 0; i < Selection.size(); ++i) {
            Ref<MatchSweet> s = Selection[i];
            if (s) {
                if (i + 1 == Selection.size()) s->ResetAsMegaSweet();
                else s->ResetSweet();
            }
            co_await WaitSeconds{0.2f};
        }
        Selection.clear();
        co_return;
    }
    if (hasMega) {
        if (gm) gm->AchievementSpecifics.MegaSweetsUsed += 1;
        // ColumnPosition holds the row number, so this gathers the rest of the mega sweet's row.
        // The finds go into a separate list because adding to Selection while looping over it
        // would invalidate the loop.
        std::vector<Ref<MatchSweet>> rows;
        for (auto& mega : Selection) {
            if (!mega || !mega->isMegaSweet) continue;
            for (auto& s : AllSweets)
                if (s && s->ColumnPosition == mega->ColumnPosition && !InSelection(*s)) rows.push_back(s);
        }
        for (auto& s : rows)
            if (!InSelection(*s)) Selection.push_back(s);
    }
    co_await PopInOrder(0.15f);
}

Routine MatchSweets_Manager::PopInOrder(float stepSeconds) {
    for (size_t i = 0; i < Selection.size(); ++i) {
        if (Ref<MatchSweet> s = Selection[i]) s->ResetSweet();
        co_await WaitSeconds{stepSeconds};
    }
    // Emptied only after the last pop, since ResetSweet takes its pitch from the chain's length.
    Selection.clear();
}

void MatchSweets_Manager::OnResetBoard() {
    PlayOn(GetComponent<AudioSource>(), ShuffleSound);
    // In the tutorial the board is hidden and its routines could not run.
    if (sceneObject().activeInHierarchy()) {
        RestartHint();
        StartRoutine(ShuffleBttnDelay());
    }
    // The tutorial ends here: the scene opens again for the first real run.
    if (InTutorial()) {
        Level()->Slot().tutorial = false;
        SceneManager::LoadScene(Activities::Get(ActivityId::Sweets).scene);
    }
    // The sweets draw their new colours before the markers copy them; the other way round the
    // markers would show the old ones.
    for (auto& s : AllSweets)
        if (s) s->ResetSweetForBoard();
    for (auto& o : Objectives)
        if (o) o->UpdateSprite();
}

// Hides the hand, waits 6 seconds and shows it. It then stays up until a confirmed chain or a
// shuffle restarts this routine.
Routine MatchSweets_Manager::ShuffleBttnWiggle() {
    Widgets::Show(ShuffleHand.get(), false);
    co_await WaitSeconds{SweetRules::kHintDelay};
    Widgets::Show(ShuffleHand.get(), true);
}

// Keeps the button from being pressed again for 6 seconds after a shuffle.
Routine MatchSweets_Manager::ShuffleBttnDelay() {
    if (ShuffleButton) ShuffleButton->interactable = false;
    co_await WaitSeconds{SweetRules::kShuffleDelay};
    if (ShuffleButton) ShuffleButton->interactable = true;
}

Routine MatchSweets_Manager::RepeatedCheckForObjectivesFinished() {
    while (true) {
        int done = 0;
        // Capped at the list's length so that the index stays in range when the difficulty asks
        // for more markers than there are.
        int active = std::min<int>(ObjectivesThisGame, static_cast<int>(Objectives.size()));
        for (int i = 0; i < active; ++i)
            if (Objectives[static_cast<size_t>(i)] && Objectives[static_cast<size_t>(i)]->isComplete) ++done;
        // Polls every half second, so the win can come up to that long after the last marker
        // completes, even while a chain is still popping.
        if (done >= ObjectivesThisGame) break;
        Log::Info("Checked Objectives: Incomplete - {}", done);
        co_await WaitSeconds{0.5f};
    }
    LevelManager_MatchSweets* level = Level();
    if (level) PlayOn(GetComponent<AudioSource>(), level->CompletedSFX);
    SelectionMode = false;
    Selection.clear();
    Log::Info("Checked Objectives: Complete - ");
    if (level) level->CompleteThisLevel();
}

// Marking all sweets settled freezes them: UpdateBody makes them static, and one caught in
// mid-fall with row 0 stays where it is.
void MatchSweets_Manager::RemoveControls() {
    for (auto& s : AllSweets)
        if (s) s->isSettled = true;
    LockControls();
}

// Nothing in this class clears controlsRemoved, so ControlGate stays off from here on. Dropping
// the chain also ends the drag, so a later release has nothing to confirm.
void MatchSweets_Manager::LockControls() {
    controlsRemoved = true;
    DropSelection();
    if (GameManager::instance) GameManager::instance->playerHasControl = false;
}

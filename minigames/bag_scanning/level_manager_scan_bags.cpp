/*
 * Runs a round of the scanner game. Start settles how many bags ride the belt and which one is the
 * objective, and MachineOn reveals the bags, which pack themselves and fill the search squares.
 * The arrows change currentCase, Update slides the row to match, and UpdateCases and the
 * SwapBagItems routines draw that bag's things on the screen. ConfirmSelection judges the bag and
 * leads to a cross, a new objective, the tutorial popup or the win. currentCase counts from 1,
 * with 0 meaning that no bag has been called in yet.
 */
#include "minigames/bag_scanning/level_manager_scan_bags.h"

#include "audio/sound_manager.h"
#include "core/scene_kit.h"
#include "core/widgets.h"
#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "minigames/bag_scanning/scan_bags_bag.h"
#include "minigames/bag_scanning/scan_bags_rules.h"

namespace {
void Show(const Ref<SceneObject>& o, bool on) { Widgets::Show(o.get(), on); }
// Gives nullptr as soon as a link in the chain is missing. It serves to reach the count panel from
// its label.
SceneObject* Grandparent(const Ref<SceneObject>& o) {
    Transform* p = o ? o->transform.Parent() : nullptr;
    Transform* g = p ? p->Parent() : nullptr;
    return g ? &g->sceneObject() : nullptr;
}
}  // namespace

// Position 1 reads Bags[0]. The range test comes before the subtraction, so position 0 gives
// nullptr instead of a wrapped index.
ScanBags_Bag* LevelManager_ScanBags::BagAt(int position) const {
    return position >= 1 && position <= static_cast<int>(Bags.size()) ? Bags[static_cast<size_t>(position - 1)].get() : nullptr;
}

// An empty objective is ruled out first, or it would match an empty slot in Bags. The 0 for "none"
// cannot pass as a right answer, since ConfirmSelection leaves early when currentCase is 0.
int LevelManager_ScanBags::ObjectivePosition() const {
    for (size_t i = 0; i < Bags.size(); ++i)
        if (objective && Bags[i].get() == objective.get()) return static_cast<int>(i) + 1;
    return 0;
}

void LevelManager_ScanBags::Start() {
    LevelManager::Start();
    if (TutorialDue()) {
        useTimer = false;
        Show(thisTimer, false);
        Show(TutText1, true);
        Show(Part1Prompt, true);
        Show(Part2Prompt, false);
        BagsToGetCorrect = 1;
        TotalBagCount = 1;
        objective = Bags.empty() ? nullptr : Bags.front();
    } else {
        StartRoutine(ShowYourTurnText());
        Difficulty = Slot().difficulty;
        TotalBagCount = ScanBagsRules::BagsFor(Difficulty);
        BagsToGetCorrect = ScanBagsRules::RightBagsFor(Difficulty);
        // Draws from the bags in play, so TotalBagCount must be set before this call.
        PickNewObjective();
    }
    if (static_cast<int>(Bags.size()) < TotalBagCount || BagsPositions.size() < Bags.size()) {
        Log::Error("LevelManager_ScanBags: {} bags and {} row positions for {} bags in play", Bags.size(), BagsPositions.size(),
                   TotalBagCount);
        // Cuts the count to what can really be shown, so NextCase cannot step past either list: 5
        // bags wanted with 4 bags and 4 positions gives 4.
        TotalBagCount = std::min({TotalBagCount, static_cast<int>(Bags.size()), static_cast<int>(BagsPositions.size())});
    }
    // Only the bags in play ride the belt.
    for (size_t i = 0; i < Bags.size(); ++i)
        if (Bags[i]) Bags[i]->sceneObject().SetActive(static_cast<int>(i) < TotalBagCount);
    ActivateArea(ScanningArea1, true);
    currentCase = 0;
}

Routine LevelManager_ScanBags::ShowYourTurnText() {
    Show(YourTurnText, true);
    co_await WaitSeconds{ScanBagsRules::kCaptionSeconds};
    Show(YourTurnText, false);
}

// Nothing excludes the bag just found, so the same one can be picked twice running.
void LevelManager_ScanBags::PickNewObjective() {
    const int inPlay = std::min(TotalBagCount, static_cast<int>(Bags.size()));
    objective = inPlay > 0 ? Bags[static_cast<size_t>(Random::Range(0, inPlay))] : nullptr;
}

void LevelManager_ScanBags::AssignSearchForItems(SpritePtr a, SpritePtr b, SpritePtr c) {
    Widgets::SetSprite(Item1.get(), std::move(a));
    Widgets::SetSprite(Item2.get(), std::move(b));
    Widgets::SetSprite(Item3.get(), std::move(c));
}

// Hiding an area starts a rotation too: Start's one call and MachineOn's three leave four running
// before the first right bag.
void LevelManager_ScanBags::ActivateArea(const Ref<SceneObject>& area, bool on) {
    Show(area, on);
    // One more rotation each time, kept: several run at once, each on its own beat.
    StartRoutine(SwapBagItems());
}

void LevelManager_ScanBags::MachineOn() {
    if (!SoundManager::SfxMuted()) PlayOnce(GetComponent<AudioSource>(), Correct);
    if (SoundManager* sm = SoundManager::instance) SceneKit::SayOneOf(*this, sm->ScanBags, "ScanBags", 2);
    ActivateArea(ScanningArea1, false);
    ActivateArea(ScanningArea2, true);
    ActivateArea(ScanningArea2UI, true);
    if (TutorialDue()) {
        Show(TutText1, false);
        Show(TutText2, true);
        StartRoutine(TutTextRoutine());
        Show(Part1Prompt, false);
        Show(Part2Prompt, true);
    } else {
        SceneKit::Say(*this, FindLine, 3.8f);
    }
    // The bags under the scanner area start after this, so the flagged bag's things become the
    // things to look for.
    if (objective) objective->objective = true;
    Show(OnBttn, false);
}

Routine LevelManager_ScanBags::TutTextRoutine() {
    co_await WaitSeconds{ScanBagsRules::kTutorialTextSeconds};
    Show(TutText1, false);
    Show(TutText2, false);
    Show(TutText3, true);
}

// The marker stays active after its fade; an arrow press or the end of the level hides it.
void LevelManager_ScanBags::Marker(const Ref<SceneObject>& marker) {
    Show(marker, true);
    if (Animator* a = marker ? marker->GetComponent<Animator>() : nullptr) a->Play("ShowThenFade", 0);
}

// The first press goes from 0 to 1 and brings in the first bag. At the last bag the press still
// clicks and clears the markers, but the row stays put. Nothing in this class clears moveBags, so
// Update keeps easing the row from then on.
void LevelManager_ScanBags::NextCase() {
    if (currentCase < TotalBagCount) {
        currentCase += 1;
        moveBags = true;
    }
    if (!SoundManager::SfxMuted()) PlayOnce(GetComponent<AudioSource>(), BttnPress);
    Show(Tick, false);
    Show(Cross, false);
}

// Stops at 1, so once a bag has been called in there is no way back to the empty window.
void LevelManager_ScanBags::PreviousCase() {
    if (currentCase > 1) {
        currentCase -= 1;
        moveBags = true;
    }
    if (!SoundManager::SfxMuted()) PlayOnce(GetComponent<AudioSource>(), BttnPress);
    Show(Tick, false);
    Show(Cross, false);
}

// order[i] names the thing drawn in slot i: {2, 0, 1} puts ItemsInBag[2] in the first slot. A bag
// with fewer than three things leaves the screen as it was.
void LevelManager_ScanBags::ShowInWindow(const ScanBags_Bag& bag, const std::array<int, 3>& order) {
    if (bag.ItemsInBag.size() < 3) return;
    const Ref<SceneObject>* window[] = {&BaggedItem1, &BaggedItem2, &BaggedItem3};
    for (int i = 0; i < 3; ++i) Widgets::SetSprite(window[i]->get(), bag.ItemsInBag[static_cast<size_t>(order[static_cast<size_t>(i)])]);
}

// Goes by currentCase and not by the bag that touched the window, so a bag merely passing through
// does not put its own things on the screen.
void LevelManager_ScanBags::UpdateCases() {
    if (currentCase == 0) return;
    if (ScanBags_Bag* bag = BagAt(currentCase)) ShowInWindow(*bag, {0, 1, 2});
}

Routine LevelManager_ScanBags::SwapBagItems() {
    ++rotations;
    while (true) {
        // Waits here until a bag is chosen; without the wait this loop would spin and never give
        // the frame back.
        if (currentCase == 0) {
            co_await WaitSeconds{ScanBagsRules::kRearrangeSeconds};
            continue;
        }
        for (const auto& order : ScanBagsRules::kArrangements) {
            co_await WaitSeconds{ScanBagsRules::kRearrangeSeconds};
            // Looks the bag up again after each wait, so a change of bag shows at the next step of
            // the rotation.
            if (ScanBags_Bag* bag = BagAt(currentCase)) ShowInWindow(*bag, order);
        }
        co_await WaitSeconds{ScanBagsRules::kRearrangeSeconds};
    }
}

void LevelManager_ScanBags::ConfirmSelection() {
    if (currentCase == 0) return;
    // Once the clock has run out the lose caption is up: a late press must not win the level.
    if (timeUpHidden) return;
    ScanBags_Bag* bag = BagAt(currentCase);
    const int objectivePosition = ObjectivePosition();
    const bool byPosition = currentCase == objectivePosition;
    // A bag passes by being the objective or by holding all the wanted things, so another bag
    // packed with the same three is accepted as well.
    if (!byPosition && !(bag && bag->isCorrectBag())) {
        if (!SoundManager::SfxMuted()) PlayOnce(GetComponent<AudioSource>(), Incorrect);
        Marker(Cross);
        return;
    }
    // isCorrectBag accepts a flagged bag outright, so a flag left on here would keep this bag
    // right after the search has moved on.
    if (byPosition && objective) objective->objective = false;
    if (TutorialDue()) {
        StartRoutine(TransitionOutOfTutorial());
        return;
    }
    Marker(Tick);
    Show(Part2Prompt, false);
    if (!SoundManager::SfxMuted()) PlayOnce(GetComponent<AudioSource>(), Correct);
    bagsCorrect += 1;
    // With 3 to find, the first two right bags go on to a new objective and the third returns
    // here.
    if (bagsCorrect >= BagsToGetCorrect) {
        StartRoutine(WaitForLevelComplete());
        return;
    }
    for (const Ref<SceneObject>& text : {TutText1, TutText2, TutText3}) Show(text, false);
    PickNewObjective();
    StartRoutine(SwapBagItems());
    if (Animator* a = ScanningArea2 ? ScanningArea2->GetComponent<Animator>() : nullptr) a->SetEnabled(true);
    for (const Ref<SceneObject>& square : {Square1, Square2, Square3}) Show(square, true);
    // The bags have already run Start by now, so the squares are filled from here, in the same
    // order Start uses: things A, B, C show as C, A, B.
    if (objective && objective->ItemsInBag.size() == 3)
        AssignSearchForItems(objective->ItemsInBag[2], objective->ItemsInBag[0], objective->ItemsInBag[1]);
}

Routine LevelManager_ScanBags::TransitionOutOfTutorial() {
    StartRoutine(ShowText());
    co_await WaitSeconds{ScanBagsRules::kTutorialPopupSeconds};
    Show(TutorialPopup, true);
}

Routine LevelManager_ScanBags::WaitForLevelComplete() {
    // The clock stops before the first wait, so it is not left running while the win caption
    // shows.
    useTimer = false;
    co_await NextFrame{};
    for (const Ref<SceneObject>& o : UIElements) Show(o, false);
    Show(Tick, false);
    Show(Cross, false);
    Show(ScanningArea1, false);
    StartRoutine(ShowText());
    co_await WaitSeconds{ScanBagsRules::kCaptionSeconds};
    // Wrong presses do not count against the player: a win passes 5.
    CompleteLevel(5);
}

void LevelManager_ScanBags::CompleteLevel(int stars) {
    // The scanner switches off, without new rotations: the level is over.
    Show(ScanningArea2, false);
    Show(ScanningArea2UI, false);
    Show(thisTimer, false);
    Widgets::Show(Grandparent(BagsCount), false);
    LevelManager::CompleteLevel(stars);
    UnlockNextDifficulty();
}

void LevelManager_ScanBags::Update() {
    LevelManager::Update();
    Widgets::SetInteractable(LeftArrow.get(), currentCase != 1);
    Widgets::SetInteractable(RightArrow.get(), currentCase != TotalBagCount);
    Widgets::SetText(BagsCount.get(), std::to_string(bagsCorrect) + "/" + std::to_string(BagsToGetCorrect));
    if (currentTime <= 0) {
        for (const Ref<SceneObject>& o : {Part1Prompt, Part2Prompt, thisTimer, ScanningArea1, ScanningArea2, GameUI}) Show(o, false);
        Widgets::Show(Grandparent(BagsCount), false);
        // ScanningArea2UI is not among the objects hidden above, so this flag is what makes
        // ConfirmSelection ignore a late press.
        timeUpHidden = true;
    }
    if (moveBags && BagsGO && currentCase >= 1 && currentCase <= static_cast<int>(BagsPositions.size())) {
        Vector3& p = BagsGO->transform.localPosition;
        Vector2 to = BagsPositions[static_cast<size_t>(currentCase - 1)];
        // Covers a share of the remaining distance each frame, so the slide slows as it arrives:
        // at a share of 0.1 with 3.2 to go, it moves 0.32, then 0.288.
        Vector2 now = Vector2::Lerp({p.x, p.y}, to, ScanBagsRules::kSlideRate * Time::deltaTime);
        p = {now.x, now.y, p.z};
    }
}

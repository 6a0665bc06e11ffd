/*
 * Runs the level from the code through the search to completion. Start draws the digits and shows
 * the first; each traced digit leaves ThisCode and calls SpawnNextNumber, and Update takes an
 * empty code as the signal for SwapParts. That routine shows the announcement, hides the dog among
 * the characters and opens the cameras, and tapping the dog leads to InitCompleteLevel. When the
 * tutorial is due, it runs instead and no code is drawn.
 */
#include "minigames/cctv/level_manager_cctv.h"

#include <algorithm>
#include <cmath>

#include "audio/sound_manager.h"
#include "core/reference_manager.h"
#include "core/scene_kit.h"
#include "core/widgets.h"
#include "engine/log.h"
#include "engine/physics/collider2d.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/slider.h"
#include "minigames/cctv/cctv_objective.h"
#include "screens/face_paint/facepaint_creator.h"

namespace {
void Show(const Ref<SceneObject>& o, bool on) {
    if (o) o->SetActive(on);
}
void ShowAll(const std::vector<Ref<SceneObject>>& list, bool on) {
    for (auto& o : list) Show(o, on);
}
void DestroyChildren(SceneObject& parent) {
    for (Transform* child : parent.transform.Children()) Destroy(child->sceneObject());
}
}  // namespace

// A difficulty outside 1 to 4 keeps the number set in the scene.
int LevelManager_CCTV::DigitsFor(int difficulty, int sceneValue) {
    switch (difficulty) {
        case 1: return 4;
        case 2: return 5;
        case 3:
        case 4: return 6;
        default: return sceneValue;
    }
}

int LevelManager_CCTV::ViewFor(float sliderValue) {
    // Written as a negation so that a NaN also gives the first view. Above zero the fraction is
    // dropped: 2.7 gives view 2, and only 4 gives view 4.
    if (!(sliderValue > 0)) return 0;
    return std::min(4, static_cast<int>(sliderValue));
}

LevelManager_CCTV* LevelManager_CCTV::Of(const Component& piece) {
    if (auto* level = piece.GetComponentInParent<LevelManager_CCTV>()) return level;
    ReferenceManager* refs = ReferenceManager::Main();
    return refs && refs->Level ? refs->Level->GetComponent<LevelManager_CCTV>() : nullptr;
}

// Said as the captions' lines are, so a line waits for the one being read out.
void LevelManager_CCTV::Dialogue(float wait, const AudioClipPtr& line) { SceneKit::Say(*this, line, wait); }

void LevelManager_CCTV::Start() {
    currentTime = OverallTime;
    if (TutorialDue()) {
        // Makes Update return at once. ThisCode is empty during the tutorial, which Update would
        // otherwise take for a finished code.
        tutorialMode = true;
        useTimer = false;
        Show(TutorialSection, true);
        StartRoutine(TutorialProcess());
        return;
    }
    Difficulty = Slot().difficulty;
    totalNums = DigitsFor(Difficulty, totalNums);
    if (totalNums > static_cast<int>(PossibleNumbers.size()))
        Log::Error("LevelManager_CCTV: a code of {} digits needs {} digit shapes, the scene has {}", totalNums, totalNums,
                   PossibleNumbers.size());
    StartRoutine(ShowYourTurnText());
    // The code must be filled before SpawnNextNumber, which shows its first digit, and before
    // Update can see it empty.
    for (int i = 0; i < totalNums; ++i) PickCode();
    SpawnNextNumber();
}

void LevelManager_CCTV::PickCode() {
    int usable = 0;
    for (auto& shape : PossibleNumbers)
        if (shape && std::find(ThisCode.begin(), ThisCode.end(), shape) == ThisCode.end()) ++usable;
    // Every shape is in the code already: no digit is added rather than drawing for ever.
    if (usable == 0) return;
    // Draws again until an unused shape comes up; the count above ensures that there is one, so
    // the loop ends.
    for (;;) {
        const Ref<SceneObject>& pick = PossibleNumbers[static_cast<size_t>(Random::Range(0, static_cast<int>(PossibleNumbers.size())))];
        if (pick && std::find(ThisCode.begin(), ThisCode.end(), pick) == ThisCode.end()) {
            ThisCode.push_back(pick);
            return;
        }
    }
}

SceneObject* LevelManager_CCTV::BackgroundOf(const Ref<SceneObject>& shape) const {
    const auto at = std::find(PossibleNumbers.begin(), PossibleNumbers.end(), shape);
    // A shape that is not in the list gives the index just past its end, which yields null when
    // the two lists are equally long.
    const size_t index = static_cast<size_t>(at - PossibleNumbers.begin());
    return index < PossibleNumberBackgrounds.size() ? PossibleNumberBackgrounds[index].get() : nullptr;
}

// Also called after the last digit, when the code is empty: then it only plays the sound and
// clears the pad.
void LevelManager_CCTV::SpawnNextNumber() {
    if (!SoundManager::SfxMuted()) PlayOnce(GetComponent<AudioSource>(), CorrectNumber);
    if (!ThisCode.empty()) {
        Show(ThisCode.front(), true);
        if (SceneObject* background = BackgroundOf(ThisCode.front())) background->SetActive(true);
    }
    if (!Fingerprint) return;
    if (auto* pad = Fingerprint->GetComponent<Facepaint_Creator>()) pad->created = false;
    DestroyChildren(*Fingerprint);
}

void LevelManager_CCTV::Update() {
    if (tutorialMode) return;
    LevelManager::Update();
    const int view = ViewFor(Slider ? Slider->value() : 0);
    const Ref<SceneObject>* cameras[] = {&Camera1, &Camera2, &Camera3, &Camera4, &Camera5};
    for (int i = 0; i < 5; ++i) Show(*cameras[i], i == view);
    if (ThisCode.empty() && !part1Complete) {
        if (Fingerprint) DestroyChildren(*Fingerprint);
        StartRoutine(SwapParts());
    }
    if (currentTime <= 0) {
        ShowAll(Part1, false);
        ShowAll(Part2, false);
    }
}

Routine LevelManager_CCTV::SwapParts() {
    // Set before the first wait, so that Update does not start a second swap while this one runs.
    part1Complete = true;
    co_await WaitSeconds{1};
    ShowAll(Part1, false);
    Show(MissingCharacter, true);
    Show(InGameUI1, false);
    Show(InGameUI2, false);
    co_await WaitSeconds{3};
    Show(InGameUI1, true);
    Show(InGameUI2, true);
    Show(MissingCharacter, false);
    // Done while the views are still off, so the search opens with everyone in place.
    RandomiseCharacters();
    ShowAll(Part2, true);
}

void LevelManager_CCTV::RandomiseCharacters() {
    std::erase_if(PossibleCharacters, [](const Ref<SceneObject>& c) { return !c; });
    if (PossibleCharacters.empty()) {
        Log::Error("LevelManager_CCTV: no characters to hide the missing one among");
        return;
    }
    const size_t pick = static_cast<size_t>(Random::Range(0, static_cast<int>(PossibleCharacters.size())));
    SceneObject& objective = *PossibleCharacters[pick];
    // The characters start inactive, so the search has to include inactive children.
    if (auto* sprite = objective.GetComponentInChildren<SpriteRenderer>(true)) sprite->sprite = ObjectiveSprite;
    objective.AddComponent<CCTV_Objective>();
    objective.transform.localScale = {0.75f, 0.75f, 0.75f};
    objective.SetName("Objective");
    objective.SetActive(true);
    Clips::Play(&objective, "CCTVPulse2");
    // Taken out of the list so that the loop below cannot switch the objective off. Each of the
    // others is shown or hidden by an even draw.
    PossibleCharacters.erase(PossibleCharacters.begin() + static_cast<std::ptrdiff_t>(pick));
    for (auto& other : PossibleCharacters) other->SetActive(Random::Range(0, 2) == 0);
}

void LevelManager_CCTV::InitCompleteLevel() {
    for (auto& o : Part2Ending)
        if (o) Destroy(*o);
    ShowAll(Part1, false);
    if (Fingerprint)
        if (auto* pad = Fingerprint->GetComponent<Collider2D>()) pad->SetEnabled(false);
    StartRoutine(CompletionWait());
}

Routine LevelManager_CCTV::CompletionWait() {
    StartRoutine(ShowText());
    co_await WaitSeconds{3.1f};
    CompleteLevel(5);
}

void LevelManager_CCTV::CompleteLevel(int stars) {
    useTimer = false;
    Show(thisTimer, false);
    LevelManager::CompleteLevel(stars);
    // Unlike most minigames, completing the last difficulty does not mark every level done.
    SlotFields progress = Slot();
    // With curMax 2 and max 4, completing difficulty 2 raises curMax to 3. Replaying difficulty 1
    // changes nothing, and curMax does not pass max.
    if (progress.curMax == progress.difficulty && progress.curMax < progress.max) progress.curMax += 1;
}

Routine LevelManager_CCTV::TutorialProcess() {
    co_await WaitSeconds{1};
    Show(TutorialHand, true);
    Show(Number, true);
    Show(TutText1, true);
    co_await WaitSeconds{4};
    Show(TutText1, false);
    Show(TutText2, true);
    Dialogue(0, Line1);
    // With the 14.5 second clip this waits 6 seconds, so the second screen comes 10 seconds after
    // the hand. The lower bound of zero avoids a negative wait for a clip shorter than 8.5
    // seconds.
    co_await WaitSeconds{std::max(0.0f, Clips::Length(TutorialHand.get(), "TutorialHandLvl6") - 8.5f)};
    Dialogue(2, Line2);
    Show(Number, false);
    Show(SecondScreen, true);
    Show(TutText1, false);
    Show(TutText2, false);
    Show(TutText3, true);
    // The popup then comes 16 seconds after the hand, past the end of its 14.5 second clip.
    co_await WaitSeconds{6};
    Show(TutorialPopup, true);
}

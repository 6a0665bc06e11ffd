/*
 * Greets the child in the station hub and keeps the wardrobe shut until the rank allows it. Start
 * picks a greeter and takes control away from the child; the Greet routine walks the greeter in
 * and then calls Arrived, which shows the bubble, speaks the line and gives control back. A tap
 * can reach Arrived early through EndGreeting, and the greeting flag decides whether there is
 * still a walk to cut short.
 */
#include "screens/police_station.h"

#include "audio/sound_manager.h"
#include "core/click_collider.h"
#include "core/game_manager.h"
#include "core/rank.h"
#include "core/scene_kit.h"
#include "core/widgets.h"
#include "engine/analytics.h"
#include "engine/log.h"
#include "engine/random.h"
#include "screens/customisation/ui_customisation.h"

// A greeter without a "Sprite" child stands in as its own picture; null comes back only when no
// greeter is set.
SceneObject* LevelManager_Station::CharacterSprite() const {
    if (!TutorialCharacter) return nullptr;
    Transform* sprite = TutorialCharacter->transform.Find("Sprite");
    return sprite ? &sprite->sceneObject() : TutorialCharacter.get();
}

void LevelManager_Station::Start() {
    Log::Info("Police Station");
    Analytics::Active().SetCurrentScreen("PoliceStation");
    if (TutorialCharacters.empty()) {
        if (GameManager::instance) GameManager::instance->playerHasControl = true;
        return;
    }
    const int i = Random::Range(0, static_cast<int>(TutorialCharacters.size()));
    chosen = i;
    TutorialCharacter = TutorialCharacters[static_cast<size_t>(i)];
    // With three greeters and two bubbles, index 2 gets no bubble, and Arrived then only speaks.
    SpeechBubble = i < static_cast<int>(TutorialCharBubbles.size()) ? TutorialCharBubbles[static_cast<size_t>(i)] : nullptr;
    if (TutorialCharacter) TutorialCharacter->SetActive(true);
    // Hidden until Greet switches it on for the walk, so the greeter is not seen standing at its
    // resting place first.
    Widgets::SetImageEnabled(CharacterSprite(), false);
    if (GameManager::instance) GameManager::instance->playerHasControl = false;
    greeting = true;
    StartRoutine("Greet", Greet());
}

Routine LevelManager_Station::Greet() {
    SceneObject* who = TutorialCharacter.get();
    Widgets::SetImageEnabled(CharacterSprite(), true);
    Animators::SetBool(who, "isMoving", true);
    Clips::Play(who, "MoveIntoScene");
    // The scene's walk clip lasts 2 seconds, so an undisturbed greeting gives control after about
    // 2 seconds and stops talking at about 4.8.
    co_await WaitSeconds{Clips::DefaultLength(who)};
    Arrived();
    co_await WaitSeconds{2.8f};
    Animators::SetBool(TutorialCharacter.get(), "isTalking", false);
}

void LevelManager_Station::Arrived() {
    greeting = false;
    SceneObject* who = TutorialCharacter.get();
    Animators::SetBool(who, "isMoving", false);
    Animators::SetBool(who, "isTalking", true);
    if (SpeechBubble) {
        SpeechBubble->SetActive(true);
        Clips::Play(SpeechBubble.get(), "PopInBubble");
    }
    // The greeter says what its bubble says.
    if (chosen < static_cast<int>(TutorialCharLines.size())) SceneKit::Say(*this, TutorialCharLines[static_cast<size_t>(chosen)]);
    if (GameManager::instance) GameManager::instance->playerHasControl = true;
}

// Arrived clears the flag, so further taps do nothing. The routine has to stop first, or it would
// reach Arrived as well and say the line twice.
void LevelManager_Station::EndGreeting() {
    if (!greeting) return;
    StopRoutine("Greet");
    Arrived();
}

void EndGreetingOnTap::OnTouchDown() {
    if (station) station->EndGreeting();
}

bool WardrobeLock::Open() {
    GameManager* gm = GameManager::instance;
    return gm && OpensDressUp(gm->currentRank);
}

void WardrobeLock::Update() {
    const bool open = Open();
    if (wayIn && wayIn->enabled() != open) wayIn->SetEnabled(open);
    // The padlock should be active exactly when the way is shut, so equal values mean it is out of
    // step.
    if (padlock && padlock->activeSelf() == open) padlock->SetActive(!open);
}

// Does not change the scene itself: the ClickCollider does that, and only while Update keeps it
// enabled.
void WardrobeLock::OnTouchDown() {
    SoundManager* sm = SoundManager::instance;
    if (Open()) UI_Customisation::enteredFromHub = true;
    else if (sm) SceneKit::SayOneOf(*this, sm->CustomisationLocked, "CustomisationLocked");
}

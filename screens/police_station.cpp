#include "screens/police_station.h"

#include "core/game_manager.h"
#include "core/widgets.h"
#include "engine/analytics.h"
#include "engine/log.h"
#include "engine/random.h"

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
    TutorialCharacter = TutorialCharacters[static_cast<size_t>(i)];
    SpeechBubble = i < static_cast<int>(TutorialCharBubbles.size()) ? TutorialCharBubbles[static_cast<size_t>(i)] : nullptr;
    if (TutorialCharacter) TutorialCharacter->SetActive(true);
    Widgets::SetImageEnabled(CharacterSprite(), false);
    if (GameManager::instance) GameManager::instance->playerHasControl = false;
    StartRoutine(Greet());
}

Routine LevelManager_Station::Greet() {
    SceneObject* who = TutorialCharacter.get();
    Widgets::SetImageEnabled(CharacterSprite(), true);
    Animators::SetBool(who, "isMoving", true);
    Clips::Play(who, "MoveIntoScene");
    co_await WaitSeconds{Clips::DefaultLength(who)};
    who = TutorialCharacter.get();
    Animators::SetBool(who, "isMoving", false);
    Animators::SetBool(who, "isTalking", true);
    if (SpeechBubble) {
        SpeechBubble->SetActive(true);
        Clips::Play(SpeechBubble.get(), "PopInBubble");
    }
    if (GameManager::instance) GameManager::instance->playerHasControl = true;
    co_await WaitSeconds{2.8f};
    Animators::SetBool(TutorialCharacter.get(), "isTalking", false);
}

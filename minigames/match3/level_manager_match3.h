#pragma once
// The match-3 level: a timed run (no clock in the unlimited mode) won when enough objective
// panels are ticked, a tutorial that shows three chains on hand-placed sweets and ends at the
// shuffle button or the shared popup, and the unlock rule of the slot it shares with the sweets:
// a win raises the unlocked difficulty only from the slot's top level, to every level done.
#include <vector>

#include "core/level_manager.h"
#include "engine/audio_clip.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class Button;
class Match3_GamePlay;

class LevelManager_Match3 : public LevelManager {
public:
    std::vector<Ref<SceneObject>> overallGameComponents;
    int totalScore = 0;
    int ScoreToCompleteLevel = 3;
    Ref<Button> ShuffleButton;
    Ref<SceneObject> TutorialGO, TutorialFinger, TutorialLine, TutorialLine2, TutorialLine3, TutorialMegaSweet;
    std::vector<Ref<SceneObject>> TutorialSweetsRight, TutorialSweetsRightReplacements;
    std::vector<Ref<SceneObject>> TutorialSweetsLeft, TutorialSweetsLeftReplacements;
    std::vector<Ref<SceneObject>> TutorialSpecialSweets, TutorialSpecialSweetsAll, TutorialSweetsAllReplacements;
    AudioClipPtr Line1, Line2, Line3, Line4;
    // The written form of each line, shown while it is spoken; the shared popup at the end; the
    // countdown bar, hidden in the unlimited mode.
    std::vector<Ref<SceneObject>> TutorialCaptions;
    Ref<SceneObject> TutPopup;
    Ref<SceneObject> TimerGO;
    // From the finger's origin to its fingertip, to point at the demonstration sweets.
    Vector3 fingerTipOffset;

    void Start() override;
    void AddScore(int scoreToAdd);
    void CompleteLevel(int stars) override;

    // The tutorial plays instead of the level (never in the unlimited mode, which has none).
    bool InTutorial() const;
    // Won, or out of time: no chain pops and no objective scores any more.
    bool RunOver() const;
    Match3_GamePlay* Board() const;

private:
    Routine TutorialScript();
    void ShowCaption(int line);
    void PointAt(const Ref<SceneObject>& sweet);
    Routine Highlight(std::vector<Ref<SceneObject>> sweets, float scale, float step);
    Routine ShowOneByOne(std::vector<Ref<SceneObject>> objects, float step);
};

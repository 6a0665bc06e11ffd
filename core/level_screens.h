/*
 * Holds the handles that the screen builder fills in and that the level's end sequence shows,
 * hides or writes to, along with the button handlers of the try-again screen.
 */
#pragma once
// The two end-of-level screens every minigame shares: try again and well done.
#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class UI_TryAgain : public Component {
public:
    Ref<SceneObject> ProgressBar;
    Ref<SceneObject> RankStars, RankStarsCommissioner, curRank, nextRank;
    // NotCommissioner is the parent of the bar and its rank labels, Commissioner of
    // RankStarsCommissioner, so switching these two objects switches everything beneath them.
    Ref<SceneObject> Commissioner, NotCommissioner;

    void TryAgainBttn();
    void ExitBttn();
    void OnEnable() override;
};

class UI_WellDoneScreen : public Component {
public:
    Ref<SceneObject> ProgressBar;
    Ref<SceneObject> RankStars, curRank, nextRank;
    Ref<SceneObject> CommissionerProgressBar, CommissionerProgressBarBG;
    Ref<SceneObject> SingleStarText, MultipleStarText;
    AudioClipPtr ContinueBttnSfx;
    Ref<SceneObject> Star_1, Star_2, Star_3;
    Ref<SceneObject> Balloons;
    Ref<SceneObject> Commisioner;
    Ref<SceneObject> CommissionerRankStars;
    // Each double star lies exactly where the plain and triple star of the same number do, so
    // showing more than one kind at once would stack them.
    Ref<SceneObject> DoubleStar1, DoubleStar2, DoubleStar3;
    Ref<SceneObject> ContinueBttn;
    Ref<SceneObject> TripleStar1, TripleStar2, TripleStar3;
    Ref<SceneObject> RateUs;
    Ref<SceneObject> PlusRankStars, CommissionerPlusRankStars;
    Ref<SceneObject> Mask;

    void PlaySFX(const AudioClipPtr& Sound);
    void OnEnable() override;
};

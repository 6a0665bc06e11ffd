#pragma once
// A difficulty star of the popup. Its object's name gives its row: "Star1".."Star3" three
// levels, "Star4", "Star5" two levels, "Star6" one level. A selected star shows its image.
#include "engine/audio_source.h"
#include "engine/component.h"

class MS_PopupMain;

class MS_LevelPopup : public Component {
public:
    int lvlID = 0;
    AudioClipPtr ClickSound;  // played on the progress singleton's AudioSource

    // Preselects the highest unlocked level of the slot when this star's row is shown.
    void CheckLevel(int lvlID);
    // The next run's difficulty for slots 1 to 10.
    void AssignDifficulty(int difficulty);

    void OnEnable() override;
    void OnTouchDown() override;

private:
    MS_PopupMain* Popup() const;
    // Selects the stars of `on` and deselects those of `off` (numbers 1..6).
    void Select(std::initializer_list<int> on, std::initializer_list<int> off = {});
};

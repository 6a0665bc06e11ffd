#pragma once
// Stands before everything that leaves the game or spends: store pages, web pages, e-mail,
// rate-us, more games, house adverts. Installed as the application's link gate, so no address
// opens without it. It asks for a grown-up's task a pre-reader cannot do by chance: the number
// is written in words ("Tap the numbers: forty-two") and never spoken, and the answer is two
// taps on the digits 1 to 9. The spoken line only asks the child to fetch a grown-up. A wrong
// digit, the close button or the back key refuses.
#include <functional>
#include <string>
#include <vector>

#include "engine/audio_source.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "qzutils/singleton.h"

class ParentalGate : public QZUtils::Singleton<ParentalGate> {
public:
    // Whether voice lines are muted (the game's effects switch), set by the program.
    static inline std::function<bool()> voiceMuted;

    // Makes the gate the application's link gate.
    static void Install();
    // Shows the gate; `onPassed` runs only once the task was done. While the gate is open a
    // second request is refused.
    void Ask(std::function<void()> onPassed);
    bool IsShowing() const { return panel && panel->activeSelf(); }
    // The number asked for, in digits and in the words shown.
    int Number() const { return number; }
    static std::string InWords(int number);

    void Digit(int digit);
    void Refuse();
    void Update() override;

protected:
    void Constructor() override;

private:
    void Build();
    void Close();
    Ref<SceneObject> panel, task;
    Ref<AudioSource> voice;
    std::function<void()> pending;
    int number = 0;
    std::vector<int> typed;
};

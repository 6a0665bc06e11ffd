/*
 * Holds back an action until someone taps the two digits of a number shown in words. A request
 * stores its callback, draws a number and shows the panel; the taps then lead either to the
 * callback or to a refusal, and both ends go through the same closing step. Whether the panel is
 * active is the one sign that a request is open, so taps, refusals and the back key are ignored
 * while it is hidden.
 */
#include "services/parental_gate.h"

#include "engine/application.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/voice_lines.h"
#include "qzutils/editor_debug.h"

using QZUtils::EditorDebug;

namespace {
// Above every screen of the game, below only an advert's own card.
constexpr int kGateOrder = 20000;

Text& AddLabel(SceneObject& parent, const std::string& name, const std::string& text, Vector2 at, Vector2 size, int fontSize) {
    SceneObject& obj = CreateUIObject(name, parent, size, at);
    auto& label = obj.AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = Color{0.12f, 0.16f, 0.35f, 1};
    return label;
}
}  // namespace

// The gate is looked up when a link is opened, so Install() may run before the gate exists. With
// no gate the link stays closed and a warning is logged.
void ParentalGate::Install() {
    Application::SetLinkGate([](const std::string& url, std::function<void()> open) {
        ParentalGate* gate = Instance();
        if (!gate) {
            EditorDebug::LogWarning("ParentalGate: no gate to ask before opening {0}; not opened", url);
            return;
        }
        gate->Ask(std::move(open));
    });
}

// Handles 0 to 99 and falls back to plain digits outside that range. 42 takes "forty" from 42 / 10
// and "two" from 42 % 10, joined by a hyphen; 40 has no remainder and stays "forty".
std::string ParentalGate::InWords(int n) {
    static const char* kOnes[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    static const char* kTeens[] = {"ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                   "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static const char* kTens[] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
    if (n < 0 || n > 99) return std::to_string(n);
    if (n < 10) return kOnes[n];
    if (n < 20) return kTeens[n - 10];
    return std::string(kTens[n / 10]) + (n % 10 ? std::string("-") + kOnes[n % 10] : "");
}

void ParentalGate::Constructor() {
    MarkPersistent(sceneObject());
    Build();
}

// Builds the card once and leaves it hidden. Showing and hiding switches the shade below the root,
// so the root, which carries this component, is not switched off with it.
void ParentalGate::Build() {
    SceneObject& root = sceneObject();
    root.AddComponent<Canvas>().sortingOrder = kGateOrder;
    RectTransform::Of(root).sizeDelta = {Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    voice = root.AddComponent<AudioSource>();
    SceneObject& shade = CreateUIObject("GatePanel", root, {Canvas::kReferenceWidth, Canvas::kReferenceHeight});
    shade.AddComponent<Image>().color = Color{0, 0, 0, 0.6f};  // takes every touch below it
    panel = shade;
    SceneObject& card = CreateUIObject("GateCard", shade, {1100, 900});
    auto& back = card.AddComponent<Image>();
    back.sprite = Sprite::Load("ui/panel");
    back.type = ImageType::Sliced;
    AddLabel(card, "GateTitle", "For grown-ups", {0, 370}, {1000, 90}, 64);
    task = &AddLabel(card, "GateTask", "", {0, 275}, {1000, 80}, 52).sceneObject();
    Ref<ParentalGate> self = *this;
    for (int d = 1; d <= 9; ++d) {
        int row = (d - 1) / 3, col = (d - 1) % 3;
        // Three rows of three keys centred on x = 0: 1 lands at (-210, 110), 5 at (0, -80) and 9
        // at (210, -270).
        SceneObject& key = CreateUIObject("GateDigit" + std::to_string(d), card, {170, 170}, {(col - 1) * 210.0f, 110 - row * 190.0f});
        key.AddComponent<Image>().sprite = Sprite::Load("ui/button_round_base");
        key.AddComponent<Button>().onClick.AddListener([self, d] {
            if (self) self->Digit(d);
        });
        AddLabel(key, "Label", std::to_string(d), {0, 0}, {170, 170}, 84);
    }
    SceneObject& close = CreateUIObject("GateClose", card, {150, 150}, {470, 370});
    close.AddComponent<Image>().sprite = Sprite::Load("ui/button_close");
    close.AddComponent<Button>().onClick.AddListener([self] {
        if (self) self->Refuse();
    });
    shade.SetActive(false);
}

void ParentalGate::Ask(std::function<void()> onPassed) {
    // A second request is dropped for good: its callback is neither kept nor run.
    if (IsShowing()) {
        EditorDebug::Log("ParentalGate: already asking; the new request is refused");
        return;
    }
    pending = std::move(onPassed);
    typed.clear();
    // Two digits from 1 to 9: no zero key is needed, and a chance pair is 1 in 81.
    number = Random::Range(1, 10) * 10 + Random::Range(1, 10);
    if (Text* t = task ? task->GetComponent<Text>() : nullptr) t->text = "Tap the numbers: " + InWords(number);
    if (panel) panel->SetActive(true);
    EditorDebug::Log("ParentalGate: asking a grown-up");
    // With no voiceMuted function set, the line is spoken.
    bool muted = voiceMuted && voiceMuted();
    if (voice && !muted)
        if (AudioClipPtr line = VoiceLines::Load("ask_grown_up")) voice->PlayOneShot(line);
}

// Checks each tap as it comes: for 42 the first must be 4 (42 / 10) and the second 2 (42 % 10). A
// wrong first digit refuses without waiting for the second.
void ParentalGate::Digit(int digit) {
    if (!IsShowing()) return;
    typed.push_back(digit);
    int expected = typed.size() == 1 ? number / 10 : number % 10;
    if (digit != expected) {
        Refuse();
        return;
    }
    if (typed.size() < 2) return;
    EditorDebug::Log("ParentalGate: passed");
    // Taken out first because Close() empties pending. Closing before the action runs lets that
    // action call Ask() again without being turned away or having its new request wiped.
    auto action = std::move(pending);
    Close();
    if (action) action();
}

// The caller is not told of a refusal; its callback is discarded unrun.
void ParentalGate::Refuse() {
    if (!IsShowing()) return;
    EditorDebug::Log("ParentalGate: refused");
    Close();
}

void ParentalGate::Close() {
    pending = {};
    typed.clear();
    if (voice) voice->Stop();
    if (panel) panel->SetActive(false);
}

void ParentalGate::Update() {
    // The key is taken only if the gate was showing, so a closed gate leaves it to other code.
    if (IsShowing() && Input::BackKeyDown()) {
        Refuse();
        Input::TakeBackKey();
    }
}

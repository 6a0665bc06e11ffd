/*
 * Assembles the dress-up screen in one pass: the world picture and character first, then the
 * canvas with stand, arrows, home button and rank board, then the tutorial hands, lock screen,
 * rate prompt and back key. The helpers create objects and hand references to the components that
 * run the screen; UI_Customisation and CM_ClothesStand hold each other through Ref. Order matters:
 * the stand must exist before the arrows and lock screen that refer to it, and the back key comes
 * after the lock screen because it reads it from the stand.
 */
#include "screens/customisation/customisation_scene.h"

#include <string>

#include "content/game_data.h"
#include "content/synth.h"
#include "core/back_key.h"
#include "core/game_manager.h"
#include "core/menu_rank_popup.h"
#include "core/player.h"
#include "core/rate_me_popup.h"
#include "core/scene_kit.h"
#include "core/widgets.h"
#include "engine/clip_player.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "screens/customisation/cm_clothes_stand.h"
#include "screens/customisation/ui_customisation.h"
#include "screens/customisation/ui_locked_screen.h"

using SceneKit::ButtonElement;
using SceneKit::Element;
using SceneKit::Label;

namespace CustomisationScene {
namespace {
// The room's art is 19.2 units wide; drawn to fill the camera's 17.8.
constexpr float kRoomScale = 0.926f;
// The officer stands on the rug left of the middle, most of the screen's height.
constexpr Vector3 kCharacterAt{-3.4f, -0.55f, 0};
constexpr float kCharacterScale = 0.8f;
// The stand on the right: the suit on its hanger, the hat above it, arrows either side.
constexpr Vector2 kSuitAt{470, -130}, kHatOffset{0, 350};
// Measured from the centre of the suit or hat, so the suit's arrows land at x 185 and 755 (470
// minus and plus 285), outside the 360-wide suit, which spans 290 to 650.
constexpr float kArrowReach = 285;
constexpr Vector2 kCaptionAt{310, 95};  // from the bottom edge

// Reaches the graphics that exist at the moment of the call, so it has to run after the last child
// is added. Anything added later would still catch touches meant for the buttons beneath.
void NoTouch(SceneObject& o) {
    for (auto* g : o.GetComponentsInChildren<Graphic>(true)) g->raycastTarget = false;
}

// A pointing hand bobbing towards a button; `voiceLine` with a caption says what to do.
SceneObject& HandPrompt(SceneObject& tutorial, const std::string& name, Vector2 at, const std::string& text = {},
                        const std::string& voiceLine = {}) {
    // Built hidden; the controller shows one prompt at a time. The parts inside are built active,
    // so switching this one object shows or hides hand and caption together.
    SceneObject& prompt = Element(tutorial, name, {}, false, {}, {1920, 1080});
    SceneObject& hand = Element(prompt, name + "Hand", "ui/hint_hand", true, at, {150, 150});
    AnimationClip bob("Bob", 1.0f, true);
    // The keys hold whole positions, not offsets, so the target is added to each. The hand's
    // centre moves between 70 and 100 units below the button, and the last key equals the first so
    // the loop has no jump.
    bob.AddPositionKey("", 0, {at.x, at.y - 70, 0})
        .AddPositionKey("", 0.5f, {at.x, at.y - 100, 0})
        .AddPositionKey("", 1.0f, {at.x, at.y - 70, 0});
    Clips::Add(hand, std::move(bob), true);
    hand.GetComponent<ClipPlayer>()->playAutomatically = true;
    if (!text.empty()) {
        // Low between the officer and the stand, clear of the rank board and the buttons.
        SceneObject& caption = SceneKit::Anchor(SceneKit::Caption(prompt, name + "Caption", text, voiceLine), SceneKit::kBottom);
        // Anchored to the bottom, the plate takes its position from that edge. The text is the
        // caption's first child and gets 30 units less on each side and 10 less above and below,
        // to stay inside the plate.
        auto& plate = *caption.GetComponent<RectTransform>();
        plate.anchoredPosition = kCaptionAt;
        plate.sizeDelta = {1100, 160};
        caption.transform.GetChild(0).sceneObject().GetComponent<RectTransform>()->sizeDelta = {1040, 140};
        caption.SetActive(true);
    }
    NoTouch(prompt);
    return prompt;
}

// Ten badges along the top, the ranks held ticked and the current one ringed.
void RankBoard(SceneObject& canvas) {
    GameManager* gm = GameManager::instance;
    SceneObject& board = Element(canvas, "RankBoard", "ui/button_pill_base", true, {90, 452}, {1320, 150});
    auto& cm = board.AddComponent<CM_Rank>();
    // Without a GameManager the board is still drawn, from the game's own rank list.
    const auto& ranks = gm ? gm->Ranks : GameRanks();
    for (int i = 0; i < 10; ++i) {
        // Centres the row on the board: badge 0 sits at -585 and badge 9 at -585 + 1170 = 585, so
        // the outermost 110-wide badges end at 640, inside the board's half width of 660.
        const float x = -585.0f + 130.0f * static_cast<float>(i);
        SceneObject& outline = Element(board, "RankOutline" + std::to_string(i + 1), "map/icon_outline", false, {x, 0}, {136, 136});
        // A list shorter than ten leaves null here, and that place shows the blank rank picture
        // instead of reading past the end.
        const Rank* rank = i < static_cast<int>(ranks.size()) ? ranks[static_cast<size_t>(i)] : nullptr;
        SceneObject& badge = Element(board, "RankBadge" + std::to_string(i + 1), {}, true, {x, 0}, {110, 110});
        Widgets::SetSprite(&badge, rank ? rank->RankIcon : SceneKit::Art("ranks/rank_none"));
        // A rank not held yet is dimmed, with a star for the stars it still needs.
        SceneObject& disabled = Element(badge, "Disabled", "ranks/rank_none", true, {}, {110, 110});
        Widgets::SetColor(&disabled, {1, 1, 1, 0.7f});
        Element(badge, "StarNeeded", "ui/star", false, {38, 38}, {52, 52});
        SceneObject& tick = Element(board, "RankTick" + std::to_string(i + 1), "ui/tick", false, {x + 38, -38}, {56, 56});
        // The three lists are filled in the same pass, so one index means the same rank's badge,
        // tick and ring in each. Keep them in step when changing the loop.
        cm.Ranks.push_back(badge);
        cm.RankTicks.push_back(tick);
        cm.RankOL.push_back(outline);
    }
    NoTouch(board);
}

// The lock screen: the suit or hat reached for, under a padlock, and the rank that opens it.
void LockScreen(CM_ClothesStand& stand) {
    SceneObject& screen = SceneKit::UICanvas("LockCanvas", 30);
    SceneObject& popup = Element(screen, "ItemLocked", {}, false, {}, {1920, 1080});
    Widgets::SetColor(&popup, {0, 0, 0, 0.55f});
    auto& locked = popup.AddComponent<UI_LockedScreen>();
    Element(popup, "LockedPanel", "ui/panel", true, {0, 0}, {1000, 760});
    Label(popup, "LockedTitle", "Not yet!", true, {0, 300}, 80);
    // UI_LockedScreen finds this object, "rankBadge" and "rankName" by name at run time. Renaming
    // one here without changing the lookup there leaves that part unfilled.
    Element(popup, "unlockSuit", {}, true, {-220, 20}, {360, 400}).AddComponent<Image>().preserveAspect = true;
    Element(popup, "LockedPadlock", "ui/padlock", true, {-120, -110}, {140, 140});
    Label(popup, "LockedHint", "Collect stars to become", true, {230, 150}, 44, {440, 120});
    Element(popup, "rankBadge", "ranks/rank_none", true, {230, 10}, {170, 170});
    Label(popup, "rankName", "", true, {230, -120}, 56, {460, 80});
    Ref<UI_LockedScreen> handler = locked;
    ButtonElement(popup, "LockedContinue", "ui/button_continue",
                  [handler] {
                      if (handler) handler->ContinueBttn();
                  },
                  {0, -290});
    // The stand shows the popup, not its canvas, so the canvas stays active and the popup alone is
    // switched on and off.
    stand.lockedScreen = popup;
}

// Builds the suit display, the hat as its child and the shake, and fills the stand's lists from
// the game data. The hat being a child, it moves along when the suit's object shakes.
CM_ClothesStand& Stand(SceneObject& canvas) {
    Element(canvas, "StandRack", "customisation/rack", true, {kSuitAt.x, kSuitAt.y + 160}).GetComponent<Image>()->raycastTarget = false;
    SceneObject& standObj = Element(canvas, "ClothesStand", {}, true, kSuitAt, {360, 400});
    standObj.AddComponent<Image>().raycastTarget = false;
    auto& stand = standObj.AddComponent<CM_ClothesStand>();
    // Both suit lists grow together so that suit i on the stand is suit i on the character. The
    // data's order is kept, and the unlocking by rank depends on that order; the same holds for
    // the three hat lists below.
    for (const Clothing* suit : GameClothing()) {
        stand.playerSuits.push_back(suit);
        stand.Suits.push_back(suit->LockedSprite);
    }
    for (const Hats& hat : GameHats()) {
        stand._hatList.push_back(hat);
        stand.HatList.push_back(hat.HatUnlockSprite);
        stand.hatNames.push_back(hat.HatName);
    }
    SceneObject& hat = Element(standObj, "StandHat", {}, true, kHatOffset, {300, 200});
    hat.AddComponent<Image>().raycastTarget = false;
    stand.Hats = hat;
    stand.BttnPressed = SynthSound("click");
    // Left alone, the stand wiggles on its rail now and then.
    auto& shake = standObj.AddComponent<Animator>();
    // A state without a clip: the stand is at rest in it.
    shake.AddState("New State");
    AnimationClip wiggle("Shake", 1.8f, true);
    const float xs[] = {0, -16, 16, -12, 12, 0};
    // Keys fall at 0, 0.1 up to 0.5 seconds, each the stand's own position plus a sideways offset.
    // The clip lasts 1.8 seconds, so every loop is half a second of wiggle and 1.3 of rest. Moving
    // the stand by other means than kSuitAt would make it jump back here.
    for (int k = 0; k < 6; ++k) wiggle.AddPositionKey("", 0.1f * static_cast<float>(k), {kSuitAt.x + xs[k], kSuitAt.y, 0});
    wiggle.AddScaleKey("", 0, {1, 1, 1}).AddScaleKey("", 0.25f, {1.06f, 1.06f, 1}).AddScaleKey("", 0.5f, {1, 1, 1});
    shake.AddState("Shake", std::move(wiggle));
    stand.Shake = shake;
    return stand;
}
}  // namespace

void Build() {
    ReferenceManager& refs = SceneKit::MainCamera();
    SceneKit::TransitionStar(refs);
    SceneKit::WorldPicture(nullptr, "Room", "customisation/background", {0, 0, 1}, kRoomScale);

    PlayerCharacter::Touchable(PlayerCharacter::InWorld(nullptr, "Character", kCharacterAt, kCharacterScale, 10));

    SceneObject& canvas = SceneKit::UICanvas("CustomisationCanvas", 0);
    auto& ui = canvas.AddComponent<UI_Customisation>();
    CM_ClothesStand& stand = Stand(canvas);
    ui.Clothes = stand;
    stand.Screen = ui;
    Ref<CM_ClothesStand> s = stand;
    // The canvas is captured by reference because this helper is used up within Build. The click
    // handler inside outlives Build, so it keeps its own copies of the Ref and of the member
    // pointer saying which step to take.
    auto arrow = [&canvas, s](const char* name, const char* art, Vector2 at, void (CM_ClothesStand::*step)()) {
        return &ButtonElement(
            canvas, name, art,
            [s, step] {
                if (s) (s.get()->*step)();
            },
            at);
    };
    const Vector2 hatAt = kSuitAt + kHatOffset;
    // The one arrow not handed to the controller, which switches the others off when the tutorial
    // starts. It is kept here to place the first hand over it.
    SceneObject* nextSuit = arrow("NextSuit", "ui/button_arrow_right", {kSuitAt.x + kArrowReach, kSuitAt.y}, &CM_ClothesStand::NextSuit);
    ui.PrevBttn = arrow("PreviousSuit", "ui/button_arrow_left", {kSuitAt.x - kArrowReach, kSuitAt.y}, &CM_ClothesStand::PreviousSuit);
    ui.NextHatBttn = arrow("NextHat", "ui/button_arrow_right", {hatAt.x + kArrowReach, hatAt.y}, &CM_ClothesStand::NextHat);
    ui.PrevHatBttn = arrow("PreviousHat", "ui/button_arrow_left", {hatAt.x - kArrowReach, hatAt.y}, &CM_ClothesStand::PreviousHat);
    Ref<UI_Customisation> screen = ui;
    ui.HomeBttnRef = ButtonElement(canvas, "HomeButton", "ui/button_home",
                                   [screen] {
                                       if (screen) screen->HomeBttn();
                                   },
                                   {-840, 440});
    RankBoard(canvas);

    // The first visit's tutorial: next suit, next hat, home.
    SceneObject& tutorialCanvas = SceneKit::UICanvas("TutorialCanvas", 20);
    SceneObject& tutorial = Element(tutorialCanvas, "Tutorial", {}, false, {}, {1920, 1080});
    const Vector2 nextSuitAt = nextSuit->GetComponent<RectTransform>()->anchoredPosition;
    ui.handPrompt1 = HandPrompt(tutorial, "HandPrompt1", nextSuitAt, "Tap the arrow to try on a new uniform!", "customisation_tut_suit");
    ui.handPrompt2 = HandPrompt(tutorial, "HandPrompt2", {kSuitAt.x - kArrowReach, kSuitAt.y});
    ui.handPrompt3 = HandPrompt(tutorial, "HandPrompt3", {hatAt.x + kArrowReach, hatAt.y}, "Now tap the arrow to change your hat!",
                                "customisation_tut_hat");
    ui.handPrompt4 = HandPrompt(tutorial, "HandPrompt4", {hatAt.x - kArrowReach, hatAt.y});
    // Repeats the home button's position; move both together, or the hand points at nothing.
    ui.handPrompt5 = HandPrompt(tutorial, "HandPrompt5", {-840, 440}, "Looking smart! Now tap home.", "customisation_tut_home");
    ui.Tutorial = tutorial;

    LockScreen(stand);
    SceneObject& popups = SceneKit::UICanvas("RateCanvas", 40);
    stand.RateMeWindow = RateMePopup::Build(popups).sceneObject();

    // Back closes the lock screen (the rate-us prompt answers it itself), else goes home.
    auto& back = canvas.AddComponent<BackKey>();
    // Needs LockScreen to have run, since that call sets lockedScreen and puts this component on
    // it.
    Ref<UI_LockedScreen> locked = *stand.lockedScreen->GetComponent<UI_LockedScreen>();
    back.popups = {{stand.lockedScreen, [locked] {
                        if (locked) locked->ContinueBttn();
                    }}};
    back.back = [screen] {
        if (screen) screen->HomeBttn();
    };
}
}  // namespace CustomisationScene

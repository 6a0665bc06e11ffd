/*
 * Builds and drives a rating dialog made of two sibling panels, the star question and an e-mail
 * request. Build wires the buttons: the fifth star opens the store page, while the other four swap
 * the question for the e-mail panel. Mask is hidden when the question is enabled, stays hidden
 * through that swap, and is shown again when the dialog closes or the store is opened. The
 * feedback address is put together by static methods, so it can be used without a popup.
 */
#include "core/rate_me_popup.h"

#include "core/game_manager.h"
#include "core/scene_kit.h"
#include "core/spoken_line.h"
#include "core/widgets.h"
#include "engine/application.h"
#include "engine/input.h"
#include "engine/settings.h"

using SceneKit::ButtonElement;
using SceneKit::Element;
using SceneKit::Label;

void RateMePopup::OnEnable() { Widgets::Show(Mask.get(), false); }

void RateMePopup::Update() {
    if (!Input::BackKeyDown()) return;
    ClosePopup();
    Input::TakeBackKey();
}

void RateMePopup::FiveStarBttn() {
    // hasRated is set by the callback handed to OpenURL, not by the tap itself. The callback
    // captures nothing and looks up the GameManager when it runs, so it does not depend on this
    // popup still existing.
    Application::OpenURL("market://details?id=" + Application::identifier(), [] {
        if (GameManager* gm = GameManager::instance) gm->hasRated = true;
    });
    Widgets::Show(Mask.get(), true);
    sceneObject().SetActive(false);
}

void RateMePopup::ClosePopup() {
    // Hides both panels, whichever is showing, so the close buttons of the question and of the
    // e-mail panel can share it.
    Widgets::Show(Mask.get(), true);
    Widgets::Show(EmailUsPopup.get(), false);
    sceneObject().SetActive(false);
}

void RateMePopup::EmailUsBttn() {
    OpenFeedbackMail();
    ClosePopup();
}

void RateMePopup::OpenEmailPopupWindow() {
    Widgets::Show(EmailUsPopup.get(), true);
    sceneObject().SetActive(false);
}

std::string RateMePopup::MyEscapeURL(const std::string& url) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned char because std::isalnum is undefined for negative values, which bytes
    // above 127 can be where char is signed.
    for (unsigned char c : url) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*') out += static_cast<char>(c);
        else if (c == ' ') out += "%20";  // a form's "+", written as "%20"
        else {
            // Writes the byte as two hex digits, high half first: a newline is 10, so its halves 0
            // and 10 give "%0A". Multi-byte characters are encoded byte by byte.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string RateMePopup::FeedbackMailAddress() {
    std::string subject = MyEscapeURL("What I think of " + Application::productName());
    // The leading newlines leave room for the player to write above the device details.
    std::string body = MyEscapeURL("\n\n\n\n\n\n\nmodel:" + Application::deviceModel() + "\nversion:" + Application::version());
    return "mailto:" + Settings::GetString("links.supportEmail", "support@qzgames.example") + "?subject=" + subject + "&body=" + body;
}

void RateMePopup::OpenFeedbackMail() { Application::OpenURL(FeedbackMailAddress()); }

RateMePopup& RateMePopup::Build(SceneObject& parent, const std::string& name) {
    SceneObject& popup = Element(parent, name, "ui/panel", true, {0, 0}, {1000, 560});
    auto& rate = popup.AddComponent<RateMePopup>();
    Label(popup, "RateText", "Do you like " + Application::productName() + "?", true, {0, 170}, 56, {900, 80});
    popup.AddComponent<SpokenLine>().line = SceneKit::Voice("rate_us");
    // The button handlers hold this Ref and test it before each use, since they may outlive the
    // component.
    Ref<RateMePopup> self = rate;
    for (int star = 1; star <= 5; ++star)
        ButtonElement(popup, "RateStar" + std::to_string(star), "ui/star",
                      [self, star] {
                          if (!self) return;
                          if (star == 5) self->FiveStarBttn();
                          else self->OpenEmailPopupWindow();
                      },
                      {(star - 3) * 170.0f, 20}, {150, 150});
    // The stars above are centred on the third: (star - 3) * 170 runs from -340 to 340, which
    // leaves 20 pixels between buttons 150 wide.
    ButtonElement(popup, "RateClose", "ui/button_close",
                  [self] {
                      if (self) self->ClosePopup();
                  },
                  {0, -170});
    // Fewer than five stars ask what would make it better.
    SceneObject& mail = Element(parent, name + "EmailUs", "ui/panel", false, {0, 0}, {1000, 560});
    Label(mail, "EmailText", "Tell us how to make it better!", true, {0, 150}, 52, {900, 80});
    SceneObject& send = ButtonElement(mail, "EmailUsButton", "ui/button_text",
                                      [self] {
                                          if (self) self->EmailUsBttn();
                                      },
                                      {0, 0}, {520, 140});
    Label(send, "Label", "E-mail us", true, {0, 4}, 52, {480, 100});
    // Lets the close button still hide the e-mail panel if the popup component has gone. The panel
    // hangs on the parent, not on the popup, so hiding the question does not hide it too.
    Ref<SceneObject> mailRef = mail;
    ButtonElement(mail, "EmailClose", "ui/button_close",
                  [self, mailRef] {
                      if (self) self->ClosePopup();
                      else if (mailRef) mailRef->SetActive(false);
                  },
                  {0, -170});
    rate.EmailUsPopup = mail;
    popup.SetActive(false);
    return rate;
}

#pragma once
// The rate-us popup shown after a minigame and in the dress-up scene: five stars open the store
// page, fewer close it, and the e-mail panel writes to the makers. The store and mail links go
// through the application, and so through its parental gate. The feedback e-mail is built here
// for the settings panel too.
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class RateMePopup : public Component {
public:
    Ref<SceneObject> Mask;          // hidden while the popup shows
    Ref<SceneObject> EmailUsPopup;  // the e-mail-us panel

    void OnEnable() override;
    void Update() override;
    void FiveStarBttn();
    void OneToFourStarBttn() { ClosePopup(); }
    void ClosePopup();
    void EmailUsBttn();
    void OpenEmailPopupWindow();

    // Percent-encoded as for a web form, each "+" then written "%20".
    static std::string MyEscapeURL(const std::string& url);
    // "mailto:" + support address (setting "links.supportEmail") + subject and body naming the
    // device and version.
    static std::string FeedbackMailAddress();
    // Opens the feedback e-mail.
    static void OpenFeedbackMail();

    // The popup, hidden, on `parent`: the question, five stars, the e-mail panel, a close button.
    static RateMePopup& Build(SceneObject& parent, const std::string& name = "RateUs");
};

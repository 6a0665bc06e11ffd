#pragma once
// Decides whether adverts may be personalised: asks the advert network's consent-location
// endpoint (setting "consent.locationUrl"; empty: nobody is asked) whether the device is in the EEA or cannot be
// placed, and if so, until the child has answered, shows the yes/no form. The answer is kept
// in the preference store as "hasPickedConsent" and "personalisedAdsAllowed".
#include <memory>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class HttpRequest;

class QZConsentForm : public Component {
public:
    Ref<SceneObject> Panel;
    Ref<SceneObject> YesButton, NoButton;

    static bool isInEEAOrUnknown;
    static bool downloadedEEALocation;
    static bool showing;

    static bool hasPickedConsent();
    static void SetHasPickedConsent(bool picked);
    static bool personalisedAdsAllowed();
    static void SetPersonalisedAdsAllowed(bool allowed);

    void ShowConsentForm();
    void Show();
    void Hide();
    void SetPersonalisedAdsStatus(bool areAllowed);
    Routine CheckIsInEEAOrUnknown();

    // The location is asked anew in each run of the application (tests start a new run).
    static void ResetRun();

    void OnCreate() override;
    void Start() override;
    void Update() override;

private:
    Routine LocationPoll();
};

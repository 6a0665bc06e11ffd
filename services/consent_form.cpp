/*
 * Finds out whether the consent question applies and shows the form until it is answered.
 * LocationPoll starts a request every five seconds until one answer has been understood; the
 * static flags carry that answer to Update, which runs each frame and shows or hides the panel.
 * The buttons write the choice to the preference store, where the advert code reads it through
 * personalisedAdsAllowed.
 */
#include "services/consent_form.h"

#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/http_client.h"
#include "engine/preference_store.h"
#include "engine/settings.h"
#include "engine/ui/button.h"
#include "qzutils/editor_debug.h"

using QZUtils::EditorDebug;

bool QZConsentForm::isInEEAOrUnknown = false;
bool QZConsentForm::downloadedEEALocation = false;
bool QZConsentForm::showing = false;

// Both values default to 0, so a fresh install counts as not yet asked and as not allowing
// personalised adverts.
bool QZConsentForm::hasPickedConsent() { return PreferenceStore::Active().GetInt("hasPickedConsent", 0) > 0; }
void QZConsentForm::SetHasPickedConsent(bool picked) { PreferenceStore::Active().SetInt("hasPickedConsent", picked ? 1 : 0); }
bool QZConsentForm::personalisedAdsAllowed() { return PreferenceStore::Active().GetInt("personalisedAdsAllowed", 0) > 0; }
void QZConsentForm::SetPersonalisedAdsAllowed(bool allowed) { PreferenceStore::Active().SetInt("personalisedAdsAllowed", allowed ? 1 : 0); }

void QZConsentForm::ResetRun() {
    isInEEAOrUnknown = false;
    downloadedEEALocation = false;
    showing = false;
}

void QZConsentForm::OnCreate() { StartRoutine(LocationPoll()); }

void QZConsentForm::Start() {
    // The listeners hold a Ref and test it, since a button may be pressed after this component has
    // gone.
    Ref<QZConsentForm> self = *this;
    if (Button* yes = YesButton ? YesButton->GetComponent<Button>() : nullptr)
        yes->onClick.AddListener([self] {
            if (!self) return;
            // The answer is stored before hiding: while none is stored, the next Update would open
            // the form again.
            self->SetPersonalisedAdsStatus(true);
            self->Hide();
        });
    if (Button* no = NoButton ? NoButton->GetComponent<Button>() : nullptr)
        no->onClick.AddListener([self] {
            if (!self) return;
            self->SetPersonalisedAdsStatus(false);
            self->Hide();
        });
}

// Once the location is known, Update no longer hides anything, so closing the form is left to the
// buttons.
void QZConsentForm::Update() {
    if (downloadedEEALocation) ShowConsentForm();
    else Hide();
}

// Being offline only skips a turn, so a connection that returns is noticed within about five
// seconds. The loop ends for good once an answer has set downloadedEEALocation.
Routine QZConsentForm::LocationPoll() {
    while (!downloadedEEALocation) {
        if (Application::internetReachability() != NetworkReachability::NotReachable) {
            // A build without an advert network has no one to ask: the form stays hidden, and the
            // poll starts no request routine (nor allocates one) every five seconds.
            if (Settings::GetString("consent.locationUrl").empty()) {
                // Static, so the message is logged once per process and not on every turn of the
                // poll.
                static bool told = false;
                if (!told) EditorDebug::Log("QZConsentForm: no consent location address is set (\"consent.locationUrl\")");
                told = true;
            } else {
                StartRoutine(CheckIsInEEAOrUnknown());
            }
        }
        co_await WaitRealSeconds{5};
    }
}

Routine QZConsentForm::CheckIsInEEAOrUnknown() {
    std::string url = Settings::GetString("consent.locationUrl");
    if (url.empty()) co_return;
    auto request = HttpRequest::Get(url);
    request->SetRequestHeader("Cookie", "");  // the location question carries nothing about the child
    request->timeoutSeconds = Settings::GetDouble("consent.timeoutSeconds", 10);
    HttpClient::Send(request);
    WaitUntil done{[request] { return request->isDone(); }};
    co_await std::move(done);
    const HttpResponse& r = request->response();
    if (!r.ok()) co_return;  // the poll asks again
    // With exceptions turned off, malformed text gives a discarded value instead of throwing, and
    // the check below catches it.
    auto doc = nlohmann::json::parse(r.body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        EditorDebug::LogWarning("QZConsentForm: the location answer is not a JSON object ({0} bytes)", r.body.size());
        co_return;
    }
    auto member = doc.find("is_request_in_eea_or_unknown");
    // A missing or non-boolean member reads as false, which keeps the form hidden and still ends
    // the poll.
    bool value = member != doc.end() && member->is_boolean() && member->get<bool>();
    // No co_await stands between this and setting isInEEAOrUnknown, so Update does not run with
    // only one of the two flags written.
    downloadedEEALocation = true;
    EditorDebug::Log("isInEEAOrUnknown downloadedString: " + r.body);
    EditorDebug::Log(std::string("isInEEAOrUnknown jsonValue: ") + (value ? "True" : "False"));
    isInEEAOrUnknown = value;
}

void QZConsentForm::ShowConsentForm() {
    if (!hasPickedConsent() && isInEEAOrUnknown) Show();
}

void QZConsentForm::Show() {
    if (Panel) Panel->SetActive(true);
    showing = true;
}

void QZConsentForm::Hide() {
    showing = false;
    if (Panel) Panel->SetActive(false);
}

void QZConsentForm::SetPersonalisedAdsStatus(bool areAllowed) {
    SetHasPickedConsent(true);
    SetPersonalisedAdsAllowed(areAllowed);
}

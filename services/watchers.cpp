/*
 * Polls two platform states from coroutines and tells subscribers when a reading differs from the
 * one kept. Each Constructor takes a first reading before it starts Watch, which gives the
 * comparison its baseline. The static subscription calls reach the object through Instance and do
 * nothing once quitting has begun.
 */
#include "services/watchers.h"

#include "qzutils/file_logger.h"

using QZUtils::FileLogger;

// ---------------------------------------------------------------------------------------------
// Network

const char* InternetConnectionHandler::Name(NetworkReachability r) {
    switch (r) {
        case NetworkReachability::NotReachable: return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    // Reached only by a value that no case names, so the log line still gets a string.
    return "NotReachable";
}

void InternetConnectionHandler::Constructor() {
    sceneObject().SetName("InternetConnectionHandler");
    MarkPersistent(sceneObject());
    lastInternetStatus = internetStatus();
    // Clears routines already on this object, so that a single Watch polls.
    StopAllRoutines();
    StartRoutine(Watch());
}

Routine InternetConnectionHandler::Watch() {
    while (true) {
        NetworkReachability now = internetStatus();
        if (now != lastInternetStatus) {
            FileLogger::LogToFile(std::string("Internet changed to: ") + Name(now));
            // Listeners run before the kept status is replaced, so inside a callback
            // lastInternetStatus still holds the previous state.
            OnInternetChange.Invoke(now);
            lastInternetStatus = now;
        }
        // A connection lost and regained between two readings goes unnoticed.
        co_await WaitRealSeconds{4};
    }
}

QZUtils::Event<NetworkReachability>::Token InternetConnectionHandler::AddListener(Listener action) {
    // Tested before Instance is called, so that shutdown does not reach for the object; the action
    // is dropped.
    if (Quitting()) return 0;
    auto* self = Instance();
    return self ? self->OnInternetChange.Add(std::move(action)) : 0;
}

void InternetConnectionHandler::RemoveListener(QZUtils::Event<NetworkReachability>::Token token) {
    if (Quitting()) return;
    if (auto* self = Instance()) self->OnInternetChange.Remove(token);
}

// Drops the subscriptions of all callers, not just those of the one asking.
void InternetConnectionHandler::RemoveAllListeners() {
    if (Quitting()) return;
    if (auto* self = Instance()) self->OnInternetChange.Clear();
}

// ---------------------------------------------------------------------------------------------
// Orientation

ScreenOrientation ScreenOrientationHandler::lastScreenOrientation = ScreenOrientation::LandscapeLeft;

const char* ScreenOrientationHandler::Name(ScreenOrientation o) {
    switch (o) {
        case ScreenOrientation::Portrait: return "Portrait";
        case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
        case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
        case ScreenOrientation::LandscapeRight: return "LandscapeRight";
    }
    return "LandscapeLeft";
}

void ScreenOrientationHandler::Constructor() {
    MarkPersistent(sceneObject());
    // This member is static, so it reads LandscapeLeft until the object is made.
    lastScreenOrientation = screenOrientation();
    bool portrait = Application::autorotateToPortrait || Application::autorotateToPortraitUpsideDown;
    bool landscape = Application::autorotateToLandscapeLeft || Application::autorotateToLandscapeRight;
    // Portrait with PortraitUpsideDown alone leaves landscape false and starts no routine. The
    // flags are read just here, so allowing more directions later does not start the watch, and
    // lastScreenOrientation then keeps its first reading.
    watching = portrait && landscape;
    if (watching) StartRoutine(Watch());
}

Routine ScreenOrientationHandler::Watch() {
    while (true) {
        ScreenOrientation now = screenOrientation();
        if (now != lastScreenOrientation) {
            FileLogger::LogToFile(std::string("Screen Orientation changed to: ") + Name(now));
            // As with the network, the kept orientation is still the old one while listeners run.
            OnScreenOrientationChange.Invoke(now);
            lastScreenOrientation = now;
        }
        co_await WaitRealSeconds{0.2f};
    }
}

QZUtils::Event<ScreenOrientation>::Token ScreenOrientationHandler::AddListener(Listener action) {
    if (Quitting()) return 0;
    auto* self = Instance();
    return self ? self->OnScreenOrientationChange.Add(std::move(action)) : 0;
}

void ScreenOrientationHandler::RemoveListener(QZUtils::Event<ScreenOrientation>::Token token) {
    if (Quitting()) return;
    if (auto* self = Instance()) self->OnScreenOrientationChange.Remove(token);
}

void ScreenOrientationHandler::RemoveAllListeners() {
    if (Quitting()) return;
    if (auto* self = Instance()) self->OnScreenOrientationChange.Clear();
}

#pragma once
// Two small services that poll the platform and tell subscribers of a change: the network's
// reachability (every 4 seconds) and the screen orientation (every 0.2 seconds, only when the
// app may turn both to portrait and to landscape). Each change is written to the file log.
#include <functional>

#include "engine/application.h"
#include "qzutils/event.h"
#include "qzutils/singleton.h"

class InternetConnectionHandler : public QZUtils::Singleton<InternetConnectionHandler> {
public:
    using Listener = std::function<void(NetworkReachability)>;
    NetworkReachability lastInternetStatus = NetworkReachability::NotReachable;
    QZUtils::Event<NetworkReachability> OnInternetChange;

    static NetworkReachability internetStatus() { return Application::internetReachability(); }
    static bool HasInternet() { return internetStatus() != NetworkReachability::NotReachable; }
    // Answer a token for RemoveListener; 0 (and nothing subscribed) while the app is quitting.
    static QZUtils::Event<NetworkReachability>::Token AddListener(Listener action);
    static void RemoveListener(QZUtils::Event<NetworkReachability>::Token token);
    static void RemoveAllListeners();
    static const char* Name(NetworkReachability r);

protected:
    void Constructor() override;

private:
    Routine Watch();
};

class ScreenOrientationHandler : public QZUtils::Singleton<ScreenOrientationHandler> {
public:
    using Listener = std::function<void(ScreenOrientation)>;
    static ScreenOrientation lastScreenOrientation;
    QZUtils::Event<ScreenOrientation> OnScreenOrientationChange;

    static ScreenOrientation screenOrientation() { return Application::orientation(); }
    static QZUtils::Event<ScreenOrientation>::Token AddListener(Listener action);
    static void RemoveListener(QZUtils::Event<ScreenOrientation>::Token token);
    static void RemoveAllListeners();
    static const char* Name(ScreenOrientation o);
    bool IsWatching() const { return watching; }

protected:
    void Constructor() override;

private:
    Routine Watch();
    bool watching = false;
};

#pragma once
// The application as the game sees it: data directory, identity, device, links, quitting.
#include <functional>
#include <string>

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class Application {
public:
    // The persistent data directory (XDG data location, or --data-dir).
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(const std::string& path);

    // Identity from the settings ("identifier", "name", "version").
    static std::string identifier();
    static std::string productName();
    static std::string version();
    static std::string deviceModel();

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability r);
    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation o);

    // Opens a web address or store page with the schemes the game uses, never through a shell.
    // Answers false (and logs) for any other address.
    static bool OpenURL(const std::string& url);
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);
    static const std::string& lastOpenedURL();

    static void Quit();
    static bool IsQuitRequested();
    static void ClearQuitRequest();

    static int targetFrameRate;
    static bool isHeadless;
};

#pragma once
// Where the scene flow meets the ads facade. The facade installs these when it exists; until
// then they do nothing, and the game flows on without adverts.
#include <functional>

namespace AdsHooks {
// Creates the advert service objects once (boot and loading scenes).
inline std::function<void()> EnsureAdvertObjects;
// Shows an interstitial advert when one is loaded (continue, retry, exit).
inline std::function<void()> ShowInterstitial;

inline void CreateAdvertObjectsIfNeeded() {
    if (EnsureAdvertObjects) EnsureAdvertObjects();
}
inline void ShowInterstitialIfLoaded() {
    if (ShowInterstitial) ShowInterstitial();
}
}  // namespace AdsHooks

#pragma once
// The services as the rest of the game meets them: made once from the boot and loading scenes,
// the interstitial shown when the child leaves a level, and a fresh run for tests.
namespace Services {
// The advert service (initialised unless it already is), the house adverts, the native facade,
// the reminders, the watchers and the parental gate (installed as the link gate).
void EnsureServiceObjects();
// Shows the interstitial when one is loaded; never waits for one.
void ShowInterstitial();
// Forgets what belongs to one run of the application (tests run many in one process).
void ResetRun();
}  // namespace Services

/*
 * Checks the handlers that watch connectivity and orientation and pass changes on to listeners.
 * The tests set the state on Application, then advance game time far enough for the handler to
 * look again. What a listener hears thus depends on the state at those moments, while HasInternet
 * answers from the current state.
 */
#include "services/watchers.h"

#include "services_fixture.h"

namespace {
using Watchers = ServicesTest;

TEST_F(Watchers, AnOutageIsReportedWithinFourSecondsAndHasInternetTurnsAtOnce) {
    std::vector<NetworkReachability> seen;
    InternetConnectionHandler::AddListener([&](NetworkReachability r) { seen.push_back(r); });
    EXPECT_EQ(InternetConnectionHandler::Instance()->sceneObject().name(), "InternetConnectionHandler");
    EXPECT_TRUE(InternetConnectionHandler::Instance()->sceneObject().IsPersistent());
    // Gives the handler a frame with the connection still up, so the loss below counts as a
    // change.
    h.Step();
    Application::SetInternetReachability(NetworkReachability::NotReachable);  // flight mode
    EXPECT_FALSE(InternetConnectionHandler::HasInternet());
    // Just over four seconds, the longest an outage may go unreported.
    h.Advance(4.05f);
    EXPECT_EQ(seen, std::vector<NetworkReachability>{NetworkReachability::NotReachable});
    EXPECT_TRUE(log->Contains("Internet changed to: NotReachable"));
    h.Advance(8);
    EXPECT_EQ(seen.size(), 1u) << "a change is told once";
    // A change that flips back within one interval is not seen.
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    // The connection is back for only one frame. The next look finds NotReachable, as the last one
    // did, so there is nothing to tell.
    h.Step();
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    h.Advance(8);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(Watchers, OrientationIsWatchedOnlyWhenTheAppMayTurnBothWays) {
    struct Case {
        bool portrait;
        int events;
    };
    for (Case c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.portrait);
        // Set before the listener is added and the handler gets its first frame, so the handler
        // starts out with this case's setting.
        Application::autorotateToPortrait = c.portrait;
        Application::SetOrientation(ScreenOrientation::LandscapeLeft);
        int events = 0;
        ScreenOrientationHandler::AddListener([&](ScreenOrientation o) {
            EXPECT_EQ(o, ScreenOrientation::Portrait);
            ++events;
        });
        h.Step();
        Application::SetOrientation(ScreenOrientation::Portrait);
        h.Advance(0.25f);
        EXPECT_EQ(events, c.events);
        // The next case needs a new handler that meets its own setting. The old listener must go
        // as well, since it refers to this round's local counter.
        Destroy(ScreenOrientationHandler::Instance()->sceneObject());
        h.Step();
    }
    // These settings are global to the application, so they are put back for the tests that
    // follow.
    Application::autorotateToPortrait = false;
    Application::SetOrientation(ScreenOrientation::LandscapeLeft);
}

TEST_F(Watchers, SubscribingWhileQuittingDoesNothing) {
    // Fetched before the quit so that its listener count can still be read afterwards.
    InternetConnectionHandler* handler = InternetConnectionHandler::Instance();
    h.world().NotifyQuit();
    // An id of 0 means that nothing was subscribed.
    EXPECT_EQ(InternetConnectionHandler::AddListener([](NetworkReachability) {}), 0u);
    EXPECT_EQ(handler->OnInternetChange.Count(), 0);
}
}  // namespace

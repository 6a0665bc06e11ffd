/*
 * Records a quit signal in one variable that the frame loop polls, since a handler may do very
 * little itself.
 */
#include "app/quit_signals.h"

#include <signal.h>

#include <initializer_list>

namespace {
volatile sig_atomic_t received = 0;

void OnSignal(int signal) { received = signal; }
}  // namespace

namespace QuitSignals {
void Install() {
    struct sigaction quit {};
    quit.sa_handler = OnSignal;
    sigemptyset(&quit.sa_mask);
    // Restores that signal's default action once its handler has been entered.
    quit.sa_flags = SA_RESETHAND;
    for (int s : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaction(s, &quit, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

int Received() { return received; }
}  // namespace QuitSignals

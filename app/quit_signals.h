#pragma once
// Logging out, shutting down, closing the terminal or Ctrl+C end the game as closing its window
// does: the frame loop stops and the progress is saved. A second signal ends it at once, so a
// game that hangs can still be stopped.
namespace QuitSignals {
// SIGTERM, SIGINT, SIGHUP and SIGQUIT; SIGPIPE is ignored (a closed output pipe is no reason to
// lose a win).
void Install();
// The signal that asked to quit, 0 when none has.
int Received();
}  // namespace QuitSignals

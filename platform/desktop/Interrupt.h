// SIGTERM and SIGINT (timeout, Ctrl-C, a cancelled CI job) end a run cleanly: the host reports itself
// finished at the next frame, the run unwinds (the store is flushed as the host goes) and the exit
// status is 128 + the signal's number. A second signal ends the process at once.
#pragma once

namespace eng::desktop {

/// Takes the two signals over from SDL (call before SDL starts; the command line does).
void catchInterrupts();
/// The signal that asked the run to end, 0 while none did.
int interruptSignal();

}  // namespace eng::desktop

#include "platform/desktop/Interrupt.h"

#include <SDL2/SDL.h>

#include <csignal>

namespace eng::desktop {

namespace {

volatile std::sig_atomic_t g_signal = 0;

void onSignal(int number) {
    g_signal = number;
}

}  // namespace

void catchInterrupts() {
    // SDL would turn both into a quit event, which a headless run never reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // the second one is not caught
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int interruptSignal() {
    return g_signal;
}

}  // namespace eng::desktop

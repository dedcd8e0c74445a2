#include "game/batch/stop_signals.hpp"

#include <iterator>

namespace duv {

namespace {

// Signal handlers cannot reach the run's objects, so this flag is the one piece of
// process-wide state of the batch commands.
volatile std::sig_atomic_t stopRequested = 0;

extern "C" void onStopSignal(int) {
    stopRequested = 1;
}

} // namespace

StopSignals::StopSignals() {
    stopRequested = 0;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(signals_); ++i)
        sigaction(signals_[i], &action, &saved_[i]);
}

StopSignals::~StopSignals() {
    for (std::size_t i = 0; i < std::size(signals_); ++i)
        sigaction(signals_[i], &saved_[i], nullptr);
}

bool StopSignals::requested() const {
    return stopRequested != 0;
}

} // namespace duv

#pragma once
// Ctrl-C (SIGINT), SIGTERM and SIGHUP during a batch run that writes the league: the run stops
// after the game being folded, so every file holds whole games.
#include <csignal>

namespace duv {

// While one exists the three signals only set a flag; the old handlers come back with its end.
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    // A stop signal arrived since this object was made.
    bool requested() const;

  private:
    const int signals_[3] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction saved_[3]{};
};

} // namespace duv

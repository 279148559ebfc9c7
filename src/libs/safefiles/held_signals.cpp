/*
 * Blocks the four ending signals when constructed and saves the earlier mask, which the destructor
 * puts back whole.
 */
#include "safefiles/held_signals.hpp"

#include <initializer_list>

namespace kelp {

HeldSignals::HeldSignals() {
  sigset_t held;
  sigemptyset(&held);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, sig);
  ::sigprocmask(SIG_BLOCK, &held, &old_);
}

// Setting the saved mask, rather than unblocking, keeps an enclosing object's signals held.
HeldSignals::~HeldSignals() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }

}  // namespace kelp

// The signals whose default action ends a program without a fault of its own,
// as the tests expect the programs to clean up after: listed here apart from
// the program's own list, so that a signal it leaves out fails a test.
//
//   for (const int signal : test_support::kEndingSignals) ...

#ifndef TESTING_ENDING_SIGNALS_H_
#define TESTING_ENDING_SIGNALS_H_

#include <csignal>

namespace test_support {

inline constexpr int kEndingSignals[] = {
    SIGINT,    SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1,
    SIGUSR2,   SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

}  // namespace test_support

#endif  // TESTING_ENDING_SIGNALS_H_

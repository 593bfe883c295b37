/*
 * Keeps one process-wide number, 0 until a stop is asked for, which the handler sets and a running
 * command reads through StopSignal, so that tidying up happens in ordinary code.
 */
#include "tools/stop_signals.h"

#include <signal.h>

#include <atomic>

#include "sim/words.h"

namespace tirhan {

namespace {

std::atomic<int> requested{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free");

extern "C" void OnStopSignal(int signal) {
    int none = 0;
    // Stores only while the number is still 0: SIGINT followed by SIGTERM leaves SIGINT.
    requested.compare_exchange_strong(none, signal);  // the first signal is the one reported
}

void Catch(int signal) {
    struct sigaction previous {};
    if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls that can be restarted go on instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallStopSignals() {
    // The static's initializer runs once, even when threads call this together.
    static const bool installed = [] {
        Catch(SIGINT);
        Catch(SIGTERM);
        Catch(SIGHUP);
        ::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)installed;
}

int StopSignal() {
    return requested.load(std::memory_order_relaxed);
}

void RequestStop(int signal) {
    OnStopSignal(signal);
}

void ClearStopRequest() {
    requested.store(0);
}

std::string SignalName(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return Words("Runner", "сигнал ") + std::to_string(signal);
    }
}

}  // namespace tirhan

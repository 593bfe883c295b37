// Stopping a long command by signal: SIGINT, SIGTERM and SIGHUP only record that a stop was
// asked for (the command then stops after the tick in hand and tidies up), and SIGXFSZ is
// ignored, so that a file grown past the size limit fails to write and is reported as an error.
#pragma once

#include <string>

namespace tirhan {

// Installs the handlers, once per process. A signal that was ignored when the program started
// (a background job's SIGINT, nohup's SIGHUP) stays ignored.
void InstallStopSignals();

// The signal that asked for a stop, 0 while none has.
int StopSignal();
inline bool StopRequested() {
    return StopSignal() != 0;
}

// What a handler does on `signal`; for tests, which stop a command without a real signal.
void RequestStop(int signal);
void ClearStopRequest();

// "SIGINT", "SIGTERM", "SIGHUP".
std::string SignalName(int signal);

// The exit status of a program stopped by `signal`: 128 + its number.
inline int SignalExitCode(int signal) {
    return 128 + signal;
}

}  // namespace tirhan

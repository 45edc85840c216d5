// The console control handler of signal_cleanup_win32.cc, for its tests:
// install_signal_cleanup() installs end_on_console_event.
//
//   end_on_console_event(CTRL_C_EVENT)         -> the file deleted, the console
//                                                 given back; ExitProcess(C000013Ah)
//   end_on_console_event(CTRL_LOGOFF_EVENT)    -> FALSE: the next handler's turn
//   clean_up_for_console_event(CTRL_CLOSE_EVENT)  -> true; the same undone, and
//                                                    the program goes on
//   clean_up_for_console_event(CTRL_SHUTDOWN_EVENT) -> false; nothing undone

#ifndef HOST_SIGNAL_CLEANUP_WIN32_H_
#define HOST_SIGNAL_CLEANUP_WIN32_H_

#include <windows.h>

namespace host {

// For Ctrl-C, Ctrl-Break and the console's closing: undoes what
// signal_cleanup.h says and ends the process, holding the cleanup back from
// every other thread until it has ended. FALSE for any other event.
BOOL WINAPI end_on_console_event(DWORD event);

// What end_on_console_event undoes for `event`, without ending the process;
// whether `event` is one that it ends.
bool clean_up_for_console_event(DWORD event);

}  // namespace host

#endif  // HOST_SIGNAL_CLEANUP_WIN32_H_

// What a program undoes when it is ended from outside: the terminal is given
// back and an unfinished temporary file is removed, then the program ends as
// it would have without the cleanup.
//
// On POSIX, every signal whose default action ends the process and that does
// not report a fault of the program: SIGINT, SIGTERM, SIGHUP, SIGQUIT,
// SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU and, where the
// platform has them, SIGPOLL, SIGPWR and SIGSTKFLT. The handler writes the
// terminal text, removes the file, then takes the signal's default action, so
// the program ends with the signal's own status. SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT, SIGTRAP and SIGSYS keep their default (a core to debug), as
// do the real-time signals; SIGPIPE is ignored (a write to a closed pipe
// fails like any other) and so is SIGXFSZ (a write beyond a file-size limit
// fails with EFBIG).
// SIGTSTP, SIGTTIN and SIGTTOU write the terminal text and then stop the
// program; SIGCONT writes the resume text, but only when the program is in
// its terminal's foreground again. The handler makes only async-signal-safe
// calls (write, unlink, tcgetpgrp, getpgrp, sigaction, sigprocmask, raise).
//
//   install_signal_cleanup();
//   set_signal_terminal_text("\x1b[0m\r\n\x1b[J");   // once the screen is set up
//   set_signal_resume_text("\x1b[0;93;42m");
//   set_signal_temporary_file("KESTRAMO.DAT.unfinished-a1B2c3");
//   ... SIGTERM: the text is written, the file removed, the program ends by SIGTERM
//   ... Ctrl-Z: the text is written, the program stops; fg: the resume text
//
// On Windows, Ctrl-C, Ctrl-Break and closing the console window remove the
// file and give the console its attribute back, then end the program with
// STATUS_CONTROL_C_EXIT (C000013Ah), as Windows' own handler does; a program
// started with Ctrl-C ignored (a new process group) is not told of Ctrl-C. The
// handler runs on a thread of its own while the program goes on: it waits for
// a temporary file that is being made or put in place
// (hold_console_cleanup), and once it has begun, no other file is made or
// placed before the process ends. The terminal and resume texts are not used.
//
//   set_signal_console_attribute(console, 0x07);   // before the console is painted
//   ... Ctrl-C: the file deleted, the console's text in 0x07 again, the cursor
//       at the start of a fresh line blanked in it; the status C000013Ah
//
// host_pc and output_file_posix.cc / output_file_win32.cc tell it what to undo.

#ifndef HOST_SIGNAL_CLEANUP_H_
#define HOST_SIGNAL_CLEANUP_H_

#ifdef _WIN32
#include <cstdint>
#else
#include <signal.h>
#endif

namespace host {

// Installs the handlers. A signal that the program was started with ignored
// (nohup, a background job) stays ignored.
void install_signal_cleanup();

// The text written to standard output when a signal ends or stops the
// program; it must stay valid until replaced. nullptr (the start) writes
// nothing.
void set_signal_terminal_text(const char* text);

// The text written to standard output when a stopped program is continued in
// its terminal's foreground: the program's colours again. nullptr (the start)
// writes nothing.
void set_signal_resume_text(const char* text);

// The temporary file removed when a signal ends the program; the path must
// stay valid until replaced. nullptr (the start) removes nothing.
void set_signal_temporary_file(const char* path);

#ifdef _WIN32
// The console screen buffer (a HANDLE) given back `attribute` when a console
// event ends the program: the attribute it had before the program painted it.
// nullptr (the start) gives nothing back.
void set_signal_console_attribute(void* console, std::uint16_t attribute);

// Holds the console handler back while the caller makes, places or removes
// the temporary file and registers the change, so that no event comes between
// the two. Not nested. On the thread of a handler that is ending the program
// (whose exit may run destructors) they do nothing.
void hold_console_cleanup();
void release_console_cleanup();
#else
// Adds to `set` every signal whose handler removes the temporary file, for a
// caller to hold them back while it makes the file and registers it.
void add_cleanup_signals(sigset_t& set);
#endif

}  // namespace host

#endif  // HOST_SIGNAL_CLEANUP_H_

// What the program undoes when SIGINT, SIGTERM, SIGHUP or SIGQUIT ends it:
// the terminal is given back (a text written to standard output) and an
// unfinished temporary file is removed. Then the signal takes its default
// action, so the program ends with the signal's own status. The handler makes
// only async-signal-safe calls (write, unlink, signal, raise).
//
//   install_signal_cleanup();
//   set_signal_terminal_text("\x1b[0m\r\n\x1b[K");   // once the screen is set up
//   set_signal_temporary_file("KESTRAMO.DAT.unfinished-a1B2c3");
//   ... SIGINT: the text is written, the file removed, the program ends by SIGINT
//
// POSIX only; host_pc and output_file_posix.cc tell it what to undo.

#ifndef PC_SIGNAL_CLEANUP_POSIX_H_
#define PC_SIGNAL_CLEANUP_POSIX_H_

namespace pc {

// Installs the handler for the four signals, except those the program was
// started with ignored (nohup, a background job), which stay ignored. Ignores
// SIGXFSZ, so that a file-size limit makes a write fail with EFBIG instead of
// ending the program.
void install_signal_cleanup();

// The text written to standard output when a signal ends the program; it
// must stay valid until replaced. nullptr (the start) writes nothing.
void set_signal_terminal_text(const char* text);

// The temporary file removed when a signal ends the program; the path must
// stay valid until replaced. nullptr (the start) removes nothing.
void set_signal_temporary_file(const char* path);

}  // namespace pc

#endif  // PC_SIGNAL_CLEANUP_POSIX_H_

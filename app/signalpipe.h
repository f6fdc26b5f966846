#ifndef SIGNALPIPE_H
#define SIGNALPIPE_H

#include <initializer_list>

// The signals that end the program from outside (a shutdown, a logout, kill, Ctrl+C, Ctrl+\, a
// closed terminal), turned into bytes the GUI thread reads: the handler only writes the signal's
// number to a pipe, as a signal handler may, and any thread may take it. System calls it
// interrupts are restarted. Process-wide; the pipe stays open until the process ends, so a
// late signal never writes into a file that took its number.
namespace signalpipe {

// Installs the handler for the signals `numbers`; the pipe's read end (non-blocking), or -1 with errno
// when no pipe could be made.
int install(std::initializer_list<int> numbers);
// The signal's name as the system's tools say it ("SIGTERM").
const char* name(int signal);

} // namespace signalpipe

#endif

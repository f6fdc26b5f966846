#include "signalpipe.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace signalpipe {

namespace {

int readEnd = -1;
volatile sig_atomic_t writeEnd = -1;

void onSignal(int signal) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    // A full pipe already says that the program is to end.
    if (::write(writeEnd, &byte, 1) < 0) {
    }
    errno = saved;
}

} // namespace

int install(std::initializer_list<int> numbers) {
    if (readEnd < 0) {
        int ends[2];
        if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
            return -1;
        }
        readEnd = ends[0];
        writeEnd = ends[1];
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // A thread writing a recording when the signal comes goes on writing.
    action.sa_flags = SA_RESTART;
    for (int signal : numbers) {
        ::sigaction(signal, &action, nullptr);
    }
    return readEnd;
}

const char* name(int signal) {
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    case SIGQUIT:
        return "SIGQUIT";
    default:
        return "a signal";
    }
}

} // namespace signalpipe

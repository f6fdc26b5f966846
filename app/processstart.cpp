#include "processstart.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <initializer_list>

namespace processstart {

void openMissingStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1) {
            continue;
        }
        // The lowest free number: this one, as those below it are open.
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::close(opened);
        }
    }
}

void ignoreSignalsFromOutside() {
    for (int signal : {SIGPIPE, SIGXFSZ, SIGTTOU}) {
        std::signal(signal, SIG_IGN);
    }
}

void prepare() {
    openMissingStandardDescriptors();
    ignoreSignalsFromOutside();
}

} // namespace processstart

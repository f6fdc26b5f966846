#ifndef TESTS_XVFB_PROGRAMEND_TESTLINEREADER_H
#define TESTS_XVFB_PROGRAMEND_TESTLINEREADER_H

// The lines a test writes to its child program's standard input, read as they come.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <unistd.h>

namespace programend {

class TestLineReader {
public:
    // Reads what `fd` holds now into `lines`. False once the test's end came (end of file, or a
    // read that fails for good); a read cut short by a signal, or with nothing there yet on a
    // descriptor that does not wait, is no end.
    bool readFrom(int fd) {
        char buffer[256];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK;
        }
        pending += QByteArray(buffer, int(got));
        for (int at = pending.indexOf('\n'); at >= 0; at = pending.indexOf('\n')) {
            lines << QString::fromUtf8(pending.left(at));
            pending.remove(0, at + 1);
        }
        return got > 0;
    }

    QStringList lines;

private:
    QByteArray pending;
};

} // namespace programend

#endif

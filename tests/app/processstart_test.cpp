// What the process is made sure of at start, each in a child process of its own: the signals
// that would end or stop it from outside turn into calls that fail (or succeed) and return, and
// standard descriptors it was started without are the null device, not its next files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "processstart.h"

// Named: the unity build shares one unit with other tests.
namespace processstarttest {

// How a child ended, waited for with a bound: "exit N", "signal N" or "stopped by N".
std::string waitFor(pid_t child) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    pid_t got = 0;
    while ((got = ::waitpid(child, &status, WNOHANG | WUNTRACED)) == 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (got != child) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return "still running";
    }
    if (WIFSTOPPED(status)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return "stopped by " + std::to_string(WSTOPSIG(status));
    }
    return WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
                             : "signal " + std::to_string(WTERMSIG(status));
}

// Runs `act` in a child process started as the program starts; how the child ended.
std::string inAChild(int (*before)(), int (*act)()) {
    const pid_t child = ::fork();
    if (child == 0) {
        int code = before();
        if (code == 0) {
            processstart::prepare();
            code = act();
        }
        ::_exit(code);
    }
    return child < 0 ? "no child" : waitFor(child);
}

int nothing() {
    return 0;
}

// --- what ends or stops a program from outside ---

// Standard output into a pipe whose reader is gone.
int writeToAGoneReader() {
    int ends[2];
    if (::pipe(ends) != 0) {
        return 10;
    }
    ::close(ends[0]);
    return ::write(ends[1], "x", 1) == -1 && errno == EPIPE ? 0 : 11;
}

// A recording that reaches the login's file-size limit.
int writePastAFileSizeLimit() {
    char path[] = "/tmp/processstartXXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) {
        return 10;
    }
    ::unlink(path);
    const rlimit limit{4096, RLIM_INFINITY};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        return 11;
    }
    const std::string block(8192, 'x');
    // The part below the limit is taken; what goes past it is refused.
    if (::write(fd, block.data(), block.size()) != 4096) {
        return 12;
    }
    return ::write(fd, block.data(), 1) == -1 && errno == EFBIG ? 0 : 13;
}

// A log line of a background job of a terminal set to stop such jobs (stty tostop).
int writeFromTheBackgroundToATerminal() {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::setsid() < 0) {
        return 10;
    }
    // Its controlling terminal, as the shell's.
    const int terminal = ::open(::ptsname(master), O_RDWR);
    termios mode{};
    if (terminal < 0 || ::tcgetattr(terminal, &mode) != 0) {
        return 11;
    }
    mode.c_lflag |= TOSTOP;
    if (::tcsetattr(terminal, TCSANOW, &mode) != 0) {
        return 12;
    }
    const pid_t job = ::fork();
    if (job == 0) {
        // A process group of its own: a background job of that terminal.
        ::setpgid(0, 0);
        ::_exit(::write(terminal, "line\n", 5) == 5 ? 0 : 20);
    }
    if (job < 0) {
        return 13;
    }
    const std::string ended = waitFor(job);
    return ended == "exit 0" ? 0 : ended.rfind("stopped", 0) == 0 ? 14 : 15;
}

struct OutsideCase {
    const char* name;
    int (*act)();
};

class FromOutside : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(FromOutside, TheCallReturnsAndTheProgramGoesOn) {
    EXPECT_EQ(inAChild(nothing, GetParam().act), "exit 0");
}

INSTANTIATE_TEST_SUITE_P(Signals, FromOutside,
                         ::testing::Values(OutsideCase{"GoneReaderOfStandardOutput", writeToAGoneReader},
                                           OutsideCase{"FileSizeLimit", writePastAFileSizeLimit},
                                           OutsideCase{"BackgroundJobOfAStoppingTerminal",
                                                       writeFromTheBackgroundToATerminal}),
                         [](const ::testing::TestParamInfo<OutsideCase>& info) { return std::string(info.param.name); });

// --- started without standard descriptors ---

int closeStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        ::close(fd);
    }
    return 0;
}

// 0, 1 and 2 are the null device, readable and writable as standard streams are, and the next
// file opened is not one of them.
int standardDescriptorsAreTheNullDevice() {
    struct stat null {};
    if (::stat("/dev/null", &null) != 0) {
        return 10;
    }
    for (int fd = 0; fd <= 2; ++fd) {
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode) || st.st_rdev != null.st_rdev) {
            return 20 + fd;
        }
        const int mode = ::fcntl(fd, F_GETFL) & O_ACCMODE;
        if (fd == 0 ? mode == O_WRONLY : mode == O_RDONLY) {
            return 30 + fd;
        }
    }
    const int next = ::open("/dev/null", O_RDONLY);
    return next > 2 ? 0 : 40;
}

TEST(ClosedAtStart, StandardDescriptorsAreTheNullDevice) {
    EXPECT_EQ(inAChild(closeStandardDescriptors, standardDescriptorsAreTheNullDevice), "exit 0");
}

} // namespace processstarttest

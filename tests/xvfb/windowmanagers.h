#ifndef TESTS_XVFB_WINDOWMANAGERS_H
#define TESTS_XVFB_WINDOWMANAGERS_H

// A window manager on each X screen of a display, as on a lab's desktop: it frames the windows
// the program shows, gives a maximised window all but its title bar, and places new windows.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class WindowManagers {
public:
    // Starts openbox on screens 0 to `screens` - 1 of `display` (":N") and waits until each has
    // taken its screen. Empty when all run; otherwise why not.
    QString start(const QString& display, int screens);
    // The program a person installs for it; empty when it is not installed.
    static QString program();
    // Asks the window manager of `display` to close the window `id`, as its close button or
    // Alt+F4 does for the person: the request a taskbar sends. Empty when sent, else why not.
    static QString askToClose(const QString& display, quint32 id);
    // Stops them; the windows they framed go back to the bare screen.
    ~WindowManagers();

private:
    QTemporaryDir home;
    std::vector<std::unique_ptr<QProcess>> managers;
};

#endif

#ifndef PROGRAMENDING_H
#define PROGRAMENDING_H

#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;
class QWidget;
class UnattendedBoxes;

// Every way the program is ended from outside goes through the window's own ending: SIGTERM,
// SIGINT, SIGHUP and SIGQUIT (a shutdown, a logout, kill, Ctrl+C, a closed terminal, Ctrl+\)
// and the desktop session's end. The event loop stops, every loop a box runs ends, and the window then closes
// and is destroyed as when the person closes it: the recording ends as at Stop, held recordings
// and protocol lists get their last try, the settings are written. From the request on, no box
// waits for a person (UnattendedBoxes) and nothing starts (startgate); a second request changes
// nothing. The person's own close of the window ends the loop itself: not through the quit Qt
// posts, which Qt takes back whenever a window shows or a loop starts, so that a call queued
// before the close could keep the program running. From that close on nothing starts and
// nothing shows itself. GUI thread only; one at a time.
class ProgramEnding : public QObject {
    Q_OBJECT

public:
    explicit ProgramEnding(QObject* parent = nullptr);
    ~ProgramEnding() override;

    // Runs the event loop until it ends; then, if asked to end from outside, closes `target` as
    // the person would. The exit code: the loop's, or 128 + the signal's number after a signal.
    int exec(QWidget& target);

    // The window's close was accepted (MainWindow tells it): the loop ends now, whatever is
    // queued; the window's other windows are hidden; no start goes through and no window shows
    // itself from now on, but for the boxes of the window's end once the loop is over.
    void windowClosed();

    // Ends the program with nobody to answer its boxes; `why` names the cause ("SIGTERM").
    void endUnattended(const QString& why, int exitCode = 0);
    bool requested() const { return !why.isEmpty(); }
    // 128 + the signal's number once a signal asked for the end, 0 after the session's end.
    int exitCode() const { return code; }
    // The requests that came while the ending ran, which no loop read: each is said.
    void sayLateRequests();
    // While exec() runs the event loop, and the window is `target`'s.
    bool loopRunning() const { return window != nullptr; }

    // The session manager's last word is a quit sent to the application while the window is
    // open: that is the session's end too. Once the window is closed, the quit is its own.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readSignals();
    // `shown` is showing after the window's close: it does not reach the screen.
    void keepOffScreen(QWidget& shown) const;

    QSocketNotifier* notifier = nullptr;
    // While the event loop runs.
    QWidget* window = nullptr;
    QString why;
    int code = 0;
    // From the window's accepted close on.
    bool closed = false;
    std::unique_ptr<UnattendedBoxes> boxes;
};

#endif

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
// nothing. The person's own close of the window ends the loop too, whatever the other windows
// answer to Qt's quit. GUI thread only; one at a time.
class ProgramEnding : public QObject {
    Q_OBJECT

public:
    explicit ProgramEnding(QObject* parent = nullptr);
    ~ProgramEnding() override;

    // Runs the event loop until it ends; then, if asked to end from outside, closes `target` as
    // the person would. The exit code: the loop's, or 128 + the signal's number after a signal.
    int exec(QWidget& target);

    // Ends the program with nobody to answer its boxes; `why` names the cause ("SIGTERM").
    void endUnattended(const QString& why, int exitCode = 0);
    bool requested() const { return !why.isEmpty(); }
    // The requests that came while the ending ran, which no loop read: each is said.
    void sayLateRequests();
    // While exec() runs the event loop, and the window is `target`'s.
    bool loopRunning() const { return window != nullptr; }

    // The session manager's last word is a quit sent to the application while the window is
    // open: that is the session's end too. Once the window is closed, the quit is its own.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readSignals();

    QSocketNotifier* notifier = nullptr;
    // While the event loop runs.
    QWidget* window = nullptr;
    QString why;
    int code = 0;
    std::unique_ptr<UnattendedBoxes> boxes;
};

#endif

#ifndef SOAKRUN_H
#define SOAKRUN_H

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class MainWindow;
class ProtocolWidget;
class QAbstractButton;

// Drives the program's window as a person would, step by step on a timer: chooses
// "Dravik4 Demo" and presses connect, picks 20 kHz in the controls dock, selects the soak
// protocol in the voltage list and presses start-and-record, lets it run, presses stop,
// disconnects and closes the window. Every step has a deadline; a missed one, or a dialog
// that opens on its own, fails the run. Lines starting "soak:" report each step.
class SoakRun : public QObject {
    Q_OBJECT

public:
    SoakRun(MainWindow& window, int seconds, QString outDir);
    void start();
    // 0 once every step was done and no dialog opened.
    int exitCode() const { return failures == 0 && step == Done ? 0 : 1; }

private:
    enum Step { ChooseDevice, ChooseRate, StartRecording, Recording, Stopping, Disconnecting, Done };

    void poll();
    void next(Step step, int deadlineMs);
    void fail(const QString& why);
    void closeDialogs();

    bool chooseDevice();
    bool chooseRate();
    bool startRecording();
    void watchRecording();
    void stopRecording();
    void reportAnalyses(const ProtocolWidget* protocol) const;
    void reportViews();
    void saveScreenshot();

    QAbstractButton* protocolDockButton(const QString& tooltip) const;

    MainWindow& window;
    const int seconds;
    const QString outDir;
    QTimer ticker;
    QElapsedTimer stepClock;
    QElapsedTimer recordClock;
    Step step = ChooseDevice;
    int deadlineMs = 0;
    int failures = 0;
    bool viewsShown = false;
    bool screenshotTaken = false;
};

#endif

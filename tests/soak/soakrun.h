#ifndef SOAKRUN_H
#define SOAKRUN_H

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class LatencyProbe;
class MainWindow;
class ProtocolWidget;
class QAbstractButton;

// What a run connects to: the device as the device list names it, the rate as the controls
// dock labels it (spaces left out), and the probe that measures the latency, if any.
struct SoakTarget {
    QString device = QStringLiteral("Dravik4 Demo");
    QString rate = QStringLiteral("20kHz");
    LatencyProbe* latency = nullptr;
};

// Drives the program's window as a person would, step by step on a timer: chooses the
// target's device and presses connect, picks its rate in the controls dock, selects the soak
// protocol in the voltage list and presses start-and-record, lets it run, presses stop,
// disconnects and closes the window. Every step has a deadline; a missed one, or a dialog
// that opens on its own, fails the run. Lines starting "soak:" report each step.
class SoakRun : public QObject {
    Q_OBJECT

public:
    SoakRun(MainWindow& window, int seconds, QString outDir, SoakTarget target = SoakTarget());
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
    const SoakTarget target;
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

#ifndef PROGRAMRUN_H
#define PROGRAMRUN_H

#include <QString>

#include <memory>

#include "settingskeeping.h"

class MainWindow;
class ProgramEnding;
class QApplication;
class QSettings;
class SettingsApart;
class SettingsLock;

// The program's start and end around its one window: the standard descriptors and the signals
// that nothing but the ending may act on, value types, names, log handler, settings with their
// lock, application, font, style and the ending from outside (signals, the desktop session's
// end) on construction; the window, the log's GUI thread, the application, the settings and the
// lock released in that order on destruction, so no thread logs into a deleted window, and the
// log's last lines given their chance.
class ProgramRun {
public:
    ProgramRun(int& argc, char** argv, const QString& organizationDomain);
    ~ProgramRun();

    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Set in the environment, the window closes as soon as the event loop runs, and the
    // program ends as when the user closes it; the box of a refused second start closes as
    // soon as it shows.
    static constexpr const char* QuitWhenShownVariable = "MORVANE_QUIT_WHEN_SHOWN";

    QSettings& settings();
    // Another running program holds this user's settings: nothing was written, and this run
    // only says so and ends.
    bool settingsHeldElsewhere() const;
    // The box that says which program runs; the exit code of a refused start.
    int refuseSecondStart();
    // Creates the main window with its debug console and the working folders, and shows it
    // maximised.
    MainWindow& openWindow();
    // Runs the event loop; when it ends, the window goes, and the user hears if the settings
    // of the run were not kept. A signal or the desktop session's end ends it as the window's
    // close does, with 128 + the signal's number as exit code after a signal. So does the
    // display going away, but the loop never comes back: the end runs as Qt's X11 platform ends
    // the process (exit code 1, Qt's own).
    int exec();

private:
    // After the window's loop: the window goes, and the user hears about the settings.
    void afterWindow();
    // The display is gone and the process ends: the window's end runs here.
    void endWithoutDisplay();

    // Released last: everything that writes the settings or the working folders is gone first.
    std::unique_ptr<SettingsLock> settingsLock;
    // Only when the lock could not be taken: the copy this run writes instead of the settings.
    std::unique_ptr<SettingsApart> settingsApart;
    QString settingsFile;
    SettingsLossNotice settingsLoss;
    std::unique_ptr<QSettings> programSettings;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<ProgramEnding> ending;
    std::unique_ptr<MainWindow> window;
    // From the window's destruction on, which a lost display cannot finish.
    bool windowEnding = false;
};

#endif

#ifndef SETTINGSKEEPING_H
#define SETTINGSKEEPING_H

#include <QString>

class QSettings;
class QWidget;

// Settings the program cannot keep: a settings file or folder that cannot be written, or a disk
// that refuses the saved settings. The user hears of it once a run, and why: at start, at a
// disconnection or at the end.

// Saves `settings` now; why what it holds will not be kept (the system's reason), or empty
// when it will.
QString whySettingsAreNotKept(QSettings& settings);

// The box's text for the settings file `fileName` and the reason.
QString settingsNotKeptText(const QString& fileName, const QString& reason);

// Tells the user, once a run, that this run's settings will not be kept, with the file and why.
class SettingsLossNotice {
public:
    // Says so for `reason` over `window` as soon as the event loop runs; nothing when empty.
    void tellWhenShown(const QString& fileName, const QString& reason, QWidget& window);
    // Saves `settings` now and, when they were not kept, says so at once over `over` (no window
    // when null).
    void check(QSettings& settings, QWidget* over);

private:
    bool told = false;
};

#endif

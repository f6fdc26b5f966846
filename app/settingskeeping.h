#ifndef SETTINGSKEEPING_H
#define SETTINGSKEEPING_H

#include <QString>

class QSettings;
class QWidget;

// Settings the program cannot keep: a settings file or folder that cannot be written, or a disk
// that refuses the saved settings. The user hears of it once, at start, and why.

// Saves `settings` now; why what it holds will not be kept (the system's reason), or empty
// when it will.
QString whySettingsAreNotKept(QSettings& settings);

// The box's text for the settings file `fileName` and the reason.
QString settingsNotKeptText(const QString& fileName, const QString& reason);

// Checks `settings` and, when they will not be kept, says so in a box over `window` as soon as
// the event loop runs.
void tellIfSettingsAreNotKept(QSettings& settings, QWidget& window);

#endif

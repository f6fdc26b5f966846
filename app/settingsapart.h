#ifndef SETTINGSAPART_H
#define SETTINGSAPART_H

#include <QString>
#include <QTemporaryDir>

// A run that must not write the user's settings still reads them: every settings handle of the
// process opens a copy in a temporary folder, which goes with the run.
class SettingsApart {
public:
    // Copies `settingsFile`, the user's settings store, and points the store's path at the copy.
    explicit SettingsApart(const QString& settingsFile);
    // Points the store's path back at the user's folder.
    ~SettingsApart();

    SettingsApart(const SettingsApart&) = delete;
    SettingsApart& operator=(const SettingsApart&) = delete;

private:
    QString userRoot;
    QTemporaryDir copy;
};

#endif

#ifndef SWITCHABLENOTIFICATION_H
#define SWITCHABLENOTIFICATION_H

#include <QDialog>

class QCheckBox;
class QVBoxLayout;

// A notice the user can silence with "Do not show this again"; the choice is kept in the
// settings store under the caller's key.
class SwitchableNotification : public QDialog {
    Q_OBJECT

public:
    SwitchableNotification(QWidget* parent, QString settingsKey, bool switchable, QString title, QString text,
                           QString details);

    void setSwitchable(bool switchable);

public slots:
    int exec() override;
    void onAccept();

private:
    void addDetails(QVBoxLayout* layout, QString details);

    QString settingsKey;
    bool switchable;
    QCheckBox* doNotShowAgain;
    bool suppressed = false;
};

#endif

#ifndef PROTOCOLSSETTINGSDIALOG_H
#define PROTOCOLSSETTINGSDIALOG_H

#include <QDialog>

#include "recordsettings.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;

// "Recording properties": folder, file name, date suffix and format of new recordings. The
// fields show the stored values between uses; the recorder reads them as recordingSettings().
class ProtocolsSettingsDialog : public QDialog {
    Q_OBJECT

public:
    ProtocolsSettingsDialog();

    QString getRecordPath() const;
    QString getRecordName() const;
    bool getAddDate() const;
    // ABF, the only format.
    int getRecordFileFormat() const;
    // The four above as one value.
    RecordingSettings recordingSettings() const;
    void synchronizeSettings();

public slots:
    void onRecordPathBrowseBtnClicked();
    void onLoadSettings();
    void onSaveSettings();
    // Stores and closes; a name whose file names could not fit is refused, with a box.
    void onAccept();
    void onReject();

signals:
    void newRecordPath();

protected:
    // Escape closes like Cancel, so unsaved edits never outlive the dialog.
    void reject() override;

private:
    QLineEdit* recordPathEdit;
    QLineEdit* recordNameEdit;
    QCheckBox* addDateCheckBox;
    QRadioButton* abfRadioButton;
    QButtonGroup* formatGroup;
};

#endif

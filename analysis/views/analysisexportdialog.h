#ifndef ANALYSISEXPORTDIALOG_H
#define ANALYSISEXPORTDIALOG_H

#include <QDialog>
#include <QLocale>

class QButtonGroup;
class QLineEdit;
class QRadioButton;

// "Export properties": folder, file name and cell separator of the analysis CSV exports, kept
// in the settings store. Every view has its own dialog on the same keys.
class AnalysisExportDialog : public QDialog {
    Q_OBJECT

public:
    // The system locale decides the default separator (";" where the decimal point is ",").
    explicit AnalysisExportDialog(const QLocale& system = QLocale::system());

    QString getExportPath() const;
    QString getExportName() const;
    int getExportSeparator() const;
    QString getExportSeparatorString() const;

    void setSystemLocale(const QLocale& system);

public slots:
    void onExportPathBrowseBtnClicked();
    void onLoadSettings();
    void onSaveSettings();
    void onAccept();
    void onReject();

private:
    QLineEdit* exportPathEdit;
    QLineEdit* exportNameEdit;
    QButtonGroup* separatorGroup;
    QRadioButton* commaRadio;
    QRadioButton* semicolonRadio;
    QRadioButton* tabRadio;
    QLocale systemLocale;
};

#endif

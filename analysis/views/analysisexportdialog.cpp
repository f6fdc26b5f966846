/*
 * Builds a modal dialog for the export folder, file name and column separator, and keeps these in
 * QSettings. The dialog loads them when built, saves them on OK and reloads them on Cancel, so
 * Cancel drops any edit. The getters read the widgets directly. The separator is stored as code 0,
 * 1 or 2, and is chosen by the locale when no valid code is stored.
 */
#include "analysisexportdialog.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QVBoxLayout>

namespace {

const char* const pathKey = "Analysis/Online/Settings/exportPath";
const char* const nameKey = "Analysis/Online/Settings/exportName";
const char* const separatorKey = "Analysis/Online/Settings/exportSeparator";

// Separator codes as stored: 0 comma, 1 semicolon, 2 tab; anything else follows the locale.
enum SeparatorCode_t { SeparatorComma = 0, SeparatorSemicolon = 1, SeparatorTab = 2, SeparatorByLocale = 3 };

} // namespace

AnalysisExportDialog::AnalysisExportDialog(const QLocale& system) :
    QDialog(nullptr, Qt::WindowTitleHint),
    systemLocale(system) {
    setWindowTitle(QStringLiteral("Export properties"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);

    auto* grid = new QGridLayout;
    exportPathEdit = new QLineEdit;
    exportPathEdit->setReadOnly(true);
    // Wide enough for a usual folder to be read whole.
    exportPathEdit->setMinimumWidth(exportPathEdit->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);
    auto* browseButton = new QPushButton(QStringLiteral("Browse..."));
    browseButton->setCheckable(false);
    connect(browseButton, &QPushButton::clicked, this, &AnalysisExportDialog::onExportPathBrowseBtnClicked);
    exportNameEdit = new QLineEdit;
    exportNameEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[a-zA-Z0-9_ ]*$")), exportNameEdit));
    grid->addWidget(new QLabel(QStringLiteral("Export path:")), 0, 0);
    grid->addWidget(exportPathEdit, 0, 1);
    grid->addWidget(browseButton, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("File Name:")), 1, 0);
    grid->addWidget(exportNameEdit, 1, 1);
    layout->addLayout(grid);

    auto* separatorBox = new QGroupBox;
    auto* separatorLayout = new QHBoxLayout(separatorBox);
    separatorGroup = new QButtonGroup(this);
    separatorGroup->setExclusive(true);
    commaRadio = new QRadioButton(QStringLiteral("comma \",\""));
    semicolonRadio = new QRadioButton(QStringLiteral("semicolon \";\""));
    tabRadio = new QRadioButton(QStringLiteral("tab \"\\t\""));
    for (QRadioButton* radio : {commaRadio, semicolonRadio, tabRadio}) {
        separatorGroup->addButton(radio);
        separatorLayout->addWidget(radio);
    }
    layout->addWidget(separatorBox);

    auto* buttons = new QHBoxLayout;
    auto* spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    auto* okButton = new QPushButton(QStringLiteral("OK"));
    okButton->setDefault(true);
    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"));
    connect(okButton, &QPushButton::clicked, this, &AnalysisExportDialog::onAccept);
    connect(cancelButton, &QPushButton::clicked, this, &AnalysisExportDialog::onReject);
    buttons->addWidget(spacer);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);

    // Loading comes last, after every widget exists, since onLoadSettings writes to the edits and
    // the radios.
    onLoadSettings();
}

QString AnalysisExportDialog::getExportPath() const {
    return exportPathEdit->text();
}

QString AnalysisExportDialog::getExportName() const {
    return exportNameEdit->text();
}

int AnalysisExportDialog::getExportSeparator() const {
    // With neither comma nor semicolon checked the answer is tab, so the result is always one of
    // the three codes.
    if (commaRadio->isChecked()) {
        return SeparatorComma;
    }
    return semicolonRadio->isChecked() ? SeparatorSemicolon : SeparatorTab;
}

QString AnalysisExportDialog::getExportSeparatorString() const {
    switch (getExportSeparator()) {
    case SeparatorComma:
        return QStringLiteral(",");
    case SeparatorSemicolon:
        return QStringLiteral(";");
    default:
        return QStringLiteral("\t");
    }
}

void AnalysisExportDialog::setSystemLocale(const QLocale& system) {
    systemLocale = system;
}

void AnalysisExportDialog::onExportPathBrowseBtnClicked() {
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Select directory"),
                                                             exportPathEdit->text(), QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty()) {
        // The path is kept with a trailing slash, as the default path has; a cancelled folder
        // dialog returns an empty string and leaves the path as it was.
        exportPathEdit->setText(folder + "/");
    }
}

void AnalysisExportDialog::onLoadSettings() {
    QSettings settings;
    // Without stored values, the path defaults to a folder under the home path and the name to
    // "file".
    exportPathEdit->setText(settings.value(pathKey, QDir::homePath() + "/Morvane/Analysis/").toString());
    exportNameEdit->setText(settings.value(nameKey, QStringLiteral("file")).toString());
    int code = settings.value(separatorKey, SeparatorByLocale).toInt();
    // Any stored code but 0, 1 or 2, including the default 3, falls back to the locale: a decimal
    // comma picks semicolon, otherwise comma. This also keeps radios[code] in range.
    if (code != SeparatorComma && code != SeparatorSemicolon && code != SeparatorTab) {
        code = systemLocale.decimalPoint() == QChar(',') ? SeparatorSemicolon : SeparatorComma;
    }
    QRadioButton* radios[] = {commaRadio, semicolonRadio, tabRadio};
    radios[code]->setChecked(true);
}

void AnalysisExportDialog::onSaveSettings() {
    QSettings settings;
    settings.setValue(pathKey, exportPathEdit->text());
    settings.setValue(nameKey, exportNameEdit->text());
    // Stores the code from getExportSeparator, never 3, so the next load keeps this choice instead
    // of asking the locale.
    settings.setValue(separatorKey, getExportSeparator());
}

void AnalysisExportDialog::onAccept() {
    onSaveSettings();
    accept();
}

void AnalysisExportDialog::onReject() {
    // Reloading restores the widgets to the stored values, so edits made before Cancel are gone
    // the next time the dialog shows.
    onLoadSettings();
    reject();
}

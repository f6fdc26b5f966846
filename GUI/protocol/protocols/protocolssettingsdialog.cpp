/*
 * Builds the "Recording properties" dialog and keeps its fields in step with QSettings. The
 * constructor lays out the path, the name, the date check box and a single-choice format group,
 * then loads the stored values. OK checks the name's UTF-8 length against
 * recordsettings::longestRecordName before it saves and emits newRecordPath. Cancel, Escape and
 * synchronizeSettings all reload from storage, so between uses the fields show only what was last
 * stored.
 */
#include "protocolssettingsdialog.h"

#include <QButtonGroup>
#include <QCheckBox>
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

#include "recordsettings.h"
#include "warningbox.h"

namespace {

// When addDate is false, the date clause and the " with the date" phrase both become empty
// strings, so the message leaves out %3 and %4.
QString recordNameTooLongText(int bytes, int longest, bool addDate) {
    const QLatin1String dateFormat(recordsettings::DateSuffixFormat);
    const QString date = addDate ? QStringLiteral("the date (\"%1\"), ").arg(dateFormat) : QString();
    // Each arg fills the lowest remaining placeholder: bytes goes to %1, longest to %2, the
    // four-string call to %3 through %6, and FileNameBytes to %7.
    return QStringLiteral("The file name is too long: %1 bytes, and at most %2 fit%3.\n\n"
                          "The name, %4the counter (\"%5\") and \"%6\" must fit the file system's %7 bytes.")
        .arg(bytes)
        .arg(longest)
        .arg(addDate ? QStringLiteral(" with the date") : QString(), date,
             QLatin1String(recordsettings::FirstCounter), QLatin1String(recordsettings::AbfExtension))
        .arg(recordsettings::FileNameBytes);
}

} // namespace

ProtocolsSettingsDialog::ProtocolsSettingsDialog() : QDialog(nullptr) {
    setWindowFlags(Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Recording properties"));
    auto* box = new QVBoxLayout(this);

    auto* grid = new QGridLayout;
    recordPathEdit = new QLineEdit;
    // The path can only change through Browse.
    recordPathEdit->setReadOnly(true);
    auto* browseButton = new QPushButton(QStringLiteral("Browse..."));
    browseButton->setCheckable(false);
    // With auto-default off, Enter in an edit triggers OK, the default button, rather than Browse.
    browseButton->setAutoDefault(false);
    connect(browseButton, &QPushButton::clicked, this, &ProtocolsSettingsDialog::onRecordPathBrowseBtnClicked);
    grid->addWidget(new QLabel(QStringLiteral("Recording path:")), 0, 0);
    grid->addWidget(recordPathEdit, 0, 1);
    grid->addWidget(browseButton, 0, 2);

    recordNameEdit = new QLineEdit;
    // The validator is parented to the edit and only screens what can be typed; the byte length is
    // checked separately in onAccept.
    recordNameEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QString::fromLatin1(recordsettings::NamePattern)), recordNameEdit));
    grid->addWidget(new QLabel(QStringLiteral("File Name:")), 1, 0);
    grid->addWidget(recordNameEdit, 1, 1, 1, 2);

    addDateCheckBox = new QCheckBox(QStringLiteral("Append date to file name"));
    grid->addWidget(addDateCheckBox, 2, 0, 1, -1);
    box->addLayout(grid);

    auto* formatBox = new QGroupBox;
    auto* formatLayout = new QHBoxLayout(formatBox);
    abfRadioButton = new QRadioButton(QStringLiteral(".abf"));
    formatGroup = new QButtonGroup(this);
    formatGroup->setExclusive(true);
    formatGroup->addButton(abfRadioButton, recordsettings::AbfFormat);
    formatLayout->addWidget(abfRadioButton);
    box->addWidget(formatBox);

    auto* buttons = new QHBoxLayout;
    auto* filler = new QWidget;
    filler->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    auto* okButton = new QPushButton(QStringLiteral("OK"));
    okButton->setCheckable(false);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &ProtocolsSettingsDialog::onAccept);
    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"));
    cancelButton->setCheckable(false);
    cancelButton->setAutoDefault(false);
    connect(cancelButton, &QPushButton::clicked, this, &ProtocolsSettingsDialog::onReject);
    buttons->addWidget(filler);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    box->addLayout(buttons);

    // Room for a typical home-folder path without scrolling the read-only edit.
    recordPathEdit->setMinimumWidth(recordPathEdit->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);

    // Loading runs last, once every edit it writes to exists.
    onLoadSettings();
}

QString ProtocolsSettingsDialog::getRecordPath() const {
    return recordPathEdit->text();
}

QString ProtocolsSettingsDialog::getRecordName() const {
    return recordNameEdit->text();
}

bool ProtocolsSettingsDialog::getAddDate() const {
    return addDateCheckBox->isChecked();
}

int ProtocolsSettingsDialog::getRecordFileFormat() const {
    // Always ABF, whatever the radio button shows.
    return recordsettings::AbfFormat;
}

RecordingSettings ProtocolsSettingsDialog::recordingSettings() const {
    return RecordingSettings{getRecordPath(), getRecordName(), getAddDate(), getRecordFileFormat()};
}

void ProtocolsSettingsDialog::synchronizeSettings() {
    onLoadSettings();
}

void ProtocolsSettingsDialog::onRecordPathBrowseBtnClicked() {
    // The chooser opens at the current path; a cancelled chooser returns an empty string, which
    // leaves the path unchanged.
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Select directory"),
                                                             recordPathEdit->text(), QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty()) {
        // The stored path always ends in a slash: choosing /home/u/data stores "/home/u/data/".
        recordPathEdit->setText(folder + QLatin1Char('/'));
    }
}

void ProtocolsSettingsDialog::onLoadSettings() {
    const QSettings settings;
    // Each key falls back to its default when it has never been stored.
    recordPathEdit->setText(settings.value(recordsettings::PathKey, recordsettings::defaultRecordPath()).toString());
    recordNameEdit->setText(settings.value(recordsettings::NameKey, QString::fromLatin1(recordsettings::DefaultName)).toString());
    addDateCheckBox->setChecked(settings.value(recordsettings::AddDateKey, false).toBool());
    // Whatever format is stored, ABF is the one there is.
    abfRadioButton->setChecked(true);
}

void ProtocolsSettingsDialog::onSaveSettings() {
    QSettings settings;
    settings.setValue(recordsettings::PathKey, recordPathEdit->text());
    settings.setValue(recordsettings::NameKey, recordNameEdit->text());
    settings.setValue(recordsettings::AddDateKey, addDateCheckBox->isChecked());
    // The format is always written as AbfFormat.
    settings.setValue(recordsettings::FormatKey, getRecordFileFormat());
}

void ProtocolsSettingsDialog::onAccept() {
    // Bytes are counted, not characters: a ten-character name with two accented letters is 12
    // bytes.
    const int bytes = getRecordName().toUtf8().size();
    // The limit depends on addDate, because the date suffix takes room in the file name.
    const int longest = recordsettings::longestRecordName(getAddDate());
    if (bytes > longest) {
        // Every recording would fail to open: the name is refused here, where it can be mended.
        showWarningBox(this, recordNameTooLongText(bytes, longest, getAddDate()));
        return;
    }
    // Saving comes before the signal, so listeners that read QSettings or recordingSettings() see
    // the new values.
    onSaveSettings();
    emit newRecordPath();
    accept();
}

void ProtocolsSettingsDialog::onReject() {
    // This goes through the overridden reject, so Cancel also reloads the stored values.
    reject();
}

void ProtocolsSettingsDialog::reject() {
    // Reloading before closing throws away any edits that were not saved.
    onLoadSettings();
    QDialog::reject();
}

// The recording settings dialog and the tag dialog, offscreen, on the test run's own settings.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "dialogpicture.h"
#include "addtagdialog.h"
#include "protocolssettingsdialog.h"
#include "recordsettings.h"

namespace {

// Takes the dialog's first line edit as the read-only folder field; findChildren lists children in
// creation order, so this and nameEdit depend on the folder edit being created before the name
// edit.
QLineEdit* pathEdit(QDialog& d) {
    return d.findChildren<QLineEdit*>().at(0);
}
// The second line edit, the file name; typing into it goes through the dialog's own filtering.
QLineEdit* nameEdit(QDialog& d) {
    return d.findChildren<QLineEdit*>().at(1);
}
// Finds a push button by its exact text, or returns nullptr; callers dereference the result
// directly, so the text must match the dialog's button.
QPushButton* button(QDialog& d, const QString& text) {
    for (QPushButton* b : d.findChildren<QPushButton*>()) {
        if (b->text() == text) {
            return b;
        }
    }
    return nullptr;
}

class RecordingSettingsDialogTest : public ::testing::Test {
protected:
    // Clearing the Protocol/Settings group before and after each test gives every dialog an empty
    // store; the expectations of absent keys below rely on the dialog's keys living in that group.
    void SetUp() override { QSettings().remove(QStringLiteral("Protocol/Settings")); }
    void TearDown() override { QSettings().remove(QStringLiteral("Protocol/Settings")); }
};

TEST_F(RecordingSettingsDialogTest, EmptyStoreShowsTheDefaults) {
    ProtocolsSettingsDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Recording properties"));
    EXPECT_EQ(dialog.getRecordPath(), QDir::homePath() + QStringLiteral("/Morvane/Recordings/"));
    EXPECT_EQ(pathEdit(dialog)->text(), dialog.getRecordPath());
    EXPECT_TRUE(pathEdit(dialog)->isReadOnly());
    EXPECT_EQ(dialog.getRecordName(), QStringLiteral("file"));
    EXPECT_FALSE(dialog.getAddDate());
    EXPECT_TRUE(dialog.findChild<QRadioButton*>()->isChecked());
    EXPECT_EQ(dialog.findChild<QRadioButton*>()->text(), QStringLiteral(".abf"));
    // Format 0 goes with that first, checked button.
    EXPECT_EQ(dialog.getRecordFileFormat(), 0);
    EXPECT_TRUE(button(dialog, QStringLiteral("OK"))->isDefault());
}

TEST_F(RecordingSettingsDialogTest, FileNameTakesLettersDigitsUnderscoreAndBlankOnly) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    // Each case pairs what is typed with what the edit keeps: dot, slash and dash are dropped
    // keystroke by keystroke, while blank, underscore, letters and digits stay.
    const Case cases[] = {
        {"run 2_b", "run 2_b"}, {"a.b", "ab"}, {"a/b", "ab"}, {"a-b", "ab"}, {"", ""},
    };
    ProtocolsSettingsDialog dialog;
    dialog.show();
    for (const Case& c : cases) {
        // Cleared before each case so one case's leftovers never reach the next.
        nameEdit(dialog)->clear();
        QTest::keyClicks(nameEdit(dialog), QString::fromUtf8(c.typed));
        EXPECT_EQ(dialog.getRecordName(), QString::fromUtf8(c.kept)) << c.typed;
        // The stored-name rule accepts a string exactly when the edit would keep it unchanged: for
        // "a.b" the edit keeps "ab", so the rule must refuse "a.b"; the empty case keeps "" and is
        // accepted.
        EXPECT_EQ(recordsettings::isValidRecordName(QString::fromUtf8(c.typed)), QByteArray(c.typed) == c.kept) << c.typed;
    }
    // Keys beyond ASCII cannot be typed here; the rule refuses them all the same.
    EXPECT_FALSE(recordsettings::isValidRecordName(QString::fromUtf8("\xc3\xa9t\xc3\xa9")));
    // A line break is refused even after valid letters.
    EXPECT_FALSE(recordsettings::isValidRecordName(QStringLiteral("abc\n")));
}

TEST_F(RecordingSettingsDialogTest, OkStoresTheFourKeysAndAnnouncesThem) {
    // A stored format of 3 is not one the dialog takes: it still checks the first button, reports
    // 0, and OK writes 0 back over the 3.
    QSettings().setValue(recordsettings::FormatKey, 3);
    ProtocolsSettingsDialog dialog;
    EXPECT_TRUE(dialog.findChild<QRadioButton*>()->isChecked());
    EXPECT_EQ(dialog.getRecordFileFormat(), 0);
    QSignalSpy announced(&dialog, &ProtocolsSettingsDialog::newRecordPath);
    dialog.show();
    nameEdit(dialog)->setText(QStringLiteral("cell 7"));
    dialog.findChild<QCheckBox*>()->setChecked(true);
    button(dialog, QStringLiteral("OK"))->click();

    EXPECT_EQ(announced.count(), 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const QSettings settings;
    // The path was never changed, so the default folder is what gets stored.
    EXPECT_EQ(settings.value(recordsettings::PathKey).toString(), QDir::homePath() + QStringLiteral("/Morvane/Recordings/"));
    EXPECT_EQ(settings.value(recordsettings::NameKey).toString(), QStringLiteral("cell 7"));
    EXPECT_EQ(settings.value(recordsettings::AddDateKey).toBool(), true);
    EXPECT_EQ(settings.value(recordsettings::FormatKey).toInt(), 0);
    // A second dialog (the other list's) reads what the first stored.
    ProtocolsSettingsDialog other;
    // A new dialog reads the stored keys when constructed, so it sees the first dialog's name and
    // date flag.
    EXPECT_EQ(other.getRecordName(), QStringLiteral("cell 7"));
    EXPECT_TRUE(other.getAddDate());
}

// The name, the date when added, the counter "_000" and ".abf" fit in 255 bytes: 247 bytes of
// name without the date, 236 with "_yyyy_MM_dd". A longer one is refused with a box over the
// dialog, which stays open and stores nothing.
// Letters beyond ASCII take two to four bytes each. The edit refuses them, but the settings
// (edited by hand, or left by another program) give the dialog whatever they hold.
struct NameLengthCase {
    const char* name;
    // How many times `letter` is repeated; the name's bytes are this count times the letter's
    // UTF-8 length.
    int letters;
    bool addDate;
    // The warning text expected, or empty where the name must be accepted.
    const char* refusal;
    const char* letter = "a"; // UTF-8
    // When set, the name is placed in the settings before the dialog opens instead of being typed.
    bool fromSettings = false;
};

// Prints only the case's name, so failure messages show it rather than the raw fields.
void PrintTo(const NameLengthCase& c, std::ostream* os) {
    *os << c.name;
}

// Inherits the settings clearing, so each case starts from an empty store.
class RecordNameLength : public RecordingSettingsDialogTest, public ::testing::WithParamInterface<NameLengthCase> {};

TEST_P(RecordNameLength, LongerThanTheFileSystemTakesIsRefused) {
    const NameLengthCase c = GetParam();
    const QString name = QString::fromUtf8(c.letter).repeated(c.letters);
    if (c.fromSettings) {
        // Stored before construction, since the dialog reads the settings then.
        QSettings().setValue(recordsettings::NameKey, name);
    }
    ProtocolsSettingsDialog dialog;
    QSignalSpy announced(&dialog, &ProtocolsSettingsDialog::newRecordPath);
    dialog.show();
    if (c.fromSettings) {
        // A stored name reaches the edit unfiltered; the assertion stops the case if the dialog
        // changed it.
        ASSERT_EQ(nameEdit(dialog)->text(), name);
    } else {
        nameEdit(dialog)->setText(name);
    }
    dialog.findChild<QCheckBox*>()->setChecked(c.addDate);
    button(dialog, QStringLiteral("OK"))->click();
    // Lets pending events run, so that a warning box, when one is raised, exists and is shown
    // before it is looked for.
    QApplication::processEvents();

    // The file system's own answer for the first file of that name.
    QTemporaryDir disk;
    // With the date, the file name grows by 11 bytes, the length of "_yyyy_MM_dd".
    const QString date = c.addDate ? QStringLiteral("_2026_12_16") : QString();
    QFile first(disk.filePath(name + date + QStringLiteral("_000.abf")));
    // Creating the first file in a fresh temporary folder checks the limits against the disk
    // itself: it must succeed exactly when no refusal is expected; 247 bytes plus "_000.abf" is
    // 255 and opens, while 248 gives 256 and fails.
    EXPECT_EQ(first.open(QIODevice::WriteOnly), QByteArray(c.refusal).isEmpty())
        << first.errorString().toStdString();

    auto* box = dialog.findChild<QMessageBox*>();
    if (QByteArray(c.refusal).isEmpty()) {
        EXPECT_EQ(box, nullptr);
        EXPECT_EQ(announced.count(), 1);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(QSettings().value(recordsettings::NameKey).toString(), name);
        return;
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Warning"));
    EXPECT_EQ(box->text(), QString::fromUtf8(c.refusal));
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(announced.count(), 0);
    // Nothing stored: what the settings file held stays as it was.
    EXPECT_EQ(QSettings().value(recordsettings::NameKey), c.fromSettings ? QVariant(name) : QVariant());
    // The refused name stays in the dialog for the user to shorten.
    EXPECT_EQ(dialog.getRecordName(), name);
    // When this environment variable names a folder, pictures of the dialog and its box are saved
    // there.
    const QString folder = qEnvironmentVariable("MORVANE_SNAPSHOT_DIR");
    if (!folder.isEmpty()) {
        dialog.grab().save(QDir(folder).filePath(QStringLiteral("recordname_%1_dialog.png").arg(c.name)));
        box->grab().save(QDir(folder).filePath(QStringLiteral("recordname_%1_box.png").arg(c.name)));
    }
    // Closing the box and then cancelling leaves no window open after the case.
    box->accept();
    button(dialog, QStringLiteral("Cancel"))->click();
}

// Multi-byte cases count bytes, not letters: 124 two-byte letters make 248 bytes, 118 make 236
// with the date, 79 three-byte letters make 237, 62 four-byte letters make 248 and 59 make 236.
// Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordNameLength,
    ::testing::Values(
        NameLengthCase{"Longest", 247, false, ""},
        NameLengthCase{"OneByteTooMany", 248, false,
                       "The file name is too long: 248 bytes, and at most 247 fit.\n\nThe name, the counter "
                       "(\"_000\") and \".abf\" must fit the file system's 255 bytes."},
        NameLengthCase{"TwoHundredFifty", 250, false,
                       "The file name is too long: 250 bytes, and at most 247 fit.\n\nThe name, the counter "
                       "(\"_000\") and \".abf\" must fit the file system's 255 bytes."},
        NameLengthCase{"LongestWithTheDate", 236, true, ""},
        NameLengthCase{"OneByteTooManyWithTheDate", 237, true,
                       "The file name is too long: 237 bytes, and at most 236 fit with the date.\n\nThe name, the "
                       "date (\"_yyyy_MM_dd\"), the counter (\"_000\") and \".abf\" must fit the file system's "
                       "255 bytes."},
        NameLengthCase{"TwoByteLettersOneByteTooMany", 124, false,
                       "The file name is too long: 248 bytes, and at most 247 fit.\n\nThe name, the counter "
                       "(\"_000\") and \".abf\" must fit the file system's 255 bytes.",
                       "\xc3\xa9"},
        NameLengthCase{"LongestInTwoByteLettersWithTheDate", 118, true, "", "\xc3\xa9"},
        NameLengthCase{"ThreeByteLettersOneByteTooManyWithTheDate", 79, true,
                       "The file name is too long: 237 bytes, and at most 236 fit with the date.\n\nThe name, the "
                       "date (\"_yyyy_MM_dd\"), the counter (\"_000\") and \".abf\" must fit the file system's "
                       "255 bytes.",
                       "\xe2\x82\xac"},
        NameLengthCase{"FourByteLettersFromTheSettings", 62, false,
                       "The file name is too long: 248 bytes, and at most 247 fit.\n\nThe name, the counter "
                       "(\"_000\") and \".abf\" must fit the file system's 255 bytes.",
                       "\xf0\x9d\x84\x9e", true},
        NameLengthCase{"LongestInFourByteLettersWithTheDateFromTheSettings", 59, true, "", "\xf0\x9d\x84\x9e",
                       true}),
    [](const ::testing::TestParamInfo<NameLengthCase>& info) { return info.param.name; });

// Answers the folder chooser with `folder` once it is up.
void chooseFolderWhenAsked(const QString& folder) {
    // A zero-delay timer fires once an event loop turns; clicking Browse opens the folder
    // chooser's modal loop, so the lambda runs inside it and finds the chooser as the active modal
    // widget.
    QTimer::singleShot(0, [folder] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Select directory"));
        // Setting the directory and then selecting the folder itself makes the chooser return that
        // folder when accepted.
        chooser->setDirectory(folder);
        chooser->selectFile(folder);
        QMetaObject::invokeMethod(chooser, "accept");
    });
}

TEST_F(RecordingSettingsDialogTest, BrowsedFolderEndsWithSlashAndCancelRestoresTheStoredOne) {
    QTemporaryDir chosen;
    const QString stored = QDir::homePath() + QStringLiteral("/Morvane/Recordings/");
    QDir().mkpath(stored);
    ProtocolsSettingsDialog dialog;
    dialog.show();

    chooseFolderWhenAsked(chosen.path());
    button(dialog, QStringLiteral("Browse..."))->click();
    // The chosen path comes back with a slash appended.
    EXPECT_EQ(dialog.getRecordPath(), chosen.path() + QStringLiteral("/"));
    nameEdit(dialog)->setText(QStringLiteral("edited"));
    button(dialog, QStringLiteral("Cancel"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Cancel puts back what the dialog held when shown, the default folder and name, though both
    // were changed.
    EXPECT_EQ(dialog.getRecordPath(), stored);
    EXPECT_EQ(dialog.getRecordName(), QStringLiteral("file"));
    // It also writes nothing: SetUp left no path stored, and none appears.
    EXPECT_FALSE(QSettings().contains(recordsettings::PathKey));

    // Chosen again and kept with OK.
    dialog.show();
    chooseFolderWhenAsked(chosen.path());
    button(dialog, QStringLiteral("Browse..."))->click();
    // This time OK keeps the browsed folder, slash included.
    button(dialog, QStringLiteral("OK"))->click();
    EXPECT_EQ(QSettings().value(recordsettings::PathKey).toString(), chosen.path() + QStringLiteral("/"));
}

TEST_F(RecordingSettingsDialogTest, SynchronizeReloadsWhatAnotherDialogStored) {
    ProtocolsSettingsDialog voltage;
    ProtocolsSettingsDialog current;
    current.show();
    nameEdit(current)->setText(QStringLiteral("other"));
    button(current, QStringLiteral("OK"))->click();
    // The voltage dialog was built before the other one stored, so it still holds its loaded name
    // until synchronizeSettings rereads the store.
    EXPECT_EQ(voltage.getRecordName(), QStringLiteral("file"));
    voltage.synchronizeSettings();
    EXPECT_EQ(voltage.getRecordName(), QStringLiteral("other"));
}

TEST(AddTagDialogTest, ReopensEmptyAndTellsHowItClosed) {
    AddTagDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add tag"));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    auto* edit = dialog.findChild<QLineEdit*>();
    EXPECT_EQ(edit->placeholderText(), QStringLiteral("Write tag here"));
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QSignalSpy rejected(&dialog, &QDialog::rejected);

    // open() shows the dialog window-modal and returns at once, so the test keeps driving it.
    dialog.open();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
    QTest::keyClicks(edit, QStringLiteral("seal formed"));
    // Return accepts and Escape below rejects; each spy counts one closing.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(dialog.getTag(), QStringLiteral("seal formed"));

    dialog.open();
    // Each open empties the tag, whether the last closing accepted or rejected.
    EXPECT_EQ(dialog.getTag(), QString());
    QTest::keyClicks(edit, QStringLiteral("never sent"));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(rejected.count(), 1);
    dialog.open();
    EXPECT_EQ(dialog.getTag(), QString());
    // Rejected at the end so the dialog is not left open.
    dialog.reject();
}

// Pictures of both dialogs, for a person to look at when MORVANE_SNAPSHOT_DIR names a folder.
TEST(RecordingDialogsPicture, BothDialogsLayOutWithoutClipping) {
    // This test has no fixture, so it clears the group itself, and the picture shows the defaults.
    QSettings().remove(QStringLiteral("Protocol/Settings"));
    ProtocolsSettingsDialog settings;
    AddTagDialog tag;
    // An empty edit shows its placeholder in the picture.
    tag.findChild<QLineEdit*>()->setText(QString());
    checkDialogPicture(settings, "protocolssettingsdialog.png");
    checkDialogPicture(tag, "addtagdialog.png");
}

} // namespace

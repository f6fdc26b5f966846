/*
 * Drives the CSV export through TestView's export dialog and checks the written file, the boxes
 * requested through AnalysisViewsEnvironment and the dialog's own widgets and settings. Each
 * fixture stores the export folder, name and separator code, then calls onLoadSettings so the
 * dialog picks them up; onAccept performs the export. Boxes are not shown: the environment records
 * each request in boxes and answers with answer. The last test checks csvLocale, which formats
 * numbers so they never clash with the chosen cell separator.
 */
#include "csvlocale.h"
#include "testview.h"
#include "viewtestvalues.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

class AnalysisExport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        folder = temp.path() + "/exports/";
        // The folder does not exist yet; separator code 1 is the semicolon, as the csvSeparator
        // check below expects.
        setExportSettings(folder, "cell", 1);
        // Must follow setExportSettings, or the dialog keeps the values it read when it was built.
        view.exportDialog->onLoadSettings();
        view.body = QStringLiteral("a;b\n1;2\n");
    }

    // The user confirms the dialog with "OK".
    void exportNow() {
        view.exportDialog->onAccept();
    }

    // Declared before view, so it is constructed first and destroyed last.
    AnalysisViewsEnvironment environment;
    QTemporaryDir temp;
    QString folder;
    TestView view;
};

// A header line naming the view with the chosen separator, followed by the body unchanged.
const QString block = QStringLiteral("Analysis:;Test View\na;b\n1;2\n");

TEST_F(AnalysisExport, NewFileMakesTheFolderAndWritesOneBlock) {
    exportNow();
    EXPECT_EQ(readFile(folder + "cell.csv"), block);
    EXPECT_TRUE(environment.boxes.isEmpty());
    EXPECT_EQ(view.csvSeparator, ";");
}

// The answer is the index of the pressed button; -1 means the box was closed, which leaves the
// first export untouched.
TEST_F(AnalysisExport, ExistingFileAsksAndFollowsTheChoice) {
    struct Case {
        const char* name;
        int answer;
        QString expected;
    };
    const Case cases[] = {
        {"Overwrite", 0, block},
        {"Append", 1, block + block},
        {"Do not save", 2, block},
        {"box closed", -1, block},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(folder + "cell.csv");
        // The first export finds no file and asks nothing; clearing boxes afterwards leaves only
        // the question from the second export.
        exportNow();
        environment.boxes.clear();
        environment.answer = c.answer;
        exportNow();
        EXPECT_EQ(readFile(folder + "cell.csv"), c.expected);
        ASSERT_EQ(environment.boxes.size(), 1);
        EXPECT_EQ(environment.boxes.at(0).text, "The file already exists\nWhat do you want to do?");
        EXPECT_EQ(environment.boxes.at(0).buttons, QStringList({"Overwrite", "Append", "Do not save"}));
    }
}

// 4000 bytes of 'x' leave no trailing remnant after the shorter block, so overwriting truncates
// the file.
TEST_F(AnalysisExport, OverwriteReplacesLongerContent) {
    QDir().mkpath(folder);
    QFile old(folder + "cell.csv");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(4000, 'x'));
    old.close();
    environment.answer = 0;
    exportNow();
    EXPECT_EQ(readFile(folder + "cell.csv"), block);
}

// With an empty name, only the extension remains.
TEST_F(AnalysisExport, EmptyNameWritesDotCsv) {
    setExportSettings(folder, "", 1);
    view.exportDialog->onLoadSettings();
    exportNow();
    EXPECT_EQ(readFile(folder + ".csv"), block);
}

TEST_F(AnalysisExport, EmptyBodyWritesOnlyTheFirstLine) {
    view.body.clear();
    exportNow();
    EXPECT_EQ(readFile(folder + "cell.csv"), "Analysis:;Test View\n");
}

// A regular file stands where a folder is needed, so the folder cannot be made; an error box has
// no buttons.
TEST_F(AnalysisExport, FolderThatCannotBeMadeIsReported) {
    QFile blocker(temp.path() + "/plainfile");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString badFolder = temp.path() + "/plainfile/sub/";
    setExportSettings(badFolder, "cell", 1);
    view.exportDialog->onLoadSettings();
    exportNow();
    ASSERT_EQ(environment.boxes.size(), 1);
    EXPECT_EQ(environment.boxes.at(0).text, "Unable to write to dir " + badFolder);
    EXPECT_TRUE(environment.boxes.at(0).buttons.isEmpty());
}

TEST_F(AnalysisExport, NewFileThatCannotBeCreatedIsReported) {
    // A dangling link: the name does not exist, yet it cannot be created.
    QDir().mkpath(folder);
    // The link's target folder is missing, so the name looks free but opening it fails.
    ASSERT_TRUE(QFile::link(temp.path() + "/missing/target.csv", folder + "cell.csv"));
    exportNow();
    ASSERT_EQ(environment.boxes.size(), 1);
    EXPECT_EQ(environment.boxes.at(0).text, "Cannot open the file for writing");
    EXPECT_TRUE(environment.boxes.at(0).buttons.isEmpty());
}

// A folder named cell.csv exists: the single box is the error, with no overwrite question before
// it.
TEST_F(AnalysisExport, ExistingNameThatCannotBeOpenedIsReportedWithoutAsking) {
    QDir().mkpath(folder + "cell.csv");
    exportNow();
    ASSERT_EQ(environment.boxes.size(), 1);
    EXPECT_EQ(environment.boxes.at(0).text, "Cannot open the file for writing");
}

TEST_F(AnalysisExport, NonAsciiUnitsAreWrittenAsUtf8) {
    // The non-ASCII bytes must reach the file unchanged as UTF-8.
    view.body = QString::fromUtf8("R [\xCE\xA9]\nS [pA\xC2\xB2/Hz]\n");
    exportNow();
    QFile file(folder + "cell.csv");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Analysis:;Test View\nR [\xCE\xA9]\nS [pA\xC2\xB2/Hz]\n"));
}

TEST(AnalysisExportDialog, LayoutTextsValidatorAndDefaults) {
    AnalysisViewsEnvironment environment;
    AnalysisExportDialog dialog(enUS);
    EXPECT_EQ(dialog.windowTitle(), "Export properties");
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.parent(), nullptr);
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        labels << label->text();
    }
    EXPECT_TRUE(labels.contains("Export path:"));
    EXPECT_TRUE(labels.contains("File Name:"));
    QStringList radios;
    for (QRadioButton* radio : dialog.findChildren<QRadioButton*>()) {
        radios << radio->text();
    }
    EXPECT_EQ(radios, QStringList({"comma \",\"", "semicolon \";\"", "tab \"\\t\""}));
    // Nine characters: the quotes are literal, with no escape characters.
    EXPECT_EQ(radios.at(0).size(), 9);

    // Defaults for an en_US dialog with no stored settings: a folder under the home path, the name
    // "file" and the comma.
    EXPECT_EQ(dialog.getExportPath(), QDir::homePath() + "/Morvane/Analysis/");
    EXPECT_EQ(dialog.getExportName(), "file");
    EXPECT_EQ(dialog.getExportSeparator(), 0);

    QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 2);
    // The two edits are told apart by the read-only flag, so the order findChildren returns them
    // in does not matter.
    QLineEdit* pathEdit = edits.at(0)->isReadOnly() ? edits.at(0) : edits.at(1);
    QLineEdit* nameEdit = edits.at(0)->isReadOnly() ? edits.at(1) : edits.at(0);
    EXPECT_TRUE(pathEdit->isReadOnly());
    ASSERT_NE(nameEdit->validator(), nullptr);
    const struct {
        const char* text;
        bool accepted;
    } names[] = {{"", true}, {"cell_01 A", true}, {"a/b", false}, {"../x", false}, {"a.csv", false}, {"ä", false}};
    for (const auto& name : names) {
        QString text = QString::fromUtf8(name.text);
        int position = 0;
        EXPECT_EQ(nameEdit->validator()->validate(text, position) == QValidator::Acceptable, name.accepted)
            << name.text;
    }
}

TEST(AnalysisExportDialog, DefaultSeparatorFollowsTheLocalesDecimalPoint) {
    AnalysisViewsEnvironment environment;
    AnalysisExportDialog german(deDE);
    // A locale whose decimal point is a comma defaults to the semicolon (1); en_US defaults to the
    // comma (0).
    EXPECT_EQ(german.getExportSeparator(), 1);
    EXPECT_EQ(german.getExportSeparatorString(), ";");
    AnalysisExportDialog english(enUS);
    EXPECT_EQ(english.getExportSeparator(), 0);
    EXPECT_EQ(english.getExportSeparatorString(), ",");
    // A stored code wins over the locale; an unknown one falls back to it.
    QSettings().setValue("Analysis/Online/Settings/exportSeparator", 2);
    german.onLoadSettings();
    EXPECT_EQ(german.getExportSeparatorString(), "\t");
    // 7 is not a known code, so the German dialog goes back to its locale default, 1.
    QSettings().setValue("Analysis/Online/Settings/exportSeparator", 7);
    german.onLoadSettings();
    EXPECT_EQ(german.getExportSeparator(), 1);
}

TEST(AnalysisExportDialog, CancelRestoresTheSavedSeparatorAndOkSavesIt) {
    AnalysisViewsEnvironment environment;
    AnalysisExportDialog dialog(enUS);
    QRadioButton* tab = dialog.findChildren<QRadioButton*>().at(2);
    tab->setChecked(true);
    // Cancel reverts the radio buttons to the saved code 0; OK then stores 2, which a new dialog
    // reads back.
    dialog.onReject();
    EXPECT_EQ(dialog.getExportSeparator(), 0);
    tab->setChecked(true);
    dialog.onAccept();
    EXPECT_EQ(QSettings().value("Analysis/Online/Settings/exportSeparator").toInt(), 2);
    AnalysisExportDialog other(enUS);
    EXPECT_EQ(other.getExportSeparator(), 2);
}

// The comma separator makes de_DE use "." as decimal point (1500.25 → "1500.25"), while semicolon
// and tab keep ","; grouping is never used. The 1234567 case shows the stream's default six
// significant digits.
TEST(CsvLocale, NumbersNeverCarryGroupSeparatorsAndNeverTheCellSeparator) {
    const struct {
        const char* name;
        QLocale system;
        const char* separator;
        double value;
        const char* expected;
    } cases[] = {
        {"en_US comma", enUS, ",", 1500.0, "1500"},
        {"en_US comma decimals", enUS, ",", 1500.25, "1500.25"},
        {"en_US semicolon", enUS, ";", 1234567.0, "1.23457e+06"},
        {"de_DE semicolon", deDE, ";", 1500.25, "1500,25"},
        {"de_DE tab", deDE, "\t", 1500.25, "1500,25"},
        {"de_DE comma", deDE, ",", 1500.25, "1500.25"},
        {"de_DE comma integer", deDE, ",", 1500.0, "1500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString text;
        QTextStream stream(&text);
        stream.setLocale(csvLocale(c.system, c.separator));
        stream << c.value;
        stream.flush();
        EXPECT_EQ(text, c.expected);
    }
}

} // namespace

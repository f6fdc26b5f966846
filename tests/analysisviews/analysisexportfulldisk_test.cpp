// Exports to a full disk: a box names the file and the system's reason, and the export folder
// holds exactly what it held before (no empty or partial file, an old file unchanged).
#include "testview.h"
#include "tmpfsmount.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstring>

#include <gtest/gtest.h>

namespace {

struct FullDiskCase {
    const char* name;
    QByteArray old; // the file before the export; empty: there is none
    int answer;     // to "The file already exists"
};

class AnalysisExportFullDisk : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(AnalysisExportFullDisk, ShowsTheReasonAndLeavesTheFolderAsItWas) {
    const FullDiskCase& c = GetParam();
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString folder = temp.path() + "/exports/";
    TmpfsMount disk;
    const QString why = disk.mount(folder, "size=256k");
    if (!why.isEmpty()) {
        GTEST_SKIP() << "full disk not tested: " << why.toStdString();
    }
    const QString path = folder + "cell.csv";
    if (!c.old.isEmpty()) {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        ASSERT_EQ(old.write(c.old), c.old.size());
        old.close();
    }
    disk.fill();
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);

    AnalysisViewsEnvironment environment;
    TestView view;
    setExportSettings(folder, "cell", 1);
    view.exportDialog->onLoadSettings();
    view.body = QStringLiteral("a;b\n1;2\n").repeated(2000);
    environment.answer = c.answer;
    view.exportDialog->onAccept();

    ASSERT_FALSE(environment.boxes.isEmpty());
    const AnalysisBoxRequest& shown = environment.boxes.last();
    EXPECT_TRUE(shown.buttons.isEmpty());
    EXPECT_EQ(shown.text, "Couldn't write the export file\n" + QDir::toNativeSeparators(path) + "\n\n" +
                              QString::fromLocal8Bit(std::strerror(ENOSPC)));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
    if (c.old.isEmpty()) {
        EXPECT_FALSE(QFile::exists(path));
    } else {
        EXPECT_EQ(readFile(path).toUtf8(), c.old);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AnalysisExportFullDisk,
                         ::testing::Values(FullDiskCase{"NewFile", {}, -1},
                                           FullDiskCase{"Overwrite", "Analysis:;Old\nx;y\n", 0},
                                           FullDiskCase{"Append", "Analysis:;Old\nx;y\n", 1}),
                         [](const ::testing::TestParamInfo<FullDiskCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

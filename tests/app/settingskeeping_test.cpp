// Settings that cannot be kept: why, in the system's words, and nothing left behind. Full and
// read-only disks are small tmpfs mounts, so those cases need root.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include "settingskeeping.h"
#include "tmpfsmount.h"

namespace {

// The expected reason is the C library's message for the error number, decoded from the local
// encoding, so it matches the platform's own wording.
QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A file that cannot be opened gives the marker "<missing>", so a removed file never compares
// equal to an empty one.
QByteArray bytesOf(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class SettingsKeeping : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a valid temporary folder, the paths below would point to a relative location.
        ASSERT_TRUE(temp.isValid());
        folder = temp.path() + "/settings";
        name = folder + "/Morvane.conf";
    }
    // The disk of the settings folder; skips the test when there can be none. A skip here ends
    // only this function: the test returns when IsSkipped().
    void mountDisk(const char* options) {
        // An empty reason means the tmpfs is mounted on the settings folder; any other text
        // explains why it is not.
        const QString why = disk.mount(folder, options);
        if (!why.isEmpty()) {
            GTEST_SKIP() << "settings on a full or read-only disk not tested: " << why.toStdString();
        }
    }
    void writeSettings() {
        QSettings settings(name, QSettings::IniFormat);
        settings.setValue("Info/version", "1.2.23");
        settings.sync();
        // This helper asserts, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop when the
        // first file could not be written.
        ASSERT_EQ(settings.status(), QSettings::NoError);
    }
    // Hidden files are listed too, so any temporary or lock file left by a save shows up. Sorting
    // by name makes two listings comparable.
    QStringList files() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir temp;
    QString folder;
    QString name;
    TmpfsMount disk;
};

TEST_F(SettingsKeeping, WritableSettingsAreSavedAndNothingIsSaid) {
    QSettings settings(name, QSettings::IniFormat);
    settings.setValue("Info/version", "1.2.23");
    // The file is read right after without a sync, so this call itself must leave the value on
    // disk.
    EXPECT_EQ(whySettingsAreNotKept(settings), QString());
    EXPECT_TRUE(bytesOf(name).contains("version=1.2.23"));
}

TEST_F(SettingsKeeping, ReadOnlyDiskWithTheFileKeepsItAsItWas) {
    mountDisk("size=1m");
    if (IsSkipped()) {
        return;
    }
    ASSERT_NO_FATAL_FAILURE(writeSettings());
    const QByteArray before = bytesOf(name);
    // The disk becomes read-only only after the first file is on it.
    const QString why = disk.makeReadOnly();
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    QSettings settings(name, QSettings::IniFormat);
    settings.setValue("Analysis/Online/Settings/exportName", "cell");
    EXPECT_EQ(whySettingsAreNotKept(settings), systemText(EROFS));
    EXPECT_EQ(bytesOf(name), before);
}

TEST_F(SettingsKeeping, ReadOnlyDiskWithoutTheFileLeavesNoFile) {
    // Read-only from the start: no settings file ever exists here.
    mountDisk("size=1m,ro");
    if (IsSkipped()) {
        return;
    }
    QSettings settings(name, QSettings::IniFormat);
    settings.setValue("Info/version", "1.2.23");
    EXPECT_EQ(whySettingsAreNotKept(settings), systemText(EROFS));
    // An empty listing means no temporary file was left behind either.
    EXPECT_TRUE(files().isEmpty()) << files().join(' ').toStdString();
}

TEST_F(SettingsKeeping, FullDiskKeepsTheOldFileAndLeavesNothingElse) {
    mountDisk("size=256k");
    if (IsSkipped()) {
        return;
    }
    ASSERT_NO_FATAL_FAILURE(writeSettings());
    const QByteArray before = bytesOf(name);
    disk.fill();
    // This listing is taken after filling, so files made by fill() are not counted as left behind
    // by the failed save.
    const QStringList filesBefore = files();
    QSettings settings(name, QSettings::IniFormat);
    // 20000 bytes in base64 are 26668 characters, more than the full disk can take.
    settings.setValue("Preferences/UI/layout", QByteArray(20000, 'x').toBase64());
    EXPECT_EQ(whySettingsAreNotKept(settings), systemText(ENOSPC));
    EXPECT_EQ(bytesOf(name), before);
    EXPECT_EQ(files(), filesBefore);
}

TEST(SettingsKeepingText, NamesTheFileAndTheReason) {
    // The text is a heading, a blank line, the path on its own line, then the reason followed by a
    // period.
    EXPECT_EQ(settingsNotKeptText("/home/ana/.config/Quarnell S.R.L./Morvane.conf", "Read-only file system"),
              "Settings changed during this run will not be kept.\n\n"
              "The settings file\n/home/ana/.config/Quarnell S.R.L./Morvane.conf\n"
              "cannot be written: Read-only file system.");
}

} // namespace

// The working folders under the home folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "startup.h"

namespace {

TEST(Startup, WorkingFoldersAreMadeOnceAndKeepTheirContents) {
    const QStringList folders = workingFolders();
    ASSERT_EQ(folders.size(), 4);
    EXPECT_EQ(folders[0], QDir::homePath() + "/Morvane/Protocols/");
    EXPECT_EQ(folders[1], QDir::homePath() + "/Morvane/Labbooks/");
    EXPECT_EQ(folders[2], QDir::homePath() + "/Morvane/Recordings/");
    EXPECT_EQ(folders[3], QDir::homePath() + "/Morvane/Analysis/");

    // The first call makes the folders; the second finds them already there and must keep the file
    // written between the two calls.
    createWorkingFolders();
    QFile kept(folders[0] + "kept.kryl");
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("content");
    kept.close();
    createWorkingFolders();
    for (const QString& folder : folders) {
        EXPECT_TRUE(QDir(folder).exists()) << folder.toStdString();
    }
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("content"));
    kept.close();
    // The file is removed at the end; the folders are left in place.
    kept.remove();
}

} // namespace

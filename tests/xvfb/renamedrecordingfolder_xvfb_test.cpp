// The recording folder renamed while "Holding" records: the file goes along, and the protocol
// dock names it where it is now, as the labbook does, with no box.
#include <QTemporaryDir>
#include <QTextEdit>

#include "labbook.h"
#include "windowondisplay.h"

using namespace windowdriver;

namespace {

// Opens the window with the recordings folder inside a temporary folder, which is removed when the
// test object goes.
class RenamedRecordingFolderTest : public WindowOnDisplayTest {
protected:
    QString labbookText() const {
        auto* labbook = window->findChild<Labbook*>();
        // Empty when the window has no labbook, so the wait below keeps polling instead of failing
        // at once.
        return labbook != nullptr ? labbook->findChild<QTextEdit*>()->toPlainText() : QString();
    }
    QTemporaryDir scratch;
};

TEST_F(RenamedRecordingFolderTest, DockNamesTheFileWhereItIsNow) {
    const QString into = scratch.filePath(QStringLiteral("rec"));
    // The path is stored with a trailing slash, and the dock text checked below ends the folder
    // the same way.
    QSettings().setValue(QString::fromLatin1(recordsettings::PathKey), into + QStringLiteral("/"));
    openWindow();
    ASSERT_TRUE(processUntil([this] { return combo()->findText("Dravik Demo") >= 0; }));
    ASSERT_NO_FATAL_FAILURE(connectTo("Dravik Demo"));
    ASSERT_NO_FATAL_FAILURE(start("Holding", "Start and record the selected protocol"));
    const QString stem = RecordName + QStringLiteral("_000");
    const QString path = QDir(into).filePath(stem + QStringLiteral(".abf"));
    // More than 4096 bytes shows that the file is open and samples are being written before its
    // folder moves.
    ASSERT_TRUE(processUntil([&] { return QFileInfo(path).size() > 4096; }, 30000)) << "no samples reached the file";

    const QString renamed = into + QStringLiteral("_renamed");
    // The folder is renamed while the recorder still holds the file open inside it.
    ASSERT_TRUE(QDir().rename(into, renamed));
    // Where the file is now, as the system names it.
    const QString now = QFileInfo(QDir(renamed).filePath(stem + QStringLiteral(".abf"))).canonicalFilePath();
    ASSERT_FALSE(now.isEmpty()) << "the file did not go along with its folder";
    const QString moved = QStringLiteral("%1 was moved during the recording; it is now %2")
                              .arg(stem, QDir::toNativeSeparators(now));
    ASSERT_TRUE(processUntil([&] { return labbookText().contains(moved); }, 30000)) << labbookText().toStdString();
    snapshot(QStringLiteral("recording_folder_renamed"), 300);

    QPushButton* fileButton = protocolDock()->getRecordFileButton();
    // The dock shows the new folder with a slash and the stem without ".abf"; its tooltip is the
    // full path minus the extension.
    EXPECT_EQ(fileButton->text().toStdString(),
              QStringLiteral("Recording path: %1/\nFile: %2").arg(QFileInfo(now).absolutePath(), stem).toStdString());
    EXPECT_EQ((fileButton->toolTip() + QStringLiteral(".abf")).toStdString(), now.toStdString());
    // The recording goes on in the file the dock names.
    const qint64 size = QFileInfo(fileButton->toolTip() + QStringLiteral(".abf")).size();
    // Growing by another 4096 bytes after the rename shows that writes reach the file at its new
    // place.
    EXPECT_TRUE(processUntil([&] { return QFileInfo(fileButton->toolTip() + QStringLiteral(".abf")).size() > size + 4096; },
                             30000))
        << "the file the dock names does not grow";
    click(dockButton("Stop the protocol currently running"));
    ASSERT_NO_FATAL_FAILURE(disconnect());
    EXPECT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
    // Nothing was left or made again at the old path, and the file still exists where it moved.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo(now).isFile());
}

} // namespace

#ifndef TESTS_DIALOGPICTURE_H
#define TESTS_DIALOGPICTURE_H

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Where a test leaves a picture: MORVANE_SNAPSHOT_DIR (or MORVANE_PICTURES) when set, else a
// folder of this run's own, so that a run never writes where another user's run wrote.
inline QString pictureFolder() {
    for (const char* name : {"MORVANE_SNAPSHOT_DIR", "MORVANE_PICTURES"}) {
        const QString folder = qEnvironmentVariable(name);
        if (!folder.isEmpty()) {
            return folder;
        }
    }
    static QTemporaryDir own;
    return own.path();
}

// Shows `dialog`, checks that it got the room its contents ask for and, when
// MORVANE_SNAPSHOT_DIR names a folder, leaves its picture there as `fileName` for a person to
// look at.
inline void checkDialogPicture(QDialog& dialog, const QString& fileName) {
    dialog.show();
    QApplication::processEvents();
    EXPECT_GE(dialog.width(), dialog.sizeHint().width()) << fileName.toStdString();
    EXPECT_GE(dialog.height(), dialog.sizeHint().height()) << fileName.toStdString();
    const QImage picture = dialog.grab().toImage();
    EXPECT_FALSE(picture.isNull());
    const QString folder = qEnvironmentVariable("MORVANE_SNAPSHOT_DIR");
    if (!folder.isEmpty()) {
        picture.save(QDir(folder).filePath(fileName));
    }
    dialog.hide();
}

#endif

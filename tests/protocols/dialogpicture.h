#ifndef TESTS_DIALOGPICTURE_H
#define TESTS_DIALOGPICTURE_H

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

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

#include "warningbox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace {

// The box a recording failure opens: shown at once without waiting for the user, modal to
// the window it stands over, and gone when closed.
TEST(WarningBox, OpensWithoutWaitingOverItsWindowAndGoesWhenClosed) {
    QWidget window;
    window.show();
    showWarningBox(&window, QStringLiteral("Recording stopped: the disk is full."));

    QPointer<QMessageBox> box = window.findChild<QMessageBox*>();
    ASSERT_FALSE(box.isNull());
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Warning"));
    EXPECT_EQ(box->text(), QStringLiteral("Recording stopped: the disk is full."));
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);

    box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull());
}

} // namespace

// Pictures of the connected window in each clamp mode and after an offset compensation, for a
// person to look at; written only when MORVANE_SNAPSHOT_DIR names a folder.
#include <QDir>
#include <QPushButton>

#include "compensationsdockwidget.h"
#include "controlsdockwidget.h"
#include "mainwindowaccess.h"
#include "mainwindowfixture.h"

namespace {

class ClampSnapshotTest : public MainWindowTest {
protected:
    static QPushButton* button(QWidget* parent, const QString& text) {
        for (QPushButton* b : parent->findChildren<QPushButton*>()) {
            if (b->text() == text) {
                return b;
            }
        }
        return nullptr;
    }
};

TEST_F(ClampSnapshotTest, WindowInEachClampModeAndAfterOffsetCompensation) {
    const QString folder = qEnvironmentVariable("MORVANE_SNAPSHOT_DIR");
    if (folder.isEmpty()) {
        GTEST_SKIP() << "MORVANE_SNAPSHOT_DIR not set";
    }
    QDir().mkpath(folder);
    auto window = makeWindow();
    window->resize(1600, 1000);
    window->show();
    connectDemo(*window, "Dravik Demo");
    MainWindowAccess access{*window};
    // Some modes need a few plot screens to show their trace.
    const auto save = [&](const QString& name, int settleMs) {
        processUntil([] { return false; }, settleMs);
        EXPECT_TRUE(window->grab().save(QDir(folder).filePath(name)));
    };
    QPushButton* compensate = button(access.compensations(), "Offset compensation");
    ASSERT_NE(compensate, nullptr);
    compensate->click();
    // At once: the device answers within a few event-loop turns.
    save("clamp_offset_waiting.png", 0);
    ASSERT_TRUE(processUntil([&] { return access.compensations()->isEnabled(); }));
    save("clamp_offset_compensated.png", 100);
    const char* const modes[] = {"I0 Clamp", "I Clamp", "V Clamp"};
    for (const char* mode : modes) {
        QPushButton* b = button(access.controls(), mode);
        ASSERT_NE(b, nullptr);
        b->click();
        save(QString("clamp_%1.png").arg(QString(mode).split(' ').first()), 2500);
    }
}

} // namespace

/*
 * Tests that building an ErrorManager opens one modal warning box with a composed text, or no box
 * at all for success codes. Because the constructor blocks inside the box's own event loop,
 * closeBoxesWhile arms a 5 ms QTimer before calling it. On each timeout it looks for the active
 * modal QMessageBox, records its title, text, icon and buttons, and closes it so that the
 * constructor returns. Each test then checks the record.
 */
#include "errormanager.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <functional>

namespace {

// Holds the details of the last box seen, and in count how many boxes the watcher closed.
struct SeenBox {
    int count = 0;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*>::size_type buttons = 0;
    QMessageBox::StandardButton firstButton = QMessageBox::NoButton;
};

// Watches for modal message boxes while `show` runs, records each and closes it. Gives up
// after a few seconds so that a box that never appears cannot hang the run.
template <class Show>
SeenBox closeBoxesWhile(Show show) {
    SeenBox seen;
    QTimer watcher;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            // The clock runs from before show() starts, not from the last box. Once 5000 ms pass
            // with no box up, polling stops.
            if (clock.elapsed() > 5000) {
                watcher.stop();
            }
            return;
        }
        ++seen.count;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->buttons().size();
        seen.firstButton = box->buttons().isEmpty() ? QMessageBox::NoButton : box->standardButton(box->buttons().first());
        // Ok is clicked when present, which ends the box the way a user would; a box without Ok is
        // ended through done(0).
        box->button(QMessageBox::Ok) != nullptr ? box->button(QMessageBox::Ok)->click() : box->done(0);
    });
    // The timer has to be running before show(), because only the event loop of the blocking box
    // can deliver its timeouts.
    watcher.start(5);
    show();
    return seen;
}

TEST(ErrorManagerTest, DeviceCodeOpensAWarningBoxWithOneOkButton) {
    // The ErrorManager is a local that goes away at once; the box appears and is closed while its
    // constructor runs.
    const SeenBox seen = closeBoxesWhile([] { ErrorManager box(dvkCommLib::ErrorDeviceNotConnected); });
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.title, "Morvane");
    EXPECT_EQ(seen.text, "Device not connected.");
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_EQ(seen.firstButton, QMessageBox::Ok);
}

TEST(ErrorManagerTest, EachConstructorShowsItsTexts) {
    using namespace ProtocolStatus;
    struct Case {
        std::function<void()> show;
        QString text;
    };
    // Empty advice turns the error into the error plus "."; other advice is joined as ":\n" plus
    // the advice. Lowercase "none" is shown as it is, and a code with no text still opens a box
    // reading ".".
    const Case cases[] = {
        {[] { ErrorManager box("none", ""); }, "none."},
        {[] { ErrorManager box("Export failed", "Check the folder."); }, "Export failed:\nCheck the folder."},
        {[] { ErrorManager box(dvkCommLib::ErrorDeviceConnectionFailed, "Own advice"); }, "Connection to device failed:\nOwn advice"},
        {[] { ErrorManager box(dvkCommLib::ErrorDeviceConnectionFailed, ""); }, "Connection to device failed."},
        {[] { ErrorManager box(dvkCommLib::ErrorCodes_t(0x30010)); }, "."},
        {[] { ErrorManager box(ProtocolInhibited); }, "The selected protocol is inhibited."},
        {[] { ErrorManager box(ProtocolStimulusTooLow, "Lower it."); }, "Couldn't start the selected protocol:\nLower it."},
        {[] { ErrorManager box(ProtocolListNoSelection); }, "No protocol selected."},
        {[] { ErrorManager box(ProtocolListNameTaken, ""); }, "Couldn't create protocol."},
    };
    for (const Case& c : cases) {
        const SeenBox seen = closeBoxesWhile(c.show);
        EXPECT_EQ(seen.count, 1) << c.text.toStdString();
        EXPECT_EQ(seen.text, c.text);
    }
}

// Success of the device, manager and list families, and a literal "NONE" error even with advice,
// must each return without opening a box.
TEST(ErrorManagerTest, SuccessOfEveryFamilyAndNoneShowNothing) {
    // No box opens, so nothing blocks and the watcher sees nothing.
    const SeenBox seen = closeBoxesWhile([] {
        ErrorManager device(dvkCommLib::Success);
        ErrorManager manager(ProtocolStatus::ProtocolStarted);
        ErrorManager list(ProtocolStatus::ProtocolListSuccess);
        ErrorManager composed("NONE", "some advice");
    });
    EXPECT_EQ(seen.count, 0);
}

} // namespace

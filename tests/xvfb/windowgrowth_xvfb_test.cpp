// Without a window manager the window the program shows keeps its size: a first run, the
// analysis views and a clamp switch do not widen or heighten it, and the controls read without
// scrolling.
#include <QScrollArea>
#include <QScrollBar>

#include <atomic>

#include "clampbuttons.h"
#include "membranetestconsumer.h"
#include "windowondisplay.h"

using namespace windowdriver;

namespace {

// Fails for each scroll area in the controls dock whose vertical scroll bar shows, and reports the
// viewport's height against the height its content asks for.
void expectControlsWithoutScrolling(ControlsDockWidget* controls) {
    for (QScrollArea* area : controls->findChildren<QScrollArea*>()) {
        EXPECT_FALSE(area->verticalScrollBar()->isVisible())
            << "the controls scroll: " << area->viewport()->height() << " px for "
            << area->widget()->sizeHint().height();
    }
}

// Repeats the same checks on both demos, so each connection's layout is measured against its own
// starting size.
TEST_F(WindowOnDisplayTest, ARunTheViewsAndAClampSwitchKeepTheWindowsSize) {
    openWindow();
    ASSERT_TRUE(processUntil([this] { return combo()->isEnabled() && combo()->count() >= 2; }));
    for (const char* demo : {"Dravik Demo", "Dravik4 Demo"}) {
        SCOPED_TRACE(demo);
        ASSERT_NO_FATAL_FAILURE(connectTo(demo));
        MainWindowAccess access{*window};
        // The reference size is read only after the pending layout restore is done, so the restore
        // itself is not counted as growth.
        ASSERT_TRUE(processUntil([&] { return !access.layoutRestorePending(); }));
        QCoreApplication::processEvents();
        const QSize shown = window->size();
        expectControlsWithoutScrolling(access.controls());

        std::atomic<int> results{0};
        // Counts seal-test results; two of them show that the protocol ran while the analysis
        // docks were shown.
        QObject::connect(access.membraneTestConsumer(), &MembraneTestConsumer::result,
                         [&](MembraneTestConsumer::Result_t) { results++; });
        ASSERT_NO_FATAL_FAILURE(start("Seal test"));
        for (const DockRow& row : access.analysisDocks()) {
            row.dock->show();
        }
        EXPECT_TRUE(processUntil([&] { return results >= 2; }));
        click(dockButton("Stop the protocol currently running"));
        requestClampMode(access.controls(), 2);
        // The switch counts as finished once the protocol dock shows the list that the window
        // reports as current.
        ASSERT_TRUE(processUntil([&] { return protocolDock()->getProtocolList() == access.currentList(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(window->size(), shown) << window->width() << " x " << window->height() << ", shown at "
                                         << shown.width() << " x " << shown.height();
        expectControlsWithoutScrolling(access.controls());
        // Hidden again so that the next demo starts from the same layout.
        for (const DockRow& row : access.analysisDocks()) {
            row.dock->hide();
        }
        ASSERT_NO_FATAL_FAILURE(disconnect());
    }
}

} // namespace

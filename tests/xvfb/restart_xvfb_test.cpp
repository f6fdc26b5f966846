// The arrangement a person leaves when quitting comes back at the next start: two docks floated
// before closing the window float again after the next connection, where they were, shown and
// ticked in the View menu. The settings store is the only thing the two windows share.
#include "windowondisplay.h"

using namespace windowdriver;

namespace {

TEST_F(WindowOnDisplayTest, FloatingDocksComeBackShownAfterARestart) {
    const char* const floated[] = {"timersDw", "labbook"};
    std::map<std::string, QRect> places;
    {
        openWindow();
        ASSERT_TRUE(processUntil([this] { return combo()->findText("Dravik Demo") >= 0; }));
        ASSERT_NO_FATAL_FAILURE(connectTo("Dravik Demo"));
        MainWindowAccess access{*window};
        ASSERT_TRUE(processUntil([&] { return !access.layoutRestorePending(); }));
        QPoint place(300, 200);
        for (const char* name : floated) {
            auto* dock = window->findChild<QDockWidget*>(name);
            dock->setFloating(true);
            dock->setGeometry(QRect(place, QSize(300, 200)));
            place += QPoint(350, 100);
        }
        ASSERT_TRUE(processUntil([&] {
            return window->findChild<QDockWidget*>(floated[0])->isVisible() &&
                   window->findChild<QDockWidget*>(floated[1])->isVisible();
        }));
        for (const char* name : floated) {
            places[name] = window->findChild<QDockWidget*>(name)->geometry();
        }
        // Quitting: the window is closed while connected, and the program ends. A window
        // manager hides the floating docks with the window it closes, before the teardown.
        window->close();
        for (const char* name : floated) {
            window->findChild<QDockWidget*>(name)->hide();
        }
        window.reset();
    }

    openWindow();
    ASSERT_TRUE(processUntil([this] { return combo()->findText("Dravik Demo") >= 0; }));
    ASSERT_NO_FATAL_FAILURE(connectTo("Dravik Demo"));
    MainWindowAccess access{*window};
    ASSERT_TRUE(processUntil([&] { return !access.layoutRestorePending(); }));
    for (const char* name : floated) {
        SCOPED_TRACE(name);
        auto* dock = window->findChild<QDockWidget*>(name);
        EXPECT_TRUE(processUntil([dock] { return dock->isVisible(); }, 2000));
        EXPECT_TRUE(dock->isFloating());
        EXPECT_TRUE(dock->toggleViewAction()->isChecked());
        EXPECT_EQ(dock->geometry(), places[name]);
    }
    ASSERT_NO_FATAL_FAILURE(disconnect());
}

} // namespace

// A window shown past its screen's free area comes inside as far as its smallest size allows;
// one shown inside keeps its size and place.
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <functional>

#include "processuntil.h"
#include "windowsonscreen.h"

namespace {

// Formats a rectangle as "x,y wxh" for the failure message.
std::string describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

TEST(WindowsOnScreen, AWindowShownPastTheScreenComesInside) {
    QObject owner;
    // This is set up before any dialog is shown, and owner lives through every case in the loop.
    keepShownWindowsOnScreen(owner);
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize small(300, 200);
    // Exceeds the free area by 300 by 200, so a dialog of this size cannot fit at any position.
    const QSize big = free.size() + QSize(300, 200);
    // Where the frame comes to rest, from the decoration the platform gives the window.
    using Expected = std::function<QRect(const QMargins&)>;
    const struct {
        const char* name;
        QRect place; // without the frame
        QSize least;
        Expected frame;
    } cases[] = {
        {"inside, where it was", QRect(free.topLeft() + QPoint(40, 30), small), QSize(),
         [&](const QMargins& d) { return QRect(free.topLeft() + QPoint(40, 30), small).marginsAdded(d); }},
        {"past the right and bottom edges, moved back", QRect(free.bottomRight() - QPoint(100, 50), small), QSize(),
         [&](const QMargins& d) {
             const QSize outer = small + QSize(d.left() + d.right(), d.top() + d.bottom());
             // The frame's bottom right lands on free.bottomRight(), and the +1 is needed because
             // QRect's right() is left + width - 1; for example, with free 0,0 1920x1080 and an
             // outer size of 302x230, the frame's left edge is 1618 and its right edge 1919.
             return QRect(free.bottomRight() + QPoint(1, 1) - QPoint(outer.width(), outer.height()), outer);
         }},
        {"above and left, at the top left corner", QRect(free.topLeft() - QPoint(500, 400), small), QSize(),
         [&](const QMargins& d) {
             return QRect(free.topLeft(), small + QSize(d.left() + d.right(), d.top() + d.bottom()));
         }},
        {"larger, shrunk to the free area", QRect(free.topLeft() + QPoint(20, 20), big), QSize(100, 100),
         [&](const QMargins&) { return free; }},
        {"unable to shrink enough, title bar and left edge on the screen", QRect(free.topLeft() + QPoint(20, 20), big),
         big,
         [&](const QMargins& d) {
             // Because the minimum size equals big, the dialog cannot shrink, so its frame is
             // pinned at the free area's top left and runs past the right and bottom edges.
             return QRect(free.topLeft(), big + QSize(d.left() + d.right(), d.top() + d.bottom()));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog window;
        if (c.least.isValid()) {
            window.setMinimumSize(c.least);
        }
        window.setGeometry(c.place);
        window.show();
        const QRect inner = window.geometry();
        const QRect outer = window.frameGeometry();
        // The margins are the gaps between the client and frame geometry on each side.
        const QRect expected = c.frame(QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                                outer.right() - inner.right(), outer.bottom() - inner.bottom()));
        // This polls for up to two seconds, since the frame may be moved after show returns.
        EXPECT_TRUE(processUntil([&] { return window.frameGeometry() == expected; }, 2000))
            << "frame at " << describe(window.frameGeometry()) << ", expected " << describe(expected);
    }
}

} // namespace

// Window layouts: the user's arrangement saved at disconnection and restored after the next
// connection, the default view, the full-plots view, and the shortcuts that start or record a
// protocol by its digit.
#include "mainwindow.h"

#include <QAction>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QRect>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "acquisitioninfodockwidget.h"
#include "compensationsdockwidget.h"
#include "controlsdockwidget.h"
#include "devicesession.h"
#include "holdingcontroldockwidget.h"
#include "labbook.h"
#include "onscreenplace.h"
#include "plottab.h"
#include "protocoldockwidget.h"
#include "protocollist.h"
#include "screenfilling.h"
#include "smallscreenlayout.h"
#include "timersdockwidget.h"

namespace {
constexpr int RestoreDelayMs = 10;
constexpr int StateVersion = 0;
constexpr int CascadeStep = 32;

// The plot window and the main window have empty object names: the store collapses the
// doubled separator, so theirs are "Preferences/UI/geometry" and "Preferences/UI/state".
QString uiKey(const QString& objectName, const char* what) {
    return QStringLiteral("Preferences/UI/") + objectName + QLatin1Char('/') + QLatin1String(what);
}

QString geometryKey(const QWidget* widget) {
    return uiKey(widget->objectName(), "geometry");
}

// A stored rectangle for the widget, if there is one.
void restoreStoredGeometry(QSettings& settings, QWidget* widget) {
    const QString key = geometryKey(widget);
    if (settings.contains(key)) {
        widget->setGeometry(settings.value(key).toRect());
    }
}

QSize smallest(const QWidget* widget) {
    return widget == nullptr ? QSize() : widget->minimumSizeHint().expandedTo(widget->minimumSize());
}

// The dock floats with its `corner` at the same corner of `frame`, at its smallest size, or
// `height` high when that is more. A floating dock's layout may not let it shrink to its docked
// size hint: the corner is placed from the size it really takes, or the dock would grow past
// the window's edge.
void floatAtCorner(QDockWidget* dock, const QRect& frame, Qt::Corner corner, int height = 0) {
    dock->show();
    const QSize hint = dock->minimumSizeHint();
    dock->setFloating(true);
    QSize size = hint.expandedTo(dock->minimumSizeHint()).expandedTo(dock->minimumSize());
    size.setHeight(std::max(size.height(), height));
    size = size.boundedTo(dock->maximumSize());
    const int left = frame.right() - size.width() + 1;
    const int top = corner == Qt::TopRightCorner ? frame.top() : frame.bottom() - size.height() + 1;
    dock->setGeometry(left, top, size.width(), size.height());
}
} // namespace

void MainWindow::addViewActions() {
    const DeviceSession& s = *session;
    fullPlotsLayoutMade = false;
    defaultViewAction->setEnabled(true);
    fullPlotsAction->setEnabled(true);
    for (const DockRow& row : s.controlDocks) {
        viewMenu->addAction(row.dock->toggleViewAction());
    }
    for (const DockRow& row : s.analysisDocks) {
        analysisMenu->addAction(row.dock->toggleViewAction());
    }
}

void MainWindow::removeViewActions() {
    const DeviceSession& s = *session;
    defaultViewAction->setEnabled(false);
    fullPlotsAction->setEnabled(false);
    for (const DockRow& row : s.controlDocks) {
        viewMenu->removeAction(row.dock->toggleViewAction());
    }
    for (const DockRow& row : s.analysisDocks) {
        analysisMenu->removeAction(row.dock->toggleViewAction());
    }
    // Without a device the window needs its Connection dock, whatever view hid it; the saved
    // arrangement hides it again at the next connection.
    connectionDock->show();
}

void MainWindow::saveUISettings() {
    const DeviceSession& s = *session;
    if (s.layoutRestore.isActive()) {
        // Nothing restored yet: the window shows the built layout, and the stored arrangement
        // is still the user's own.
        return;
    }
    QSettings settings;
    settings.setValue(geometryKey(s.plotWindow.get()), s.plotWindow->geometry());
    for (const DockRow& row : s.controlDocks) {
        settings.setValue(geometryKey(row.dock), row.dock->geometry());
    }
    for (const DockRow& row : s.analysisDocks) {
        settings.setValue(geometryKey(row.dock), row.dock->geometry());
    }
    settings.setValue(uiKey(objectName(), "state"), saveState(StateVersion));
}

void MainWindow::restoreUISettings() {
    QTimer& timer = session->layoutRestore;
    timer.setSingleShot(true);
    timer.setInterval(RestoreDelayMs);
    connect(&timer, &QTimer::timeout, this, &MainWindow::onRestoreUISettingsTimer);
    timer.start();
}

void MainWindow::onRestoreUISettingsTimer() {
    DeviceSession& s = *session;
    // The window has settled on the built arrangement. Laid out anew, it hides the tab bars that
    // building it left shown and no group uses: under a window manager one lay over the Controls
    // title and took its clicks. The floating views then open where the default view opens them.
    // Its sizes are the docks' own, not those the last connection left, so the widths taken
    // below, which the default view gives back, are those of a first connection.
    sizeDockAreasFromHints();
    cascadeFloatingViews();
    if (QLayout* docks = layout()) {
        docks->activate();
    }
    s.builtWidths.clear();
    for (QDockWidget* dock : findChildren<QDockWidget*>()) {
        // A tab behind another of its group lies outside the window.
        if (dock->isVisible() && !dock->isFloating() && rect().intersects(dock->geometry())) {
            s.builtWidths.append({dock, dock->width()});
        }
    }
    QSettings settings;
    for (const DockRow& row : s.controlDocks) {
        restoreStoredGeometry(settings, row.dock);
    }
    for (const DockRow& row : s.analysisDocks) {
        restoreStoredGeometry(settings, row.dock);
    }
    restoreStoredGeometry(settings, s.plotWindow.get());
    restoreState(settings.value(uiKey(objectName(), "state")).toByteArray(), StateVersion);
    bringFloatingDocksOnScreen(settings);
}

void MainWindow::bringFloatingDocksOnScreen(QSettings& settings) {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens << screen->availableGeometry();
    }
    bool moved = false;
    for (const DockTable* table : {&session->controlDocks, &session->analysisDocks}) {
        for (const DockRow& row : *table) {
            if (!row.dock->isFloating()) {
                continue;
            }
            // The platform may have moved the dock itself; the stored place is checked too.
            const QRect place = row.dock->geometry();
            const QRect stored = settings.value(geometryKey(row.dock)).toRect();
            const QRect onScreen = onScreenPlace(place, screens);
            if (onScreen != place || onScreenPlace(stored, screens) != stored) {
                row.dock->setGeometry(onScreen);
                settings.setValue(geometryKey(row.dock), onScreen);
                moved = true;
            }
        }
    }
    // The stored arrangement holds the floating places too: it is written again with the
    // corrected ones, so the lost place is not read back at the next connection.
    if (moved) {
        settings.setValue(uiKey(objectName(), "state"), saveState(StateVersion));
    }
}

void MainWindow::onDefaultView() {
    if (session == nullptr) {
        return;
    }
    const DeviceSession& s = *session;
    if (fullPlotsAction->isChecked()) {
        fullPlotsAction->trigger();
    }
    removeDockWidget(connectionDock);
    for (const DockRow& row : s.controlDocks) {
        removeDockWidget(row.dock);
    }
    for (const DockRow& row : s.analysisDocks) {
        removeDockWidget(row.dock);
    }
    addDockWidget(Qt::TopDockWidgetArea, connectionDock);
    connectionDock->setFloating(false);
    connectionDock->show();
    for (const DockRow& row : s.controlDocks) {
        addDockWidget(row.spec.area, row.dock);
        row.dock->setFloating(false);
        row.dock->show();
    }
    for (const DockRow& row : s.analysisDocks) {
        addDockWidget(row.spec.area, row.dock);
        row.dock->setFloating(row.spec.floating);
        row.dock->hide();
    }
    tabifyDockedViews();
    fitLayoutToScreen();
    // Taking docks out of their tab groups leaves the groups' old tab bars shown, empty, and one
    // may lie over a new group's bar and take its clicks. Restoring the arrangement just made
    // lays it out anew and hides the bars no group uses.
    restoreState(saveState(StateVersion), StateVersion);
    // Runs have widened docks since the connection, and the dock areas keep the widths they
    // took: each dock gets its width of the connection back.
    QList<QDockWidget*> docks;
    QList<int> widths;
    for (const auto& [dock, width] : s.builtWidths) {
        if (dock->isVisible() && !dock->isFloating()) {
            docks << dock;
            widths << width;
        }
    }
    resizeDocks(docks, widths, Qt::Horizontal);
    cascadeFloatingViews();
}

LayoutSizes MainWindow::measureLayout() const {
    const DeviceSession& s = *session;
    LayoutSizes z;
    z.connection = smallest(connectionDock);
    z.hold = smallest(s.holdDock != nullptr && !s.holdDock->isHidden() ? s.holdDock : nullptr);
    z.acquisitionInfo = smallest(s.acquisitionInfo);
    z.timers = smallest(s.timers);
    z.compensations = smallest(s.compensations);
    z.labbook = smallest(s.labbook);
    // The controls are meant to read without scrolling.
    z.controls = QSize(smallest(s.controls).width(), s.controls->sizeHint().height());
    z.protocol = smallest(s.protocolDock);
    // A tab's text with the style's room around it.
    z.tabBar = fontMetrics().height() + style()->pixelMetric(QStyle::PM_TabBarTabVSpace, nullptr, this);
    for (const DockRow& row : s.analysisDocks) {
        if (!row.spec.floating && row.spec.area == Qt::RightDockWidgetArea) {
            z.dockedViews = z.dockedViews.expandedTo(smallest(row.dock));
        }
    }
    z.dockedViews.rheight() += z.tabBar;
    z.plots = smallest(s.plotWindow.get());
    z.separator = style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
    z.menuBar = menuBar()->sizeHint().height();
    z.frame = frameGeometry().size() - geometry().size();
    return z;
}

void MainWindow::fitLayoutToScreen() {
    const DeviceSession& s = *session;
    const QScreen* shownOn = screen();
    if (shownOn == nullptr) {
        return;
    }
    const SmallScreenChoices c = chooseSmallScreenLayout(shownOn->availableGeometry().size(), s.builtSizes);
    setCorner(Qt::TopRightCorner, c.topRowAcross ? Qt::TopDockWidgetArea : Qt::RightDockWidgetArea);
    if (c.timerWithConnection) {
        tabifyDockWidget(connectionDock, s.timers);
        // Connected, the timer is what the bench looks at; "Disconnect" is a tab away.
        s.timers->raise();
    }
    if (c.compensationsWithLabbook) {
        tabifyDockWidget(s.compensations, s.labbook);
        s.compensations->raise();
    }
    s.plotWindow->setControlBarStacked(c.stackedPlotBar);
}

void MainWindow::sizeDockAreasFromHints() {
    // What a dock's size hint asks, or the most any dock of its tab group asks.
    auto hintOf = [this](QDockWidget* dock) {
        QSize hint;
        QList<QDockWidget*> group = tabifiedDockWidgets(dock);
        group << dock;
        for (const QDockWidget* tab : group) {
            hint = hint.expandedTo(tab->sizeHint()).expandedTo(tab->minimumSizeHint()).expandedTo(tab->minimumSize());
        }
        return hint;
    };
    // The docked docks shown in the side areas and in the top row.
    QList<QDockWidget*> sides;
    QList<QDockWidget*> top;
    QList<int> topWidths;
    int left = 0;
    int right = 0;
    int row = 0;
    for (QDockWidget* dock : findChildren<QDockWidget*>()) {
        if (dock->isHidden() || dock->isFloating()) {
            continue;
        }
        const QSize hint = hintOf(dock);
        const Qt::DockWidgetArea area = dockWidgetArea(dock);
        if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) {
            int& width = area == Qt::LeftDockWidgetArea ? left : right;
            width = std::max(width, hint.width());
            sides << dock;
        } else if (area == Qt::TopDockWidgetArea) {
            row = std::max(row, hint.height());
            top << dock;
            topWidths << hint.width();
        }
    }
    if (sides.isEmpty()) {
        return;
    }
    QList<int> widest;
    QList<int> widths;
    for (QDockWidget* dock : sides) {
        widest << QWIDGETSIZE_MAX / 4;
        widths << (dockWidgetArea(dock) == Qt::LeftDockWidgetArea ? left : right);
    }
    // Each layout starts from the sizes the last one left; the plot window's is the one no call
    // sets. The side columns first as wide as they go, so the plot window drops to its smallest
    // width whatever it had before (the whole window, without a device); then the sizes the
    // docks ask, and the plot window takes the room left.
    resizeDocks(sides, widest, Qt::Horizontal);
    restoreState(saveState(StateVersion), StateVersion);
    resizeDocks(sides, widths, Qt::Horizontal);
    resizeDocks(top, topWidths, Qt::Horizontal);
    resizeDocks(top, QVector<int>(top.size(), row).toList(), Qt::Vertical);
    // Laid out at once: the widths of the connection are taken next.
    restoreState(saveState(StateVersion), StateVersion);
}

void MainWindow::tabifyDockedViews() {
    const DeviceSession& s = *session;
    // The docked views share one place as tabs below the protocol dock: stacked, the three
    // would squeeze the protocol list, the panel used most at the bench, to a few rows.
    QDockWidget* first = nullptr;
    for (const DockRow& row : s.analysisDocks) {
        if (row.spec.floating || row.spec.area != Qt::RightDockWidgetArea) {
            continue;
        }
        if (first == nullptr) {
            first = row.dock;
        } else {
            tabifyDockWidget(first, row.dock);
        }
    }
}

void MainWindow::cascadeFloatingViews() {
    const DeviceSession& s = *session;
    const QRect frame = geometry();
    const QSize largest(frame.width() * 2 / 3, frame.height() * 2 / 3);
    QPoint topLeft = frame.topLeft() + QPoint(frame.width() / 5, frame.height() / 6);
    for (const DockRow& row : s.analysisDocks) {
        if (!row.dock->isFloating()) {
            continue;
        }
        const QSize size = row.dock->sizeHint().expandedTo(row.dock->minimumSizeHint()).boundedTo(largest);
        row.dock->setGeometry(QRect(topLeft, size));
        // A view shown already gets no show that would bring it inside the screen.
        if (row.dock->isVisible()) {
            keepInsideScreen(*row.dock);
        }
        topLeft += QPoint(CascadeStep, CascadeStep);
    }
}

void MainWindow::onFullPlots(bool flag) {
    if (session == nullptr) {
        return;
    }
    if (!flag) {
        fullPlotsGeometry = saveGeometry();
        fullPlotsState = saveState();
        keepPlotsClearOfFloatingDocks(false);
        restoreGeometry(defaultGeometry);
        restoreState(defaultState);
        return;
    }
    defaultGeometry = saveGeometry();
    defaultState = saveState();
    if (fullPlotsLayoutMade) {
        restoreGeometry(fullPlotsGeometry);
        restoreState(fullPlotsState);
        keepPlotsClearOfFloatingDocks(true);
        return;
    }
    fullPlotsLayoutMade = true;
    layOutFullPlots();
}

void MainWindow::layOutFullPlots() {
    const DeviceSession& s = *session;
    connectionDock->hide();
    for (const DockRow& row : s.controlDocks) {
        row.dock->hide();
    }
    for (const DockRow& row : s.analysisDocks) {
        row.dock->hide();
        row.dock->setFloating(true);
    }
    const QRect frame = geometry();
    // Tall enough for the protocol list, up to half the window.
    floatAtCorner(s.protocolDock, frame, Qt::TopRightCorner,
                  std::min(s.protocolDock->sizeHint().height(), frame.height() / 2));
    floatAtCorner(s.acquisitionInfo, frame, Qt::BottomRightCorner);
    keepPlotsClearOfFloatingDocks(true);
}

void MainWindow::keepPlotsClearOfFloatingDocks(bool clear) {
    const DeviceSession& s = *session;
    // The plots leave the protocol dock's column on the right and the acquisition info's strip
    // at the bottom, so neither covers a plot's title, zoom buttons or axes.
    const QDockWidget* column = s.protocolDock;
    const QDockWidget* strip = s.acquisitionInfo;
    const bool shown = clear && column->isFloating() && strip->isFloating();
    s.plotWindow->setContentsMargins(0, 0, shown ? column->frameGeometry().width() : 0,
                                     shown ? strip->frameGeometry().height() : 0);
}

void MainWindow::createShortCuts() {
    OwnedList<QShortcut>& shortcuts = session->shortcuts;
    for (int digit = 0; digit < ProtocolList::ShortcutSlots; digit++) {
        const int key = Qt::Key_0 + digit;
        QShortcut* start = shortcuts.append(std::make_unique<QShortcut>(QKeySequence(Qt::CTRL + key), this));
        start->setContext(Qt::WindowShortcut);
        connect(start, &QShortcut::activated, this, [this, digit] { onStartProtocolShortcut(digit); });
        QShortcut* record =
            shortcuts.append(std::make_unique<QShortcut>(QKeySequence(Qt::CTRL + Qt::SHIFT + key), this));
        record->setContext(Qt::WindowShortcut);
        connect(record, &QShortcut::activated, this, [this, digit] { onRecordProtocolShortcut(digit); });
    }
}

// Only the list of the clamp mode in force acts, so at most one of the two starts anything.
void MainWindow::onStartProtocolShortcut(int digit) {
    const DeviceSession& s = *session;
    s.voltageList->startProtocol(digit);
    s.currentList->startProtocol(digit);
}

void MainWindow::onRecordProtocolShortcut(int digit) {
    const DeviceSession& s = *session;
    s.voltageList->recordProtocol(digit);
    s.currentList->recordProtocol(digit);
}

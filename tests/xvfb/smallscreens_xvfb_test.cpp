// The window on the screens found at rigs and on lab laptops. The virtual server of this test
// program has one X screen per size, each with a window manager as on a lab's desktop; a child
// run of the program per screen connects each demo, runs "Seal test", switches to current clamp
// and back and asks for the default view, and after each step finds the window inside the
// screen, the protocol dock's start, record and stop buttons and "Set file properties" on it,
// and every dock title uncovered. The arrangement is the one the README describes.
#include <QComboBox>
#include <QDockWidget>
#include <QProcess>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "childrun.h"
#include "clampbuttons.h"
#include "membranetestconsumer.h"
#include "readmescreens.h"
#include "windowmanagers.h"
#include "windowondisplay.h"

using namespace windowdriver;

namespace {

// Set in a child run: the screen it checks is its display's default one.
constexpr char ScreenChildVariable[] = "MORVANE_SCREEN_CHILD";
// The tests a child run carries out (the ctest entries leave them to it).
constexpr char ChildTests[] = "SmallScreenTest.*:*/SmallScreenReconnection.*";

const QSize ScreenSizes[] = {{1024, 768}, {1280, 800}, {1366, 768}, {1280, 1024}, {1600, 1000}};

const char* const NamedButtons[] = {"Start the selected protocol", "Start and record the selected protocol",
                                    "Stop the protocol currently running", "Set file properties"};

QString describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect globalRect(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// What is wrong with the title of a shown dock: its text, from the left edge to its title
// buttons, must be its own, with no button and nothing else of the window over it.
QStringList titleProblems(QDockWidget* dock) {
    QStringList problems;
    const QString title = dock->windowTitle();
    const int margin = dock->style()->pixelMetric(QStyle::PM_DockWidgetTitleMargin, nullptr, dock);
    const int frame =
        dock->isFloating() ? dock->style()->pixelMetric(QStyle::PM_DockWidgetFrameWidth, nullptr, dock) : 0;
    const int textWidth = dock->fontMetrics().horizontalAdvance(title);
    for (const char* name : {"qt_dockwidget_floatbutton", "qt_dockwidget_closebutton"}) {
        auto* button = dock->findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
        if (button != nullptr && button->isVisible() && frame + margin + textWidth >= button->x()) {
            problems << QStringLiteral("the title \"%1\" runs under %2 in a dock %3 px wide")
                            .arg(title, QLatin1String(name))
                            .arg(dock->width());
        }
    }
    const QPoint middle(frame + margin + textWidth / 2, frame + dock->fontMetrics().height() / 2 + 1);
    QWidget* top = dock->window();
    QWidget* hit = top->childAt(dock->mapTo(top, middle));
    if (hit == nullptr ? top != dock : (hit != dock && !dock->isAncestorOf(hit))) {
        problems << QStringLiteral("the title \"%1\" is covered by %2")
                        .arg(title, QLatin1String(hit ? hit->metaObject()->className() : "nothing"));
    }
    return problems;
}

class SmallScreenTest : public WindowOnDisplayTest {
protected:
    // Everything that is not as a person at this screen needs it.
    QStringList problems() {
        QStringList found;
        const QRect screen = window->screen()->availableGeometry();
        if (!screen.contains(window->frameGeometry())) {
            found << QStringLiteral("the window %1 is not inside the screen's %2")
                         .arg(describe(window->frameGeometry()), describe(screen));
        }
        for (const char* tooltip : NamedButtons) {
            QPushButton* button = dockButton(tooltip);
            const QString name = QString::fromLatin1(tooltip);
            if (button == nullptr || !reachable(button)) {
                found << name + QStringLiteral(": not shown or covered");
            } else if (button->visibleRegion().boundingRect() != button->rect()) {
                found << name + QStringLiteral(": cut by its dock");
            } else if (!screen.contains(globalRect(button))) {
                found << name + QStringLiteral(": at %1, off the screen").arg(describe(globalRect(button)));
            }
        }
        for (QDockWidget* dock : window->findChildren<QDockWidget*>()) {
            // A tab behind another of its group is put outside the window.
            if (!dock->isVisible() || (!dock->isFloating() && !window->rect().intersects(dock->geometry()))) {
                continue;
            }
            found << titleProblems(dock);
            if (dock->isFloating() && !screen.contains(dock->frameGeometry())) {
                found << dock->windowTitle() + QStringLiteral(" floats off the screen");
            }
        }
        return found;
    }

    // A step may lay the docks out again in several turns of the event loop: what counts is
    // where they come to rest.
    void expectFits(const char* step) {
        processUntil([this] { return problems().isEmpty(); }, 5000);
        const QStringList found = problems();
        EXPECT_TRUE(found.isEmpty()) << step << ": " << found.join(QStringLiteral("; ")).toStdString();
    }

    // On the smallest screens the Connection dock shares its place with the timer, a tab away.
    void showConnectionDock() {
        if (reachable(button())) {
            return;
        }
        for (QTabBar* bar : window->findChildren<QTabBar*>()) {
            for (int i = 0; i < bar->count(); i++) {
                if (bar->isVisible() && bar->tabText(i) == QLatin1String("Connection")) {
                    click(bar, bar->tabRect(i).center());
                }
            }
        }
        EXPECT_TRUE(reachable(button())) << "no tab shows the Connection dock";
    }

    // Runs that widen docks past their built sizes: a seal test, then I Clamp and back.
    void runSealTestAndSwitchClampAndBack() {
        MainWindowAccess access{*window};
        std::atomic<int> results{0};
        QObject::connect(access.membraneTestConsumer(), &MembraneTestConsumer::result, window.get(),
                         [&](MembraneTestConsumer::Result_t) { results++; });
        ASSERT_NO_FATAL_FAILURE(start("Seal test"));
        EXPECT_TRUE(processUntil([&] { return results >= 1; }));
        requestClampMode(access.controls(), 2);
        ASSERT_TRUE(processUntil([&] { return protocolDock()->getProtocolList() == access.currentList(); }));
        requestClampMode(access.controls(), 0);
        ASSERT_TRUE(processUntil([&] { return protocolDock()->getProtocolList() == access.voltageList(); }));
    }
};

TEST_F(SmallScreenTest, TheWindowAndItsProtocolButtonsStayOnTheScreen) {
    if (!qEnvironmentVariableIsSet(ScreenChildVariable)) {
        GTEST_SKIP() << "a child run of SmallScreens.EachScreenSizeInAChildRun";
    }
    openWindow();
    ASSERT_TRUE(processUntil([this] { return combo()->isEnabled() && combo()->count() >= 2; }));
    const QSize size = window->screen()->size();
    const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    for (const char* demo : {"Dravik Demo", "Dravik4 Demo"}) {
        SCOPED_TRACE(demo);
        ASSERT_NO_FATAL_FAILURE(connectTo(demo));
        MainWindowAccess access{*window};
        ASSERT_TRUE(processUntil([&] { return !access.layoutRestorePending(); }));
        expectFits("connected");

        std::atomic<int> results{0};
        QObject::connect(access.membraneTestConsumer(), &MembraneTestConsumer::result, window.get(),
                         [&](MembraneTestConsumer::Result_t) { results++; });
        ASSERT_NO_FATAL_FAILURE(start("Seal test"));
        EXPECT_TRUE(processUntil([&] { return results >= 1; }));
        expectFits("Seal test running");
        if (QLatin1String(demo) == QLatin1String("Dravik Demo")) {
            snapshot(QStringLiteral("screen_%1_seal_test").arg(tag), 500);
        }

        requestClampMode(access.controls(), 2);
        ASSERT_TRUE(processUntil([&] { return protocolDock()->getProtocolList() == access.currentList(); }));
        expectFits("current clamp");
        requestClampMode(access.controls(), 0);
        ASSERT_TRUE(processUntil([&] { return protocolDock()->getProtocolList() == access.voltageList(); }));
        expectFits("voltage clamp again");

        actionNamed(menuNamed(*window, "View"), "Default view")->trigger();
        expectFits("default view");
        showConnectionDock();
        ASSERT_NO_FATAL_FAILURE(disconnect());
    }
}

// Where each dock is, as a person sees the arrangement: its area, floating or docked, shown or
// hidden, the docks it shares a place with as tabs, and whether it is the tab in front; and the
// area that has the top-right corner.
QStringList arrangement(MainWindow& w) {
    QStringList lines;
    for (QDockWidget* dock : w.findChildren<QDockWidget*>()) {
        QStringList group{dock->objectName()};
        for (const QDockWidget* tab : w.tabifiedDockWidgets(dock)) {
            group << tab->objectName();
        }
        group.sort();
        const bool front =
            group.size() > 1 && !dock->isHidden() && !dock->isFloating() && w.rect().intersects(dock->geometry());
        lines << QStringLiteral("%1: area %2, %3, %4, tabs %5%6")
                     .arg(dock->objectName())
                     .arg(int(w.dockWidgetArea(dock)))
                     .arg(QLatin1String(dock->isFloating() ? "floating" : "docked"),
                          QLatin1String(dock->isHidden() ? "hidden" : "shown"), group.join(QLatin1Char(',')),
                          QLatin1String(front ? ", in front" : ""));
    }
    lines.sort();
    // Whether the top row runs across the whole window.
    lines << QStringLiteral("top-right corner: area %1").arg(int(w.corner(Qt::TopRightCorner)));
    return lines;
}

// Where each docked dock a person sees lies in the window, and how wide it is.
std::map<QString, QRect> dockPlaces(MainWindow& w) {
    std::map<QString, QRect> places;
    for (QDockWidget* dock : w.findChildren<QDockWidget*>()) {
        if (dock->isVisible() && !dock->isFloating() && w.rect().intersects(dock->geometry())) {
            places[dock->objectName()] = dock->geometry();
        }
    }
    return places;
}

// The docks whose place or width differs from `first` by more than 4 px, or that are not shown.
QString movedDocks(const std::map<QString, QRect>& first, const std::map<QString, QRect>& now) {
    constexpr int Slack = 4;
    QStringList moved;
    for (const auto& [name, place] : first) {
        const auto found = now.find(name);
        if (found == now.end()) {
            moved << name + QStringLiteral(" not shown");
        } else if (std::abs(found->second.x() - place.x()) > Slack || std::abs(found->second.y() - place.y()) > Slack ||
                   std::abs(found->second.width() - place.width()) > Slack) {
            moved << QStringLiteral("%1 at %2, first at %3").arg(name, describe(found->second), describe(place));
        }
    }
    return moved.join(QStringLiteral("; "));
}

// The docks grow once runs show values, and the default view comes later still: it gives the
// arrangement of the connection all the same, each dock in its place and at its width.
TEST_F(SmallScreenTest, DefaultViewGivesTheFirstConnectionsArrangement) {
    if (!qEnvironmentVariableIsSet(ScreenChildVariable)) {
        GTEST_SKIP() << "a child run of SmallScreens.EachScreenSizeInAChildRun";
    }
    openWindow();
    ASSERT_TRUE(processUntil([this] { return combo()->isEnabled() && combo()->count() >= 2; }));
    ASSERT_NO_FATAL_FAILURE(connectTo("Dravik Demo"));
    const QStringList connected = arrangement(*window);
    const std::map<QString, QRect> places = dockPlaces(*window);
    ASSERT_NO_FATAL_FAILURE(runSealTestAndSwitchClampAndBack());
    // The right column wider, where a drag of its edge leaves it, or a view that widened it.
    QDockWidget* protocol = protocolDock();
    window->resizeDocks({protocol}, {protocol->width() + 68}, Qt::Horizontal);
    ASSERT_TRUE(processUntil([&] { return protocol->width() > places.at(protocol->objectName()).width() + 4; }));

    actionNamed(menuNamed(*window, "View"), "Default view")->trigger();
    EXPECT_TRUE(processUntil(
        [&] { return arrangement(*window) == connected && movedDocks(places, dockPlaces(*window)).isEmpty(); }, 5000));
    EXPECT_EQ(arrangement(*window).join(QLatin1Char('\n')).toStdString(),
              connected.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(movedDocks(places, dockPlaces(*window)).toStdString(), "");
    const QSize size = window->screen()->size();
    snapshot(QStringLiteral("screen_%1x%2_default_view").arg(size.width()).arg(size.height()), 500);
    showConnectionDock();
    ASSERT_NO_FATAL_FAILURE(disconnect());
}

// A reconnection: `demo` connected again after `before` in the same window. The default view
// gives `demo`'s arrangement of a first connection, whatever the window showed before.
struct Reconnection {
    const char* demo;
    const char* before;
    const char* name;
};

void PrintTo(const Reconnection& row, std::ostream* out) {
    *out << row.demo << " after " << row.before;
}

class SmallScreenReconnection : public SmallScreenTest, public testing::WithParamInterface<Reconnection> {
protected:
    // The default view, pressed twice, gives `places` and `connected`; then the protocol column
    // is widened, as a drag of its edge leaves it, so the arrangement saved differs.
    void expectDefaultView(const std::map<QString, QRect>& places, const QStringList& connected, const QString& step,
                           const QString& picture = QString()) {
        for (int press = 1; press <= 2; press++) {
            SCOPED_TRACE(testing::Message() << step.toStdString() << ", press " << press);
            actionNamed(menuNamed(*window, "View"), "Default view")->trigger();
            processUntil(
                [&] { return arrangement(*window) == connected && movedDocks(places, dockPlaces(*window)).isEmpty(); },
                5000);
            EXPECT_EQ(arrangement(*window).join(QLatin1Char('\n')).toStdString(),
                      connected.join(QLatin1Char('\n')).toStdString());
            EXPECT_EQ(movedDocks(places, dockPlaces(*window)).toStdString(), "");
        }
        if (!picture.isEmpty()) {
            snapshot(picture, 500);
        }
        QDockWidget* protocol = protocolDock();
        window->resizeDocks({protocol}, {protocol->width() + 68}, Qt::Horizontal);
        ASSERT_TRUE(processUntil([&] { return protocol->width() > places.at(protocol->objectName()).width() + 4; }));
    }

    // A window of its own with nothing stored, as at a lab's first start.
    void openFreshWindow() {
        window.reset();
        QSettings().remove(QStringLiteral("Preferences/UI"));
        ASSERT_NO_FATAL_FAILURE(openWindow());
        ASSERT_TRUE(processUntil([this] { return combo()->isEnabled() && combo()->count() >= 2; }));
    }
};

TEST_P(SmallScreenReconnection, DefaultViewGivesTheFirstConnectionsArrangementAfterEachReconnection) {
    if (!qEnvironmentVariableIsSet(ScreenChildVariable)) {
        GTEST_SKIP() << "a child run of SmallScreens.EachScreenSizeInAChildRun";
    }
    const Reconnection row = GetParam();
    const QString demo = QString::fromLatin1(row.demo);
    ASSERT_NO_FATAL_FAILURE(openFreshWindow());
    ASSERT_NO_FATAL_FAILURE(connectTo(demo));
    const QStringList connected = arrangement(*window);
    const std::map<QString, QRect> places = dockPlaces(*window);
    ASSERT_NO_FATAL_FAILURE(expectDefaultView(places, connected, QStringLiteral("at once")));
    showConnectionDock();
    ASSERT_NO_FATAL_FAILURE(disconnect());
    if (QLatin1String(row.before) != QLatin1String(row.demo)) {
        ASSERT_NO_FATAL_FAILURE(openFreshWindow());
        ASSERT_NO_FATAL_FAILURE(connectTo(QString::fromLatin1(row.before)));
        QDockWidget* protocol = protocolDock();
        window->resizeDocks({protocol}, {protocol->width() + 68}, Qt::Horizontal);
        showConnectionDock();
        ASSERT_NO_FATAL_FAILURE(disconnect());
    }
    const QSize size = window->screen()->size();
    for (int again = 1; again <= 2; again++) {
        ASSERT_NO_FATAL_FAILURE(connectTo(demo));
        const QString picture = again == 1 ? QStringLiteral("screen_%1x%2_default_view_after_%3")
                                                 .arg(size.width())
                                                 .arg(size.height())
                                                 .arg(QLatin1String(row.name))
                                           : QString();
        ASSERT_NO_FATAL_FAILURE(
            expectDefaultView(places, connected, QStringLiteral("reconnection %1").arg(again), picture));
        showConnectionDock();
        ASSERT_NO_FATAL_FAILURE(disconnect());
    }
}

INSTANTIATE_TEST_SUITE_P(Demos, SmallScreenReconnection,
                         testing::Values(Reconnection{"Dravik Demo", "Dravik Demo", "DravikAgain"},
                                         Reconnection{"Dravik4 Demo", "Dravik Demo", "Dravik4AfterDravik"}),
                         [](const testing::TestParamInfo<Reconnection>& info) { return info.param.name; });

// Whether two docks share one place as tabs.
bool sharePlace(MainWindow& w, const char* one, const char* other) {
    return w.tabifiedDockWidgets(w.findChild<QDockWidget*>(one)).contains(w.findChild<QDockWidget*>(other));
}

// What the window shows at connection, in the README's words, against what it says for this
// screen; empty when the two agree.
QStringList unlikeTheReadme(MainWindow& w, const ReadmeScreens& readme) {
    const QRect free = w.screen()->availableGeometry();
    const QSize size = w.screen()->size();
    QStringList found;
    if (size.width() >= readme.smallest.width() && size.height() >= readme.smallest.height() &&
        !free.contains(w.frameGeometry())) {
        found << QStringLiteral("the window %1 does not fit the screen").arg(describe(w.frameGeometry()));
    }
    const bool across = w.corner(Qt::TopRightCorner) == Qt::TopDockWidgetArea;
    if (across != (size.width() < readme.topRowAcrossBelowWidth)) {
        found << QStringLiteral("the top row runs across: %1").arg(across);
    }
    const bool labbookTab = sharePlace(w, "compensationsDw", "labbook");
    if (labbookTab != (size.height() <= readme.labbookTabUpToHeight)) {
        found << QStringLiteral("the Labbook is a tab beside Compensations: %1").arg(labbookTab);
    }
    // Two rows: the zoom buttons lie below the plot mode's list.
    const auto* mode = w.centralWidget()->findChild<QComboBox*>(QStringLiteral("modeCombo"));
    const auto* zoom = w.centralWidget()->findChild<QWidget*>(QStringLiteral("xZoomInButton"));
    const bool twoRows = zoom->mapToGlobal(QPoint(0, 0)).y() > mode->mapToGlobal(QPoint(0, mode->height())).y();
    if (twoRows != (size == readme.twoRowBar)) {
        found << QStringLiteral("the plot window's control bar takes two rows: %1").arg(twoRows);
    }
    // The timer at the right end of the top row, on its own.
    auto* timer = w.findChild<QDockWidget*>(QStringLiteral("timersDw"));
    int rowEnd = 0;
    for (QDockWidget* dock : w.findChildren<QDockWidget*>()) {
        if (dock->isVisible() && !dock->isFloating() && w.dockWidgetArea(dock) == Qt::TopDockWidgetArea) {
            rowEnd = std::max(rowEnd, dock->geometry().right());
        }
    }
    if ((size == readme.twoRowBar || size == readme.unchanged) &&
        (!timer->isVisible() || w.dockWidgetArea(timer) != Qt::TopDockWidgetArea ||
         !w.tabifiedDockWidgets(timer).isEmpty() || timer->geometry().right() != rowEnd)) {
        found << QStringLiteral("the Timer is not at the right end of the top row, but at %1")
                     .arg(describe(timer->geometry()));
    }
    if (size == readme.unchanged && (across || labbookTab || twoRows)) {
        found << QStringLiteral("the arrangement changed");
    }
    return found;
}

// The README's "Screens" section tells a user what the window gives up on a small screen: it is
// what a user with a window manager sees at connection.
TEST_F(SmallScreenTest, TheArrangementIsTheOneTheReadmeDescribes) {
    if (!qEnvironmentVariableIsSet(ScreenChildVariable)) {
        GTEST_SKIP() << "a child run of SmallScreens.EachScreenSizeInAChildRun";
    }
    const ReadmeScreens readme = readReadmeScreens(QStringLiteral(README_PATH));
    ASSERT_EQ(readme.missing.join(QStringLiteral("; ")).toStdString(), "")
        << "the README's \"Screens\" section no longer says this";
    openWindow();
    ASSERT_TRUE(processUntil([this] { return combo()->isEnabled() && combo()->count() >= 2; }));
    ASSERT_NO_FATAL_FAILURE(connectTo("Dravik Demo"));
    processUntil([&] { return unlikeTheReadme(*window, readme).isEmpty(); }, 5000);
    const QSize size = window->screen()->size();
    EXPECT_EQ(unlikeTheReadme(*window, readme).join(QStringLiteral("; ")).toStdString(), "")
        << "on " << size.width() << " x " << size.height();
    showConnectionDock();
    ASSERT_NO_FATAL_FAILURE(disconnect());
}

// Tab bars shown over the window that name no dock: a click there reaches no tab.
QStringList emptyTabBars(MainWindow& w) {
    QStringList found;
    for (QTabBar* bar : w.findChildren<QTabBar*>()) {
        if (bar->isVisible() && bar->count() == 0 && w.rect().intersects(bar->geometry())) {
            found << describe(bar->geometry());
        }
    }
    return found;
}

// The steps that once left the labbook out of reach on the smallest screen, from an arrangement
// where the timer was dragged out of its tab beside Connection: the default view, after the
// full-plots view, puts it back there; the timer floated out again; then the labbook's tab,
// never clicked before, shows the labbook.
TEST_F(SmallScreenTest, LabbookTabShowsTheLabbookAfterTheViewsChanged) {
    if (!qEnvironmentVariableIsSet(ScreenChildVariable)) {
        GTEST_SKIP() << "a child run of SmallScreens.EachScreenSizeInAChildRun";
    }
    openWindow();
    if (window->screen()->size() != QSize(1024, 768)) {
        GTEST_SKIP() << "the steps are those seen on 1024 x 768";
    }
    ASSERT_TRUE(processUntil([this] { return combo()->isEnabled() && combo()->count() >= 2; }));
    ASSERT_NO_FATAL_FAILURE(connectTo("Dravik Demo"));
    QDockWidget* timer = window->findChild<QDockWidget*>("timersDw");
    // Where a drag of its title to the top row's end leaves it.
    window->addDockWidget(Qt::TopDockWidgetArea, timer);
    ASSERT_NO_FATAL_FAILURE(runSealTestAndSwitchClampAndBack());

    QMenu* view = menuNamed(*window, "View");
    actionNamed(view, "Full plots")->trigger();
    actionNamed(view, "Default view")->trigger();
    click(timer->findChild<QWidget*>(QStringLiteral("qt_dockwidget_floatbutton"), Qt::FindDirectChildrenOnly));
    ASSERT_TRUE(processUntil([timer] { return timer->isFloating(); }));
    EXPECT_EQ(emptyTabBars(*window).join(QLatin1Char(' ')).toStdString(), "");

    QDockWidget* labbook = window->findChild<QDockWidget*>("labbook");
    QTabBar* tabs = nullptr;
    int index = -1;
    for (QTabBar* bar : window->findChildren<QTabBar*>()) {
        for (int i = 0; bar->isVisible() && i < bar->count(); i++) {
            if (bar->tabText(i) == QLatin1String("Labbook")) {
                tabs = bar;
                index = i;
            }
        }
    }
    ASSERT_NE(tabs, nullptr) << "no tab for the labbook";
    click(tabs, tabs->tabRect(index).center());
    EXPECT_TRUE(processUntil([labbook] { return reachable(labbook->widget()); }));
    snapshot(QStringLiteral("screen_1024x768_labbook_tab"));
    showConnectionDock();
    ASSERT_NO_FATAL_FAILURE(disconnect());
}

// Runs the test above once per X screen of this display, each in a program of its own whose
// default screen it is; all at once, as they share nothing.
TEST(SmallScreens, EachScreenSizeInAChildRun) {
    if (qEnvironmentVariableIsSet(ScreenChildVariable)) {
        GTEST_SKIP() << "in a child run";
    }
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QSize& size : ScreenSizes) {
        bool found = false;
        for (const QScreen* screen : screens) {
            found = found || screen->size() == size;
        }
        if (!found) {
            GTEST_SKIP() << "no " << size.width() << "x" << size.height()
                         << " screen on this display: run it under the server of the ctest command";
        }
    }
    QString display = qEnvironmentVariable("DISPLAY");
    display = display.left(display.lastIndexOf(QLatin1Char('.')) > display.lastIndexOf(QLatin1Char(':'))
                               ? display.lastIndexOf(QLatin1Char('.'))
                               : display.size());
    // A lab's desktop runs one: it frames and maximises the window, and takes a title bar.
    if (WindowManagers::program().isEmpty()) {
        GTEST_SKIP() << "openbox is not installed (scripts/setup.sh installs it): the screens are checked under a "
                        "window manager";
    }
    WindowManagers managers;
    const QString notStarted = managers.start(display, screens.size());
    ASSERT_TRUE(notStarted.isEmpty()) << notStarted.toStdString();
    std::vector<std::unique_ptr<QProcess>> children;
    std::vector<std::unique_ptr<QTemporaryDir>> homes;
    for (int number = 0; number < screens.size(); number++) {
        homes.push_back(std::make_unique<QTemporaryDir>());
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(ScreenChildVariable), QStringLiteral("1"));
        env.insert(QString::fromLatin1(ChildHomeVariable), homes.back()->path());
        env.insert(QStringLiteral("DISPLAY"), display + QStringLiteral(".%1").arg(number));
        child->setProcessEnvironment(env);
        child->setProcessChannelMode(QProcess::MergedChannels);
        child->start(QCoreApplication::applicationFilePath(), {QString::fromLatin1("--gtest_filter=") + QLatin1String(ChildTests)});
        children.push_back(std::move(child));
    }
    for (int number = 0; number < int(children.size()); number++) {
        QProcess& child = *children[number];
        SCOPED_TRACE(testing::Message() << "screen " << number << " " << screens.size());
        ASSERT_TRUE(child.waitForFinished(300000));
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    }
}

} // namespace

namespace {

// Where every window the program showed beside its main window stood when it closed: a box
// answered at once is seen only then.
class ClosedWindowPlaces : public QObject {
public:
    ClosedWindowPlaces() { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (isPlacedWindow(widget)) {
                places.push_back({widget->windowTitle(), widget->frameGeometry()});
            }
        }
        return false;
    }

    // Menus and tool tips are placed by Qt itself.
    static bool isPlacedWindow(const QWidget* widget) {
        const Qt::WindowType type = widget->windowType();
        return widget->isWindow() && type != Qt::Popup && type != Qt::ToolTip;
    }

    std::vector<std::pair<QString, QRect>> places;
};

// The windows shown now and those closed since the `from`-th, each named with its place when
// it lies past the free area of `screen`; empty when all lie inside.
QString windowsOffScreen(const QRect& screen, const ClosedWindowPlaces& closed, size_t from = 0) {
    std::vector<std::pair<QString, QRect>> seen(closed.places.begin() + from, closed.places.end());
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && ClosedWindowPlaces::isPlacedWindow(top)) {
            seen.push_back({top->windowTitle(), top->frameGeometry()});
        }
    }
    QStringList found;
    for (const auto& [title, frame] : seen) {
        if (!screen.contains(frame)) {
            found << QStringLiteral("\"%1\" at %2, past the screen's %3").arg(title, describe(frame), describe(screen));
        }
    }
    return found.join(QStringLiteral("; "));
}

TEST_F(SmallScreenTest, EveryWindowItOpensLiesInsideTheScreen) {
    if (!qEnvironmentVariableIsSet(ScreenChildVariable)) {
        GTEST_SKIP() << "a child run of SmallScreens.EachScreenSizeInAChildRun";
    }
    ClosedWindowPlaces closed;
    // The first start of this version shows the release notes.
    QSettings().remove("Notifications");
    openWindow();
    ASSERT_EQ(dialogs, QStringList{"Release notes"});
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_EQ(windowsOffScreen(screen, closed).toStdString(), "");
    ASSERT_TRUE(processUntil([this] { return combo()->isEnabled() && combo()->count() >= 2; }));
    ASSERT_NO_FATAL_FAILURE(connectTo("Dravik Demo"));
    MainWindowAccess access{*window};

    requestClampMode(access.controls(), 2);
    ASSERT_TRUE(processUntil([&] { return protocolDock()->getProtocolList() == access.currentList(); }));
    ASSERT_NO_FATAL_FAILURE(start("Current steps"));
    auto* statistics = window->findChild<QDockWidget*>("apStatisticsWidget");
    ASSERT_NE(statistics, nullptr);
    ASSERT_TRUE(processUntil([statistics] { return statistics->isVisible(); })) << "no statistics shown";
    processUntil([&] { return windowsOffScreen(screen, closed).isEmpty(); }, 5000);
    EXPECT_EQ(windowsOffScreen(screen, closed).toStdString(), "") << "while \"Current steps\" runs";
    const QSize size = window->screen()->size();
    snapshot(QStringLiteral("screen_%1x%2_current_steps").arg(size.width()).arg(size.height()), 1500);
    click(dockButton("Stop the protocol currently running"));

    // The editor is modal: the window answerer closes it at once.
    const size_t before = closed.places.size();
    selectProtocol(protocolDock()->getProtocolList(), QStringLiteral("Current steps"));
    click(dockButton("Edit the selected protocol"));
    ASSERT_TRUE(dialogs.contains(QStringLiteral("Current steps editor"))) << dialogs.join(", ").toStdString();
    // A window manager places what the editor's opening showed again in its own time.
    processUntil([&] { return windowsOffScreen(screen, closed, before).isEmpty(); }, 5000);
    EXPECT_EQ(windowsOffScreen(screen, closed, before).toStdString(), "") << "with the editor";
    showConnectionDock();
    ASSERT_NO_FATAL_FAILURE(disconnect());
}

} // namespace

// Connecting and disconnecting again and again leaves nothing behind: every object a connection
// builds goes with it, and every thread it starts ends.
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGesture>
#include <QMainWindow>
#include <QSemaphore>
#include <QTabBar>
#include <QThreadPool>

#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "mainwindowaccess.h"
#include "mainwindowfixture.h"

// Qt calls the hooks of this table at every QObject's construction and destruction, on the
// thread that makes or deletes it; debuggers of Qt programs count objects the same way.
extern quintptr Q_CORE_EXPORT qtHookData[];

namespace {

// Slots of the hook table in Qt 5: its size, then the construction and destruction hooks.
constexpr int HookTableSize = 1;
constexpr int AddQObjectHook = 3;
constexpr int RemoveQObjectHook = 4;

// The QObjects made and not yet deleted, each with whether the GUI thread made it.
std::mutex liveObjectsLock;
std::unordered_map<QObject*, bool> liveObjectsMade;
std::thread::id guiThreadId;

void noteQObjectMade(QObject* object) {
    const bool onGuiThread = std::this_thread::get_id() == guiThreadId;
    const std::lock_guard<std::mutex> lock(liveObjectsLock);
    liveObjectsMade[object] = onGuiThread;
}

void noteQObjectDeleted(QObject* object) {
    const std::lock_guard<std::mutex> lock(liveObjectsLock);
    liveObjectsMade.erase(object);
}

// What Qt keeps for itself and frees or reuses when it sees fit: the gestures of deleted
// widgets, which go at a later gesture event, and the tab bars a main window keeps for tabbed
// docks, with their buttons.
bool keptByQt(const QObject* object) {
    if (qobject_cast<const QGesture*>(object) != nullptr) {
        return true;
    }
    for (const QObject* o = object; o != nullptr; o = o->parent()) {
        if (qobject_cast<const QTabBar*>(o) != nullptr && qobject_cast<const QMainWindow*>(o->parent()) != nullptr) {
            return true;
        }
    }
    return false;
}

// Every QObject made while it exists and not deleted yet, with or without a parent, on any
// thread: the consumers and the producer have no parent, so no walk of the widget trees would
// see one left behind.
class LiveQObjects {
public:
    LiveQObjects() {
        guiThreadId = std::this_thread::get_id();
        qtHookData[AddQObjectHook] = reinterpret_cast<quintptr>(&noteQObjectMade);
        qtHookData[RemoveQObjectHook] = reinterpret_cast<quintptr>(&noteQObjectDeleted);
    }
    ~LiveQObjects() {
        qtHookData[AddQObjectHook] = 0;
        qtHookData[RemoveQObjectHook] = 0;
        const std::lock_guard<std::mutex> lock(liveObjectsLock);
        liveObjectsMade.clear();
    }
    LiveQObjects(const LiveQObjects&) = delete;
    LiveQObjects& operator=(const LiveQObjects&) = delete;

    static int now() {
        // Objects handed to deleteLater are gone once the loop gets to them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const std::lock_guard<std::mutex> lock(liveObjectsLock);
        int count = 0;
        for (const auto& made : liveObjectsMade) {
            // Only what the GUI thread made is looked into: it is whole and nothing else deletes it.
            if (!made.second || !keptByQt(made.first)) {
                count++;
            }
        }
        return count;
    }
};

int liveThreads() {
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// Qt lends the threads of its pool to image work, starts them as it needs them and ends them
// when idle for a while. All of them are started here, before anything is counted, and kept.
void keepQtPoolFull() {
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    const int threads = pool->maxThreadCount();
    QSemaphore started;
    QSemaphore release;
    QSemaphore done;
    for (int i = 0; i < threads; i++) {
        pool->start([&started, &release, &done] {
            started.release();
            release.acquire();
            done.release();
        });
    }
    started.acquire(threads);
    release.release(threads);
    done.acquire(threads);
}

constexpr int Cycles = 100;

class ConnectionCyclesTest : public MainWindowTest {
protected:
    // Connects, lets the window settle as a person would see it, and disconnects.
    static void cycle(MainWindow& window) {
        press(window);
        ASSERT_EQ(connectButton(window)->text(), "Disconnect");
        MainWindowAccess access{window};
        ASSERT_TRUE(processUntil([&access] { return !access.layoutRestorePending(); }));
        press(window);
        ASSERT_EQ(connectButton(window)->text(), "Connect");
    }

    // The counts once the window is still: animations of docks put away, threads ended.
    static bool settle(int& objects, int& threads) {
        int lastObjects = -1;
        int lastThreads = -1;
        int stillTurns = 0;
        return processUntil([&] {
            objects = LiveQObjects::now();
            threads = liveThreads();
            stillTurns = objects == lastObjects && threads == lastThreads ? stillTurns + 1 : 0;
            lastObjects = objects;
            lastThreads = threads;
            return stillTurns == 20;
        });
    }
};

TEST_F(ConnectionCyclesTest, AHundredCyclesOnEachDemoLeaveTheObjectsAndThreadsOfTheFirst) {
    ASSERT_GT(qtHookData[HookTableSize], static_cast<quintptr>(RemoveQObjectHook));
    keepQtPoolFull();
    const LiveQObjects objects;
    auto window = makeWindow();
    window->show();
    list(*window, DemoNames);
    for (const std::string& demo : DemoNames) {
        SCOPED_TRACE(demo);
        deviceCombo(*window)->setCurrentText(QString::fromStdString(demo));
        cycle(*window);
        int firstObjects = 0;
        int firstThreads = 0;
        ASSERT_TRUE(settle(firstObjects, firstThreads));
        for (int i = 1; i < Cycles && !HasFatalFailure(); i++) {
            cycle(*window);
        }
        int lastObjects = 0;
        int lastThreads = 0;
        ASSERT_TRUE(settle(lastObjects, lastThreads));
        EXPECT_EQ(lastObjects, firstObjects);
        EXPECT_EQ(lastThreads, firstThreads);
    }
}

} // namespace

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devicedetector.h"
#include "errorcodes.h"
#include "eventloopthread.h"
#include "ftdisimbackend.h"
#include "messagecatcher.h"

using Names = std::vector<std::string>;

namespace {

const Names Demos{"Dravik Demo", "Dravik4 Demo"};

Names withDemos(Names serials) {
    serials.insert(serials.end(), Demos.begin(), Demos.end());
    return serials;
}

// Every list the detector reported, in order.
struct Reports {
    explicit Reports(DeviceDetector& detector) {
        QObject::connect(&detector, &DeviceDetector::devicesListChanged,
                         [this](const Names& names) { lists.push_back(names); });
    }
    std::vector<Names> lists;
};

// One tick of a scenario on the simulated bridges: what changes before it, and the list
// it must report (none when empty).
struct Tick {
    const char* what;
    std::function<void(ftdisim::SimBackend&)> change;
    Names expected;
};

struct Scenario {
    const char* name;
    std::vector<Tick> ticks;
};

void PrintTo(const Scenario& scenario, std::ostream* os) {
    *os << scenario.name;
}

void nothing(ftdisim::SimBackend&) {}

class DetectorScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(DetectorScenario, ReportsOnlyChangedNameSets) {
    ftdisim::SimBackend sim;
    ftdisim::BackendGuard guard{sim};
    DeviceDetector detector;
    Reports reports{detector};
    for (const Tick& tick : GetParam().ticks) {
        SCOPED_TRACE(tick.what);
        tick.change(sim);
        const size_t before = reports.lists.size();
        detector.detectDevices();
        if (tick.expected.empty()) {
            EXPECT_EQ(reports.lists.size(), before);
        } else {
            ASSERT_EQ(reports.lists.size(), before + 1);
            EXPECT_EQ(reports.lists.back(), tick.expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    SimulatedBridges, DetectorScenario,
    ::testing::Values(
        Scenario{"NoDevice", {{"first", nothing, Demos}, {"unchanged", nothing, {}}, {"still none", nothing, {}}}},
        Scenario{"PlugAndUnplug",
                 {{"first", nothing, Demos},
                  {"plugged", [](ftdisim::SimBackend& s) { s.addDevice({"FT01", "AB", {}}); }, withDemos({"FT01"})},
                  {"unchanged", nothing, {}},
                  {"unplugged", [](ftdisim::SimBackend& s) { s.removeDevice("FT01"); }, Demos}}},
        Scenario{"FailingListing",
                 {{"first", [](ftdisim::SimBackend& s) { s.addDevice({"FT01", "AB", {}}); }, withDemos({"FT01"})},
                  {"count fails after an unplug",
                   [](ftdisim::SimBackend& s) {
                       s.removeDevice("FT01");
                       s.failNext(ftdisim::Call::ListCount, 1);
                   },
                   {}},
                  {"next tick sees the unplug", nothing, Demos},
                  {"plugged but count fails",
                   [](ftdisim::SimBackend& s) {
                       s.addDevice({"FT02", "AB", {}});
                       s.failNext(ftdisim::Call::ListCount, 1);
                   },
                   {}},
                  {"recovered", nothing, withDemos({"FT02"})}}},
        Scenario{"SwappedOrder",
                 {{"first",
                   [](ftdisim::SimBackend& s) {
                       s.addDevice({"FT01", "AB", {}});
                       s.addDevice({"FT02", "AB", {}});
                   },
                   withDemos({"FT01", "FT02"})},
                  {"swapped",
                   [](ftdisim::SimBackend& s) {
                       s.removeDevice("FT01");
                       s.addDevice({"FT01", "AB", {}});
                   },
                   {}},
                  {"one replaced", [](ftdisim::SimBackend& s) { s.removeDevice("FT01"); s.addDevice({"FT03", "AB", {}}); },
                   withDemos({"FT02", "FT03"})}}}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

// A bridge whose strings this user may not read is named with the reason and the udev rule
// once when it appears, reported apart, and never listed as a device.
TEST(DeviceDetector, BridgeWithoutPermissionIsLoggedOnceAndReportedApart) {
    const std::string place = "USB bridge 0403:6010 on bus 001 device 007";
    ftdisim::SimBackend sim;
    ftdisim::BackendGuard guard{sim};
    sim.addDevice({"FT01", "AB", {}});
    ftdisim::SimDevice denied{place, "AB", {}};
    denied.accessDenied = true;
    sim.addDevice(denied);

    MessageCatcher<QtWarningMsg> warnings;
    DeviceDetector detector;
    Reports reports{detector};
    std::vector<Names> deniedReports;
    QObject::connect(&detector, &DeviceDetector::inaccessibleBridgesChanged,
                     [&deniedReports](const Names& places) { deniedReports.push_back(places); });

    detector.detectDevices();
    ASSERT_EQ(reports.lists.size(), 1u);
    EXPECT_EQ(reports.lists[0], withDemos({"FT01"}));
    ASSERT_EQ(deniedReports.size(), 1u);
    EXPECT_EQ(deniedReports[0], Names{place});
    const Names logged = warnings.take();
    ASSERT_EQ(logged.size(), 1u);
    for (const char* part : {place.c_str(), "cannot be opened", "no permission", "libusb access error", "70-morvane.rules"}) {
        EXPECT_NE(logged[0].find(part), std::string::npos) << part << " missing from: " << logged[0];
    }

    detector.detectDevices();
    EXPECT_TRUE(warnings.take().empty());
    EXPECT_EQ(deniedReports.size(), 1u);

    sim.removeDevice(place);
    detector.detectDevices();
    ASSERT_EQ(deniedReports.size(), 2u);
    EXPECT_TRUE(deniedReports[1].empty());
    EXPECT_TRUE(warnings.take().empty());
}

TEST(DeviceDetector, OnlyNoDeviceAndSuccessCodesReport) {
    struct Case {
        dvkCommLib::ErrorCodes_t code;
        bool reports;
    };
    for (const Case& c : {Case{dvkCommLib::Success, true}, Case{dvkCommLib::ErrorNoDeviceFound, true},
                          Case{dvkCommLib::ErrorListDeviceFailed, false}, Case{dvkCommLib::ErrorUnknown, false}}) {
        SCOPED_TRACE(c.code);
        DeviceDetector detector{[&c](Names& names) {
            names = {"X1"};
            return c.code;
        }};
        Reports reports{detector};
        detector.detectDevices();
        detector.detectDevices();
        ASSERT_EQ(reports.lists.size(), c.reports ? 1u : 0u);
        if (c.reports) {
            EXPECT_EQ(reports.lists[0], withDemos({"X1"}));
        }
    }
}

TEST(DeviceDetector, RepeatedFailuresThenSuccessReportTheListOnce) {
    dvkCommLib::ErrorCodes_t code = dvkCommLib::ErrorListDeviceFailed;
    DeviceDetector detector{[&code](Names& names) {
        if (code == dvkCommLib::Success) {
            names = {"X1"};
        }
        return code;
    }};
    Reports reports{detector};
    for (int i = 0; i < 5; ++i) {
        detector.detectDevices();
    }
    code = dvkCommLib::Success;
    detector.detectDevices();
    detector.detectDevices();
    ASSERT_EQ(reports.lists.size(), 1u);
    EXPECT_EQ(reports.lists[0], withDemos({"X1"}));
}

TEST(DeviceDetector, TimerTicksReachTheListingOnlyWhileDetecting) {
    std::atomic<int> listings{0};
    DeviceDetector detector{[&listings](Names& names) {
        ++listings;
        names.clear();
        return dvkCommLib::ErrorNoDeviceFound;
    }};
    QTimer* timer = detector.pollTimer();
    EXPECT_EQ(timer->interval(), DeviceDetector::PollIntervalMs);
    EXPECT_FALSE(timer->isSingleShot());
    EXPECT_TRUE(timer->isActive());

    const auto tick = [timer] { QMetaObject::invokeMethod(timer, "timeout"); };
    tick();
    EXPECT_EQ(listings, 0);
    detector.onStartDetecting();
    detector.onStartDetecting(); // a second start must not list twice per tick
    tick();
    EXPECT_EQ(listings, 1);
    detector.onStopDetecting();
    tick();
    EXPECT_EQ(listings, 1);
}

// Stands in for the main window: its signal starts detection, its slot takes the reports.
class Window : public QObject {
    Q_OBJECT
public:
    std::vector<Names> reports;
    std::vector<QThread*> reportThreads;
signals:
    void startDetecting();
    void stopDetecting();
public slots:
    void onDevicesListChanged(std::vector<std::string> devices) {
        reports.push_back(devices);
        reportThreads.push_back(QThread::currentThread());
    }
};

// The test thread's side of a handshake with the detector thread. It goes through the
// standard library's mutex, which the thread checker sees: Qt's own queue locks are
// outside its view.
struct Handshake {
    std::mutex mutex;
    std::condition_variable reachedChanged;
    bool reached = false;
};

Handshake& handshake() {
    static Handshake shared;
    return shared;
}

// Lets the detector thread run every event posted to it so far, then delivers in this
// thread what it sent back: whatever a tick reports has arrived when this returns.
void drain(DeviceDetector* detector) {
    Handshake& h = handshake();
    std::unique_lock<std::mutex> lock(h.mutex);
    h.reached = false;
    // Captures nothing: the queued call carries no data of this thread across.
    QMetaObject::invokeMethod(
        detector,
        [] {
            Handshake& hs = handshake();
            std::lock_guard<std::mutex> reachedLock(hs.mutex);
            hs.reached = true;
            hs.reachedChanged.notify_all();
        },
        Qt::QueuedConnection);
    h.reachedChanged.wait(lock, [&h] { return h.reached; });
    lock.unlock();
    QCoreApplication::processEvents();
}

TEST(DeviceDetector, InItsOwnThreadReportsQueuedToTheGuiThread) {
    ftdisim::SimBackend sim;
    ftdisim::BackendGuard guard{sim};
    sim.addDevice({"FT77", "AB", {}});

    Window window;
    QThread thread;
    auto* detector = new DeviceDetector;
    detector->moveToThread(&thread);
    // Joined and freed here however the test ends, as the main window does at exit.
    const std::unique_ptr<QThread, std::function<void(QThread*)>> joiner(&thread, [detector](QThread* t) {
        t->quit();
        t->wait();
        delete detector;
    });
    QObject::connect(&window, &Window::startDetecting, detector, &DeviceDetector::onStartDetecting);
    QObject::connect(&window, &Window::stopDetecting, detector, &DeviceDetector::onStopDetecting);
    QObject::connect(detector, &DeviceDetector::devicesListChanged, &window, &Window::onDevicesListChanged);
    thread.start();

    QTimer* timer = detector->pollTimer();
    EXPECT_EQ(timer->thread(), QThread::currentThread());
    EXPECT_EQ(QMetaType::type("vector <string>"), qMetaTypeId<std::vector<std::string>>());
    const auto tick = [timer] { QMetaObject::invokeMethod(timer, "timeout"); };

    tick(); // before detection starts: nothing
    drain(detector);
    EXPECT_TRUE(window.reports.empty());

    emit window.startDetecting();
    drain(detector);
    tick();
    drain(detector);
    ASSERT_EQ(window.reports.size(), 1u);
    EXPECT_EQ(window.reports[0], withDemos({"FT77"}));
    EXPECT_EQ(window.reportThreads[0], QThread::currentThread());

    sim.removeDevice("FT77");
    emit window.stopDetecting();
    drain(detector);
    tick();
    drain(detector);
    EXPECT_EQ(window.reports.size(), 1u);
}

// The last tick writes the lists on the detector thread, with nothing after it that the thread
// checker sees; the join must still order it before the lists are freed here. Meant for the
// thread checker build.
TEST(DeviceDetector, TheJoinOrdersTheLastListingBeforeTheDetectorIsFreed) {
    Window window;
    EventLoopThread thread;
    auto detector = std::make_unique<DeviceDetector>([](Names& names) {
        names = {"X1"};
        return dvkCommLib::Success;
    });
    detector->moveToThread(&thread);
    QObject::connect(detector.get(), &DeviceDetector::devicesListChanged, &window, &Window::onDevicesListChanged);
    thread.start();
    QMetaObject::invokeMethod(detector.get(), "detectDevices", Qt::QueuedConnection);
    QElapsedTimer clock;
    clock.start();
    while (window.reports.empty() && clock.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_EQ(window.reports.size(), 1u);
    // Ended before the join waits: Qt's wait then orders nothing the thread checker sees.
    thread.quit();
    while (!thread.isFinished() && clock.elapsed() < 60000) {
        QThread::yieldCurrentThread();
    }
    ASSERT_TRUE(thread.isFinished());
    thread.join();
    detector.reset();
}

} // namespace

#include "devicedetector_test.moc"

#if defined(__SANITIZE_THREAD__)
// Qt and GLib are not built with the thread checker: the memory calls they make are left
// out, since the locks that order them are invisible to it.
extern "C" const char* __tsan_default_options() {
    return "ignore_noninstrumented_modules=1";
}
#endif

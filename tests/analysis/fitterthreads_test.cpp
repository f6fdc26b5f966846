/*
 * Checks that each data fitter runs its fit on a thread of its own. Every fit that starts emits
 * fitted exactly once, and a queued connection delivers the model to a receiver living on another
 * QThread. A fit with no data starts nothing, deleting a running fitter waits for its fit, and
 * setData waits for a running fit before the next one. Arrivals is a mutex-guarded counter that
 * the test thread waits on. ReceiverThread owns a started QThread with a QObject moved onto it,
 * and its drain queues a marker call and waits for it to run. fitAndReceive connects, fits, and
 * waits for the first delivery, the fitter and the drain, in that order.
 */
#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <qwt_series_data.h>

#include "boltzmannsigmoiddatafitter.h"
#include "gaussiandatafitter.h"
#include "lineardatafitter.h"

namespace {

// A count that another thread raises and this one waits for; plain standard
// primitives, which ThreadSanitizer sees through.
class Arrivals {
public:
    // Raises the count and wakes every waiter.
    void arrive() {
        std::lock_guard<std::mutex> lock(mutex);
        ++count;
        changed.notify_all();
    }
    bool waitFor(int n) {
        std::unique_lock<std::mutex> lock(mutex);
        // Waits at most 60 seconds, and returns false if the count is still below n.
        return changed.wait_for(lock, std::chrono::seconds(60), [&] { return count >= n; });
    }
    int arrived() {
        std::lock_guard<std::mutex> lock(mutex);
        return count;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;
};

// A receiver living on a thread of its own, as a view lives on the GUI thread
// while the fit runs on the fitter's.
class ReceiverThread {
public:
    ReceiverThread() {
        thread.start();
        // Calls queued to the receiver from now on run in this thread's event loop.
        receiver.moveToThread(&thread);
    }
    ~ReceiverThread() {
        // Ends the event loop and joins the thread before the receiver and thread are destroyed.
        thread.quit();
        thread.wait();
    }

    // Waits until every call queued to the receiver so far has run.
    bool drain() {
        Arrivals done;
        // Calls queued to one object run in the order they were posted, so once this marker runs,
        // every earlier delivery has run too.
        QMetaObject::invokeMethod(&receiver, [&done] { done.arrive(); }, Qt::QueuedConnection);
        return done.waitFor(1);
    }

    QThread thread;
    QObject receiver;
};

struct Delivery {
    Arrivals arrivals;
    // Written on the receiver thread and read by the test thread. It starts true and is cleared if
    // any delivery runs on another thread.
    std::atomic<bool> onReceiverThread{true};
};

// Connects fitted to the receiver (automatic, hence queued), starts the fit and
// waits for the delivery; every model arrives by value.
template <typename Fitter, typename Model>
void fitAndReceive(Fitter& fitter, ReceiverThread& r, Delivery& d, Model& received) {
    QObject::connect(&fitter, &Fitter::fitted, &r.receiver, [&](Model m) {
        received = m;
        if (QThread::currentThread() != &r.thread) {
            d.onReceiverThread = false;
        }
        d.arrivals.arrive();
    });
    fitter.fit();
    // After the first delivery, the fitter is joined and the queue drained, so a second emission
    // would be counted before the checks below.
    ASSERT_TRUE(d.arrivals.waitFor(1));
    fitter.wait();
    ASSERT_TRUE(r.drain());
}

QVector<QPointF> line(int n) {
    QVector<QPointF> p;
    for (int i = 0; i < n; ++i) {
        p.append(QPointF(i, 2.0 * i + 1.0));
    }
    return p;
}

TEST(FitterThreads, EveryStartedFitEmitsOnceToTheReceiversThread) {
    ReceiverThread r;
    {
        QwtPointSeriesData points(line(3));
        LinearDataFitter fitter;
        fitter.setData(&points);
        Delivery d;
        LinearFitModel m;
        fitAndReceive(fitter, r, d, m);
        EXPECT_EQ(d.arrivals.arrived(), 1);
        EXPECT_TRUE(d.onReceiverThread);
        EXPECT_EQ(m.slope, 2.0);
        EXPECT_EQ(m.offset, 1.0);
    }
    {
        // Bar values 1, 8 and 2 have centres 0.5, 1.5 and 2.5, so the peak lies near 1.5.
        QwtIntervalSeriesData bars({QwtIntervalSample(1.0, 0.0, 1.0), QwtIntervalSample(8.0, 1.0, 2.0),
                                    QwtIntervalSample(2.0, 2.0, 3.0)});
        GaussianDataFitter fitter;
        fitter.setData(&bars);
        Delivery d;
        GaussianFitModel m;
        fitAndReceive(fitter, r, d, m);
        EXPECT_EQ(d.arrivals.arrived(), 1);
        EXPECT_TRUE(d.onReceiverThread);
        EXPECT_NEAR(m.mean, 1.5, 0.1);
    }
    {
        // Even an empty series yields one emission.
        QwtPointSeriesData none{QVector<QPointF>()};
        BoltzmannSigmoidDataFitter fitter;
        fitter.setData(&none);
        Delivery d;
        BoltzmannSigmoidFitModel m;
        fitAndReceive(fitter, r, d, m);
        EXPECT_EQ(d.arrivals.arrived(), 1);
        EXPECT_TRUE(d.onReceiverThread);
    }
}

TEST(FitterThreads, FitBeforeAnyDataStartsNothing) {
    ReceiverThread r;
    LinearDataFitter fitter;
    std::atomic<int> count{0};
    QObject::connect(&fitter, &LinearDataFitter::fitted, &r.receiver, [&](LinearFitModel) { ++count; });
    fitter.fit();
    // With no data set, fit does not start the thread.
    EXPECT_FALSE(fitter.isRunning());
    fitter.wait();
    ASSERT_TRUE(r.drain());
    EXPECT_EQ(count, 0);
}

QVector<QPointF> wideGaussian(int n) {
    QVector<QPointF> p;
    for (int i = 0; i < n; ++i) {
        const double x = i * 0.01;
        // 20000 points, from x 0 to 199.99, with a peak at 30: a large series, so the fit is
        // likely still running when the fitter is deleted.
        p.append(QPointF(x, 100.0 * std::exp(-(x - 30.0) * (x - 30.0) / 50.0)));
    }
    return p;
}

TEST(FitterThreads, DeletingARunningFitterWaitsForTheFit) {
    QwtPointSeriesData data(wideGaussian(20000));
    std::atomic<bool> emitted{false};
    auto* fitter = new GaussianDataFitter;
    fitter->setData(&data);
    // A direct connection runs the slot on the emitting thread, so no event loop is needed to
    // record the emission.
    QObject::connect(fitter, &GaussianDataFitter::fitted, fitter, [&](GaussianFitModel) { emitted = true; },
                     Qt::DirectConnection);
    fitter->fit();
    delete fitter;
    // The emission was recorded before delete returned.
    EXPECT_TRUE(emitted);
}

// New data for a fitter whose fit still runs wait for that fit; both fits emit,
// the second on the new data.
TEST(FitterThreads, NewDataWaitForTheRunningFit) {
    QwtPointSeriesData first(wideGaussian(20000));
    QwtPointSeriesData second(line(4));
    BoltzmannSigmoidDataFitter fitter;
    std::atomic<int> count{0};
    QObject::connect(&fitter, &BoltzmannSigmoidDataFitter::fitted, &fitter, [&](BoltzmannSigmoidFitModel) { ++count; },
                     Qt::DirectConnection);
    fitter.setData(&first);
    fitter.fit();
    fitter.setData(&second);
    // setData has returned only after the first fit finished, so that fit has already emitted
    // once.
    EXPECT_FALSE(fitter.isRunning());
    EXPECT_EQ(count, 1);
    fitter.fit();
    fitter.wait();
    EXPECT_EQ(count, 2);
    QVector<double> x;
    QVector<double> y;
    LinearFitModel wrongKind;
    EXPECT_FALSE(fitter.evaluateOnSamples(wrongKind, x, y));
    EXPECT_TRUE(fitter.evaluateOnSamples(BoltzmannSigmoidFitModel(), x, y));
    // The second fit ran on the new data: evaluating a Boltzmann model yields one x for each of
    // the four points of line(4).
    EXPECT_EQ(x.size(), 4);
}

} // namespace

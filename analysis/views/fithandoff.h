#ifndef FITHANDOFF_H
#define FITHANDOFF_H

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <functional>
#include <mutex>

// Carries a fitter's model from its thread to the view's. The model is kept under a standard
// mutex, taken by the fitter's thread right after its run and by the view before it reads the
// model or touches the fitter again: Qt's own event queue orders the two as well, but only this
// lock makes the order visible to thread checkers. deliver runs on the receiver's thread.
template <typename Model>
class FitHandoff {
public:
    template <typename Fitter>
    FitHandoff(Fitter* fitter, QObject* receiver, std::function<void(Model)> deliver) :
        thread(fitter),
        deliver(std::move(deliver)) {
        QObject::connect(
            fitter, &Fitter::fitted, receiver,
            [this, receiver](Model model) {
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    pending = model;
                }
                QMetaObject::invokeMethod(receiver, [this] { this->deliver(take()); }, Qt::QueuedConnection);
            },
            Qt::DirectConnection);
    }

    // Before the fitter is given new data or goes: its last run, if any, has ended.
    void settle() {
        thread->wait();
        std::lock_guard<std::mutex> lock(mutex);
    }

private:
    Model take() {
        std::lock_guard<std::mutex> lock(mutex);
        return pending;
    }

    QThread* thread;
    std::function<void(Model)> deliver;
    std::mutex mutex;
    Model pending;
};

#endif

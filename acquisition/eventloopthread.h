#ifndef EVENTLOOPTHREAD_H
#define EVENTLOOPTHREAD_H

#include <QThread>

#include <mutex>

// A thread that runs an event loop for the objects moved to it, and whose end is ordered
// before join() returns by a standard lock. QThread::wait orders it with Qt's own locks,
// which a thread checker does not see: without this, freeing what the thread's objects
// wrote last looks raced.
class EventLoopThread : public QThread {
    Q_OBJECT

public:
    using QThread::QThread;
    ~EventLoopThread() override;

    // Ends the event loop and waits for the thread; whatever it did comes before the return.
    void join();

protected:
    void run() override;

private:
    std::mutex endMutex;
};

#endif

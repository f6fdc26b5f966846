#include "eventloopthread.h"

EventLoopThread::~EventLoopThread() {
    join();
}

void EventLoopThread::join() {
    quit();
    wait();
    // Pairs with the lock the thread takes last.
    std::lock_guard<std::mutex> lock(endMutex);
}

void EventLoopThread::run() {
    QThread::run();
    std::lock_guard<std::mutex> lock(endMutex);
}

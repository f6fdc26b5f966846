#ifndef READOUTPACER_H
#define READOUTPACER_H

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

// Lets a read-out change at most once per interval. A change after a quiet interval shows at
// once; changes that come sooner wait, and only the last of them shows when the interval is
// over. Values that change with every protocol item or analysis result would otherwise
// cost a repaint each, faster than anyone can read them. GUI thread only.
class ReadoutPacer : public QObject {
    Q_OBJECT

public:
    // Milliseconds of a monotonic clock; the default is the system's.
    using Clock = std::function<qint64()>;

    static constexpr int DefaultIntervalMs = 100;

    explicit ReadoutPacer(QObject* parent, int intervalMs = DefaultIntervalMs, Clock clock = {});

    // Shows the change now, or keeps it, replacing any kept one, until the interval is over.
    void change(std::function<void()> show);
    // Shows a kept change now, for example before the read-out is cleared or hidden.
    void flush();

private:
    qint64 now() const;
    void showNow(std::function<void()>& show);

    const int intervalMs;
    Clock clock;
    QElapsedTimer sinceCreated;
    QTimer wait;
    std::function<void()> kept;
    qint64 lastShownMs = 0;
    bool shownOnce = false;
};

#endif

#ifndef TESTS_XVFB_RECORDINGWATCH_H
#define TESTS_XVFB_RECORDINGWATCH_H

// Whether a recording started since the watch began: the tag button is enabled exactly while
// a recording file is open. A short recording can open and close within one pass of the
// event loop on a busy machine, so the button's changes are seen as they happen, not polled.
#include <QEvent>
#include <QPointer>
#include <QWidget>

class RecordingWatch : public QObject {
public:
    explicit RecordingWatch(QWidget* tag) : tag(tag) {
        tag->installEventFilter(this);
        started = tag->isEnabled();
    }
    ~RecordingWatch() override {
        if (tag) {
            tag->removeEventFilter(this);
        }
    }
    bool hasStarted() const { return started; }
    bool isRecording() const { return tag && tag->isEnabled(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == tag && event->type() == QEvent::EnabledChange && tag->isEnabled()) {
            started = true;
        }
        return false;
    }

private:
    QPointer<QWidget> tag;
    bool started = false;
};

#endif

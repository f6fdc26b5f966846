#ifndef LAYOUTREQUESTS_H
#define LAYOUTREQUESTS_H

#include <QApplication>
#include <QEvent>
#include <QWidget>

// Counts the layout requests of the whole application while it exists. Requests to widgets
// with a layout lay something out (`layouts`); others are only seen (`any`).
class LayoutRequests : public QObject {
public:
    LayoutRequests() { qApp->installEventFilter(this); }
    ~LayoutRequests() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) {
            auto* widget = qobject_cast<QWidget*>(watched);
            any++;
            layouts += widget != nullptr && widget->layout() != nullptr ? 1 : 0;
        }
        return false;
    }

    // Runs the event loop until a pass sees no request, then counts from zero: what showing
    // a window or a first value set off is over.
    void settle() {
        for (int before = -1, pass = 0; before != any && pass < 100; pass++) {
            before = any;
            QApplication::processEvents();
        }
        any = 0;
        layouts = 0;
    }

    int any = 0;
    int layouts = 0;
};

#endif

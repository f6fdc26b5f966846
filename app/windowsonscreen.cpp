#include "windowsonscreen.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "screenfilling.h"

namespace {

const char SettlerName[] = "shownWindowSettler";
// How long after showing a window the window system may still frame and place it.
constexpr int SettleMs = 500;

bool placedByProgram(const QWidget& widget) {
    const Qt::WindowType type = widget.windowType();
    return widget.isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen &&
           (widget.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) == 0;
}

// Once the event loop has finished the layout that showing started.
void keepInsideLater(QWidget& window) {
    QTimer::singleShot(0, &window, [&window] {
        if (placedByProgram(window)) {
            keepInsideScreen(window);
        }
    });
}

// A window manager frames a window and may move it just after it shows: the frame it gets
// is held to the screen too. Later moves are the user's.
class ShownWindowSettler : public QObject {
public:
    explicit ShownWindowSettler(QWidget& window) : QObject(&window), window(window) {
        setObjectName(QLatin1String(SettlerName));
        window.installEventFilter(this);
        QTimer::singleShot(SettleMs, this, &QObject::deleteLater);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window && !pending && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
            pending = true;
            QTimer::singleShot(0, this, [this] {
                pending = false;
                if (placedByProgram(window)) {
                    keepInsideScreen(window);
                }
            });
        }
        return false;
    }

private:
    QWidget& window;
    bool pending = false;
};

class ShownWindowKeeper : public QObject {
public:
    explicit ShownWindowKeeper(QObject& owner) : QObject(&owner) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) {
            return false;
        }
        auto& window = *static_cast<QWidget*>(watched);
        if (!placedByProgram(window)) {
            return false;
        }
        keepInsideLater(window);
        if (window.findChild<QObject*>(QLatin1String(SettlerName), Qt::FindDirectChildrenOnly) == nullptr) {
            new ShownWindowSettler(window);
        }
        return false;
    }
};

} // namespace

void keepShownWindowsOnScreen(QObject& owner) {
    new ShownWindowKeeper(owner);
}

#include "screenfilling.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

const char KeeperName[] = "screenKeeper";

// Watches the window's size, place and layout; a change that leaves it past its screen's free
// area is undone once the event loop has finished the layout that caused it.
class ScreenKeeper : public QObject {
public:
    explicit ScreenKeeper(QWidget& window) : QObject(&window), window(window) {
        setObjectName(QLatin1String(KeeperName));
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A new layout may also let a window that could not shrink enough before come inside.
        const QEvent::Type type = event->type();
        if (watched == &window && !pending &&
            (type == QEvent::Resize || type == QEvent::Move || type == QEvent::LayoutRequest)) {
            pending = true;
            QTimer::singleShot(0, this, [this] {
                pending = false;
                keepInsideScreen(window);
            });
        }
        return false;
    }

private:
    QWidget& window;
    bool pending = false;
};

} // namespace

void showMaximizedFillingScreen(QWidget& window) {
    if (const QScreen* screen = window.screen()) {
        window.setGeometry(screen->availableGeometry());
    }
    window.showMaximized();
    if (window.findChild<QObject*>(QLatin1String(KeeperName), Qt::FindDirectChildrenOnly) == nullptr) {
        new ScreenKeeper(window);
    }
}

void keepInsideScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr || !window.isVisible()) {
        return;
    }
    const QRect free = screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    if (free.contains(frame)) {
        return;
    }
    const QSize decoration = frame.size() - window.size();
    const QSize size = window.size().boundedTo(free.size() - decoration).expandedTo(window.minimumSizeHint());
    if (size != window.size()) {
        window.resize(size);
    }
    const QSize outer = size + decoration;
    const int left = std::max(free.left(), std::min(frame.left(), free.right() - outer.width() + 1));
    const int top = std::max(free.top(), std::min(frame.top(), free.bottom() - outer.height() + 1));
    if (QPoint(left, top) != frame.topLeft()) {
        window.move(left, top);
    }
}

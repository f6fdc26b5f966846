#include "screenfilling.h"

#include <QScreen>
#include <QWidget>

void showMaximizedFillingScreen(QWidget& window) {
    if (const QScreen* screen = window.screen()) {
        window.setGeometry(screen->availableGeometry());
    }
    window.showMaximized();
}

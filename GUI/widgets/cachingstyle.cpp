/*
 * Serves each standard icon and pixmap from one of two hashes, filled on the first request for a
 * key made from the pixmap id and the layout direction. A miss asks the base style once and counts
 * that request in builds.
 */
#include "cachingstyle.h"

#include <QGuiApplication>
#include <QStyleOption>

CachingStyle::CachingStyle(QStyle* base) : QProxyStyle(base) {}

// Doubles the enum value and adds 1 for right-to-left, so each pixmap gets two keys: value 5 gives
// 10 left-to-right and 11 right-to-left. Without an option, the application's direction decides.
int CachingStyle::key(StandardPixmap which, const QStyleOption* option) {
    const Qt::LayoutDirection direction = option != nullptr ? option->direction : QGuiApplication::layoutDirection();
    return int(which) * 2 + (direction == Qt::RightToLeft ? 1 : 0);
}

QIcon CachingStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const {
    const int k = key(which, option);
    auto found = icons.constFind(k);
    if (found != icons.constEnd()) {
        return *found;
    }
    // Counted only on a miss. The widget of a later hit is not consulted, so the result built for
    // the first caller is handed to all.
    builds++;
    return icons.insert(k, QProxyStyle::standardIcon(which, option, widget)).value();
}

QPixmap CachingStyle::standardPixmap(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const {
    const int k = key(which, option);
    auto found = pixmaps.constFind(k);
    if (found != pixmaps.constEnd()) {
        return *found;
    }
    builds++;
    return pixmaps.insert(k, QProxyStyle::standardPixmap(which, option, widget)).value();
}

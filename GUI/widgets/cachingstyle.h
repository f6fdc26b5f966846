#ifndef CACHINGSTYLE_H
#define CACHINGSTYLE_H

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QProxyStyle>

// A style that builds each standard icon and pixmap once and hands out the kept copy. The
// common styles build them anew on every call, decoding PNG files, and dock title bars ask
// for their close and float icons on every paint and every size calculation. The program
// never changes its icon theme, so the kept copies stay right. GUI thread only.
class CachingStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Takes ownership of the base style.
    explicit CachingStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    QPixmap standardPixmap(StandardPixmap pixmap, const QStyleOption* option = nullptr,
                           const QWidget* widget = nullptr) const override;

    // How often the base style was asked, for the tests.
    int baseBuilds() const { return builds; }

private:
    // Arrows swap with the layout direction, so it is part of the key.
    static int key(StandardPixmap which, const QStyleOption* option);

    mutable QHash<int, QIcon> icons;
    mutable QHash<int, QPixmap> pixmaps;
    mutable int builds = 0;
};

#endif

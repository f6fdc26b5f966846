// Dock title bars under the program's style: their close and float icons are built once, not
// on every paint and size calculation.
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QProxyStyle>
#include <QStyleFactory>
#include <gtest/gtest.h>

#include "cachingstyle.h"

namespace {

// Counts what reaches the "Windows" style.
class CountingStyle : public QProxyStyle {
public:
    CountingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
        builds++;
        return QProxyStyle::standardIcon(icon, option, widget);
    }
    QPixmap standardPixmap(StandardPixmap pixmap, const QStyleOption* option, const QWidget* widget) const override {
        builds++;
        return QProxyStyle::standardPixmap(pixmap, option, widget);
    }
    mutable int builds = 0;
};

} // namespace

TEST(CachingStyle, DockTitleBarsBuildTheirIconsOnce) {
    auto* counting = new CountingStyle;
    CachingStyle style(counting);
    QMainWindow window;
    QDockWidget* docks[2] = {new QDockWidget(QStringLiteral("One")), new QDockWidget(QStringLiteral("Two"))};
    for (QDockWidget* dock : docks) {
        dock->setWidget(new QLabel(QStringLiteral("content")));
        window.addDockWidget(Qt::RightDockWidgetArea, dock);
    }
    window.setCentralWidget(new QLabel(QStringLiteral("centre")));
    // As an application style would: every widget, the title bars' buttons too.
    window.setStyle(&style);
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        widget->setStyle(&style);
    }
    window.resize(600, 400);
    window.show();
    QApplication::processEvents();
    const int afterShow = counting->builds;
    for (int i = 0; i < 50; i++) {
        for (QDockWidget* dock : docks) {
            dock->repaint();
            dock->layout()->invalidate();
            dock->layout()->activate();
        }
    }
    EXPECT_EQ(counting->builds, afterShow) << "50 paints and layouts of 2 docks";
    EXPECT_GT(afterShow, 0) << "the title bars asked the style";
    EXPECT_LE(afterShow, 8) << "each standard icon built once";
}

// The property dialog of a cursor on an episodic protocol, laid out as shown: nothing clipped.
// With MORVANE_SNAPSHOT_DIR set, a picture of it is left there for a person to look at.
#include "protocolcursortestsupport.h"

#include "commlib.h"

#include <gtest/gtest.h>
#include <qwt_plot.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>

#include <vector>

namespace {

using P = ProtocolCursorProbe;

// Whether every visible widget inside `top` lies within its parent and gets at least the
// width its contents need.
void expectNothingClipped(QWidget* top) {
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(top) || w->parentWidget() == nullptr || w->isWindow()) {
            continue;
        }
        const QRect inParent = w->geometry();
        EXPECT_TRUE(w->parentWidget()->rect().contains(inParent))
            << w->metaObject()->className() << " " << w->objectName().toStdString();
        if (qobject_cast<QPushButton*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QComboBox*>(w)
            || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QGroupBox*>(w)) {
            // An explicit minimum width stands for the contents' own need, as in a layout.
            const int needed = w->minimumWidth() > 0 ? w->minimumWidth() : w->minimumSizeHint().width();
            EXPECT_GE(w->width(), needed) << w->metaObject()->className();
        }
    }
}

// The platform's look, and the program's own: "Windows" style, Arial at 11 pixels.
struct Look {
    const char* name;
    const char* style;
    int pixelSize;
};

TEST(ProtocolCursorSnapshot, EpisodicCursorDialog) {
    dvkCommLib::CommLib demo;
    ASSERT_EQ(demo.connect("Dravik Demo"), 0u);
    const QFont platformFont = QApplication::font();
    const QString platformStyle = QApplication::style()->objectName();
    for (const Look& look : {Look{"platform", nullptr, 0}, Look{"program", "Windows", 11}}) {
        SCOPED_TRACE(look.name);
        if (look.style != nullptr) {
            QApplication::setStyle(QStyleFactory::create(look.style));
            QFont font(QStringLiteral("Arial"));
            font.setPixelSize(look.pixelSize);
            QApplication::setFont(font);
        }
        QwtPlot plot;
        std::vector<Occurrence> sweep{{0, 0, 1, 0, 100}};
        for (int r = 0; r < 4; ++r) {
            sweep.push_back({1, r, 4, 0, 50});
        }
        const auto line = timeLine(5, sweep);
        ProtocolCursor cursor(&demo, &plot, 0.0, 1);
        cursor.setCursorIdx(3);
        cursor.setSection(line->getSectionByItem(1, 2, 3), 12.5, ProtocolTypeEpisodic);
        P::repetitionCombo(cursor)->setCurrentIndex(ProtocolCursor::ChoiceOne);
        P::sweepCombo(cursor)->setCurrentIndex(ProtocolCursor::ChoiceLast);
        P::triggerCombo(cursor)->setCurrentIndex(ProtocolCursor::TriggerRising);
        cursor.onAcceptPropertyDialog();

        cursor.openPropertyDialog();
        QDialog* dialog = P::dialog(cursor);
        QApplication::processEvents();
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_TRUE(P::sweepsGroup(cursor)->isVisible());
        EXPECT_EQ(dialog->width(), dialog->minimumWidth());
        expectNothingClipped(dialog);

        const QString dir = qEnvironmentVariable("MORVANE_SNAPSHOT_DIR");
        if (!dir.isEmpty()) {
            const QString file = QStringLiteral("protocolcursor_dialog_%1.png").arg(look.name);
            EXPECT_TRUE(dialog->grab().save(QDir(dir).filePath(file)));
        }
        P::button(cursor, "Cancel")->click();
    }
    QApplication::setStyle(QStyleFactory::create(platformStyle));
    QApplication::setFont(platformFont);
    (void)demo.disconnect(); // teardown: nothing left to check
}

} // namespace

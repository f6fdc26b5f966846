// A read-out label in its cell: new texts that fit repaint it alone; a longer one makes room;
// the cell shows and hides with the label.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "layoutrequests.h"
#include "readoutcell.h"


TEST(ReadoutCell, TextsThatFitRepaintTheLabelAloneALongerOneMakesRoom) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("888.8 MΩ"));
    layout->addWidget(new ReadoutCell(label));
    layout->addWidget(new QLabel(QStringLiteral("below")));
    LayoutRequests requests;
    window.show();
    requests.settle();
    for (const char* text : {"12.3 MΩ", "-", "4.5 GΩ", "888.8 MΩ"}) {
        label->setText(QString::fromUtf8(text));
        QApplication::processEvents();
    }
    EXPECT_EQ(requests.layouts, 0);

    label->setText(QStringLiteral("a read-out far longer than any before"));
    for (int i = 0; i < 3; i++) {
        QApplication::processEvents();
    }
    EXPECT_GT(requests.layouts, 0);
    EXPECT_GE(label->width(), label->sizeHint().width()) << "the whole text shows";

    label->hide();
    EXPECT_TRUE(label->parentWidget()->isHidden());
    label->show();
    EXPECT_TRUE(label->isVisible());
}

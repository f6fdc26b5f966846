// The palette: its rows, group headers, drag data and what a press starts.
#include <QApplication>
#include <QBrush>
#include <QIcon>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "protocoldraganalysisitems.h"
#include "protocoldragcontrolitems.h"
#include "protocoldragdata.h"
#include "protocoldragloopitems.h"
#include "protocoldragstimulusitems.h"
#include "protocolitemdraglist.h"
#include "protocolitemkinds.h"

namespace {

// Records what a press would drag instead of running the drag.
class RecordingDragList : public ProtocolItemDragList {
public:
    // One entry per recorded press: the palette type parsed from the drag data, or -1 if parsing
    // failed.
    std::vector<int> draggedTypes;
    // The formats of each recorded drag's data, in the same order as draggedTypes.
    std::vector<QStringList> draggedFormats;

protected:
    // Replaces the real drag: it takes ownership of the data, frees it on return and records what
    // would have been dragged.
    void execDrag(QMimeData* data) override {
        std::unique_ptr<QMimeData> owned(data);
        int type = -1;
        // If the data holds no palette id, type stays -1.
        protocolDragPaletteType(data, type);
        draggedTypes.push_back(type);
        draggedFormats.push_back(data->formats());
    }
};

// Sends a left press and then a release to the viewport, which is where item views receive mouse
// events. There is no move in between.
void press(QListWidget& list, QPoint at) {
    QMouseEvent event(QEvent::MouseButtonPress, at, list.viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &event);
    QMouseEvent release(QEvent::MouseButtonRelease, at, list.viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &release);
}

// Renders at 50 by 50, the palette's icon size, so that icons can be compared as images.
QImage iconImage(const QIcon& icon) {
    return icon.pixmap(50, 50).toImage();
}

// Four bytes, most significant first.
QByteArray intBytes(int value) {
    // Made unsigned so the right shifts of negative values are well defined.
    const auto bits = static_cast<quint32>(value);
    QByteArray bytes;
    // Shifts 24, 16, 8 and 0 give the bytes from high to low. For example, 1002 gives 00 00 03 EA.
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.append(static_cast<char>((bits >> shift) & 0xFFu));
    }
    return bytes;
}

// A palette of three groups as an editor builds it; answers the headers.
std::vector<QToolButton*> fillThreeGroups(ProtocolItemDragList& list) {
    // One header per group, in group order.
    std::vector<QToolButton*> headers;
    const std::vector<std::pair<QString, std::vector<std::function<QListWidgetItem*()>>>> groups = {
        {"Stimulus items",
         {[] { return new ProtocolDragVStepTStepItem(PaletteVStepTStep); },
          [] { return new ProtocolDragVConstItem(PaletteVConst); },
          [] { return new ProtocolDragVRampItem(PaletteVRamp); }}},
        {"Loop items",
         {[] { return new ProtocolDragVRepSeqItem(PaletteVRepSeq); },
          [] { return new ProtocolDragVInfRepSeqItem(PaletteVInfRepSeq); }}},
        {"Analysis items", {[] { return new ProtocolDragNoiseReportItem(PaletteNoiseReport); }}},
    };
    // One background per group, taken in turn by g.
    const QColor colours[] = {QColor(229, 191, 255), QColor(191, 255, 191), QColor(255, 255, 191)};
    int g = 0;
    for (const auto& group : groups) {
        // The separator row is added first, so setSeparator can turn it into the group's header.
        list.addItem(new ProtocolDragSeparator(PaletteSeparator));
        QToolButton* header = list.setSeparator(group.first, colours[g++]);
        // Records the list indexes of this group's rows, so its header folds exactly those rows.
        QVector<int> rows;
        for (const auto& make : group.second) {
            list.addItem(make());
            rows.append(list.count() - 1);
        }
        list.setSeparatorItems(header, rows);
        headers.push_back(header);
    }
    return headers;
}

} // namespace

TEST(ProtocolItemDragList, NewPaletteIsDragOnlyWithLargeIcons) {
    ProtocolItemDragList list;
    EXPECT_EQ(list.dragDropMode(), QAbstractItemView::DragOnly);
    EXPECT_EQ(list.iconSize(), QSize(50, 50));
    EXPECT_EQ(list.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list.viewMode(), QListView::ListMode);
    EXPECT_EQ(list.parent(), nullptr);
}

// Each palette row must show its text, type, solid opaque background and icon, and must start
// outside any list.
TEST(ProtocolDragItem, RowsShowTheirKind) {
    struct Case {
        std::function<QListWidgetItem*()> make;
        const char* text;
        QColor colour;
        int type;
        const char* icon;
    };
    // Background colour per family: stimulus, loops, controls and analyses.
    const QColor stimulus(244, 222, 255), loops(222, 255, 222), controls(255, 242, 222), analyses(255, 255, 222);
    const Case cases[] = {
        {[] { return new ProtocolDragVStepTStepItem(1002); }, "V step t step", stimulus, 1002,
         ":imgs/stimulus step time step.png"},
        {[] { return new ProtocolDragIStepItem(1005); }, "I step", stimulus, 1005, ":imgs/stimulus step.png"},
        {[] { return new ProtocolDragITStepItem(1007); }, "t step", stimulus, 1007, ":imgs/time step.png"},
        {[] { return new ProtocolDragVHoldItem(1010); }, "V hold", stimulus, 1010, ":imgs/holding stimulus.png"},
        {[] { return new ProtocolDragIRestItem(1013); }, "Rest", stimulus, 1013, ":imgs/rest.png"},
        {[] { return new ProtocolDragISinItem(1017); }, "I sin", stimulus, 1017, ":imgs/stimulus sin.png"},
        {[] { return new ProtocolDragVRepSeqScaledItem(1019); }, "P/N", loops, 1019, ":imgs/P over N.png"},
        {[] { return new ProtocolDragIRepSeqWithStepsItem(1024); }, "Repeat with steps", loops, 1024,
         ":imgs/repeat with steps.png"},
        {[] { return new ProtocolDragVInfRepSeqItem(1025); }, "Repeat (Inf)", loops, 1025,
         ":imgs/infinite repeat sequence.png"},
        {[] { return new ProtocolDragCurrentControlItem(1029); }, "I control", controls, 1029,
         ":imgs/current control.png"},
        {[] { return new ProtocolDragFrequencyControlItem(1031); }, "freq control", controls, 1031,
         ":imgs/frequency control.png"},
        {[] { return new ProtocolDragIvGraphItem(1039); }, "I/V graph", analyses, 1039, ":imgs/analysis iv graph.png"},
        {[] { return new ProtocolDragApThresholdItem(1041); }, "AP threshold", analyses, 1041,
         ":imgs/analysis ap threshold.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::unique_ptr<QListWidgetItem> row(c.make());
        EXPECT_EQ(row->text(), QString(c.text));
        EXPECT_EQ(row->type(), c.type);
        const QBrush brush = row->data(Qt::BackgroundRole).value<QBrush>();
        EXPECT_EQ(brush.color(), c.colour);
        EXPECT_EQ(brush.color().alpha(), 255);
        EXPECT_EQ(brush.style(), Qt::SolidPattern);
        const QIcon icon = row->data(Qt::DecorationRole).value<QIcon>();
        // ASSERT ends the whole test, so a null icon also skips the later cases.
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(iconImage(icon), iconImage(QIcon(c.icon)));
        EXPECT_EQ(row->listWidget(), nullptr);
    }

    // The separator row has no text, background or icon of its own.
    ProtocolDragSeparator separator(PaletteSeparator);
    EXPECT_EQ(separator.text(), QString());
    EXPECT_FALSE(separator.data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(separator.icon().isNull());
    EXPECT_EQ(separator.type(), 1043);
}

// The header starts checked with a down arrow, and its style sheet carries the colour it was
// given.
TEST(ProtocolItemDragList, SeparatorBecomesACheckedHeader) {
    ProtocolItemDragList list;
    list.addItem(new ProtocolDragSeparator(PaletteSeparator));
    QToolButton* header = list.setSeparator("Loop items", QColor(191, 255, 191));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(list.itemWidget(list.item(0)), header);
    EXPECT_EQ(header->text(), QString("Loop items"));
    EXPECT_TRUE(header->isCheckable());
    EXPECT_TRUE(header->isChecked());
    EXPECT_EQ(header->arrowType(), Qt::DownArrow);
    EXPECT_EQ(header->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(header->styleSheet(), QString("QToolButton {border: none;background:rgb(191,255,191);}"));
}

// Each header hides or shows only its own rows, and headers fold independently of each other.
TEST(ProtocolItemDragList, HeaderFoldsExactlyItsRows) {
    ProtocolItemDragList list;
    const std::vector<QToolButton*> headers = fillThreeGroups(list);
    // Rows: 0 header, 1-3 stimulus, 4 header, 5-6 loops, 7 header, 8 analysis.
    auto hiddenRows = [&list]() {
        std::vector<int> hidden;
        for (int row = 0; row < list.count(); row++) {
            if (list.item(row)->isHidden()) {
                hidden.push_back(row);
            }
        }
        return hidden;
    };
    EXPECT_TRUE(hiddenRows().empty());

    // Folding the loop group hides rows 5 and 6, flips its arrow to right, and leaves the stimulus
    // header as it was.
    headers[1]->click();
    EXPECT_EQ(hiddenRows(), (std::vector<int>{5, 6}));
    EXPECT_EQ(headers[1]->arrowType(), Qt::RightArrow);
    EXPECT_EQ(headers[0]->arrowType(), Qt::DownArrow);

    headers[0]->click();
    // Folds add up: the loop rows stay hidden while the stimulus rows are folded.
    EXPECT_EQ(hiddenRows(), (std::vector<int>{1, 2, 3, 5, 6}));

    headers[1]->click();
    EXPECT_EQ(hiddenRows(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(headers[1]->arrowType(), Qt::DownArrow);
}

// Each drag carries the id as four bytes under a common format, plus a kind format when the type
// has one. Types without one, such as 1018 and 4242, carry only the common format.
TEST(ProtocolDragData, CarriesThePaletteIdUnderTheCommonAndTheKindFormat) {
    struct Case {
        int type;
        QStringList formats;
    };
    const QString common = "class/prot-drag-list-widget-item";
    const Case cases[] = {
        {1002, {common, "class/prot-drag-list-vstep-tstep-item"}},
        {1003, {common, "class/prot-drag-list-istep-tstep-item"}},
        {1019, {common, "class/prot-drag-list-irep-seq-scaled-item"}},
        {1020, {common, "class/prot-drag-list-irep-seq-scaled-item"}},
        {1025, {common, "class/prot-drag-list-vinf-rep-seq-item"}},
        {1031, {common, "class/prot-drag-list-time-control-item"}},
        {1027, {common, "class/prot-drag-list-control-item"}},
        {1043, {common, "class/prot-drag-list-separator"}},
        {1018, {common}},
        {4242, {common}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::unique_ptr<QMimeData> data(protocolDragMimeData(c.type));
        QStringList formats = data->formats();
        formats.sort();
        QStringList expected = c.formats;
        expected.sort();
        EXPECT_EQ(formats, expected);
        for (const QString& format : c.formats) {
            EXPECT_EQ(data->data(format), intBytes(c.type)) << format.toStdString();
        }
        int type = 0;
        EXPECT_TRUE(protocolDragPaletteType(data.get(), type));
        EXPECT_EQ(type, c.type);
    }
    std::unique_ptr<QMimeData> v(protocolDragMimeData(1002));
    // The bytes must match intBytes(1002) exactly: 00 00 03 EA.
    EXPECT_EQ(v->data(common), QByteArray::fromHex("000003EA"));

    QMimeData foreign;
    int type = 7;
    // Data without the common format is refused.
    EXPECT_FALSE(protocolDragPaletteType(&foreign, type));
    foreign.setData(common, QByteArray::fromHex("0003"));
    EXPECT_FALSE(protocolDragPaletteType(&foreign, type)) << "two bytes hold no int";
    // A null pointer is refused too.
    EXPECT_FALSE(protocolDragPaletteType(nullptr, type));
    // No failed parse may overwrite the output argument, so it still holds 7.
    EXPECT_EQ(type, 7);
}

// Pressing the centre of a row starts a drag of that row and makes it current.
TEST(ProtocolItemDragList, PressOnARowDragsThatRow) {
    RecordingDragList list;
    fillThreeGroups(list);
    // The list is sized and shown so that visualItemRect gives real on-screen rectangles for the
    // rows.
    list.resize(240, 900);
    list.show();

    press(list, list.visualItemRect(list.item(6)).center());
    // Row 6 is the second loop row, the infinite repeat.
    ASSERT_EQ(list.draggedTypes, (std::vector<int>{PaletteVInfRepSeq}));
    QStringList formats = list.draggedFormats[0];
    formats.sort();
    EXPECT_EQ(formats, (QStringList{"class/prot-drag-list-vinf-rep-seq-item", "class/prot-drag-list-widget-item"}));
    EXPECT_EQ(list.currentItem(), list.item(6));

    press(list, list.visualItemRect(list.item(1)).center());
    // A second press records a second drag, of row 1.
    EXPECT_EQ(list.draggedTypes, (std::vector<int>{PaletteVInfRepSeq, PaletteVStepTStep}));
}

// A press on empty space starts no drag, whether the list is empty or already has a current row.
TEST(ProtocolItemDragList, PressOutsideTheRowsStartsNothing) {
    RecordingDragList empty;
    empty.resize(240, 300);
    empty.show();
    press(empty, QPoint(20, 20));
    EXPECT_TRUE(empty.draggedTypes.empty());

    RecordingDragList list;
    list.addItem(new ProtocolDragVStepTStepItem(PaletteVStepTStep));
    list.resize(240, 300);
    list.show();
    list.setCurrentRow(0);
    const QRect last = list.visualItemRect(list.item(0));
    // The press lands 40 pixels below the only row.
    press(list, QPoint(last.center().x(), last.bottom() + 40));
    EXPECT_TRUE(list.draggedTypes.empty()) << "a current row is not dragged from below the rows";
}

// The editor's preview and the panel's minimal preview on real editor items: messages,
// pushes into the protocol, cursors that follow protocol changes, the cursor bar, and a
// picture of a three-sweep protocol with an infinite repeat and two cursors.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

#include <memory>

#include "dialogpicture.h"
#include "cursorsmanager.h"
#include "editordrops.h"
#include "plotmouse.h"
#include "protocolbench.h"
#include "protocolcursor.h"
#include "protocoldropanalysisitem.h"
#include "protocoldropanalysisitemparam.h"
#include "protocoldropitemdoubleparam.h"
#include "protocoldropitemintparam.h"
#include "protocoldropxrepseqscaleditem.h"
#include "protocoldropxsteptstepitem.h"
#include "protocoleditor.h"
#include "protocolitemdroplist.h"
#include "protocolplot.h"
#include "protocolpreview.h"
#include "protocolsections.h"
#include "protocolwidgets.h"

namespace {

// A preview whose drawing can be cleared from outside, as an update does first.
class ClearablePreview : public ProtocolPreview {
public:
    using ProtocolPreview::ProtocolPreview;
    using ProtocolPreview::clearView;
};

ProtocolEditor* editorOf(ProtocolWidget& p) {
    return p.getProtocolEditor();
}

ProtocolItemDropList* itemsOf(ProtocolWidget& p) {
    return editorOf(p)->getItemsList();
}

ProtocolPreview* previewOf(ProtocolWidget& p) {
    return editorOf(p)->getPreview();
}

// Appends a voltage step; the list redraws the preview through the editor.
ProtocolDropXStepTStepItem* addStep(ProtocolWidget& p, double x0, double t0, double xStep = 0.0,
                                    double tStep = 0.0) {
    ProtocolItemDropList* list = itemsOf(p);
    EXPECT_TRUE(dropPalette(*list, 1002));
    auto* step = dynamic_cast<ProtocolDropXStepTStepItem*>(list->item(list->count() - 1));
    EXPECT_NE(step, nullptr);
    step->getT0Param()->setValue(t0);
    step->getTStepParam()->setValue(tStep);
    step->getXStepParam()->setValue(xStep);
    step->getX0Param()->setValue(x0);
    editorOf(p)->onUpdateProtocol();
    return step;
}

// Appends a repeat item (1021 repeat, 1023 with steps, 1025 without end).
void addRepeat(ProtocolWidget& p, int paletteType, int affected, int repetitions = 2) {
    ProtocolItemDropList* list = itemsOf(p);
    EXPECT_TRUE(dropPalette(*list, paletteType));
    auto* repeat = dynamic_cast<ProtocolDropXRepSeqScaledItem*>(list->item(list->count() - 1));
    EXPECT_NE(repeat, nullptr);
    repeat->getItemNumParam()->setValue(affected);
    if (paletteType != 1025) {
        repeat->getRepNumParam()->setValue(repetitions);
    }
    editorOf(p)->onUpdateProtocol();
}

void clearItems(ProtocolWidget& p) {
    itemsOf(p)->clear();
    editorOf(p)->onUpdateProtocol();
}

void setDelta(ProtocolWidget& p, double volts) {
    dvkCommLib::Measurement delta{volts, dvkCommLib::UnitPfxNone, "V"};
    editorOf(p)->setHoldingDelta(delta);
}

class PreviewOnDemo : public ::testing::Test {
protected:
    DemoDevice demo;
};

TEST_F(PreviewOnDemo, MessagesAndWhatAFailedUpdatePushes) {
    // Gap-free: only its list takes a repeat without end. The preview still draws every
    // sweep the (hidden) sweeps box holds.
    GapfreeVoltageProtocolWidget p(&demo.lib, "m", nullptr);
    ProtocolPreview* preview = previewOf(p);
    const AllowedWindow full = preview->getAllowedWindow();
    ASSERT_GT(full.max, 0.0);
    const QString unit = QStringLiteral("mV");

    addStep(p, 10.0, 20.0);
    EXPECT_FALSE(preview->isMessageShown());
    EXPECT_TRUE(p.isProtocolValid());
    ASSERT_NE(p.getSections(), nullptr);
    EXPECT_EQ(p.getSections()->getSections().size(), 1);

    struct Case {
        const char* name;
        std::function<void()> prepare; // may pass through valid updates
        std::function<void()> fail;
        ItemsProcStatus_t status;
        QString text; // empty: kept from the case before
        int sections; // of the time line pushed by a walk failure
    };
    const double above = full.max - 10.0;
    const Case cases[] = {
        {"not enough", [] {}, [&] { addRepeat(p, 1021, 2); }, ItemsProcNotEnoughItems,
         "Not enough items for sequence", 0},
        {"overlapping",
         [&] {
             clearItems(p);
             addStep(p, 10.0, 20.0);
             addStep(p, 10.0, 20.0);
             addRepeat(p, 1021, 1);
         },
         [&] { addRepeat(p, 1021, 2); }, ItemsProcOverlappingSequences, "Overlapping sequences", 0},
        {"mid infinite",
         [&] {
             clearItems(p);
             addStep(p, 10.0, 20.0);
             addRepeat(p, 1025, 1);
         },
         [&] { addStep(p, 10.0, 20.0); }, ItemsProcMidInfiniteSequence, "Mid infinite sequence", 0},
        {"no items keeps the text", [] {}, [&] { clearItems(p); }, ItemsProcNoItems, "Mid infinite sequence", 0},
        {"above", [&] { addStep(p, above, 20.0); }, [&] { setDelta(p, 0.02); }, ItemsProcAboveMax,
         QStringLiteral("Item stimulus above max value: %1 ").arg(full.max - 20.0) + unit, 1},
        {"below",
         [&] {
             clearItems(p);
             setDelta(p, -0.02);
         },
         [&] { addStep(p, full.min + 10.0, 20.0); }, ItemsProcBelowMin,
         QStringLiteral("Item stimulus below min value: %1 ").arg(full.min + 20.0) + unit, 1},
        {"too short in the second sweep",
         [&] {
             clearItems(p);
             setDelta(p, 0.0);
             editorOf(p)->setSweepsNum(2);
         },
         [&] { addStep(p, 10.0, 1.0, 0.0, -1.0); }, ItemsProcDurationBelowMin, QString(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        const ProtocolSections* before = p.getSections();
        c.fail();
        p.setProtocolItems();
        EXPECT_EQ(p.getProcessingStatus(), c.status);
        EXPECT_FALSE(p.isProtocolValid());
        EXPECT_FALSE(preview->getPlot()->areCursorsVisible());
        EXPECT_TRUE(preview->isMessageShown());
        if (!c.text.isEmpty()) {
            EXPECT_EQ(preview->getMessageText(), c.text);
        }
        if (c.status <= ItemsProcNoItems) {
            // Interpretation failures push items and status but keep the time line.
            EXPECT_EQ(p.getSections(), before);
        } else {
            // A walk failure pushes the failing items' time line. (Not told by its address: a
            // freed one's may come back.)
            ASSERT_NE(p.getSections(), nullptr);
            EXPECT_EQ(p.getSections()->getSections().size(), c.sections);
        }
    }
    EXPECT_TRUE(preview->getMessageText().startsWith("Item duration below min value: "));
    EXPECT_TRUE(preview->getMessageText().endsWith(" ms"));

    clearItems(p);
    addStep(p, 10.0, 20.0);
    EXPECT_FALSE(preview->isMessageShown());
    EXPECT_TRUE(p.isProtocolValid());
    EXPECT_TRUE(preview->getPlot()->areCursorsVisible());
    EXPECT_EQ(p.getAppliedRange().min, 10.0);
    EXPECT_EQ(p.getAppliedRange().max, 10.0);
}

TEST(PreviewOnBoard, TooManyItemsMessage) {
    BoardBench board; // 15 items at most
    GapfreeVoltageProtocolWidget p(&board.lib, "many", nullptr);
    for (int i = 0; i < 16; i++) {
        addStep(p, 10.0, 20.0);
    }
    EXPECT_TRUE(previewOf(p)->isMessageShown());
    EXPECT_EQ(previewOf(p)->getMessageText(), "Too many protocol items");
}

TEST_F(PreviewOnDemo, ProtocolKeepsItsItemsAliveWhileThePreviewRebuilds) {
    GapfreeVoltageProtocolWidget p(&demo.lib, "alive", nullptr);
    addStep(p, 10.0, 20.0);
    ClearablePreview preview(&demo.lib, dvkCommLib::RangedMeasurement_t{0.0, 1e6, 0.01, 4, "s"},
                             dvkCommLib::RangedMeasurement_t{-200.0, 200.0, 1.0, 4, "V"}, "p");
    preview.setProtocol(&p);
    preview.updateView();
    ASSERT_EQ(preview.getRuntimeItems().size(), 1);
    std::weak_ptr<ProtocolItem> pushed = preview.getRuntimeItems().first();
    preview.clearView();
    ASSERT_FALSE(pushed.expired()) << "the protocol still holds the items it was given";
    p.setProtocolItems();
    ASSERT_EQ(p.getProtocolItems().size(), 1);
    previewOf(p)->updateView(); // the next push lets them go
    EXPECT_TRUE(pushed.expired());
}

TEST_F(PreviewOnDemo, MinimalPreviewDrawsButPushesNothingAndHasNoCursorBar) {
    GapfreeVoltageProtocolWidget p(&demo.lib, "small", nullptr);
    MinimalProtocolPreview minimal(&demo.lib, dvkCommLib::RangedMeasurement_t{0.0, 1e6, 0.01, 4, "s"},
                                   dvkCommLib::RangedMeasurement_t{-200.0, 200.0, 1.0, 4, "V"}, "Preview");
    minimal.setProtocol(&p);
    addStep(p, 10.0, 20.0);
    const ProtocolSections* line = p.getSections();
    minimal.updateView();
    EXPECT_EQ(minimal.getRuntimeItems().size(), 1);
    EXPECT_EQ(p.getSections(), line);
    EXPECT_TRUE(minimal.isMinimal());
    minimal.show();
    for (QPushButton* b : minimal.findChildren<QPushButton*>()) {
        EXPECT_FALSE(b->isVisible()) << b->text().toStdString();
    }
    bool sawButton = false;
    for (QPushButton* b : previewOf(p)->findChildren<QPushButton*>()) {
        sawButton = sawButton || b->text() == "Manage cursors";
    }
    EXPECT_TRUE(sawButton);
}

QString warningTooltip(ProtocolPreview* preview) {
    for (QLabel* label : preview->findChildren<QLabel*>()) {
        if (label->toolTip().contains("trigger events")) {
            return label->toolTip();
        }
    }
    return QString();
}

TEST_F(PreviewOnDemo, WarningTooltipsFollowTheDeviceTriggerSlots) {
    unsigned int triggerSlots = 0;
    ASSERT_EQ(demo.lib.getMaxOutputTriggers(triggerSlots), dvkCommLib::Success);
    ASSERT_GE(triggerSlots, 2u);
    const dvkCommLib::RangedMeasurement_t time{0.0, 1e6, 0.01, 4, "s"};
    const dvkCommLib::RangedMeasurement_t level{-200.0, 200.0, 1.0, 4, "V"};
    ProtocolPreview withSlots(&demo.lib, time, level, "a");
    EXPECT_EQ(warningTooltip(&withSlots), QStringLiteral("Too many output digital trigger events set.\nOnly the first "
                                                         "%1 triggers will be applied.")
                                              .arg(triggerSlots - 1));
    dvkCommLib::CommLib none;
    ProtocolPreview without(&none, time, level, "b");
    EXPECT_EQ(warningTooltip(&without), "Output digital trigger events are not available for this device.");
}

// An editor whose preview is shown, so that the mouse can place cursors on it.
class PreviewCursors : public PreviewOnDemo {
protected:
    void show(ProtocolWidget& p) {
        ProtocolPreview* preview = previewOf(p);
        editorOf(p)->setWindowModality(Qt::NonModal);
        editorOf(p)->resize(1000, 800);
        editorOf(p)->show();
        QApplication::processEvents();
        preview->getPlot()->replot();
        preview->getPlot()->onEnableCursorManagement(true);
    }
    static QVector<ProtocolCursor*>& cursors(ProtocolWidget& p) {
        return *previewOf(p)->getPlot()->getProtocolCursors();
    }
};

TEST_F(PreviewCursors, RemovedItemTakesItsCursorAndTheAnalysisLearnsTheMap) {
    GapfreeVoltageProtocolWidget p(&demo.lib, "c", nullptr);
    addStep(p, 10.0, 100.0);
    addStep(p, 20.0, 100.0);
    addStep(p, 30.0, 100.0);
    show(p);
    PlotMouse mouse(previewOf(p)->getPlot());
    for (double t : {150.0, 250.0, 50.0}) { // on items 1, 2 and 0
        mouse.doubleClick(t);
    }
    ASSERT_EQ(cursors(p).size(), 3);

    AnalysisProtocolItemDropList* analysis = editorOf(p)->getAnalysisList();
    ASSERT_TRUE(dropPalette(*analysis, 1034)); // noise report
    auto* noise = dynamic_cast<ProtocolDropAnalysisItem*>(analysis->item(0));
    ASSERT_NE(noise, nullptr);
    noise->getTimePoint(0)->getTimePointWidget()->setCurrentIndex(3); // cursor 3
    ASSERT_EQ(noise->getCursorMapping().value(0), 2);

    QSignalSpy removed(previewOf(p)->getPlot(), &ProtocolPlot::removeCursors);
    delete itemsOf(p)->takeItem(2);
    editorOf(p)->onUpdateProtocol();

    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).value<QVector<int>>(), (QVector<int>{0, -1, 1}));
    ASSERT_EQ(cursors(p).size(), 2);
    EXPECT_EQ(cursors(p)[0]->getItemIdx(), 1);
    EXPECT_EQ(cursors(p)[1]->getItemIdx(), 0);
    // The analysis's choice of cursor 3 follows it to its new number.
    EXPECT_EQ(noise->getCursorMapping().value(0), 1);
    // The protocol holds the typed lists of the remaining cursors.
    EXPECT_EQ(previewOf(p)->getCursorsManager()->getAnalysisCursors().size(), 2);
}

TEST_F(PreviewCursors, NewProtocolWithoutTimeLineTakesNoCursor) {
    GapfreeVoltageProtocolWidget p(&demo.lib, "fresh", nullptr);
    show(p);
    PlotMouse(previewOf(p)->getPlot()).doubleClick(10.0);
    EXPECT_TRUE(cursors(p).isEmpty());
}

// A picture of a three-sweep protocol: steps with level steps, the last two repeated without
// end, and two cursors, for a person to look at. Only a gap-free list takes a repeat without
// end; its hidden sweeps box still holds the sweeps the preview draws.
TEST_F(PreviewCursors, PictureOfThreeSweepsWithAnInfiniteRepeatAndTwoCursors) {
    GapfreeVoltageProtocolWidget p(&demo.lib, "picture", nullptr);
    editorOf(p)->setSweepsNum(3);
    addStep(p, -20.0, 40.0, 10.0);
    addStep(p, 40.0, 30.0, 15.0);
    addStep(p, -40.0, 20.0);
    addRepeat(p, 1025, 2);
    show(p);
    PlotMouse mouse(previewOf(p)->getPlot());
    mouse.doubleClick(20.0);
    mouse.doubleClick(110.0);
    ASSERT_EQ(cursors(p).size(), 2);
    const QString dir = pictureFolder();
    const QPixmap picture = previewOf(p)->grab();
    EXPECT_TRUE(picture.save(dir + "/protocol_preview.png"));
    EXPECT_EQ(p.getSweepsNum(), 3);
    EXPECT_TRUE(editorOf(p)->grab().save(dir + "/protocol_editor.png"));
    editorOf(p)->hide();
}

// The waveform keeps clear of the frame and every y tick label is whole, with items and
// without: a 10 mV step after a 0 mV hold, and an empty protocol.
TEST_F(PreviewCursors, WaveformHasHeadRoomAndTickLabelsAreWhole) {
    for (const bool withItems : {true, false}) {
        SCOPED_TRACE(withItems);
        EpisodicVoltageProtocolWidget p(&demo.lib, withItems ? "levels" : "empty", nullptr);
        if (withItems) {
            addStep(p, 0.0, 20.0);
            addStep(p, 10.0, 20.0);
        }
        show(p);
        ProtocolPlot* plot = previewOf(p)->getPlot();
        plot->replot();
        QApplication::processEvents();
        const QwtInterval y = plot->axisInterval(QwtPlot::yLeft);
        if (withItems) {
            const double room = 0.02 * 10.0;
            EXPECT_LE(y.minValue(), 0.0 - room);
            EXPECT_GE(y.maxValue(), 10.0 + room);
        }
        const QwtScaleWidget* axis = plot->axisWidget(QwtPlot::yLeft);
        const QwtScaleDraw* draw = axis->scaleDraw();
        for (double tick : plot->axisScaleDiv(QwtPlot::yLeft).ticks(QwtScaleDiv::MajorTick)) {
            const QRect label = draw->boundingLabelRect(axis->font(), tick).translated(axis->pos());
            EXPECT_TRUE(plot->rect().contains(label)) << tick << " label outside the plot";
        }
        const QString dir = pictureFolder();
        EXPECT_TRUE(previewOf(p)->grab().save(dir + (withItems ? "/preview_levels.png" : "/preview_empty.png")));
        editorOf(p)->hide();
    }
}

} // namespace

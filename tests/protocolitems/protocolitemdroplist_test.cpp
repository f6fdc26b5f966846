// Section lists: admission, drops, moves, holding level, deletion (also from an open panel),
// typed views and analysis slots.
#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <set>
#include <typeinfo>

#include "cursorbench.h"
#include "droplistbench.h"

namespace {

using Ids = std::set<int>;

// Builds the closed interval from first to last as a set; for example, range(1021, 1026) holds six
// ids, and first greater than last gives an empty set.
Ids range(int first, int last) {
    Ids ids;
    for (int id = first; id <= last; ++id) {
        ids.insert(id);
    }
    return ids;
}

// Takes `a` by value, so the union is built in a copy and the caller's set is left as it was; ids
// present in both sets appear once.
Ids unite(Ids a, const Ids& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// The leaf class each palette id creates.
const std::type_info& expectedClass(int paletteType) {
    // Built once, on the first call. It maps a palette id to the typeid of the leaf class a drop
    // should produce. The comparison is made against typeid(*item), so a base class or a sibling
    // class fails the check.
    static const std::map<int, const std::type_info*> classes = {
        {1002, &typeid(ProtocolDropVStepTStepItem)}, {1003, &typeid(ProtocolDropIStepTStepItem)},
        {1004, &typeid(ProtocolDropVStepItem)}, {1005, &typeid(ProtocolDropIStepItem)},
        {1006, &typeid(ProtocolDropVTStepItem)}, {1007, &typeid(ProtocolDropITStepItem)},
        {1008, &typeid(ProtocolDropVConstItem)}, {1009, &typeid(ProtocolDropIConstItem)},
        {1010, &typeid(ProtocolDropVHoldItem)}, {1011, &typeid(ProtocolDropIHoldItem)},
        {1012, &typeid(ProtocolDropVRestItem)}, {1013, &typeid(ProtocolDropIRestItem)},
        {1014, &typeid(ProtocolDropVRampItem)}, {1015, &typeid(ProtocolDropIRampItem)},
        {1016, &typeid(ProtocolDropVSinItem)}, {1017, &typeid(ProtocolDropISinItem)},
        {1019, &typeid(ProtocolDropVRepSeqScaledItem)}, {1020, &typeid(ProtocolDropIRepSeqScaledItem)},
        {1021, &typeid(ProtocolDropVRepSeqItem)}, {1022, &typeid(ProtocolDropIRepSeqItem)},
        {1023, &typeid(ProtocolDropVRepSeqWithStepsItem)}, {1024, &typeid(ProtocolDropIRepSeqWithStepsItem)},
        {1025, &typeid(ProtocolDropVInfRepSeqItem)}, {1026, &typeid(ProtocolDropIInfRepSeqItem)},
        {1028, &typeid(ProtocolDropVoltageControlItem)}, {1029, &typeid(ProtocolDropCurrentControlItem)},
        {1030, &typeid(ProtocolDropTimeControlItem)}, {1031, &typeid(ProtocolDropFrequencyControlItem)},
        {1032, &typeid(ProtocolDropNaturalNumControlItem)}, {1034, &typeid(ProtocolDropNoiseReportItem)},
        {1035, &typeid(ProtocolDropHistogramItem)}, {1036, &typeid(ProtocolDropSpectrumItem)},
        {1037, &typeid(ProtocolDropResistanceEstimationItem)}, {1038, &typeid(ProtocolDropMembraneTestItem)},
        {1039, &typeid(ProtocolDropIvGraphItem)}, {1040, &typeid(ProtocolDropVoltageTrackingItem)},
        {1041, &typeid(ProtocolDropApThresholdItem)}, {1042, &typeid(ProtocolDropApStatisticsItem)},
    };
    const auto found = classes.find(paletteType);
    // Ids missing from the map, such as 1018 or 1027, yield typeid(void), which no item's dynamic
    // type can equal.
    return found != classes.end() ? *found->second : typeid(void);
}

// Searches the list's QObject children for an action whose visible text matches exactly. It
// returns nullptr when none matches, so a caller must have that action present before triggering
// it.
QAction* action(QListWidget& list, const QString& text) {
    for (QAction* a : list.findChildren<QAction*>()) {
        if (a->text() == text) {
            return a;
        }
    }
    return nullptr;
}

void pressDelete(QListWidget& list) {
    // sendEvent delivers the key synchronously, so the list has finished handling Delete when this
    // returns.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&list, &press);
}

void doubleClick(QListWidget& list, int row) {
    // Targets the centre of the row's rectangle in viewport coordinates, so the row must exist and
    // the list should have real geometry.
    const QPoint at = list.visualItemRect(list.item(row)).center();
    // Sends press, release and double-click in the order a real double click arrives; only the
    // release carries no held button.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
        QMouseEvent event(type, at, list.viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        // Events go to the viewport rather than the list, because that is where an item view
        // receives mouse input.
        QApplication::sendEvent(list.viewport(), &event);
    }
}

// Presses the panel's button once the panel runs.
void pressWhenShown(QDialog* panel, const QString& text) {
    // A zero-delay timer fires only once an event loop runs, which here is the panel's own exec().
    // Using the panel as the context object drops the call if the panel is destroyed first. Every
    // visible button with matching text is clicked.
    QTimer::singleShot(0, panel, [panel, text] {
        for (QPushButton* button : panel->findChildren<QPushButton*>()) {
            if (button->text() == text && panel->isVisible()) {
                button->click();
            }
        }
    });
}

void releaseDeleted() {
    // Runs pending deleteLater deletions now. The QPointer checks below depend on this moment to
    // see when an item is actually destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class DropListTest : public ItemFileFixture {};

// For each of four list kinds, every palette id from 1000 to 1045 is tried three ways: admission
// on enter, admission while moving, and an actual drop.
TEST_F(DropListTest, EachVariantAdmitsAndCreatesByPaletteId) {
    const Ids stimulus = range(1002, 1017);
    struct Variant {
        const char* name;
        // A factory, so each variant builds a fresh list tied to its own holding spin box.
        std::function<std::unique_ptr<ProtocolItemDropList>(QDoubleSpinBox*)> make;
        Ids admitted;
    };
    // Admitted sets: gap-free takes the stimulus ids plus 1021–1026, episodic the stimulus ids
    // plus 1019–1022, control 1027–1032 and analysis 1034–1042. For example, 1019 is admitted only
    // by episodic and 1023 only by gap-free.
    const std::vector<Variant> variants = {
        {"gap-free", [](QDoubleSpinBox* box) { return std::make_unique<GapfreeProtocolItemDropList>(lib, box, 0); },
         unite(stimulus, range(1021, 1026))},
        {"episodic",
         [](QDoubleSpinBox* box) { return std::make_unique<EpisodicProtocolItemDropList>(lib, box, 0); },
         unite(stimulus, range(1019, 1022))},
        {"control", [](QDoubleSpinBox* box) { return std::make_unique<CtrlProtocolItemDropList>(lib, box, 0); },
         range(1027, 1032)},
        {"analysis",
         [](QDoubleSpinBox* box) { return std::make_unique<AnalysisProtocolItemDropList>(lib, box, 0); },
         range(1034, 1042)},
    };
    // One list per variant. Rows accumulate across ids, so from the second created item on, each
    // drop lands on an existing first row.
    for (const Variant& variant : variants) {
        QDoubleSpinBox holding;
        auto list = variant.make(&holding);
        SignalLog log(*list);
        for (int id = 1000; id <= 1045; ++id) {
            SCOPED_TRACE(std::string(variant.name) + " " + std::to_string(id));
            auto data = paletteData(id);
            const bool admitted = variant.admitted.count(id) != 0;
            EXPECT_EQ(admitsOnEnter(*list, data.get()), admitted);
            EXPECT_EQ(admitsWhileMoving(*list, data.get()), admitted);
            // The row count taken before the drop lets the assertion demand exactly one added row,
            // or none.
            const int rows = list->count();
            log.names.clear();
            dropOn(*list, data.get()); // onto the first row once there is one
            // The control list admits 1027, but expectedClass has no class for it, so that drop is
            // expected to leave the row count unchanged and emit nothing.
            const bool creates = admitted && id != 1027;
            ASSERT_EQ(list->count(), rows + (creates ? 1 : 0));
            if (!creates) {
                EXPECT_TRUE(log.names.isEmpty());
                continue;
            }
            // The new item is looked for at the last row even though the drop targets the first
            // row, so a palette drop appends.
            ProtocolDropItem* item = rowItem(*list, list->count() - 1);
            ASSERT_NE(item, nullptr);
            // The item type is the palette id plus 100; palette 1004, for example, gives type
            // 1104.
            EXPECT_EQ(item->type(), id + 100);
            EXPECT_TRUE(typeid(*item) == expectedClass(id));
            // Other signals may come before it, but updateProtocol must be the last one of the
            // drop and occur exactly once.
            EXPECT_EQ(log.names.last(), "updateProtocol");
            EXPECT_EQ(log.names.count("updateProtocol"), 1);
        }
    }
}

// An admitted format with a palette id that names no item: nothing made, nothing said.
TEST_F(DropListTest, IdsWithoutAnItemCreateAndEmitNothing) {
    EditorLists lists(lib);
    struct Case {
        ProtocolItemDropList* list;
        int formatOf;
    };
    // Each list is paired with an id it admits, so the drop passes admission by format.
    const std::vector<Case> cases = {{&lists.gapfree, 1002}, {&lists.episodic, 1019}, {&lists.ctrl, 1028},
                                     {&lists.analysis, 1034}};
    for (const Case& c : cases) {
        SignalLog log(*c.list);
        for (int id : {1018, 1027, 1033, 999, 1044, -1}) {
            SCOPED_TRACE(id);
            auto data = paletteData(c.formatOf);
            // Only the payload under ProtocolDragListWidgetItemFormat is replaced, with that of an
            // id that makes nothing; the ids include 999, 1044 and -1, which lie outside every
            // admitted range.
            auto carried = paletteData(id);
            data->setData(QString::fromLatin1(ProtocolDragListWidgetItemFormat),
                          carried->data(QString::fromLatin1(ProtocolDragListWidgetItemFormat)));
            dropOn(*c.list, data.get());
            // The count stays at zero across all six ids, so none of the drops leaves a row
            // behind.
            EXPECT_EQ(c.list->count(), 0);
            EXPECT_TRUE(log.names.isEmpty());
        }
    }
}

TEST_F(DropListTest, SecondAnalysisRefusedUntilTheFirstIsDeleted) {
    EditorLists lists(lib);
    SignalLog log(lists.analysis);
    ASSERT_TRUE(dropPalette(lists.analysis, PaletteHistogram));
    ASSERT_EQ(lists.analysis.count(), 1);
    EXPECT_EQ(log.names, QStringList({"requestCursors", "analysisChanged", "updateProtocol"}));
    EXPECT_EQ(log.requested, rowItem(lists.analysis, 0));
    EXPECT_TRUE(lists.analysis.analysisRequested(ProtocolConsumerHistogram));

    auto again = paletteData(PaletteHistogram);
    // While a histogram is held, another histogram is refused both while moving and on drop
    // (dropOn returns false), but a different analysis kind is still admitted.
    EXPECT_FALSE(admitsWhileMoving(lists.analysis, again.get()));
    EXPECT_FALSE(dropOn(lists.analysis, again.get()));
    EXPECT_EQ(lists.analysis.count(), 1);
    auto other = paletteData(PaletteNoiseReport);
    EXPECT_TRUE(admitsWhileMoving(lists.analysis, other.get()));

    log.names.clear();
    lists.analysis.setCurrentRow(0);
    // Deleting the selected row frees the slot and emits analysisChanged then updateProtocol, with
    // no requestCursors.
    pressDelete(lists.analysis);
    EXPECT_EQ(lists.analysis.count(), 0);
    EXPECT_FALSE(lists.analysis.analysisRequested(ProtocolConsumerHistogram));
    EXPECT_EQ(log.names, QStringList({"analysisChanged", "updateProtocol"}));

    log.names.clear();
    EXPECT_TRUE(admitsWhileMoving(lists.analysis, again.get()));
    dropOn(lists.analysis, again.get());
    EXPECT_EQ(lists.analysis.count(), 1);
    EXPECT_EQ(log.names, QStringList({"requestCursors", "analysisChanged", "updateProtocol"}));
    // The deleted item is released only after the second drop, so the slot came free when the row
    // went, not when the object was destroyed.
    releaseDeleted();
}

TEST_F(DropListTest, InternalMoveKeepsTheItemsAndReportsOnce) {
    EditorLists lists(lib);
    GapfreeList& list = lists.gapfree;
    // The list is sized and shown so visualItemRect gives real geometry for the drop points used
    // below.
    list.resize(300, 400);
    list.show();
    for (int id : {PaletteVStepTStep, PaletteVConst, PaletteVRamp}) {
        dropPalette(list, id);
    }
    SignalLog log(list);
    // A palette drop onto row 0's centre still appends; it lands at row 3 with type 1116, which is
    // palette 1016 plus 100.
    dropOn(list, paletteData(PaletteVSin).get(), list.visualItemRect(list.item(0)).center());
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.item(3)->type(), 1116);
    EXPECT_EQ(log.names, QStringList({"updateProtocol"}));

    std::vector<QListWidgetItem*> before;
    for (int row = 0; row < 4; ++row) {
        before.push_back(list.item(row));
    }
    log.names.clear();
    // With ownDrag set, an empty QMimeData drop is treated as moving the current row rather than
    // creating an item.
    list.ownDrag = true;
    list.setCurrentRow(3);
    auto own = std::make_unique<QMimeData>();
    const QRect top = list.visualItemRect(list.item(0));
    // One pixel below row 0's top edge places the drop above row 0. Row 3 becomes row 0, and the
    // rest shift down by one while keeping the same QListWidgetItem objects.
    ASSERT_TRUE(dropOn(list, own.get(), QPoint(top.center().x(), top.top() + 1)));
    EXPECT_EQ(log.names, QStringList({"updateProtocol"}));
    const std::vector<QListWidgetItem*> expected = {before[3], before[0], before[1], before[2]};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(list.item(row), expected[static_cast<size_t>(row)]) << row;
    }
    // Below the last row: to the end.
    list.setCurrentRow(0);
    // The point (5, 390) lies below the last row of a 400-pixel-high list, so the current row 0
    // (now before[3]) goes to the end and the count stays 4.
    dropOn(list, own.get(), QPoint(5, 390));
    EXPECT_EQ(list.item(3), before[3]);
    EXPECT_EQ(list.count(), 4);
}

TEST_F(DropListTest, HoldingLevelReachesHoldAndRepeatItemsOnly) {
    EditorLists lists(lib);
    // The holding level is set before the drops, so every new item starts at -70.
    lists.holding.setValue(-70.0);
    for (int id : {PaletteVHold, PaletteVRepSeq, PaletteVRepSeqWithSteps, PaletteVInfRepSeq, PaletteVStepTStep,
                   PaletteVRamp, PaletteVSin}) {
        dropPalette(lists.gapfree, id);
    }
    dropPalette(lists.episodic, PaletteVRepSeqScaled);
    EXPECT_DOUBLE_EQ(DropItemProbe::holdingLevel(rowItem(lists.gapfree, 0)), -70.0);
    // Both lists get -40. In the gap-free list, only the hold and the three repeat kinds (rows
    // 0–3) follow; the step, ramp and sine keep -70.
    lists.gapfree.onUpdateHold(-40.0);
    lists.episodic.onUpdateHold(-40.0);
    const std::vector<double> expected = {-40.0, -40.0, -40.0, -40.0, -70.0, -70.0, -70.0};
    for (int row = 0; row < lists.gapfree.count(); ++row) {
        EXPECT_DOUBLE_EQ(DropItemProbe::holdingLevel(rowItem(lists.gapfree, row)), expected[row]) << row;
    }
    // Row 0's X0, read through the ProtocolDropXStepTStepItem interface, carries the new level
    // too.
    EXPECT_DOUBLE_EQ(dynamic_cast<ProtocolDropXStepTStepItem*>(rowItem(lists.gapfree, 0))->getX0(), -40.0);
    // The episodic scaled repeat keeps -70 even though the episodic list also received -40.
    EXPECT_DOUBLE_EQ(DropItemProbe::holdingLevel(rowItem(lists.episodic, 0)), -70.0);
}

TEST_F(DropListTest, DeleteKeyAndActionsOnAnEmptyListDoNothing) {
    EditorLists lists(lib);
    for (ProtocolItemDropList* list :
         std::vector<ProtocolItemDropList*>{&lists.gapfree, &lists.ctrl, &lists.analysis}) {
        // On a list with no rows, the Delete key and both actions must neither emit anything nor
        // change the count.
        SignalLog log(*list);
        pressDelete(*list);
        ASSERT_NE(action(*list, "Edit item"), nullptr);
        action(*list, "Edit item")->trigger();
        action(*list, "Delete item")->trigger();
        EXPECT_TRUE(log.names.isEmpty());
        EXPECT_EQ(list->count(), 0);
    }
}

// The panel's "DELETE" asks for the deletion while the panel, its button and exec() are still
// running: the row, the slot and the links go at once, the item itself afterwards.
TEST_F(DropListTest, DeleteFromAnOpenPanelReleasesTheItemAfterThePanelReturns) {
    EditorLists lists(lib);
    lists.analysis.resize(300, 300);
    lists.analysis.show();
    dropPalette(lists.analysis, PaletteNoiseReport);
    // The QPointer becomes null only when the item is destroyed, which shows when the release
    // happens.
    QPointer<ProtocolDropItem> analysis = rowItem(lists.analysis, 0);
    int requests = 0;
    QObject::connect(analysis, &ProtocolDropItem::protocolDropItemDeleteRequest, [&requests] { ++requests; });
    SignalLog analysisLog(lists.analysis);
    // The click is armed before the double-click. The double-click opens the panel through exec(),
    // and the queued press clicks DELETE from inside that loop.
    pressWhenShown(DropItemProbe::panel(analysis), "DELETE");
    doubleClick(lists.analysis, 0);
    // By the time doubleClick returns, the panel's loop has ended and exactly one delete request
    // was sent.
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(lists.analysis.count(), 0);
    EXPECT_FALSE(lists.analysis.analysisRequested(ProtocolConsumerNoiseReport));
    // The first analysisChanged is the item's own accept, which "DELETE" runs first.
    EXPECT_EQ(analysisLog.names, QStringList({"analysisChanged", "analysisChanged", "updateProtocol"}));
    // The row is gone but the object still lives; only the deferred deletion on the next line
    // destroys it.
    EXPECT_FALSE(analysis.isNull());
    releaseDeleted();
    EXPECT_TRUE(analysis.isNull());

    // The same deletion, this time through the "Edit item" action, on a step whose X0 is linked to
    // control A.
    ProtocolDropControlItem* a = lists.addControl(PaletteVoltageControl, "A", 20.0);
    dropPalette(lists.gapfree, PaletteVStepTStep);
    auto* step = dynamic_cast<ProtocolDropXStepTStepItem*>(rowItem(lists.gapfree, 0));
    pickLink(step->getX0Param(), 1);
    step->onAcceptPropertyDialog();
    ASSERT_EQ(lists.manager.getLinksNum(), 1);
    QPointer<ProtocolDropItem> stepGuard = step;
    SignalLog stepLog(lists.gapfree);
    lists.gapfree.setCurrentRow(0);
    pressWhenShown(DropItemProbe::panel(step), "DELETE");
    action(lists.gapfree, "Edit item")->trigger();
    EXPECT_EQ(lists.gapfree.count(), 0);
    // The step's link is removed together with its row, before the object itself is released.
    EXPECT_EQ(lists.manager.getLinksNum(), 0);
    // The accept's updateItem, then the deletion's.
    EXPECT_EQ(stepLog.names, QStringList({"updateProtocol", "updateProtocol"}));
    // Changing control A after the row has gone must not reach the item that is still waiting to
    // be released.
    setControl(a, "A", 30.0); // the released item is out of its reach
    releaseDeleted();
    EXPECT_TRUE(stepGuard.isNull());
}

TEST_F(DropListTest, TypedViewsFollowTheRows) {
    EditorLists lists(lib);
    // The resulting rows are time 0, voltage 1, natural number 2, voltage 3, frequency 4 and
    // current 5.
    for (int id : {PaletteTimeControl, PaletteVoltageControl, PaletteNaturalNumControl, PaletteVoltageControl,
                   PaletteFrequencyControl, PaletteCurrentControl}) {
        dropPalette(lists.ctrl, id);
    }
    QVector<ProtocolDropControlItem*>* voltage = lists.ctrl.getVoltageCtrlItems();
    ASSERT_EQ(voltage->size(), 2);
    // The voltage view lists its items in row order: rows 1 and 3.
    EXPECT_EQ(voltage->at(0), rowItem(lists.ctrl, 1));
    EXPECT_EQ(voltage->at(1), rowItem(lists.ctrl, 3));
    EXPECT_EQ(lists.ctrl.getCtrlItems()->size(), 6);
    EXPECT_EQ(lists.ctrl.getDropItems()->size(), 6);
    const std::vector<std::pair<ProtocolItemCtrlTypes_t, int>> perKind = {
        {ProtocolItemCtrlCurrent, 5}, {ProtocolItemCtrlTime, 0}, {ProtocolItemCtrlFrequency, 4},
        {ProtocolItemCtrlNaturalNum, 2}};
    for (const auto& kindRow : perKind) {
        QVector<ProtocolDropControlItem*>* items = lists.ctrl.getCtrlItemsOfKind(kindRow.first);
        ASSERT_EQ(items->size(), 1);
        EXPECT_EQ(items->at(0), rowItem(lists.ctrl, kindRow.second));
    }
    // A kept pointer sees the next refresh.
    lists.ctrl.setCurrentRow(1);
    pressDelete(lists.ctrl);
    lists.ctrl.getVoltageCtrlItems();
    EXPECT_EQ(voltage->size(), 1);
    releaseDeleted();
}

TEST_F(DropListTest, StimulusRangeReachesItemsOnceAndControlsTwice) {
    EditorLists lists(lib);
    dropPalette(lists.ctrl, PaletteVoltageControl);
    dropPalette(lists.gapfree, PaletteVStepTStep);
    int ctrlAccepts = 0;
    int stepAccepts = 0;
    QObject::connect(rowItem(lists.ctrl, 0), &ProtocolDropItem::updateItem, [&] { ++ctrlAccepts; });
    QObject::connect(rowItem(lists.gapfree, 0), &ProtocolDropItem::updateItem, [&] { ++stepAccepts; });
    dvkCommLib::RangedMeasurement_t range;
    // The voltage range of channel 0 comes from the library, which must return 0.
    ASSERT_EQ(lib->getVoltageProtocolRange(0, range), 0u);
    lists.ctrl.setStimulusRange(range);
    lists.gapfree.setStimulusRange(range);
    // The same range produces two updateItem emissions on the control but only one on the step.
    EXPECT_EQ(ctrlAccepts, 2);
    EXPECT_EQ(stepAccepts, 1);
}

TEST_F(DropListTest, AnalysisValidOnlyWhenTheCheckAnswersOk) {
    EditorLists lists(lib);
    // On a fresh list, consumer types 3 through 11 are neither requested nor valid.
    for (int type = 3; type <= 11; ++type) {
        EXPECT_FALSE(lists.analysis.analysisRequested(static_cast<ProtocolConsumerType_t>(type)));
        EXPECT_FALSE(lists.analysis.analysisValid(static_cast<ProtocolConsumerType_t>(type)));
    }
    CursorBench bench;
    bench.addCursorsOn({0, 1});
    // Hands the bench's cursors to each analysis item when it asks for them.
    QObject::connect(&lists.analysis, &ProtocolItemDropList::requestCursors,
                     [&bench](ProtocolDropAnalysisItem* item) { item->addCursors(&bench.cursors); });
    dropPalette(lists.analysis, PaletteNoiseReport);
    auto* item = dynamic_cast<ProtocolDropAnalysisItem*>(rowItem(lists.analysis, 0));
    EXPECT_TRUE(lists.analysis.analysisRequested(ProtocolConsumerNoiseReport));
    EXPECT_FALSE(lists.analysis.analysisValid(ProtocolConsumerNoiseReport));
    // Cursors {1, 2} make the noise report valid, with mapping {0, 1}; the reversed choice {2, 1}
    // makes it invalid.
    chooseCursors(item, {1, 2});
    EXPECT_TRUE(lists.analysis.analysisValid(ProtocolConsumerNoiseReport));
    EXPECT_EQ(lists.analysis.getAnalysisCursorsMapping(ProtocolConsumerNoiseReport), QVector<int>({0, 1}));
    chooseCursors(item, {2, 1});
    EXPECT_FALSE(lists.analysis.analysisValid(ProtocolConsumerNoiseReport));
    SignalLog log(lists.analysis);
    lists.analysis.enableAnalysis(false);
    // Disabling analysis sets the item text to "Invalid protocol".
    EXPECT_EQ(item->text(), "Invalid protocol");
    lists.analysis.updateCursors();
    // Between them, disabling and updateCursors emit exactly two analysisChanged signals and
    // nothing else.
    EXPECT_EQ(log.names, QStringList({"analysisChanged", "analysisChanged"}));
}

} // namespace

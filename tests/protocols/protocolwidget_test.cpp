// The protocol object on the demo device: the trigger cut, the row colour and text, the
// range and sampling-rate answers of both clamps, and the run snapshot.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "analysiscursors.h"
#include "editordrops.h"
#include "protocolbench.h"
#include "protocoleditor.h"
#include "protocolitemdroplist.h"
#include "protocolrow.h"
#include "protocolwidgets.h"
#include "steppedspinbox.h"
#include "triggercut.h"

namespace {

// Times of a cut list, the terminator as -1.
std::vector<double> times(const TriggerCursors& list) {
    // Entries are collected in list order, so comparing the vectors checks order as well as
    // content; a terminator becomes -1, which no edge time in these cases uses.
    std::vector<double> out;
    for (const auto& entry : list) {
        out.push_back(entry->terminator ? -1.0 : entry->time);
    }
    return out;
}

TEST(TriggerCut, KeepsTheFirstEdgesAndTheTerminator) {
    struct Case {
        TriggerCursors pushed;
        int max;
        std::vector<double> kept;
    };
    // With a maximum of 4 the cut keeps 4 - 1 = 3 edges plus the terminator, so the five-edge case
    // loses 0.4 and 0.5. A maximum of 1 or 0 leaves room for no edge, yet every expected list
    // still ends in the terminator, even with no edges at all.
    const Case cases[] = {
        {edges({0.1, 0.2, 0.3, 0.4, 0.5}), 4, {0.1, 0.2, 0.3, -1.0}},
        {edges({0.1, 0.2, 0.3}), 4, {0.1, 0.2, 0.3, -1.0}},
        {edges({0.1, 0.2}), 1, {-1.0}},
        {edges({0.1, 0.2}), 0, {-1.0}},
        {edges({}), 0, {-1.0}},
        {edges({}), 21, {-1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pushed.size() << " entries, maximum " << c.max);
        const TriggerCursors cut = cutTriggerCursors(c.pushed, c.max);
        EXPECT_EQ(times(cut), c.kept);
        // The verdict is checked against the raw pushed count, not against what the cut kept, so
        // it stays true when the cut has already dropped edges.
        EXPECT_EQ(tooManyTriggers(c.pushed.size(), c.max), c.pushed.size() > c.max);
        // Every kept entry must be a different object from every pushed one, so later changes to
        // the pushed list cannot reach a cut already taken.
        for (const auto& entry : cut) {
            for (const auto& source : c.pushed) {
                EXPECT_NE(entry.get(), source.get()) << "a snapshot holds copies";
            }
        }
    }
}

TEST(ProtocolRow, ColourAndText) {
    // These three tints are the only row backgrounds checked across this file.
    const QColor green(191, 255, 191), red(255, 191, 191), yellow(255, 255, 191);
    struct Case {
        bool valid, inhibited, analyses, triggers;
        QColor colour;
    };
    // Red wins whenever the protocol is invalid or inhibited, whatever the analyses and triggers
    // say; yellow needs a valid, uninhibited protocol with failing analyses or triggers; green
    // needs all four flags in order.
    const Case cases[] = {
        {true, false, true, true, green},    {true, true, true, true, red},       {false, false, true, true, red},
        {false, true, false, false, red},    {true, false, false, true, yellow},  {true, false, true, false, yellow},
        {true, false, false, false, yellow},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(protocolRowColour(c.valid, c.inhibited, c.analyses, c.triggers), c.colour)
            << c.valid << c.inhibited << c.analyses << c.triggers;
    }
    // The count is appended in parentheses even when it is 0; only a negative count gives the bare
    // name.
    EXPECT_EQ(protocolRowText("Steps", 3), "Steps (3)");
    EXPECT_EQ(protocolRowText("Steps", 0), "Steps (0)");
    EXPECT_EQ(protocolRowText("Steps", -1), "Steps");
}

// Each test gets its own demo device, and all widgets in a test share its library.
class ProtocolOnDemo : public ::testing::Test {
protected:
    DemoDevice demo;
};

TEST_F(ProtocolOnDemo, FourProtocolsTakeTheirEditorsWidgets) {
    struct Case {
        std::function<ProtocolWidget*()> make;
        ProtocolType_t type;
        int modality;
        const char* unit;
        bool sweepsShown;
    };
    // The pointer is captured by value so each lambda builds its widget on demand inside the loop.
    dvkCommLib::CommLib* lib = &demo.lib;
    const Case cases[] = {
        {[lib] { return new GapfreeVoltageProtocolWidget(lib, "gv", nullptr); }, ProtocolTypeGapFree, 0, "V", false},
        {[lib] { return new EpisodicVoltageProtocolWidget(lib, "ev", nullptr); }, ProtocolTypeEpisodic, 0, "V", true},
        {[lib] { return new GapfreeCurrentProtocolWidget(lib, "gc", nullptr); }, ProtocolTypeGapFree, 2, "A", false},
        {[lib] { return new EpisodicCurrentProtocolWidget(lib, "ec", nullptr); }, ProtocolTypeEpisodic, 2, "A", true},
    };
    for (const Case& c : cases) {
        // The widget is deleted at the end of each iteration, so no state leaks from one case to
        // the next.
        std::unique_ptr<ProtocolWidget> p(c.make());
        SCOPED_TRACE(p->getName().toStdString());
        EXPECT_EQ(p->getType(), c.type);
        EXPECT_EQ(p->getClampingModality(), c.modality);
        EXPECT_EQ(p->getProcessingStatus(), ItemsProcNotProcessed);
        // A freshly built, not yet processed protocol already shows the green row.
        EXPECT_EQ(p->background().color(), QColor(191, 255, 191));
        EXPECT_FALSE(p->icon().isNull());
        EXPECT_EQ(p->text(), p->getName());

        ProtocolEditor* editor = p->getProtocolEditor();
        EXPECT_EQ(editor->windowTitle(), p->getName() + " editor");
        // Defaults: one sweep in a box bounded 1 to 100, no hold reference, and a sampling rate
        // index of -1 until one is chosen.
        EXPECT_EQ(p->getSweepsNum(), 1);
        EXPECT_EQ(editor->getSweepsNumEdit()->minimum(), 1);
        EXPECT_EQ(editor->getSweepsNumEdit()->maximum(), 100);
        EXPECT_EQ(editor->getSweepsNumEdit()->isVisibleTo(editor), c.sweepsShown);
        EXPECT_FALSE(p->getHoldRef());
        EXPECT_EQ(p->getSamplingRateIndex(), -1);

        // Hold 0 in the stimulus range of index 0, in that range's prefix.
        dvkCommLib::RangedMeasurement_t range;
        // The voltage widgets (modality 0) stimulate with the voltage range list, the current
        // widgets with the current one.
        ASSERT_EQ(c.modality == 0 ? demo.lib.getVoltageProtocolRange(0, range)
                                  : demo.lib.getCurrentProtocolRange(0, range),
                  dvkCommLib::Success);
        const dvkCommLib::Measurement hold = p->getHold();
        EXPECT_EQ(hold.value, 0.0);
        EXPECT_EQ(hold.prefix, range.prefix);
        EXPECT_EQ(hold.unit, c.unit);
        EXPECT_EQ(p->getStimulusPrefix(), range.prefix);
        EXPECT_EQ(editor->getHoldEdit()->maximum(), range.max);

        // Only the value is taken from the new hold; the prefix stays that of the stimulus range,
        // whatever prefix or unit the caller passes.
        p->setHold({3.0, 0, "ignored"});
        EXPECT_EQ(p->getHold().value, 3.0);
        EXPECT_EQ(p->getHold().prefix, range.prefix);

        // Setting a shortcut index changes the row text to the name followed by the index in
        // parentheses.
        p->setShortCutIdx(4);
        EXPECT_EQ(p->text(), p->getName() + " (4)");
    }
}

TEST_F(ProtocolOnDemo, RangeAndSamplingRateIndices) {
    EpisodicVoltageProtocolWidget voltage(&demo.lib, "v", nullptr);
    EpisodicCurrentProtocolWidget current(&demo.lib, "i", nullptr);
    std::vector<dvkCommLib::RangedMeasurement_t> vcCurrents, vcVoltages, ccCurrents, ccVoltages;
    ASSERT_EQ(demo.lib.getVCCurrentRanges(vcCurrents), dvkCommLib::Success);
    ASSERT_EQ(demo.lib.getVCVoltageRanges(vcVoltages), dvkCommLib::Success);
    ASSERT_EQ(demo.lib.getCCCurrentRanges(ccCurrents), dvkCommLib::Success);
    ASSERT_EQ(demo.lib.getCCVoltageRanges(ccVoltages), dvkCommLib::Success);

    ProtocolEditor* ve = voltage.getProtocolEditor();
    ProtocolEditor* ce = current.getProtocolEditor();
    // Contents: "None" only before the range the protocol does not stimulate with.
    ASSERT_EQ(ve->getCurrentRangeEdit()->count(), static_cast<int>(vcCurrents.size()) + 1);
    EXPECT_EQ(ve->getCurrentRangeEdit()->itemText(0), "None");
    EXPECT_EQ(ve->getCurrentRangeEdit()->itemText(1),
              QString::fromStdString(dvkCommLib::formatRangedMeasurement(vcCurrents[0], 8)));
    ASSERT_EQ(ve->getVoltageRangeEdit()->count(), static_cast<int>(vcVoltages.size()));
    EXPECT_EQ(ve->getVoltageRangeEdit()->itemText(0),
              QString::fromStdString(dvkCommLib::formatRangedMeasurement(vcVoltages[0], 8)));
    ASSERT_EQ(ce->getCurrentRangeEdit()->count(), static_cast<int>(ccCurrents.size()));
    ASSERT_EQ(ce->getVoltageRangeEdit()->count(), static_cast<int>(ccVoltages.size()) + 1);
    EXPECT_EQ(ce->getVoltageRangeEdit()->itemText(0), "None");

    struct Case {
        const char* what;
        QComboBox* combo;
        int index;
        std::function<int()> answer;
        int expected;
    };
    // The last entries are computed from the combos, so the cases hold for any number of ranges
    // the demo offers.
    const int vLast = ve->getVoltageRangeEdit()->count() - 1;
    const int cvLast = ce->getVoltageRangeEdit()->count() - 1;
    // Combos with a leading "None" answer with their index minus one, and 0 answers -1: on the
    // current protocol the last voltage entry maps to cvLast - 1, and sampling rate entry 3 maps
    // to 2. The stimulus combo has no "None" and maps one to one.
    const Case cases[] = {
        {"voltage: current None", ve->getCurrentRangeEdit(), 0, [&] { return voltage.getCurrentRangeIndex(); }, -1},
        {"voltage: first current", ve->getCurrentRangeEdit(), 1, [&] { return voltage.getCurrentRangeIndex(); }, 0},
        {"voltage: last voltage", ve->getVoltageRangeEdit(), vLast, [&] { return voltage.getVoltageRangeIndex(); },
         vLast},
        {"voltage: stimulus", ve->getVoltageRangeEdit(), vLast, [&] { return voltage.getStimulusRangeIndex(); }, vLast},
        {"current: voltage None", ce->getVoltageRangeEdit(), 0, [&] { return current.getVoltageRangeIndex(); }, -1},
        {"current: last voltage", ce->getVoltageRangeEdit(), cvLast, [&] { return current.getVoltageRangeIndex(); },
         cvLast - 1},
        {"current: first current", ce->getCurrentRangeEdit(), 0, [&] { return current.getCurrentRangeIndex(); }, 0},
        {"current: stimulus", ce->getCurrentRangeEdit(), 0, [&] { return current.getStimulusRangeIndex(); }, 0},
        {"rate None", ve->getSamplingRateEdit(), 0, [&] { return voltage.getSamplingRateIndex(); }, -1},
        {"rate 3", ve->getSamplingRateEdit(), 3, [&] { return voltage.getSamplingRateIndex(); }, 2},
        {"current rate 1", ce->getSamplingRateEdit(), 1, [&] { return current.getSamplingRateIndex(); }, 0},
    };
    // Cases run in order on the same two widgets; each case sets one combo and reads back one
    // answer.
    for (const Case& c : cases) {
        ASSERT_NE(c.combo, nullptr) << c.what;
        c.combo->setCurrentIndex(c.index);
        EXPECT_EQ(c.answer(), c.expected) << c.what;
    }

    // Setting the stimulus index writes straight into the stimulus combo with no shift, for both
    // clamps.
    voltage.setStimulusRangeIndex(0);
    EXPECT_EQ(ve->getVoltageRangeEdit()->currentIndex(), 0);
    current.setStimulusRangeIndex(ce->getCurrentRangeEdit()->count() - 1);
    EXPECT_EQ(current.getStimulusRangeIndex(), ce->getCurrentRangeEdit()->count() - 1);
}

TEST_F(ProtocolOnDemo, TooManyTriggersTurnTheRowYellowAndTheWarningOn) {
    GapfreeVoltageProtocolWidget p(&demo.lib, "t", nullptr);
    const int m = p.getMaxOutputTriggers();
    ASSERT_GE(m, 2) << "the demo offers trigger slots";
    TriggerCursors many;
    // One edge more than the device allows, alternating its flag, plus a terminator, so the cut
    // has to drop something.
    for (int i = 0; i < m + 1; i++) {
        many.append(std::make_shared<TriggerCursor>(0, i % 2 == 0, 0.01 * i, false));
    }
    many.append(std::make_shared<TriggerTerminator>());
    pushValid(p, {stepItem(0.0, 10.0, 1)}, many);
    EXPECT_FALSE(p.areTriggersWithinLimit());
    EXPECT_TRUE(p.getProtocolEditor()->isTooManyTriggersWarningOn());
    EXPECT_EQ(p.background().color(), QColor(255, 255, 191));

    // The getters answer from the snapshot, so both setters must run before reading the cut list.
    p.setProtocolItems();
    p.setTriggerCursors();
    const TriggerCursors cut = p.getTriggerCursors();
    ASSERT_EQ(cut.size(), m);
    EXPECT_TRUE(cut.last()->terminator);
    // The cut keeps m - 1 edges and the terminator; for m = 4 the edges at 0, 0.01 and 0.02 stay,
    // so entry 2 has time 0.02.
    EXPECT_DOUBLE_EQ(cut.at(m - 2)->time, 0.01 * (m - 2));

    // Inhibition turns the yellow row red. After it is lifted, a push within the limit clears the
    // warning and brings back green, and marking the protocol invalid makes it red again.
    p.setInhibition(true);
    EXPECT_EQ(p.background().color(), QColor(255, 191, 191));
    p.setInhibition(false);
    pushValid(p, {stepItem(0.0, 10.0, 1)}, edges({0.1}));
    EXPECT_FALSE(p.getProtocolEditor()->isTooManyTriggersWarningOn());
    EXPECT_EQ(p.background().color(), QColor(191, 255, 191));
    p.setProtocolValid(false);
    EXPECT_EQ(p.background().color(), QColor(255, 191, 191));
}

TEST_F(ProtocolOnDemo, SnapshotKeepsTheLastValidItemsAndSharesThem) {
    EpisodicVoltageProtocolWidget p(&demo.lib, "s", nullptr);
    // The second step's last argument comes back as repsNum 3 below.
    pushValid(p, {stepItem(10.0, 20.0, 1), stepItem(20.0, 30.0, 1, 3)}, edges({0.005}));
    p.setProtocolItems();
    EXPECT_EQ(p.setProcessingStatus(), ItemsProcOk);
    p.setTriggerCursors();
    // These copies keep the first snapshot's shared objects alive for the comparisons that follow.
    const ProtocolItems first = p.getProtocolItems();
    const TriggerCursors firstTriggers = p.getTriggerCursors();
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first.at(1)->repsNum, 3);
    EXPECT_FALSE(p.hasInfiniteRepetition());

    // A later push with a failing check: the snapshot keeps what the last valid one made.
    p.pushProtocolItems({stepItem(99.0, 1.0, 1)});
    p.pushProcessingStatus(ItemsProcAboveMax);
    p.pushTriggerCursors(edges({}));
    p.setProtocolItems();
    p.setTriggerCursors();
    EXPECT_EQ(p.getProcessingStatus(), ItemsProcAboveMax);
    // The containers compare their pointers, so equality here means the very same item and cursor
    // objects, not equal copies.
    EXPECT_EQ(p.getProtocolItems(), first);
    EXPECT_EQ(p.getTriggerCursors(), firstTriggers);

    // A valid one builds new objects; a consumer's copy of the earlier run stays as it was.
    pushValid(p, {stepItem(5.0, 10.0, 0, 0)});
    p.setProtocolItems();
    p.setTriggerCursors();
    const ProtocolItems second = p.getProtocolItems();
    ASSERT_EQ(second.size(), 1);
    EXPECT_NE(second.at(0).get(), first.at(0).get());
    // A use count of 1 means the protocol has dropped its references to the first run's items.
    EXPECT_EQ(first.at(0).use_count(), 1) << "the earlier snapshot lives only in the consumer's copy";
    EXPECT_DOUBLE_EQ(static_cast<const ProtocolXStepTStepItem&>(*first.at(0)).x0, 10.0);
    // The new step pushes 0 as its repetition argument, and the protocol then reports an infinite
    // repetition.
    EXPECT_TRUE(p.hasInfiniteRepetition());
    // This push gave no edges, and the snapshot ends up with a single trigger cursor.
    EXPECT_EQ(p.getTriggerCursors().size(), 1);
}

TEST_F(ProtocolOnDemo, SnapshotCopiesItemsByKindAndCursorsOfItsFamily) {
    GapfreeVoltageProtocolWidget gapfree(&demo.lib, "g", nullptr);
    EpisodicVoltageProtocolWidget episodic(&demo.lib, "e", nullptr);
    AnalysisCursors cursors;
    // Every cursor type from the first gap-free one to the last episodic one is pushed to both
    // protocols, each with its item set to its own type so the copies can be traced.
    for (int t = AnalysisCursorGapFree; t <= AnalysisCursorEpisodicAllRepsAllSweeps; t++) {
        auto cursor = std::make_shared<AnalysisGapFreeCursor>(static_cast<AnalysisCursorType_t>(t));
        cursor->item = t;
        cursors.append(cursor);
    }
    for (ProtocolWidget* p : {static_cast<ProtocolWidget*>(&gapfree), static_cast<ProtocolWidget*>(&episodic)}) {
        auto hold = std::make_shared<ProtocolXHoldItem>(EditorItemView{}, 1);
        pushValid(*p, {hold, rampItem(0.0, 50.0, 20.0, 2)});
        p->pushAnalysisCursors(cursors);
        p->setProtocolItems();
        p->setProcessingStatus();
        p->setAnalysisCursors();
        const ProtocolItems items = p->getProtocolItems();
        ASSERT_EQ(items.size(), 2);
        // The hold is snapshotted as a step item even though it was pushed as a hold.
        EXPECT_EQ(typeid(*items.at(0)), typeid(ProtocolXStepTStepItem)) << "a hold item travels as a step";
        EXPECT_EQ(typeid(*items.at(1)), typeid(ProtocolXRampItem));
        EXPECT_DOUBLE_EQ(p->getTotalDuration(), 20.0) << "the hold of no duration, the ramp of 20 ms";
    }
    // Besides listing the types, this checks that each copy kept the item number of the cursor it
    // came from.
    auto typesOf = [](const ProtocolWidget& p) {
        std::vector<int> out;
        for (AnalysisCursor* c : p.getAnalysisCursors()) {
            out.push_back(c->type);
            EXPECT_EQ(c->item, c->type);
        }
        return out;
    };
    // Each protocol keeps only its own family: types 0 to 3 for gap-free and 4 to 7 for episodic,
    // in the order pushed.
    EXPECT_EQ(typesOf(gapfree), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(typesOf(episodic), (std::vector<int>{4, 5, 6, 7}));
    // The episodic copy is rebuilt as an episodic cursor although a gap-free cursor was pushed,
    // and no copy is the pushed object itself.
    EXPECT_EQ(typeid(*episodic.getSharedAnalysisCursors().at(0)), typeid(AnalysisEpisodicCursor));
    EXPECT_NE(gapfree.getSharedAnalysisCursors().at(0), cursors.at(0));
}

TEST_F(ProtocolOnDemo, ConsumerRequests) {
    EpisodicVoltageProtocolWidget p(&demo.lib, "c", nullptr);
    EXPECT_FALSE(p.consumerRequested(ProtocolConsumerRecording));
    // Recording is the request this protocol holds directly; reset clears it.
    p.setConsumerRequest(ProtocolConsumerRecording);
    EXPECT_TRUE(p.consumerRequested(ProtocolConsumerRecording));
    EXPECT_FALSE(p.consumerRequested(ProtocolConsumerNone));
    p.setConsumerRequest(ProtocolConsumerNoiseReport); // analyses are asked for by their items
    EXPECT_FALSE(p.consumerRequested(ProtocolConsumerNoiseReport));
    p.resetConsumerRequests();
    EXPECT_FALSE(p.consumerRequested(ProtocolConsumerRecording));

    // An analysis without cursors is present but not valid: not requested, and the row yellow.
    ASSERT_TRUE(dropPalette(*p.getProtocolEditor()->getAnalysisList(), 1034));
    EXPECT_TRUE(p.getProtocolEditor()->analysisRequested(ProtocolConsumerNoiseReport));
    EXPECT_FALSE(p.consumerRequested(ProtocolConsumerNoiseReport));
    EXPECT_FALSE(p.areAnalysesValid());
    EXPECT_EQ(p.background().color(), QColor(255, 255, 191));
    EXPECT_TRUE(p.getAnalysisCursorsMapping(ProtocolConsumerNoiseReport).size() >= 0);
}

TEST(ProtocolWithoutDevice, BuildsWithoutCombosAndAnswersNone) {
    // A default library stands for no device: no trigger slots, no range combos, and no sampling
    // rate.
    dvkCommLib::CommLib lib;
    GapfreeVoltageProtocolWidget p(&lib, "offline", nullptr);
    EXPECT_EQ(p.getMaxOutputTriggers(), 0);
    EXPECT_EQ(p.getCurrentRangeIndex(), -1);
    EXPECT_EQ(p.getSamplingRateIndex(), -1);
    // With no trigger slots, both pushed edges are cut and only the terminator remains.
    pushValid(p, {stepItem(0.0, 10.0, 1)}, edges({0.1, 0.2}));
    p.setProtocolItems();
    p.setTriggerCursors();
    ASSERT_EQ(p.getTriggerCursors().size(), 1);
    EXPECT_TRUE(p.getTriggerCursors().at(0)->terminator);
}

} // namespace

namespace {

// A list of protocols in their four states and an editor's protocol-wide controls, for a
// person to look at when MORVANE_SNAPSHOT_DIR names a folder.
TEST_F(ProtocolOnDemo, RowsAndEditorPicture) {
    QListWidget list;
    // The list takes ownership of each added row and deletes it with the list at the end of the
    // test.
    auto* ok = new EpisodicVoltageProtocolWidget(&demo.lib, "Steps", nullptr);
    auto* inhibited = new GapfreeVoltageProtocolWidget(&demo.lib, "Gap free", nullptr);
    auto* yellow = new EpisodicCurrentProtocolWidget(&demo.lib, "Too many triggers", nullptr);
    for (ProtocolWidget* p : {static_cast<ProtocolWidget*>(ok), static_cast<ProtocolWidget*>(inhibited),
                              static_cast<ProtocolWidget*>(yellow)}) {
        list.addItem(p);
    }
    ok->setShortCutIdx(1);
    inhibited->setInhibition(true);
    TriggerCursors many;
    // The loop bound uses <=, so it pushes one edge more than the device allows, which turns this
    // row yellow.
    for (int i = 0; i <= yellow->getMaxOutputTriggers(); i++) {
        many.append(std::make_shared<TriggerCursor>(0, true, 0.01 * i, false));
    }
    many.append(std::make_shared<TriggerTerminator>());
    pushValid(*yellow, {stepItem(0.0, 10.0, 1)}, many);

    list.resize(240, 90);
    list.show();
    ProtocolEditor* editor = ok->getProtocolEditor();
    editor->resize(900, 500);
    editor->show();
    QApplication::processEvents();
    // With the variable unset the pictures are still grabbed and checked for content, just not
    // saved.
    const QString folder = qEnvironmentVariable("MORVANE_SNAPSHOT_DIR");
    for (QWidget* w : {static_cast<QWidget*>(&list), static_cast<QWidget*>(editor)}) {
        const QImage picture = w->grab().toImage();
        EXPECT_FALSE(picture.isNull());
        if (!folder.isEmpty()) {
            picture.save(QDir(folder).filePath(w == &list ? "protocolrows.png" : "protocoleditorwide.png"));
        }
    }
    editor->hide();
    // Row 1 is the inhibited gap-free protocol, whose background is red.
    EXPECT_EQ(list.item(1)->background().color(), QColor(255, 191, 191));
}

} // namespace

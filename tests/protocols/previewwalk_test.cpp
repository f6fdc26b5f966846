// The preview's draw walk, the allowed window and the message texts, without widgets.
#include <QPointF>
#include <QVector>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "allowedwindow.h"
#include "editoritemview.h"
#include "previewmessage.h"
#include "previewwalk.h"
#include "protocolsections.h"
#include "protocolxsinitem.h"
#include "protocolxsteptstepitem.h"

namespace {

// The wrapper takes duration before the increments, while the item constructor takes the level and
// its increment before the duration and its increment.
std::shared_ptr<ProtocolItem> step(double x0, double t0, double xStep = 0.0, double tStep = 0.0, bool visible = true) {
    return std::make_shared<ProtocolXStepTStepItem>(x0, xStep, t0, tStep, ProtocolItemStep, 0, visible);
}

// The sine is built from an editor view holding offset, amplitude and frequency, so its level
// spans x0 ± amp.
std::shared_ptr<ProtocolItem> sine(double x0, double amp, double hz) {
    EditorItemView view;
    view.x0 = x0;
    view.xAmp = amp;
    view.freq = hz;
    return std::make_shared<ProtocolXSinItem>(view, 0.0, 0);
}

// Plain links, then items first..last made one run of `reps` passes (0: without end).
ProtocolItems linked(ProtocolItems items, int first = -1, int last = -1, int reps = 1, bool applySteps = false) {
    // Each item points at the next index, and the last one points one past the end.
    for (int i = 0; i < items.size(); i++) {
        items[i]->nextItem = i + 1;
    }
    // A negative first leaves a plain chain; otherwise the range gets the pass count and step
    // flag, and its last item loops back to first, e.g. linked({a, b}, 0, 1, 0) gives a→b→a
    // without end.
    if (first >= 0) {
        for (int i = first; i <= last; i++) {
            items[i]->repsNum = reps;
            items[i]->applySteps = applySteps;
        }
        items[last]->nextItem = first;
    }
    return items;
}

// Levels cycle through 0..6 over unit durations, so 700 steps give 1401 curve points and force a
// split.
ProtocolItems manySteps(int n) {
    ProtocolItems items;
    for (int i = 0; i < n; i++) {
        items.append(step(i % 7, 1.0));
    }
    return items;
}

// The window is ±200 and the minimum duration 0.02; hold is the level the first curve starts from,
// as the ten-millisecond case expects (0, -70) first.
PreviewWalkInput input(int sweeps = 1, bool minimal = false, double hold = 0.0) {
    PreviewWalkInput in;
    in.hold = hold;
    in.sweeps = sweeps;
    in.windowMin = -200.0;
    in.windowMax = 200.0;
    in.minDuration = 0.02;
    in.minimal = minimal;
    return in;
}

// Pairs x[i] with y[i], relying on the table test's check that both vectors have the same length.
QVector<QPointF> points(const PreviewCurve& c) {
    QVector<QPointF> out;
    for (int i = 0; i < c.x.size(); i++) {
        out.append(QPointF(c.x[i], c.y[i]));
    }
    return out;
}

// (item, pass) of every section, in order.
QVector<QPair<int, int>> passes(const PreviewWalk& w) {
    QVector<QPair<int, int>> out;
    for (const ProtocolSection* s : w.sections->getSections()) {
        out.append({s->item, s->repetition});
    }
    return out;
}

// The level of each two-point step segment after the curve's first point.
QVector<double> stepLevels(const PreviewCurve& c) {
    QVector<double> out;
    // After the starting point each step adds a rise at its start and a point at its end, so odd
    // indices hold the levels; for {0,-70},{0,20},{10,20} index 1 gives 20.
    for (int i = 1; i < c.y.size(); i += 2) {
        out.append(c.y[i]);
    }
    return out;
}

// The name becomes the test's suffix, status is the expected outcome, and check holds the case's
// own assertions.
struct WalkCase {
    std::string name;
    ProtocolItems items;
    PreviewWalkInput in;
    ItemsProcStatus_t status;
    std::function<void(const PreviewWalk&)> check;
};

class PreviewWalkTable : public ::testing::TestWithParam<WalkCase> {};

// Every case is held to its expected status, to sections existing exactly when the walk is not
// minimal, and to curves with matching x and y lengths of at most 1023 points.
TEST_P(PreviewWalkTable, DrawsChecksAndBuildsTheTimeLine) {
    const WalkCase& c = GetParam();
    const PreviewWalk w = walkPreview(c.items, c.in);
    EXPECT_EQ(w.status, c.status);
    EXPECT_EQ(w.sections == nullptr, c.in.minimal);
    for (const PreviewCurve& curve : w.curves) {
        EXPECT_EQ(curve.x.size(), curve.y.size());
        EXPECT_LE(curve.x.size(), 1023);
    }
    c.check(w);
}

const WalkCase walkCases[] = {
    {"OneTenMsStep", linked({step(20.0, 10.0)}), input(1, false, -70.0), ItemsProcOk,
     [](const PreviewWalk& w) {
         ASSERT_EQ(w.curves.size(), 1);
         EXPECT_EQ(w.curves[0].pen, PreviewPenSolid);
         EXPECT_EQ(w.curves[0].width, 2.0);
         // From hold -70 at time 0 the curve jumps to 20 at time 0 and stays there until 10.
         EXPECT_EQ(points(w.curves[0]), (QVector<QPointF>{{0, -70}, {0, 20}, {10, 20}}));
         ASSERT_EQ(w.sections->getSections().size(), 1);
         EXPECT_EQ(w.sections->getSections()[0]->end, 10.0);
         EXPECT_EQ(w.minLevel, 20.0);
         EXPECT_EQ(w.maxLevel, 20.0);
     }},
    {"ThreeSweepsOverlaidWithLevelSteps", linked({step(0.0, 10.0, 10.0)}), input(3), ItemsProcOk,
     [](const PreviewWalk& w) {
         ASSERT_EQ(w.curves.size(), 3);
         for (int s = 0; s < 3; s++) {
             // The first sweep is drawn at width 2 and the overlaid sweeps at width 1.
             EXPECT_EQ(w.curves[s].width, s == 0 ? 2.0 : 1.0);
             // Sweep s sits at 0 + 10·s, while every sweep still starts from the hold level 0.
             EXPECT_EQ(points(w.curves[s]), (QVector<QPointF>{{0, 0}, {0, 10.0 * s}, {10, 10.0 * s}}));
             EXPECT_EQ(w.sections->getSections()[s]->sweep, s);
             EXPECT_EQ(w.sections->getSections()[s]->sweeps, 3);
         }
         EXPECT_EQ(w.minLevel, 0.0);
         // The highest level, 20, comes from the third sweep.
         EXPECT_EQ(w.maxLevel, 20.0);
     }},
    {"InfiniteRepeatDrawnTwiceSecondDashed", linked({step(10.0, 5.0), step(20.0, 5.0)}, 0, 1, 0), input(),
     ItemsProcOk,
     [](const PreviewWalk& w) {
         ASSERT_EQ(w.curves.size(), 2);
         EXPECT_EQ(w.curves[0].pen, PreviewPenSolid);
         EXPECT_EQ(w.curves[1].pen, PreviewPenDashed);
         EXPECT_EQ(w.curves[1].x.first(), 10.0); // starts where the solid pass ended
         EXPECT_EQ(w.curves[1].x.last(), 20.0);
         // Without end, each item's pass 0 is followed by pass 1, which is the dashed copy.
         EXPECT_EQ(passes(w), (QVector<QPair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
         for (const ProtocolSection* s : w.sections->getSections()) {
             // A repetition count of 0 marks the run as having no end.
             EXPECT_EQ(s->repetitions, 0);
         }
     }},
    {"MinimalTenPassRepeatShowsFourPassesThenTheLastDashed", linked({step(0.0, 1.0, 1.0)}, 0, 0, 10, true),
     input(1, true), ItemsProcOk,
     [](const PreviewWalk& w) {
         ASSERT_EQ(w.curves.size(), 2);
         EXPECT_EQ(w.curves[0].pen, PreviewPenSolid);
         // The minimal view keeps passes 0..3, whose levels are x0 + pass·xStep, then jumps to
         // pass 9 at level 9, drawn dashed.
         EXPECT_EQ(stepLevels(w.curves[0]), (QVector<double>{0, 1, 2, 3}));
         EXPECT_EQ(w.curves[1].pen, PreviewPenDashed);
         EXPECT_EQ(stepLevels(w.curves[1]), (QVector<double>{9}));
     }},
    {"FullPreviewDrawsEveryPassOfAFiniteRun", linked({step(0.0, 1.0, 1.0)}, 0, 0, 10, true), input(), ItemsProcOk,
     [](const PreviewWalk& w) {
         ASSERT_EQ(w.curves.size(), 1);
         // Without the minimal flag every one of the ten passes gets a segment and a section.
         EXPECT_EQ(stepLevels(w.curves[0]).size(), 10);
         EXPECT_EQ(w.sections->getSections().size(), 10);
     }},
    {"RepeatWithStepsRaisesTheLevelPerPass",
     linked({step(0.0, 10.0, 5.0), step(-10.0, 2.0)}, 0, 0, 3, true), input(), ItemsProcOk,
     [](const PreviewWalk& w) {
         ASSERT_EQ(w.curves.size(), 1);
         // Three passes with step 5 give 0, 5 and 10, then the plain second item drops to -10.
         EXPECT_EQ(stepLevels(w.curves[0]), (QVector<double>{0, 5, 10, -10}));
         const auto& s = w.sections->getSections();
         ASSERT_EQ(s.size(), 4);
         EXPECT_EQ(s[3]->loopIndex, 1); // the run counts as one loop, ended before the last step
         EXPECT_TRUE(s[0]->stepped);
         EXPECT_EQ(s[2]->repetition, 2);
     }},
    {"LastFailingCheckWins", linked({step(0.0, 0.01), step(250.0, 10.0)}), input(), ItemsProcAboveMax,
     [](const PreviewWalk& w) { EXPECT_EQ(w.sections->getSections().size(), 2); }},
    {"TooShortAfterTooHighGivesEight", linked({step(250.0, 10.0), step(0.0, 0.01)}), input(),
     ItemsProcDurationBelowMin, [](const PreviewWalk&) {}},
    {"SineBelowTheWindow", linked({sine(-150.0, 100.0, 100.0)}), input(), ItemsProcBelowMin,
     [](const PreviewWalk& w) {
         ASSERT_EQ(w.curves.size(), 1);
         // With offset -150 and amplitude 100 the sine spans -250..-50, wholly under the -200
         // limit, and its samples end at time 10.
         EXPECT_EQ(w.curves[0].x.size(), 22);
         EXPECT_DOUBLE_EQ(w.curves[0].x.last(), 10.0);
         EXPECT_EQ(w.minLevel, -250.0);
         EXPECT_EQ(w.maxLevel, -50.0);
     }},
    {"SplitAfter1002PointsKeepsThePen", linked(manySteps(700)), input(), ItemsProcOk,
     [](const PreviewWalk& w) {
         // 700 steps of two points each, after the first point: 1401 points in all.
         ASSERT_EQ(w.curves.size(), 2);
         // The second curve repeats the first curve's last point, which is why the two sizes total
         // 1401 + 1.
         EXPECT_EQ(w.curves[0].x.size(), 1003);
         EXPECT_EQ(w.curves[0].pen, w.curves[1].pen);
         EXPECT_EQ(w.curves[1].x.first(), w.curves[0].x.last());
         EXPECT_EQ(w.curves[1].y.first(), w.curves[0].y.last());
         EXPECT_EQ(w.curves[0].x.size() + w.curves[1].x.size(), 1401 + 1);
     }},
    {"InvisibleItemsDrawDottedAndGetSections", linked({step(10.0, 5.0), step(0.0, 5.0, 0.0, 0.0, false)}),
     input(), ItemsProcOk,
     [](const PreviewWalk& w) {
         ASSERT_EQ(w.curves.size(), 2);
         EXPECT_EQ(w.curves[1].pen, PreviewPenDotted);
         // The invisible item continues from where the first ended, at (5, 10), drops to 0 and
         // holds until 10.
         EXPECT_EQ(points(w.curves[1]), (QVector<QPointF>{{5, 10}, {5, 0}, {10, 0}}));
         EXPECT_EQ(w.sections->getSections().size(), 2);
         EXPECT_EQ(w.sections->getSections()[1]->end, 10.0);
     }},
    {"NoSweepsDrawNothing", linked({step(10.0, 5.0)}), input(0), ItemsProcOk,
     [](const PreviewWalk& w) {
         // With no sweeps nothing is drawn, and the level bounds keep their starting extremes.
         EXPECT_TRUE(w.curves.isEmpty());
         EXPECT_EQ(w.minLevel, std::numeric_limits<double>::max());
         EXPECT_EQ(w.maxLevel, std::numeric_limits<double>::lowest());
     }},
};

// Each case's name becomes the test name, so the names must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Walk, PreviewWalkTable, ::testing::ValuesIn(walkCases),
                         [](const ::testing::TestParamInfo<WalkCase>& info) { return info.param.name; });

// The holding delta narrows the window on one side; the message names the narrowed limit.
TEST(PreviewWindow, HoldingDeltaNarrowsTheWindowAndTheMessageNamesTheLimit) {
    struct Case {
        double deltaMv;
        double level;
        ItemsProcStatus_t status;
        QString message;
    };
    // A +50 delta lowers the top limit to 150, so 180 fails; -50 raises the bottom to -150, so
    // -180 fails; +50 with -180 passes because only the top side narrowed.
    const Case cases[] = {
        {50.0, 180.0, ItemsProcAboveMax, "Item stimulus above max value: 150 mV"},
        {-50.0, -180.0, ItemsProcBelowMin, "Item stimulus below min value: -150 mV"},
        {50.0, -180.0, ItemsProcOk, QString()},
    };
    dvkCommLib::RangedMeasurement_t range;
    range.min = -200.0;
    range.max = 200.0;
    range.prefix = dvkCommLib::UnitPfxNone - 1;
    range.unit = "V";
    for (const Case& c : cases) {
        // The delta arrives in volts and is converted to the range's millivolts.
        const double delta = holdingDeltaIn(dvkCommLib::Measurement{c.deltaMv / 1000.0, dvkCommLib::UnitPfxNone, "V"},
                                            range.prefix);
        EXPECT_DOUBLE_EQ(delta, c.deltaMv);
        // The narrowed limits then feed both the walk and the message, so the message quotes the
        // narrowed value.
        const AllowedWindow window = allowedWindow(range, delta);
        PreviewWalkInput in = input();
        in.windowMin = window.min;
        in.windowMax = window.max;
        const PreviewWalk w = walkPreview(linked({step(c.level, 10.0)}), in);
        EXPECT_EQ(w.status, c.status) << c.deltaMv;
        const PreviewMessage m =
            previewMessage(w.status, PreviewLimits{window.min, window.max, QStringLiteral("mV"), 0.02, "ms"});
        EXPECT_EQ(m.text, c.message);
        // A passing walk hides the message and any failure shows it.
        EXPECT_EQ(m.action, c.status == ItemsProcOk ? PreviewMessage::Hide : PreviewMessage::Show);
    }
}

TEST(PreviewMessages, TextsOfEveryStatus) {
    // The maximum 150.5 checks that the message prints a fractional limit unrounded.
    const PreviewLimits limits{-150.0, 150.5, QStringLiteral("mV"), 0.02, QStringLiteral("ms")};
    const struct {
        ItemsProcStatus_t status;
        PreviewMessage::Action_t action;
        QString text;
    } cases[] = {
        {ItemsProcOk, PreviewMessage::Hide, QString()},
        {ItemsProcNotEnoughItems, PreviewMessage::Show, "Not enough items for sequence"},
        {ItemsProcOverlappingSequences, PreviewMessage::Show, "Overlapping sequences"},
        {ItemsProcMidInfiniteSequence, PreviewMessage::Show, "Mid infinite sequence"},
        {ItemsProcTooManyItems, PreviewMessage::Show, "Too many protocol items"},
        {ItemsProcNoItems, PreviewMessage::Keep, QString()},
        {ItemsProcAboveMax, PreviewMessage::Show, "Item stimulus above max value: 150.5 mV"},
        {ItemsProcBelowMin, PreviewMessage::Show, "Item stimulus below min value: -150 mV"},
        {ItemsProcDurationBelowMin, PreviewMessage::Show, "Item duration below min value: 0.02 ms"},
    };
    for (const auto& c : cases) {
        const PreviewMessage m = previewMessage(c.status, limits);
        // The status is streamed so that a failure names the case it came from.
        EXPECT_EQ(m.action, c.action) << c.status;
        EXPECT_EQ(m.text, c.text) << c.status;
    }
}

} // namespace

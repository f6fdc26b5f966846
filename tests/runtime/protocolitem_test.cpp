/*
 * Checks the protocol item classes, mostly through tables of worked values. It covers the four
 * duration queries on step, rest, ramp and sine items, how the editor-view constructors shift
 * levels by an offset, how PN scaling rewrites levels, how copyProtocolItem rebuilds each kind and
 * what print writes to Qt's message log. Items are built either from level and time values or from
 * an EditorItemView. The helpers return them as shared pointers to ProtocolItem, so every case
 * goes through the base interface.
 */
#include "editoritemview.h"
#include "protocolitemcopy.h"
#include "protocolxrampitem.h"
#include "protocolxsinitem.h"
#include "protocolxsteptstepitem.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeinfo>

namespace {

// Builds a step item with fixed levels (1.0 start, 0.5 per step) and link 1, so only its times,
// visibility and applySteps decide the durations below.
std::shared_ptr<ProtocolItem> step(double t0, double tStep, bool visible = true, bool applySteps = false) {
    auto item = std::make_shared<ProtocolXStepTStepItem>(1.0, 0.5, t0, tStep, ProtocolItemStep, 1, visible);
    item->applySteps = applySteps;
    return item;
}

// A ramp's length comes from the view's t0. Its level offset is 0 and its link is 1.
std::shared_ptr<ProtocolItem> ramp(double t0, bool visible = true) {
    EditorItemView view;
    view.t0 = t0;
    view.visible = visible;
    return std::make_shared<ProtocolXRampItem>(view, 0.0, 1);
}

// The view's frequency is in hertz and the item stores it divided by 1000, so 10 Hz lasts 100 in
// the rows below.
std::shared_ptr<ProtocolItem> sine(double hertz, bool visible = true) {
    EditorItemView view;
    view.freq = hertz;
    view.visible = visible;
    return std::make_shared<ProtocolXSinItem>(view, 0.0, 1);
}

// Chooses which duration query a table row calls.
enum class Op { Duration, DurationN, MaxDuration, TotalDuration };

TEST(ProtocolItemTest, DurationsFollowVisibilityStepsAndPasses) {
    struct Case {
        const char* what;
        std::function<std::shared_ptr<ProtocolItem>()> make;
        Op op;
        // Sweep or pass count; the Duration rows ignore it.
        int n;
        // Whether to count the item even when it is not visible.
        bool force;
        double expected;
    };
    // With t0 10 and tStep 2, sweep n lasts t0 + (n - 1) * tStep, so sweep 3 is 14, and a
    // shrinking step gives 6. The maximum over 5 sweeps is 18 when growing and stays 10 otherwise.
    // The total over 4 passes is 4 * 10 = 40 without applySteps and 10 + 12 + 14 + 16 = 52 with
    // it, and n 0 counts as one pass. Invisible items give 0 unless forced, and rests are built
    // invisible.
    const Case cases[] = {
        {"visible step", [] { return step(10, 2); }, Op::Duration, 0, false, 10},
        {"invisible step unforced", [] { return step(10, 2, false); }, Op::Duration, 0, false, 0},
        {"invisible step forced", [] { return step(10, 2, false); }, Op::Duration, 0, true, 10},
        {"rest unforced", [] { return std::make_shared<ProtocolXRestItem>(-70, 7, 1); }, Op::Duration, 0, false, 0},
        {"rest forced", [] { return std::make_shared<ProtocolXRestItem>(-70, 7, 1); }, Op::Duration, 0, true, 7},
        {"ramp", [] { return ramp(12); }, Op::Duration, 0, false, 12},
        {"invisible ramp", [] { return ramp(12, false); }, Op::Duration, 0, false, 0},
        {"sine of 10 Hz", [] { return sine(10); }, Op::Duration, 0, false, 100},
        {"invisible sine forced", [] { return sine(10, false); }, Op::Duration, 0, true, 100},

        {"step, first sweep", [] { return step(10, 2); }, Op::DurationN, 1, true, 10},
        {"step, third sweep", [] { return step(10, 2); }, Op::DurationN, 3, true, 14},
        {"step, shrinking", [] { return step(10, -2); }, Op::DurationN, 3, false, 6},
        {"invisible step, third sweep", [] { return step(10, 2, false); }, Op::DurationN, 3, false, 0},
        {"ramp keeps its length", [] { return ramp(12); }, Op::DurationN, 3, true, 12},

        {"max, growing", [] { return step(10, 2); }, Op::MaxDuration, 5, true, 18},
        {"max, shrinking", [] { return step(10, -2); }, Op::MaxDuration, 5, true, 10},
        {"max, constant", [] { return step(10, 0); }, Op::MaxDuration, 5, true, 10},
        {"max, invisible growing", [] { return step(10, 2, false); }, Op::MaxDuration, 5, false, 0},
        {"max, sine", [] { return sine(10); }, Op::MaxDuration, 5, false, 100},

        {"total, n 0 is one pass", [] { return step(10, 2, true, true); }, Op::TotalDuration, 0, true, 10},
        {"total without steps", [] { return step(10, 2); }, Op::TotalDuration, 4, true, 40},
        {"total with steps", [] { return step(10, 2, true, true); }, Op::TotalDuration, 4, true, 52},
        {"total, invisible unforced", [] { return step(10, 2, false, true); }, Op::TotalDuration, 4, false, 0},
        {"total, invisible forced", [] { return step(10, 2, false, true); }, Op::TotalDuration, 4, true, 52},
        {"total, ramp", [] { return ramp(12); }, Op::TotalDuration, 3, false, 36},
        {"total, ramp n 0", [] { return ramp(12); }, Op::TotalDuration, 0, false, 12},
        {"total, invisible sine", [] { return sine(10, false); }, Op::TotalDuration, 2, false, 0},
        {"total, sine", [] { return sine(10); }, Op::TotalDuration, 2, false, 200},
    };
    for (const Case& c : cases) {
        const std::shared_ptr<ProtocolItem> item = c.make();
        // Starts at a value no row expects.
        double value = -1;
        switch (c.op) {
        case Op::Duration: value = item->duration(c.force); break;
        case Op::DurationN: value = item->duration(c.n, c.force); break;
        case Op::MaxDuration: value = item->maxDuration(c.n, c.force); break;
        case Op::TotalDuration: value = item->totalDuration(c.n, c.force); break;
        }
        // The row's label names the failing case, since all rows share this one expectation.
        EXPECT_DOUBLE_EQ(value, c.expected) << c.what;
    }
}

TEST(ProtocolItemTest, EditorItemsGiveShiftedLevelsAndTheirVisibility) {
    // Every constructor below reads this same view, so each check shows which fields a kind shifts
    // by the offset passed in (-70) and which it takes as they are.
    EditorItemView view;
    view.x0 = -20;
    view.xStep = 10;
    view.t0 = 30;
    view.tStep = 4;
    view.xFinal = 40;
    view.xAmp = 5;
    view.freq = 10;
    view.visible = false;

    // The step adds -70 to x0 only: -20 becomes -90 while xStep stays 10. Visibility comes from
    // the view.
    const ProtocolXStepTStepItem stepItem(view, -70, 3);
    EXPECT_EQ(stepItem.type, ProtocolItemStep);
    EXPECT_EQ(stepItem.nextItem, 3);
    EXPECT_EQ(stepItem.repsNum, 1);
    EXPECT_FALSE(stepItem.applySteps);
    EXPECT_FALSE(stepItem.visible);
    EXPECT_DOUBLE_EQ(stepItem.x0, -90);
    EXPECT_DOUBLE_EQ(stepItem.xStep, 10);
    EXPECT_DOUBLE_EQ(stepItem.t0, 30);
    EXPECT_DOUBLE_EQ(stepItem.tStep, 4);

    const ProtocolXHoldItem holdItem(view, 2);
    EXPECT_EQ(holdItem.type, ProtocolItemStep);
    EXPECT_DOUBLE_EQ(holdItem.x0, -20); // never shifted

    // A ramp shifts both ends: 40 - 70 gives -30 for xFinal, while t0 stays 30.
    const ProtocolXRampItem rampItem(view, -70, 4);
    EXPECT_EQ(rampItem.type, ProtocolItemRamp);
    EXPECT_DOUBLE_EQ(rampItem.x0, -90);
    EXPECT_DOUBLE_EQ(rampItem.xFinal, -30);
    EXPECT_DOUBLE_EQ(rampItem.t0, 30);

    // Frequency 10 is stored as 0.01, and the duration 100 is its inverse.
    const ProtocolXSinItem sineItem(view, -70, 5);
    EXPECT_EQ(sineItem.type, ProtocolItemSin);
    EXPECT_DOUBLE_EQ(sineItem.x0, -90);
    EXPECT_DOUBLE_EQ(sineItem.xAmp, 5); // the amplitude is not shifted
    EXPECT_DOUBLE_EQ(sineItem.freq, 0.01);
    EXPECT_DOUBLE_EQ(sineItem.duration(true), 100);

    // A rest is built from level, length and link alone. It is an invisible step-type item with
    // zero step sizes, which is why the duration rows above need force to see its length.
    const ProtocolXRestItem rest(-65, 8, 6);
    EXPECT_EQ(rest.type, ProtocolItemStep);
    EXPECT_EQ(rest.repsNum, 1);
    EXPECT_FALSE(rest.visible);
    EXPECT_DOUBLE_EQ(rest.x0, -65);
    EXPECT_DOUBLE_EQ(rest.t0, 8);
    EXPECT_DOUBLE_EQ(rest.xStep, 0);
    EXPECT_DOUBLE_EQ(rest.tStep, 0);
}

TEST(ProtocolItemTest, PNScalingMovesLevelsAndNeverTimes) {
    ProtocolXStepTStepItem stepItem(-20, 10, 30, 4, ProtocolItemStep, 1, true);
    // The expected levels fit x' = (x - c) * a / b + d for the arguments (a, b, c, d): (-20 + 70)
    // * -1 / 5 - 80 = -90. The step size is only scaled: 10 * -1 / 5 = -2.
    stepItem.applyPNScaling(-1, 5, -70, -80);
    EXPECT_DOUBLE_EQ(stepItem.x0, -90);
    EXPECT_DOUBLE_EQ(stepItem.xStep, -2);
    EXPECT_DOUBLE_EQ(stepItem.t0, 30);
    EXPECT_DOUBLE_EQ(stepItem.tStep, 4);

    EditorItemView view;
    view.x0 = -20;
    view.xFinal = 30;
    view.t0 = 12;
    ProtocolXRampItem rampItem(view, 0, 1);
    // Both ramp ends move the same way: (-20 + 70) * 2 / 4 - 80 = -55 and (30 + 70) * 2 / 4 - 80 =
    // -30.
    rampItem.applyPNScaling(2, 4, -70, -80);
    EXPECT_DOUBLE_EQ(rampItem.x0, -55);
    EXPECT_DOUBLE_EQ(rampItem.xFinal, -30);
    EXPECT_DOUBLE_EQ(rampItem.t0, 12);

    view.x0 = 10;
    view.xAmp = 20;
    view.freq = 50;
    ProtocolXSinItem sineItem(view, 0, 1);
    // The amplitude, like a step size, is scaled without the shift: 20 * -1 / 2 = -10. x0 becomes
    // (10 - 0) * -1 / 2 + 5 = 0.
    sineItem.applyPNScaling(-1, 2, 0, 5);
    EXPECT_DOUBLE_EQ(sineItem.x0, 0);
    EXPECT_DOUBLE_EQ(sineItem.xAmp, -10);
    EXPECT_DOUBLE_EQ(sineItem.freq, 0.05);
}

TEST(ProtocolItemTest, CopiesFollowTheTypeAndKeepEveryFieldButTheNewLink) {
    EditorItemView view;
    view.x0 = -30;
    view.xStep = 2;
    view.t0 = 15;
    view.tStep = 1;
    view.xFinal = 12;
    view.xAmp = 3;
    view.freq = 20;
    // An invisible view shows that copies keep the source's visibility.
    view.visible = false;

    // Every source links to item 4, so the copy's nextItem shows whether the new link argument was
    // used.
    std::shared_ptr<ProtocolItem> sources[] = {
        std::make_shared<ProtocolXHoldItem>(view, 4),
        std::make_shared<ProtocolXRestItem>(-60, 9, 4),
        std::make_shared<ProtocolXStepTStepItem>(view, 0, 4),
        std::make_shared<ProtocolXRampItem>(view, 0, 4),
        std::make_shared<ProtocolXSinItem>(view, 0, 4),
    };
    for (const std::shared_ptr<ProtocolItem>& source : sources) {
        // Set after construction, to check that fields no constructor takes survive the copy.
        source->repsNum = 6;
        source->applySteps = true;
        for (const bool newLink : {false, true}) {
            // Without the second argument the copy keeps the source's link; with it the link
            // becomes 11.
            const std::shared_ptr<ProtocolItem> copy = newLink ? copyProtocolItem(*source, 11) : copyProtocolItem(*source);
            // ASSERT returns from the whole test, so a null copy ends the remaining sources
            // instead of being dereferenced below.
            ASSERT_NE(copy, nullptr);
            // A named reference lets typeid read the copy's dynamic type without a function call
            // inside the typeid operand.
            const ProtocolItem& copied = *copy;
            EXPECT_EQ(copy->type, source->type);
            EXPECT_EQ(copy->nextItem, newLink ? 11 : 4);
            EXPECT_EQ(copy->repsNum, 6);
            EXPECT_TRUE(copy->applySteps);
            EXPECT_EQ(copy->visible, source->visible);
            // Equal forced durations cover each kind's time fields, including the sine's stored
            // frequency.
            EXPECT_DOUBLE_EQ(copy->duration(true), source->duration(true));
            switch (source->type) {
            case ProtocolItemStep: {
                // Holds and rests come back as plain steps with their values.
                ASSERT_EQ(typeid(copied), typeid(ProtocolXStepTStepItem));
                // These casts rely on the typeid assertion above having passed for this source.
                const auto& from = static_cast<const ProtocolXStepTStepItem&>(*source);
                const auto& to = static_cast<const ProtocolXStepTStepItem&>(*copy);
                EXPECT_EQ(to.x0, from.x0);
                EXPECT_EQ(to.xStep, from.xStep);
                EXPECT_EQ(to.t0, from.t0);
                EXPECT_EQ(to.tStep, from.tStep);
                break;
            }
            // Ramp and sine sources were built with offset 0, so their copies carry the view's
            // levels unchanged.
            case ProtocolItemRamp: {
                ASSERT_EQ(typeid(copied), typeid(ProtocolXRampItem));
                const auto& to = static_cast<const ProtocolXRampItem&>(*copy);
                EXPECT_EQ(to.x0, -30);
                EXPECT_EQ(to.xFinal, 12);
                EXPECT_EQ(to.t0, 15);
                break;
            }
            case ProtocolItemSin: {
                ASSERT_EQ(typeid(copied), typeid(ProtocolXSinItem));
                const auto& to = static_cast<const ProtocolXSinItem&>(*copy);
                EXPECT_EQ(to.x0, -30);
                EXPECT_EQ(to.xAmp, 3);
                // EXPECT_EQ rather than EXPECT_DOUBLE_EQ, so the stored 20 / 1000 must come
                // through exactly.
                EXPECT_EQ(to.freq, 0.02);
                break;
            }
            }
        }
    }
}

// Global because a Qt message handler is a plain function pointer and cannot capture state.
QStringList printed;

// Keeps only each message's text; the type and context are dropped.
void collect(QtMsgType, const QMessageLogContext&, const QString& message) {
    printed << message;
}

TEST(ProtocolItemTest, PrintWritesTheLinkFieldsOnePerLine) {
    // The ramp type value prints as 1, and the link 4 and invisibility come from these constructor
    // arguments.
    ProtocolXStepTStepItem item(0, 0, 5, 0, ProtocolItemRamp, 4, false);
    item.repsNum = 3;
    printed.clear();
    // The previous handler is restored right after print, so only print's messages are captured.
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    item.print();
    qInstallMessageHandler(previous);
    // The final empty string is an empty message that print ends with.
    EXPECT_EQ(printed, QStringList({"type: 1", "nextItem 4", "repsNum 3", "visible false", ""}));
}

} // namespace

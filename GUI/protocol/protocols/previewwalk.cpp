/*
 * Walks the runtime items sweep by sweep, in the order a run takes them. It follows each item's
 * nextItem jumps and repetition count, and appends every occurrence's points to preview curves
 * through drawItem. A Checker bound to the output records the lowest and highest level drawn, and
 * overwrites the status with each failing check. A new curve starts when the pen changes or the
 * current curve passes the split size. Outside the minimal preview, each occurrence also adds a
 * ProtocolSection with its item, pass, sweep and time span.
 */
#include "previewwalk.h"

#include <array>
#include <cmath>
#include <limits>

#include "protocolsections.h"
#include "protocolxrampitem.h"
#include "protocolxsinitem.h"
#include "protocolxsteptstepitem.h"

namespace {

// Twenty-one points span one whole period in 20 steps, so the first and last are both sin of a
// multiple of 2π. For example, i = 5 gives sin(π/2) = 1.
constexpr int SinePoints = 21;
// Points a curve buffer is made for: the split size plus one sine period.
constexpr int CurveCapacity = 1024;
// The minimal preview draws passes 0 to 3 of a run, then jumps to its last pass.
constexpr int MinimalPasses = 4;

const std::array<double, SinePoints>& sineTable() {
    static const std::array<double, SinePoints> table = [] {
        std::array<double, SinePoints> t{};
        for (int i = 0; i < SinePoints; i++) {
            t[i] = std::sin(i * 2.0 * M_PI / (SinePoints - 1));
        }
        return t;
    }();
    return table;
}

// Level checks of one occurrence: each failing check overwrites the status, in the order
// above, below, too short.
class Checker {
public:
    Checker(const PreviewWalkInput& input, PreviewWalk& out) : input(input), out(out) {}

    // A wide sine can fail both window checks. The status then ends as below-min, because that
    // check runs second.
    void levels(double low, double high) {
        if (high > input.windowMax) {
            out.status = ItemsProcAboveMax;
        }
        if (low < input.windowMin) {
            out.status = ItemsProcBelowMin;
        }
        // The extremes gather over every occurrence of every sweep, including ones that fail a
        // check.
        out.minLevel = std::min(out.minLevel, low);
        out.maxLevel = std::max(out.maxLevel, high);
    }

    void duration(double d) {
        if (d < input.minDuration) {
            out.status = ItemsProcDurationBelowMin;
        }
    }

private:
    const PreviewWalkInput& input;
    PreviewWalk& out;
};

void append(PreviewCurve& curve, double x, double y) {
    curve.x.append(x);
    curve.y.append(y);
}

// Appends the occurrence's points; answers its duration.
double drawItem(const ProtocolItem& item, int e, double start, PreviewCurve& curve, Checker& check) {
    switch (item.type) {
    case ProtocolItemStep: {
        const auto& step = static_cast<const ProtocolXStepTStepItem&>(item);
        // A step's level and duration grow with e. For example, x0 −80, xStep 10 and e 2 give −60;
        // t0 50, tStep 5 and e 2 give 60.
        const double y = step.x0 + e * step.xStep;
        const double d = step.t0 + e * step.tStep;
        append(curve, start, y);
        append(curve, start + d, y);
        check.levels(y, y);
        check.duration(d);
        return d;
    }
    case ProtocolItemRamp: {
        const auto& ramp = static_cast<const ProtocolXRampItem&>(item);
        append(curve, start, ramp.x0);
        append(curve, start + ramp.t0, ramp.xFinal);
        check.levels(std::min(ramp.x0, ramp.xFinal), std::max(ramp.x0, ramp.xFinal));
        check.duration(ramp.t0);
        return ramp.t0;
    }
    case ProtocolItemSin: {
        const auto& sine = static_cast<const ProtocolXSinItem&>(item);
        // Point j lies at start + j/(20·freq), so the last point lands at start + period. For
        // example, freq 0.1 gives period 10 and points 0.5 apart.
        const double period = 1.0 / sine.freq;
        const auto& table = sineTable();
        for (int j = 0; j < SinePoints; j++) {
            append(curve, start + (j / sine.freq) / (SinePoints - 1), sine.xAmp * table[j] + sine.x0);
        }
        check.levels(sine.x0 - sine.xAmp, sine.x0 + sine.xAmp);
        check.duration(period);
        return period;
    }
    }
    // Any other item type adds no points and answers 0, so the time does not advance.
    return 0.0;
}

} // namespace

PreviewWalk walkPreview(const ProtocolItems& items, const PreviewWalkInput& input) {
    PreviewWalk out;
    // These start values stay when no occurrence is drawn, so a caller can tell that nothing was
    // drawn.
    out.minLevel = std::numeric_limits<double>::max();
    out.maxLevel = std::numeric_limits<double>::lowest();
    if (!input.minimal) {
        out.sections = std::make_unique<ProtocolSections>();
    }
    Checker check(input, out);
    const int count = items.size();

    for (int s = 0; s < input.sweeps; s++) {
        // The first sweep is drawn twice as wide as the others.
        const double width = s == 0 ? 2.0 : 1.0;
        double start = 0.0;
        double lastX = 0.0;
        // Each sweep restarts at time 0 from the holding level, and its first curve is seeded with
        // that point.
        double lastY = input.hold;
        int index = 0;
        int pass = 0;
        int loops = 0;
        bool secondPass = false;
        int pen = -1;
        int curveIdx = -1;

        while (index < count) {
            const ProtocolItem& item = *items[index];
            // An invisible item is always dotted. Otherwise the pass drawn in place of the rest of
            // a run is dashed.
            const int itemPen = !item.visible ? PreviewPenDotted : secondPass ? PreviewPenDashed : PreviewPenSolid;
            // Each new curve is seeded with the last drawn point, so consecutive curves join
            // without a gap.
            if (curveIdx < 0 || itemPen != pen || out.curves[curveIdx].x.size() > PreviewCurveSplit) {
                out.curves.append(PreviewCurve{itemPen, width, {}, {}});
                curveIdx = out.curves.size() - 1;
                PreviewCurve& fresh = out.curves[curveIdx];
                fresh.x.reserve(CurveCapacity);
                fresh.y.reserve(CurveCapacity);
                append(fresh, lastX, lastY);
                pen = itemPen;
            }
            PreviewCurve& curve = out.curves[curveIdx];
            // Stepped items advance by the sweep index plus the pass. For example, sweep 1 and
            // pass 2 give e = 3.
            const int e = s + (item.applySteps ? pass : 0);
            const double duration = drawItem(item, e, start, curve, check);

            if (out.sections) {
                auto* section = new ProtocolSection;
                section->item = index;
                section->repetition = pass;
                section->repetitions = item.repsNum;
                section->loopIndex = loops;
                section->sweep = s;
                section->sweeps = input.sweeps;
                section->stepped = item.applySteps;
                section->start = start;
                section->end = start + duration;
                out.sections->appendSection(section);
            }
            lastX = curve.x.last();
            lastY = curve.y.last();
            start += duration;

            // A forward nextItem is a plain jump and counts no repetition. A nextItem at or before
            // this item closes a repeated block.
            if (item.nextItem > index) {
                index = item.nextItem;
                continue;
            }
            // A repsNum of 0 marks a run without end.
            const bool infinite = item.repsNum == 0;
            if (!secondPass && (pass + 1 < item.repsNum || infinite)) {
                // The minimal preview draws passes 0 to 3, then jumps straight to the last pass,
                // drawn dashed. With repsNum 10, pass 3 is followed by pass 9. A run without end
                // redraws pass 0 instead.
                if (input.minimal && pass >= MinimalPasses - 1) {
                    secondPass = true;
                    pass = infinite ? 0 : item.repsNum - 1;
                } else {
                    // Outside the minimal preview, a finite run draws every pass solid. A run
                    // without end draws pass 1 dashed; its next return then takes the branch
                    // below.
                    secondPass = !input.minimal && infinite;
                    pass++;
                }
                index = item.nextItem;
            } else {
                // The run is over: go past the block, count one finished loop, and start the next
                // item at pass 0.
                index++;
                loops++;
                pass = 0;
                secondPass = false;
            }
        }
    }
    return out;
}

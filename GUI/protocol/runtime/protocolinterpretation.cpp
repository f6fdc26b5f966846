#include "protocolinterpretation.h"

#include "editoritemids.h"
#include "protocolitemcopy.h"
#include "protocolxrampitem.h"
#include "protocolxsinitem.h"
#include "protocolxsteptstepitem.h"

#include <cstdint>

namespace {

enum class EditorKind { Step, Hold, Ramp, Sine, Repeat, PN, Other };

EditorKind editorKind(int type) {
    using namespace EditorItemIds;
    switch (type) {
    case VStepTStep: case IStepTStep: case VStep: case IStep: case VTStep: case ITStep:
    case VConst: case IConst: case VRest: case IRest:
        return EditorKind::Step;
    case VHold: case IHold:
        return EditorKind::Hold;
    case VRamp: case IRamp:
        return EditorKind::Ramp;
    case VSin: case ISin:
        return EditorKind::Sine;
    case VRepeat: case IRepeat: case VRepeatWithSteps: case IRepeatWithSteps: case VInfiniteRepeat:
    case IInfiniteRepeat:
        return EditorKind::Repeat;
    case VPN: case IPN:
        return EditorKind::PN;
    default:
        return EditorKind::Other;
    }
}

// The device stores a run's pass count in 16 bits: -1 (infinite) becomes 0, without end.
int deviceRepetitions(int64_t reps) {
    return int(uint16_t(reps));
}

// One run of the interpretation. Every new item links to the position after it; a repeat
// or P/N item then turns the last link of the run back.
class Interpreter {
public:
    Interpreter(const QVector<EditorItemView>& editorItems, double hold, bool holdRef)
        : editorItems(editorItems), hold(hold), offset(holdRef ? hold : 0.0),
          deviceItemCount(editorItems.size()) {
        out.items.reserve(editorItems.size());
    }

    ProtocolInterpretation run(unsigned int maxItems) {
        ItemsProcStatus_t loopStatus = ItemsProcOk;
        for (int i = 0; i < editorItems.size() && loopStatus == ItemsProcOk; ++i) {
            loopStatus = interpret(editorItems.at(i), i == editorItems.size() - 1);
        }
        if (uint64_t(deviceItemCount) > maxItems) {
            out.status = ItemsProcTooManyItems;
        } else if (deviceItemCount == 0) {
            out.status = ItemsProcNoItems;
        } else {
            out.status = loopStatus;
        }
        return std::move(out);
    }

private:
    ItemsProcStatus_t interpret(const EditorItemView& item, bool last) {
        switch (editorKind(item.type)) {
        case EditorKind::Step:
            append(std::make_shared<ProtocolXStepTStepItem>(item, offset, nextLink()));
            break;
        case EditorKind::Hold:
            append(std::make_shared<ProtocolXHoldItem>(item, nextLink()));
            break;
        case EditorKind::Ramp:
            append(std::make_shared<ProtocolXRampItem>(item, offset, nextLink()));
            break;
        case EditorKind::Sine:
            append(std::make_shared<ProtocolXSinItem>(item, offset, nextLink()));
            break;
        case EditorKind::Repeat:
            return repeat(item, last);
        case EditorKind::PN:
            return pn(item);
        case EditorKind::Other:
            break; // creates nothing, still counted against the device limit
        }
        return ItemsProcOk;
    }

    ItemsProcStatus_t repeat(const EditorItemView& item, bool last) {
        ItemsProcStatus_t status = checkCover(item.itemNum);
        if (status == ItemsProcOk && !last && item.repsNum < 0) {
            status = ItemsProcMidInfiniteSequence;
        }
        if (status != ItemsProcOk) {
            --deviceItemCount; // the failed item adds no rest item
            return status;
        }
        const int k = item.itemNum + appendRest(item);
        closeRun(k);
        const int reps = deviceRepetitions(int64_t(item.repsNum) + 1);
        for (int i = size() - k; i < size(); ++i) {
            out.items[i]->repsNum = reps;
            out.items[i]->applySteps = item.applySteps;
        }
        coveredEnd = size();
        return ItemsProcOk;
    }

    ItemsProcStatus_t pn(const EditorItemView& item) {
        const ItemsProcStatus_t status = checkCover(item.itemNum);
        if (status != ItemsProcOk) {
            --deviceItemCount;
            return status;
        }
        const int k = item.itemNum + appendRest(item);
        const int first = size() - k;
        const int passes = item.alternating ? 2 : 1;
        const int reps = deviceRepetitions(item.alternating ? (int64_t(item.repsNum) + 1) / 2 : item.repsNum);
        const double polarity = item.reversed ? -1.0 : 1.0;

        ProtocolItems copies;
        copies.reserve(passes * k);
        for (int p = 0; p < passes; ++p) {
            const double sign = p % 2 == 0 ? polarity : -polarity;
            for (int i = first; i < first + k; ++i) {
                std::shared_ptr<ProtocolItem> copy = copyProtocolItem(*out.items.at(i), nextLink() + copies.size());
                copy->applyPNScaling(sign, item.scaleFactor, hold, item.holdLeak);
                copy->repsNum = reps;
                copies.append(std::move(copy));
            }
        }
        copies.last()->nextItem -= copies.size();
        // The device gets one item per copy too, so they count against its limit.
        deviceItemCount += copies.size();

        if (item.preceding) {
            for (const std::shared_ptr<ProtocolItem>& copy : copies) {
                copy->nextItem -= k;
            }
            for (int i = first; i < size(); ++i) {
                out.items[i]->nextItem += copies.size();
            }
            ProtocolItems reordered;
            reordered.reserve(size() + copies.size());
            reordered << out.items.mid(0, first) << copies << out.items.mid(first);
            out.items.swap(reordered);
        } else {
            out.items << copies;
        }
        coveredEnd = size();
        return ItemsProcOk;
    }

    // A sequence of k items needs k items after the last sequence. An item that covers
    // nothing is refused as well: the editor never gives one.
    ItemsProcStatus_t checkCover(int k) const {
        if (k < 1 || size() < k) {
            return ItemsProcNotEnoughItems;
        }
        if (size() - k < coveredEnd) {
            return ItemsProcOverlappingSequences;
        }
        return ItemsProcOk;
    }

    // The rest item closing a sequence, when it has a rest time: 1 item added to the run.
    int appendRest(const EditorItemView& item) {
        if (item.restTime == 0.0) {
            --deviceItemCount;
            return 0;
        }
        append(std::make_shared<ProtocolXRestItem>(item.restStimulus + offset, item.restTime, nextLink()));
        return 1;
    }

    // The last item links back to the first of the k last ones.
    void closeRun(int k) {
        out.items.last()->nextItem -= k;
    }

    void append(std::shared_ptr<ProtocolItem> item) {
        out.items.append(std::move(item));
    }

    int nextLink() const {
        return size() + 1;
    }

    int size() const {
        return out.items.size();
    }

    const QVector<EditorItemView>& editorItems;
    const double hold;
    const double offset;
    ProtocolInterpretation out;
    int coveredEnd = 0; // no later sequence may cover an item before it
    // Starts at one per editor item; a sequence without a rest item creates nothing of its
    // own, its P/N copies one device item each.
    int deviceItemCount;
};

} // namespace

ProtocolInterpretation interpretEditorItems(const QVector<EditorItemView>& editorItems, double hold, bool holdRef,
                                            unsigned int maxItems) {
    return Interpreter(editorItems, hold, holdRef).run(maxItems);
}

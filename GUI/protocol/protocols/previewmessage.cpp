/*
 * Turns an item-check status into what the preview's message label does: hide, show a text, or
 * keep what it shows. Statuses with a fixed meaning get a fixed text. The three limit failures
 * name the limit from PreviewLimits, followed by its unit.
 */
#include "previewmessage.h"

namespace {

QString limitText(const char* text, double value, const QString& unit) {
    // The format text ends in a space, so the unit sits apart from the number. For example,
    // windowMax 200 with unit "mV" gives "Item stimulus above max value: 200 mV".
    return QString::fromLatin1(text).arg(value, 0, 'g', -1) + unit;
}

} // namespace

PreviewMessage previewMessage(ItemsProcStatus_t status, const PreviewLimits& limits) {
    switch (status) {
    case ItemsProcOk:
        return PreviewMessage{PreviewMessage::Hide, QString()};
    case ItemsProcNotEnoughItems:
        return PreviewMessage{PreviewMessage::Show, QStringLiteral("Not enough items for sequence")};
    case ItemsProcOverlappingSequences:
        return PreviewMessage{PreviewMessage::Show, QStringLiteral("Overlapping sequences")};
    case ItemsProcMidInfiniteSequence:
        return PreviewMessage{PreviewMessage::Show, QStringLiteral("Mid infinite sequence")};
    case ItemsProcTooManyItems:
        return PreviewMessage{PreviewMessage::Show, QStringLiteral("Too many protocol items")};
    case ItemsProcAboveMax:
        return PreviewMessage{PreviewMessage::Show,
                              limitText("Item stimulus above max value: %1 ", limits.windowMax, limits.stimulusUnit)};
    case ItemsProcBelowMin:
        return PreviewMessage{PreviewMessage::Show,
                              limitText("Item stimulus below min value: %1 ", limits.windowMin, limits.stimulusUnit)};
    case ItemsProcDurationBelowMin:
        return PreviewMessage{PreviewMessage::Show,
                              limitText("Item duration below min value: %1 ", limits.minDuration, limits.timeUnit)};
    // These two statuses leave the switch and reach the Keep return below. So does any value not
    // listed in the switch.
    case ItemsProcNoItems:
    case ItemsProcNotProcessed:
        break;
    }
    return PreviewMessage{PreviewMessage::Keep, QString()};
}

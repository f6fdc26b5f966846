/*
 * Formats the dock's status texts: the sweep counter and the stimulus and holding levels. The two
 * level texts share levelText, which fills the form with the value rounded to no decimals, then
 * appends the range's prefix text and unit. A prefix index outside the table adds no prefix, so
 * 12.6 with unit "A" gives "Ic 13A".
 */
#include "docklabels.h"

namespace {

QString levelText(const char* form, double value, const dvkCommLib::RangedMeasurement_t& range) {
    const int prefix = range.prefix;
    const QString prefixText = prefix >= 0 && prefix < dvkCommLib::UnitPfxNum
                                   ? QString::fromStdString(dvkCommLib::unitPrefixes[static_cast<size_t>(prefix)])
                                   : QString();
    return QString::fromLatin1(form).arg(value, 0, 'f', 0) + prefixText + QString::fromStdString(range.unit);
}

} // namespace

QString sweepLabelText(int sweep, int total) {
    return total <= 0 ? QString() : QStringLiteral("Sweep %1/%2").arg(sweep).arg(total);
}

QString stimulusLabelText(int modality, double value, const dvkCommLib::RangedMeasurement_t& range) {
    return levelText(modality == 0 ? "Vc %1" : "Ic %1", value, range);
}

QString holdLabelText(int modality, double value, const dvkCommLib::RangedMeasurement_t& range) {
    return levelText(modality == 0 ? "Vhold %1" : "Ihold %1", value, range);
}

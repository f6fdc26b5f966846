/*
 * Formats one compensation's recording tag from per-channel on flags and stored values, treating
 * any channel beyond either vector as off or as having no value text.
 */
#include "compensationtags.h"

namespace {

constexpr int TagValueChars = 5;

QString valueText(const QVector<dvkCommLib::Measurement>& values, int channel) {
    // A channel past the stored values yields empty text, so an on channel then shows as " c2 "
    // with nothing after it.
    if (channel >= values.size()) {
        return QString();
    }
    return QString::fromStdString(dvkCommLib::formatMeasurement(values[channel], TagValueChars));
}

bool isOn(const QVector<bool>& flags, int channel) {
    return channel < flags.size() && flags[channel];
}

} // namespace

QString compensationTagText(const QString& label, int channels, const QVector<bool>& flags,
                            const QVector<dvkCommLib::Measurement>& values) {
    QString text = label;
    // With zero or one channel, only channel 0 is reported, without a "cN" prefix.
    if (channels < 2) {
        text += isOn(flags, 0) ? " " + valueText(values, 0) : QString(" off");
        return text;
    }
    for (int ch = 0; ch < channels; ch++) {
        const QString number = QString::number(ch + 1);
        text += isOn(flags, ch) ? " c" + number + " " + valueText(values, ch) : " c" + number + " off";
    }
    return text;
}

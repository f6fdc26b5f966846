// A protocol cursor's keys in a protocol file's "cursor" section.
#include "protocolcursor.h"

#include "krylmanager.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QStringList>

namespace {

// Nesting depth of the cursor keys, passed to every KrylManager call.
const int KeyDepth = 4;
const QString SectionTag = QStringLiteral("cursor");

// File texts, indexed by the stored type; they differ from the dialog's texts.
const QStringList& locationTexts() {
    // Order matches LocationType_t; the two lists below match Choice_t and TriggerType_t the same
    // way.
    static const QStringList texts{QStringLiteral("from start"), QStringLiteral("to end")};
    return texts;
}

const QStringList& fileChoiceTexts() {
    static const QStringList texts{QStringLiteral("all"), QStringLiteral("last"), QStringLiteral("one")};
    return texts;
}

const QStringList& triggerTexts() {
    static const QStringList texts{QStringLiteral("none"), QStringLiteral("rising"), QStringLiteral("falling")};
    return texts;
}

QString textOf(const QStringList& texts, int index) {
    // An index outside the table writes the first text, e.g. a location type of 5 writes from
    // start.
    return texts.value(index, texts.first());
}

// Each reader finds its key inside the cursor section and reads its value; false, with the
// format-error status, when either fails.
bool findKey(KrylManager* kryl, const QString& key, KrylStatus_t& status) {
    // Looks up the key within the cursor section; any failure becomes a format error.
    if (!kryl->getNext(key, KeyDepth, SectionTag, status)) {
        status = KrylFormatError;
        return false;
    }
    return true;
}

// A text outside its table is a format error too: a caller judging by the status alone must
// not take the cursor for read.
bool readChoice(KrylManager* kryl, const QString& key, const QStringList& texts, int& index, KrylStatus_t& status) {
    if (!findKey(kryl, key, status)) {
        return false;
    }
    // Any status other than OK from the read counts as a format error too.
    const QString text = kryl->getString(key, KeyDepth, status);
    if (status != KrylOk) {
        status = KrylFormatError;
        return false;
    }
    // Exact, case-sensitive match: the dialog's spelling, such as All, is rejected.
    index = texts.indexOf(text);
    if (index < 0) {
        status = KrylFormatError;
        return false;
    }
    return true;
}

// Numbers in the file are 1-based; anything below 1 cannot come from the dialog.
bool readNumber(KrylManager* kryl, const QString& key, int& number, KrylStatus_t& status) {
    if (!findKey(kryl, key, status)) {
        return false;
    }
    number = kryl->getInt(key, KeyDepth, status);
    // A 0 or a negative number is rejected.
    if (status != KrylOk || number < 1) {
        status = KrylFormatError;
        return false;
    }
    return true;
}

bool readDelay(KrylManager* kryl, const QString& key, double& delay, KrylStatus_t& status) {
    if (!findKey(kryl, key, status)) {
        return false;
    }
    delay = kryl->getDouble(key, KeyDepth, status);
    // A negative delay is rejected.
    if (status != KrylOk || delay < 0.0) {
        status = KrylFormatError;
        return false;
    }
    return true;
}

} // namespace

// Reads into locals in the order exportKryl writes the keys; the chain stops at the first failure
// with its status set, and the stored values stay untouched unless all eight read.
bool ProtocolCursor::importKryl(KrylManager* kryl, KrylStatus_t& status) {
    int location = 0;
    double delay = 0.0;
    int repetitions = 0;
    int repetition = 1;
    int sweeps = 0;
    int sweep = 1;
    int trigger = 0;
    int triggerIdx = 1;
    const bool read = readChoice(kryl, QStringLiteral("locationtype"), locationTexts(), location, status)
                      && readDelay(kryl, QStringLiteral("locationdelay"), delay, status)
                      && readChoice(kryl, QStringLiteral("repetitiontype"), fileChoiceTexts(), repetitions, status)
                      && readNumber(kryl, QStringLiteral("repetitionidx"), repetition, status)
                      && readChoice(kryl, QStringLiteral("sweeptype"), fileChoiceTexts(), sweeps, status)
                      && readNumber(kryl, QStringLiteral("sweepidx"), sweep, status)
                      && readChoice(kryl, QStringLiteral("triggertype"), triggerTexts(), trigger, status)
                      && readNumber(kryl, QStringLiteral("triggeridx"), triggerIdx, status);
    if (!read) {
        return false;
    }
    locationType = location;
    locationDelay = delay;
    repetitionType = repetitions;
    repetitionNumber = repetition;
    sweepType = sweeps;
    sweepNumber = sweep;
    triggerType = trigger;
    triggerNumber = triggerIdx;
    // Puts the read values into the dialog; its widget reactions run as they change, and the boxes
    // may clamp numbers to their current ranges while the stored ones stay.
    showStoredChoices();
    return true;
}

bool ProtocolCursor::exportKryl(KrylManager* kryl, KrylStatus_t& status) {
    // xvalue and itemidx are written here but read by the caller, ahead of the keys importKryl
    // reads.
    kryl->addDoubleValue(QStringLiteral("xvalue"), KeyDepth, getXValue());
    kryl->addIntValue(QStringLiteral("itemidx"), KeyDepth, itemIdx);
    kryl->addStringValue(QStringLiteral("locationtype"), KeyDepth, textOf(locationTexts(), locationType));
    kryl->addDoubleValue(QStringLiteral("locationdelay"), KeyDepth, locationDelay);
    kryl->addStringValue(QStringLiteral("repetitiontype"), KeyDepth, textOf(fileChoiceTexts(), repetitionType));
    // Numbers go out 1-based, as importKryl expects.
    kryl->addIntValue(QStringLiteral("repetitionidx"), KeyDepth, repetitionNumber);
    kryl->addStringValue(QStringLiteral("sweeptype"), KeyDepth, textOf(fileChoiceTexts(), sweepType));
    kryl->addIntValue(QStringLiteral("sweepidx"), KeyDepth, sweepNumber);
    kryl->addStringValue(QStringLiteral("triggertype"), KeyDepth, textOf(triggerTexts(), triggerType));
    kryl->addIntValue(QStringLiteral("triggeridx"), KeyDepth, triggerNumber);
    // Writing always reports success.
    status = KrylValuesWritten;
    return true;
}

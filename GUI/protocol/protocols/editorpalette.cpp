/*
 * Builds the protocol editor's palette in three steps. paletteCapabilities asks the communication
 * library once which stimulus shapes the model plays. paletteGroups picks the type ids of each
 * group for voltage or current and keeps only the stimulus rows the model can play. fillPalette
 * turns the groups into separator headers and rows of the drag list. Each type is looked up
 * through protocolItemKind, so a type with no kind or no row factory is dropped without notice.
 */
#include "editorpalette.h"

#include <QToolButton>

#include "commlib.h"
#include "protocoldragitem.h"
#include "protocolitemdraglist.h"
#include "protocolitemkinds.h"

namespace {

// A type with no registered kind is never offered; a kind that needs no step, ramp or sine support
// is always offered.
bool plays(const PaletteCapabilities& capabilities, int paletteType) {
    const ProtocolItemKind_t* kind = protocolItemKind(paletteType);
    if (kind == nullptr) {
        return false;
    }
    switch (kind->needs) {
    case ProtocolItemNeeds_t::Step:
        return capabilities.step;
    case ProtocolItemNeeds_t::Ramp:
        return capabilities.ramp;
    case ProtocolItemNeeds_t::Sine:
        return capabilities.sine;
    default:
        return true;
    }
}

} // namespace

PaletteCapabilities paletteCapabilities(dvkCommLib::CommLib* lib) {
    PaletteCapabilities capabilities;
    if (lib != nullptr) {
        // Only an exact Success turns a shape on; any other status, or a null library, leaves it
        // off.
        capabilities.step = lib->hasProtocolStep() == dvkCommLib::Success;
        capabilities.ramp = lib->hasProtocolRamp() == dvkCommLib::Success;
        capabilities.sine = lib->hasProtocolSin() == dvkCommLib::Success;
    }
    return capabilities;
}

QVector<PaletteGroup> paletteGroups(int modality, const PaletteCapabilities& capabilities) {
    // Any modality other than 0 gets the current set of rows.
    const bool voltage = modality == 0;
    const QVector<int> stimulus =
        voltage ? QVector<int>{PaletteVHold, PaletteVConst, PaletteVStepTStep, PaletteVRamp, PaletteVSin, PaletteVRest}
                : QVector<int>{PaletteIHold, PaletteIConst, PaletteIStepTStep, PaletteIRamp, PaletteISin, PaletteIRest};
    // Only the stimulus rows are filtered by capability; the loop, control and analysis rows are
    // listed as they are.
    QVector<int> played;
    for (int type : stimulus) {
        if (plays(capabilities, type)) {
            played << type;
        }
    }
    const QVector<int> loops =
        voltage ? QVector<int>{PaletteVRepSeq, PaletteVRepSeqWithSteps, PaletteVInfRepSeq, PaletteVRepSeqScaled}
                : QVector<int>{PaletteIRepSeq, PaletteIRepSeqWithSteps, PaletteIInfRepSeq};
    const QVector<int> controls{voltage ? PaletteVoltageControl : PaletteCurrentControl, PaletteTimeControl,
                                PaletteFrequencyControl, PaletteNaturalNumControl};
    const QVector<int> analyses =
        voltage ? QVector<int>{PaletteNoiseReport, PaletteHistogram, PaletteSpectrum, PaletteMembraneTest,
                               PaletteIvGraph}
                : QVector<int>{PaletteNoiseReport,  PaletteSpectrum,     PaletteResistanceEstimation,
                               PaletteIvGraph,      PaletteApThreshold, PaletteApStatistics};
    return {
        {QStringLiteral("Protocol items"), QColor(234, 191, 255), played},
        {QStringLiteral("Loop items"), QColor(191, 255, 191), loops},
        {QStringLiteral("Control items"), QColor(255, 230, 191), controls},
        {QStringLiteral("Analysis"), QColor(255, 255, 191), analyses},
    };
}

QVector<QToolButton*> fillPalette(ProtocolItemDragList* palette, const QVector<PaletteGroup>& groups) {
    QVector<QToolButton*> headers;
    for (const PaletteGroup& group : groups) {
        // Each group starts with its own separator item, and setSeparator then gives that
        // separator the header button.
        palette->addItem(new ProtocolDragSeparator(PaletteSeparator));
        QToolButton* header = palette->setSeparator(group.title, group.colour);
        QVector<int> rowNumbers;
        for (int type : group.rows) {
            const ProtocolItemKind_t* kind = protocolItemKind(type);
            if (kind == nullptr || kind->createRow == nullptr) {
                continue;
            }
            palette->addItem(kind->createRow(type));
            // The index is read right after the row is added, so it is the row's real position in
            // the list, after the rows and separators of earlier groups; skipped types leave no
            // gap.
            rowNumbers << palette->count() - 1;
        }
        palette->setSeparatorItems(header, rowNumbers);
        headers << header;
    }
    return headers;
}

// The four section lists: what each admits, and the analysis list's cursor operations.
#include <QMimeData>
#include <QStringList>

#include "protocoldropanalysisitem.h"
#include "protocolitemdroplist.h"
#include "protocolitemkinds.h"

// Admits a drag when any one of its formats is admitted by listFlag. protocolListsAdmitting ORs
// the lists of every table row carrying that format, so a drag in the plain repeat format passes
// both the gapfree and the episodic test. Null data admits nothing.
bool ProtocolItemDropList::carriesFormatFor(const QMimeData* data, unsigned listFlag) {
    if (data == nullptr) {
        return false;
    }
    for (const QString& format : data->formats()) {
        if ((protocolListsAdmitting(format) & listFlag) != 0) {
            return true;
        }
    }
    return false;
}

GapfreeProtocolItemDropList::GapfreeProtocolItemDropList(dvkCommLib::CommLib* lib, QDoubleSpinBox* holdingBox,
                                                         int clamp)
    : ProtocolItemDropList(lib, holdingBox, clamp) {}

// Takes the stimulus kinds and the plain, with-steps and infinite repeat loops; the P/N loop is
// left to the episodic list.
bool GapfreeProtocolItemDropList::acceptedMimeDataFormat(const QMimeData* data) {
    return carriesFormatFor(data, ListGapfree);
}

EpisodicProtocolItemDropList::EpisodicProtocolItemDropList(dvkCommLib::CommLib* lib, QDoubleSpinBox* holdingBox,
                                                           int clamp)
    : ProtocolItemDropList(lib, holdingBox, clamp) {}

// Takes the stimulus kinds, the plain repeat and the P/N loop, but not the with-steps or infinite
// repeats.
bool EpisodicProtocolItemDropList::acceptedMimeDataFormat(const QMimeData* data) {
    return carriesFormatFor(data, ListEpisodic);
}

CtrlProtocolItemDropList::CtrlProtocolItemDropList(dvkCommLib::CommLib* lib, QDoubleSpinBox* holdingBox, int clamp)
    : ProtocolItemDropList(lib, holdingBox, clamp) {}

// Takes the control kinds and also the bare control format, whose table row creates nothing.
bool CtrlProtocolItemDropList::acceptedMimeDataFormat(const QMimeData* data) {
    return carriesFormatFor(data, ListControl);
}

AnalysisProtocolItemDropList::AnalysisProtocolItemDropList(dvkCommLib::CommLib* lib, QDoubleSpinBox* holdingBox,
                                                           int clamp)
    : ProtocolItemDropList(lib, holdingBox, clamp) {}

// Tests each analysis row's own format by palette id, from noise report to AP statistics, rather
// than by list flags. A kind for which analysisRequested answers true is refused. A drag is
// admitted when one such format is present.
bool AnalysisProtocolItemDropList::acceptedMimeDataFormat(const QMimeData* data) {
    if (data == nullptr) {
        return false;
    }
    for (int paletteId = PaletteNoiseReport; paletteId <= PaletteApStatistics; ++paletteId) {
        const ProtocolItemKind_t* kind = protocolItemKind(paletteId);
        if (data->hasFormat(QString::fromLatin1(kind->dragFormat)) && !analysisRequested(kind->consumerType)) {
            return true;
        }
    }
    return false;
}

// Each of these four methods forwards to the entries of analysisItems in order and skips null
// entries.
void AnalysisProtocolItemDropList::addCursors(QVector<ProtocolCursor*>* cursors) {
    for (ProtocolDropAnalysisItem* item : analysisItems) {
        if (item != nullptr) {
            item->addCursors(cursors);
        }
    }
}

// indexMap is taken by value and handed unchanged to each item.
void AnalysisProtocolItemDropList::removeCursors(QVector<ProtocolCursor*>* cursors, QVector<int> indexMap) {
    for (ProtocolDropAnalysisItem* item : analysisItems) {
        if (item != nullptr) {
            item->removeCursors(cursors, indexMap);
        }
    }
}

// Refreshes cursors by re-running each item's property-dialog accept handler.
void AnalysisProtocolItemDropList::updateCursors() {
    for (ProtocolDropAnalysisItem* item : analysisItems) {
        if (item != nullptr) {
            item->onAcceptPropertyDialog();
        }
    }
}

void AnalysisProtocolItemDropList::enableAnalysis(bool enabled) {
    for (ProtocolDropAnalysisItem* item : analysisItems) {
        if (item != nullptr) {
            item->setEnabled(enabled);
        }
    }
}

#ifndef PROTOCOLITEMKINDS_H
#define PROTOCOLITEMKINDS_H

#include <QColor>
#include <QString>

#include "protocolitemtypes.h"

class ProtocolDragItem;

// Palette type ids: what a palette row's type() answers and what a drag carries. Twins sit
// side by side, the voltage kind first (stimulus kinds from 1002, loop kinds from 1019).
enum ProtocolPaletteType_t : int {
    PaletteVStepTStep = 1002,
    PaletteIStepTStep = 1003,
    PaletteVStep = 1004,
    PaletteIStep = 1005,
    PaletteVTStep = 1006,
    PaletteITStep = 1007,
    PaletteVConst = 1008,
    PaletteIConst = 1009,
    PaletteVHold = 1010,
    PaletteIHold = 1011,
    PaletteVRest = 1012,
    PaletteIRest = 1013,
    PaletteVRamp = 1014,
    PaletteIRamp = 1015,
    PaletteVSin = 1016,
    PaletteISin = 1017,
    PaletteUnused = 1018,
    PaletteVRepSeqScaled = 1019,
    PaletteIRepSeqScaled = 1020,
    PaletteVRepSeq = 1021,
    PaletteIRepSeq = 1022,
    PaletteVRepSeqWithSteps = 1023,
    PaletteIRepSeqWithSteps = 1024,
    PaletteVInfRepSeq = 1025,
    PaletteIInfRepSeq = 1026,
    PaletteControl = 1027,
    PaletteVoltageControl = 1028,
    PaletteCurrentControl = 1029,
    PaletteTimeControl = 1030,
    PaletteFrequencyControl = 1031,
    PaletteNaturalNumControl = 1032,
    PaletteAnalysis = 1033,
    PaletteNoiseReport = 1034,
    PaletteHistogram = 1035,
    PaletteSpectrum = 1036,
    PaletteResistanceEstimation = 1037,
    PaletteMembraneTest = 1038,
    PaletteIvGraph = 1039,
    PaletteVoltageTracking = 1040,
    PaletteApThreshold = 1041,
    PaletteApStatistics = 1042,
    PaletteSeparator = 1043,
    PaletteFirst = PaletteVStepTStep,
    PaletteLast = PaletteSeparator
};

// An editable item's row type is its palette type id plus this.
constexpr int ProtocolItemIdOffset = 100;

enum class ProtocolItemGroup_t { None, Stimulus, Loops, Control, Analysis, Separator };

// Section-list variants that admit a kind's drag format.
enum ProtocolItemListFlag_t : unsigned {
    ListNone = 0x0,
    ListGapfree = 0x1,
    ListEpisodic = 0x2,
    ListControl = 0x4,
    ListAnalysis = 0x8
};

// Device capability a kind needs to be offered by a palette and read from a file.
enum class ProtocolItemNeeds_t { Nothing, Step, Ramp, Sine };

// Clamps of the protocols whose analysis list may hold an analysis kind.
enum ProtocolClampFlag_t : unsigned { ProtocolClampV = 0x1, ProtocolClampI = 0x2 };

// One row of the table of kinds. Ids without a kind (1018, 1027, 1033) keep only what the
// table gives them: 1027 and 1033 own a drag format, 1018 nothing.
struct ProtocolItemKind_t {
    int paletteId;
    ProtocolItemGroup_t group;
    const char* text;       // palette text, after the unit letter when unitFirst
    bool unitFirst;
    const char* icon;       // resource path, as written (":imgs/...")
    const char* dragFormat; // empty: none
    const char* fileTag;    // empty: the kind is never written
    unsigned lists;         // ProtocolItemListFlag_t
    ProtocolItemNeeds_t needs;
    int clamp;              // clamp given to the palette row and the item base
    ProtocolItemCtrlTypes_t ctrlType;
    ProtocolConsumerType_t consumerType;
    unsigned protocolClamps; // ProtocolClampFlag_t
    ProtocolDragItem* (*createRow)(int type); // null: no palette row class
};

// The common drag format: it carries the palette type id.
extern const char* const ProtocolDragListWidgetItemFormat;

// The kind of a palette type id, or null outside 1002..1043.
const ProtocolItemKind_t* protocolItemKind(int paletteId);
// The kind of an editable item's type id (palette id + 100), or null for ids without an item.
const ProtocolItemKind_t* protocolItemKindOfItem(int itemId);
int protocolItemIdOf(int paletteId);

// True for the kinds that exist as a voltage and a current twin (stimulus and loops).
bool isPairedKind(const ProtocolItemKind_t& kind);
// "I" when the clamp is non-zero, else "V".
QString protocolUnitLetter(int clamp);
// The palette text of a kind, written with the given unit letter.
QString protocolPaletteText(const ProtocolItemKind_t& kind, const QString& unitLetter);
// Row background of a group; invalid for the separator and ids without a kind.
QColor protocolGroupColour(ProtocolItemGroup_t group);

// Union of the lists that admit a drag carrying `format`.
unsigned protocolListsAdmitting(const QString& format);
// Item type id read back from a file tag in a list of the given clamp, or 0. Paired kinds
// answer the twin of the list's clamp; a voltage list reads no current-only tag.
int protocolItemIdForTag(const QString& tag, int clamp);

#endif

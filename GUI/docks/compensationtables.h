#ifndef COMPENSATIONTABLES_H
#define COMPENSATIONTABLES_H

// The compensations panel as data: one row per group, per knob slot, per preset and per
// recording tag. Construction, channel selection, refresh, clamp switch-over and tags all
// walk these rows, so each compensation is described once.

#include <array>
#include <string>
#include <vector>

#include "commlib.h"

namespace compensations {

enum Group_t : int {
    GroupPipette,
    GroupMembrane,
    GroupAccessResistance,
    GroupCorrection,
    GroupPrediction,
    GroupLeak,
    GroupCCPipette,
    GroupBridgeBalance,
    GroupsNum
};

enum Knob_t : int {
    KnobPipette,
    KnobMembrane,
    KnobAccessResistance,
    KnobCorrectionPercentage,
    KnobCorrectionLag,
    KnobPredictionPercentage,
    KnobPredictionTau,
    KnobLeak,
    KnobCCPipette,
    KnobBridgeBalance,
    KnobsNum
};

// The clamp mode whose compensations a group belongs to.
enum Mode_t : int { ModeVoltageClamp, ModeCurrentClamp };

// Where a group sits: one of the three rows, or below them.
enum Place_t : int { PlaceRow1, PlaceRow2, PlaceRow3, PlaceBelowRows, PlacesNum };

// Out of its clamp mode a group is either shown reduced and disabled, or hidden.
enum OffModeLook_t : int { OffModeReduced, OffModeHidden };

using Query = dvkCommLib::ErrorCodes_t (dvkCommLib::CommLib::*)();
using Switch = dvkCommLib::ErrorCodes_t (dvkCommLib::CommLib::*)(bool);
using OptionsGetter = dvkCommLib::ErrorCodes_t (dvkCommLib::CommLib::*)(std::vector<std::string>&);
using OptionSelector = dvkCommLib::ErrorCodes_t (dvkCommLib::CommLib::*)(unsigned short);
using ControlGetter = dvkCommLib::ErrorCodes_t (dvkCommLib::CommLib::*)(dvkCommLib::CompensationControl_t&);
using ValueSetter = dvkCommLib::ErrorCodes_t (dvkCommLib::CommLib::*)(dvkCommLib::Measurement);

struct GroupRow_t {
    const char* title;
    const char* suffix;
    Place_t place;
    Mode_t mode;
    OffModeLook_t offModeLook;
    Query has;
    Switch turnOn;
    OptionsGetter options;
    OptionSelector selectOption;
    // The group's knobs are the slots firstKnob .. firstKnob + knobCount - 1.
    Knob_t firstKnob;
    int knobCount;
};

struct KnobRow_t {
    ControlGetter control;
    const char* key; // settings key, %1 the channel index from 0
    ValueSetter setter;
    bool refreshesMaxima;
};

// On entering current clamp, `target` takes factor x `source`, moved to the target's prefix.
struct PresetRow_t {
    Group_t group;
    Knob_t target;
    Knob_t source;
    double factor;
};

struct TagRow_t {
    const char* label;
    Mode_t mode;
    Group_t group; // whose query and on flags count
    Knob_t knob;   // whose control and stored values count
};

extern const std::array<GroupRow_t, GroupsNum> groupTable;
extern const std::array<KnobRow_t, KnobsNum> knobTable;
extern const std::array<PresetRow_t, 2> presetTable;
extern const std::array<TagRow_t, 14> tagTable;

// The control of a slot from the library; false when the model has none.
bool knobControl(dvkCommLib::CommLib* lib, Knob_t knob, dvkCommLib::CompensationControl_t& control);

// The knob's label: the control's name, with " [" prefix unit "]" when it has a unit.
std::string compensationControlLabel(const dvkCommLib::CompensationControl_t& control);

} // namespace compensations

#endif

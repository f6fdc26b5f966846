#ifndef CLAMPSWITCHTABLE_H
#define CLAMPSWITCHTABLE_H

#include <vector>

// Switching the clamp mode, as data: what leaving the mode in force does, what entering the
// new one does, and the tail every real switch ends with. The main window runs the steps in
// this order, which is the order the device, the protocol lists and the panels see them.
namespace ClampSwitch {

enum Mode_t : int { VoltageClamp = 0, ZeroCurrentClamp = 1, CurrentClamp = 2, ModesNum = 3 };

enum Step_t : int {
    // The deferred front-end switch of current clamp.
    ClearPendingCurrent,
    SetPendingCurrent,
    // Protocol lists.
    ReleaseVoltageList, // inhibitProtocols(false)
    ReleaseCurrentList,
    InhibitVoltageList, // inhibitProtocols(true)
    InhibitCurrentList,
    StopVoltageList,
    StopCurrentList,
    StartZeroCurrentProtocol, // the current list's "ihold0", unrecorded
    RecordFromVoltageList,    // the recorder takes that list's recording settings
    RecordFromCurrentList,
    // The zero-current cause; each change re-evaluates the docks.
    ClearRestingPotential, // only when raised
    RaiseRestingPotential,
    // Device front end.
    VcCurrentRangeInForce, // the voltage-clamp current range of the applied controls
    VcCurrentRangeLast,    // the last voltage-clamp current range
    VoltageStimulusOn,
    VoltageStimulusOff,
    CurrentStimulusOn,
    CurrentStimulusOff,
    VoltageReaderOn,
    VoltageReaderOff,
    CurrentReaderOn,
    CurrentReaderOff,
    VoltageClampSources, // channel-source entries 0 and 1
    CurrentClampSources, // entries 2 and 3
    // Panels.
    CompensationsModality,
    RecordModality, // into the applied controls
    SaveAndDeactivateVoltageHold,
    ShowVoltageHoldAsSaved, // shown, with the activation it had when voltage clamp was left
    HideVoltageHold,
    ShowCurrentHold,
    HideAndDeactivateCurrentHold,
    DeactivateCurrentHold,
    VoltageHoldTitle, // "V-Hold tuner"
    CurrentHoldTitle, // "I-Hold tuner"
    ProtocolDockModality,
    PlotWindowModality,
    DisableTrigger,
};

using Steps = std::vector<Step_t>;

// The steps of a switch from `from` to `to`. A switch to the mode in force only keeps the
// new mode's first guard, if it has one; an unknown mode gives no steps.
Steps stepsOf(int from, int to);

} // namespace ClampSwitch

#endif

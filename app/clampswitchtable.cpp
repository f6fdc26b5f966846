#include "clampswitchtable.h"

#include <array>
#include <cstddef>

namespace ClampSwitch {
namespace {

struct Row_t {
    // Run whatever the mode in force, even when it is this one.
    Steps guard;
    // Leaving each mode in force for this one; the entry of this mode itself is unused.
    std::array<Steps, ModesNum> leave;
    Steps enter;
};

// Zero-current clamp inhibits both lists and holds its cause; leaving it undoes both.
const Steps LeaveZeroCurrentClamp{ReleaseVoltageList, ReleaseCurrentList, StopCurrentList, ClearRestingPotential};
// The voltage tuner's activation comes back when voltage clamp does.
const Steps LeaveVoltageClamp{StopVoltageList, SaveAndDeactivateVoltageHold};

const std::array<Row_t, ModesNum> Table{{
    // Voltage clamp.
    {{},
     {{{},
       LeaveZeroCurrentClamp,
       // A current application still pending would switch the front end back to current clamp
       // when the current list's stop protocol reports its current.
       {ClearPendingCurrent, StopCurrentList}}},
     {VcCurrentRangeInForce, CurrentStimulusOff, VoltageReaderOff, CurrentReaderOn, VoltageStimulusOn,
      VoltageClampSources, CompensationsModality, RecordModality, StopVoltageList, RecordFromVoltageList,
      // The current tuner goes first: both shown at once would widen the dock, and the window.
      HideAndDeactivateCurrentHold, ShowVoltageHoldAsSaved, VoltageHoldTitle}},
    // Zero-current clamp: the voltage stimulus is off and the resting potential is read.
    {{ClearPendingCurrent},
     {{LeaveVoltageClamp, {}, {StopCurrentList}}},
     {VcCurrentRangeLast, VoltageStimulusOff, CurrentReaderOff, CurrentStimulusOff, VoltageReaderOn,
      CurrentClampSources, CompensationsModality, RecordModality, InhibitVoltageList, InhibitCurrentList,
      StartZeroCurrentProtocol, RaiseRestingPotential, RecordFromCurrentList, DeactivateCurrentHold}},
    // Current clamp: the current stimulus waits for a current to be applied.
    {{ClearPendingCurrent},
     {{LeaveVoltageClamp, LeaveZeroCurrentClamp, {}}},
     {VcCurrentRangeLast, VoltageStimulusOff, CurrentReaderOff, VoltageReaderOn, CurrentClampSources,
      CompensationsModality, RecordModality, StopCurrentList, SetPendingCurrent, RecordFromCurrentList,
      HideVoltageHold, ShowCurrentHold, CurrentHoldTitle}},
}};

const Steps CommonTail{ProtocolDockModality, PlotWindowModality, DisableTrigger};

bool known(int mode) {
    return mode >= 0 && mode < ModesNum;
}

void append(Steps& steps, const Steps& more) {
    steps.insert(steps.end(), more.begin(), more.end());
}

} // namespace

Steps stepsOf(int from, int to) {
    if (!known(to)) {
        return {};
    }
    const Row_t& row = Table[static_cast<std::size_t>(to)];
    Steps steps = row.guard;
    if (from == to) {
        return steps;
    }
    if (known(from)) {
        append(steps, row.leave[static_cast<std::size_t>(from)]);
    }
    append(steps, row.enter);
    append(steps, CommonTail);
    return steps;
}

} // namespace ClampSwitch

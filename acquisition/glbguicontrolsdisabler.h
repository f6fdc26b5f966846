#ifndef GLBGUICONTROLSDISABLER_H
#define GLBGUICONTROLSDISABLER_H

#include <QMetaType>

#include <cstdint>

// Why the control docks are disabled; one cause is raised and cleared at a time.
enum GlbGuiControlsDisabler_t : int32_t {
    DisablerFwReset = 0,
    DisablerOffsetCompensation = 1,
    DisablerRestingPotential = 2
};

Q_DECLARE_METATYPE(GlbGuiControlsDisabler_t)

#endif

#ifndef CLAMPMODEINDEX_H
#define CLAMPMODEINDEX_H

// The clamping modes by their index in the device's list of modes.
namespace ClampModeIndex {
constexpr int VoltageClamp = 0;
constexpr int ZeroCurrentClamp = 1;
constexpr int CurrentClamp = 2;
} // namespace ClampModeIndex

#endif

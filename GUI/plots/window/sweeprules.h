#ifndef SWEEPRULES_H
#define SWEEPRULES_H

#include "curve.h"

// Which episodic sweeps show and in which look, from list indices alone. The curve of sweep
// s and channel i of a kind with n channels sits at index s * n + i of that kind's list.
namespace SweepRules {

constexpr CurveType_t NewestSweep = 0; // blue
constexpr CurveType_t OlderSweep = 1;  // dark grey

inline int sweepOf(int index, int channels) {
    return channels > 0 ? index / channels : 0;
}

// Persistence P over lists laid out for S sweeps: with P > 0 only the last P sweeps show,
// the last one as the newest; with P = 0 every sweep shows as the newest.
bool shownUnderPersistence(int sweep, int sweeps, int persistence);
CurveType_t typeUnderPersistence(int sweep, int sweeps, int persistence);

// Visibility combo entry `selection`: 0 shows every sweep, k only sweep k - 1, and -1 (an
// empty combo) none.
bool shownUnderSelection(int sweep, int selection);

// Whether a list of `listSize` entries for `channels` channels has room for every entry of
// sweep `sweep` (-1, before the first sweep, has none).
bool sweepFits(int sweep, int listSize, int channels);

} // namespace SweepRules

#endif

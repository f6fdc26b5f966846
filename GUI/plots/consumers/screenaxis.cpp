/*
 * Turns a displayed duration and sampling rate into the frame count, decimation factor, point
 * count and time values of a screen of at most ScreenPoints points.
 */
#include "screenaxis.h"

#include <climits>
#include <cmath>

namespace {
// The largest frame count whose factors (gap-free and episodic) still fit an int.
constexpr int64_t MaxFrames = int64_t(ScreenPoints) * (INT_MAX - 1);
} // namespace

int64_t screenFrames(double durationS, double rateHz) {
    const double frames = durationS * rateHz;
    if (!(frames > 0.0)) { // also a NaN
        return 0;
    }
    if (frames >= static_cast<double>(MaxFrames)) {
        return MaxFrames;
    }
    // For example, 0.5 s at 20001 Hz is 10000.5 frames, which rounds to 10001.
    return std::llround(frames);
}

int gapFreeFactor(int64_t frames) {
    if (frames <= 0) {
        return 1;
    }
    // Ceiling of frames / ScreenPoints: with 8192 screen points, 8192 frames give 1 and 8193 give
    // 2, leaving 4096 points.
    return static_cast<int>((frames - 1) / ScreenPoints + 1);
}

int gapFreePoints(int64_t frames, int factor) {
    return frames <= 0 ? 0 : static_cast<int>(frames / factor);
}

int episodicFactor(int64_t frames) {
    // Floor plus one, so 8192 frames give 2 here, unlike gapFreeFactor().
    return static_cast<int>((frames < 0 ? 0 : frames) / ScreenPoints + 1);
}

void fillTimeAxis(double* axis, int points, int factor, double rateHz) {
    const double step = factor / rateHz;
    for (int i = 0; i < points; i++) {
        axis[i] = i * step;
    }
}

#ifndef SCREENAXIS_H
#define SCREENAXIS_H

#include <cstdint>

// The live plots draw at most this many points per channel and screen or sweep.
constexpr int ScreenPoints = 8192;

// Frames in `durationS` seconds at `rateHz`: the nearest integer, halves away from zero.
// Computed in 64 bits and clamped, so that the decimation factors below fit an int
// whatever duration repeated zoom-outs reach.
int64_t screenFrames(double durationS, double rateHz);

// Gap-free: the smallest factor c with frames / c <= ScreenPoints (1 for no frames), and
// the points a screen then holds.
int gapFreeFactor(int64_t frames);
int gapFreePoints(int64_t frames, int factor);

// Episodic: frames / ScreenPoints + 1.
int episodicFactor(int64_t frames);

// Entry i becomes the time in seconds of the i-th taken frame: i * factor / rate.
void fillTimeAxis(double* axis, int points, int factor, double rateHz);

#endif

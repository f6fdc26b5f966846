#ifndef FASTESTMODELFRAMES_H
#define FASTESTMODELFRAMES_H

// The frames of the fastest model the analyses are measured on: 8 current and 8 voltage
// channels at 200 kHz, and an analysis window of 10,000 frames.
constexpr int Currents = 8;
constexpr int Voltages = 8;
constexpr int FrameValues = Currents + Voltages;
constexpr double Rate = 200000.0; // frames per second
constexpr int WindowFrames = 10000;

#endif

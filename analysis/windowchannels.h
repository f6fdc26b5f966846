#ifndef WINDOWCHANNELS_H
#define WINDOWCHANNELS_H

// Value offsets within a frame (voltage channels first, then current channels) of the
// selected channels, or -1 for a channel the device does not have: a selection beyond the
// device's channels would read another channel's values.

inline int voltageOffsetOf(int channel, unsigned int voltageChannels) {
    return channel >= 0 && static_cast<unsigned int>(channel) < voltageChannels ? channel : -1;
}

inline int currentOffsetOf(int channel, unsigned int voltageChannels, unsigned int currentChannels) {
    return channel >= 0 && static_cast<unsigned int>(channel) < currentChannels
               ? static_cast<int>(voltageChannels) + channel
               : -1;
}

#endif

#ifndef DECIMATOR_H
#define DECIMATOR_H

// Takes the last frame of every group of `factor` consecutive frames, the groups running on
// across chunks, so a screen shows evenly spaced frames whatever the chunk sizes.
class Decimator {
public:
    // A new factor (at least 1) starts a new group.
    void reset(int factor);
    // The next frame starts a new group.
    void restart() { counter = 0; }
    int factor() const { return c; }

    // Moves `pos` (a value index at a frame start) onto the next taken frame of a chunk of
    // `n` values in frames of `frameLen`, and answers true; false when the chunk holds no
    // taken frame from `pos` on (the frames passed over count towards the next chunk).
    // The caller steps `pos` past a taken frame itself.
    bool next(int n, int& pos, int frameLen) {
        if (pos >= n) {
            return false;
        }
        const int remaining = c - 1 - counter;
        const int frames = (n - pos) / frameLen;
        if (frames <= remaining) {
            counter += frames;
            pos = n;
            return false;
        }
        counter = 0;
        pos += remaining * frameLen;
        return true;
    }

private:
    int c = 1;
    int counter = 0;
};

#endif

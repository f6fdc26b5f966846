// Screen widths of both plot consumers, and the decimation that runs on across chunks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "decimator.h"
#include "screenaxis.h"

namespace {

// Each row holds a duration and a sample rate as input, followed by the frame count, gap-free
// factor, gap-free point count and episodic factor that are expected from them.
struct AxisCase {
    double seconds;
    double hertz;
    int64_t frames;
    int gapFreeFactor;
    int gapFreePoints;
    int episodicFactor;
};

TEST(ScreenAxis, FactorsAndPointsOfBothConsumers) {
    // 2 s at 10000 Hz gives 20000 frames, the gap-free factor is 3, and 20000 / 3 truncates to
    // 6666 points. The rows at 8191, 8192 and 8193 frames mark the borders: the gap-free factor
    // stays 1 up to 8192 and becomes 2 at 8193, giving 8193 / 2 = 4096 points, while the episodic
    // factor is already 2 at 8192. A negative duration gives no frames.
    const AxisCase cases[] = {
        {2.0, 10000.0, 20000, 3, 6666, 3},
        {0.0, 10000.0, 0, 1, 0, 1},
        {1.0, 8191.0, 8191, 1, 8191, 1},
        {1.0, 8192.0, 8192, 1, 8192, 2},
        {1.0, 8193.0, 8193, 2, 4096, 2},
        {0.25, 2.0, 1, 1, 1, 1}, // 0.5 frames: halves away from zero
        {-1.0, 10000.0, 0, 1, 0, 1},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at " << c.hertz << " Hz");
        // The factor is derived from the frame count and then passed on, so gapFreePoints is
        // always checked against the factor that gapFreeFactor chose.
        const int64_t n = screenFrames(c.seconds, c.hertz);
        EXPECT_EQ(n, c.frames);
        const int factor = gapFreeFactor(n);
        EXPECT_EQ(factor, c.gapFreeFactor);
        EXPECT_EQ(gapFreePoints(n, factor), c.gapFreePoints);
        EXPECT_EQ(episodicFactor(n), c.episodicFactor);
    }
}

TEST(ScreenAxis, HugeDurationsKeepAPositiveFactorAndAtMostAScreen) {
    // Thirteen zoom-outs from 2 s, and far beyond.
    for (double seconds : {2.0 * 8192, 1e6, 1e12, 1e300}) {
        SCOPED_TRACE(seconds);
        const int64_t n = screenFrames(seconds, 200000.0);
        ASSERT_GT(n, 0);
        const int factor = gapFreeFactor(n);
        EXPECT_GE(factor, 1);
        const int points = gapFreePoints(n, factor);
        EXPECT_GT(points, 0);
        EXPECT_LE(points, ScreenPoints);
        EXPECT_GE(episodicFactor(n), 1);
        // Dividing the frame count by the episodic factor must fit one screen, just as the
        // gap-free point count must.
        EXPECT_LE(n / episodicFactor(n), ScreenPoints);
    }
    // A NaN duration is expected to give zero frames rather than an undefined conversion.
    EXPECT_EQ(screenFrames(std::nan(""), 1000.0), 0);
}

TEST(ScreenAxis, TimeAxisStepsByTheFactorOverTheRate) {
    std::vector<double> axis(ScreenPoints, -1.0);
    // 6666 points at factor 3 and 10000 Hz step by 3 / 10000 = 0.0003 s. The axis is prefilled
    // with -1, so index 6666 proves nothing is written past the count.
    fillTimeAxis(axis.data(), 6666, 3, 10000.0);
    EXPECT_DOUBLE_EQ(axis[0], 0.0);
    EXPECT_DOUBLE_EQ(axis[1], 0.0003);
    EXPECT_DOUBLE_EQ(axis[6665], 6665 * 0.0003);
    EXPECT_EQ(axis[6666], -1.0);
}

// Frames of `frameLen` values numbered from 1 across chunks; the numbers of the taken ones.
std::vector<int> takenFrames(int factor, int framesPerChunk, int chunks, int frameLen) {
    // Every value in a frame equals its frame number, so the value at pos names the frame and the
    // check below confirms that pos lands on a frame's first value.
    Decimator decimator;
    decimator.reset(factor);
    std::vector<int> taken;
    int frameNumber = 1;
    for (int k = 0; k < chunks; k++) {
        std::vector<double> chunk;
        for (int f = 0; f < framesPerChunk; f++, frameNumber++) {
            for (int i = 0; i < frameLen; i++) {
                chunk.push_back(frameNumber);
            }
        }
        int pos = 0;
        // The decimator is given the chunk length, the position and the frame length, and may move
        // pos. After each taken frame the loop steps past it before asking again.
        while (decimator.next(static_cast<int>(chunk.size()), pos, frameLen)) {
            EXPECT_EQ(chunk[pos], chunk[pos + frameLen - 1]) << "not a frame start";
            taken.push_back(static_cast<int>(chunk[pos]));
            pos += frameLen;
        }
    }
    return taken;
}

TEST(Decimator, TakesTheLastFrameOfEveryGroupAcrossChunkBorders) {
    struct Case {
        int factor, framesPerChunk, chunks, frameLen;
        std::vector<int> taken;
    };
    // In the first row, 4 chunks of 4 frames give frames 1 to 16, and every third is taken: 3, 6,
    // 9, 12 and 15. The group count carries over chunk borders, so frame 6, the second of chunk 2,
    // is taken, while frame 16 leaves a group unfinished. With one-frame chunks and factor 5, only
    // frames 5 and 10 of 11 come out.
    const Case cases[] = {
        {3, 4, 4, 2, {3, 6, 9, 12, 15}},
        {3, 4, 4, 16, {3, 6, 9, 12, 15}},
        {1, 3, 2, 8, {1, 2, 3, 4, 5, 6}},
        {5, 1, 11, 2, {5, 10}},
        {2, 7, 2, 1, {2, 4, 6, 8, 10, 12, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "c = " << c.factor << ", " << c.framesPerChunk << "-frame chunks");
        EXPECT_EQ(takenFrames(c.factor, c.framesPerChunk, c.chunks, c.frameLen), c.taken);
    }
}

TEST(Decimator, RestartBeginsANewGroup) {
    Decimator decimator;
    decimator.reset(3);
    int pos = 0;
    // Two frames of a three-frame group are counted, and nothing is taken yet.
    EXPECT_FALSE(decimator.next(4, pos, 2));
    // Restarting drops those two counted frames, so the next two-frame chunk again completes no
    // group, and only the third chunk's first frame finishes one at pos 0.
    decimator.restart();
    pos = 0;
    EXPECT_FALSE(decimator.next(4, pos, 2)); // 2 of 3 again
    pos = 0;
    ASSERT_TRUE(decimator.next(4, pos, 2));
    EXPECT_EQ(pos, 0);
}

} // namespace

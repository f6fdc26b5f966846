#ifndef ABFTESTSUPPORT_H
#define ABFTESTSUPPORT_H

#include "abf.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace abftest {

// Little-endian reads from the bytes of a written file. A file that cannot be read, or a read
// past its end, fails the test and reads as zeros: the test goes on to its own end.
struct FileBytes {
    QByteArray d;

    explicit FileBytes(const QString& path) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            d = f.readAll();
        } else {
            ADD_FAILURE() << "cannot read " << path.toStdString();
        }
    }
    bool found() const { return !d.isEmpty(); }
    bool holds(qint64 off, qint64 width) const {
        if (off >= 0 && width >= 0 && off + width <= d.size()) {
            return true;
        }
        ADD_FAILURE() << "a read of " << width << " bytes at " << off << " is beyond the file's " << d.size()
                      << " bytes";
        return false;
    }
    uint64_t le(qint64 off, int width) const {
        if (!holds(off, width)) {
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < width; ++i) {
            v |= uint64_t(uint8_t(d.at(int(off + i)))) << (8 * i);
        }
        return v;
    }
    int16_t i16(qint64 off) const { return int16_t(le(off, 2)); }
    uint16_t u16(qint64 off) const { return uint16_t(le(off, 2)); }
    int32_t i32(qint64 off) const { return int32_t(le(off, 4)); }
    uint32_t u32(qint64 off) const { return uint32_t(le(off, 4)); }
    int64_t i64(qint64 off) const { return int64_t(le(off, 8)); }
    float f32(qint64 off) const {
        const uint32_t bits = u32(off);
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    // The NUL-ended text at `off`, or what is left of the file.
    QByteArray text(qint64 off) const {
        if (!holds(off, 0)) {
            return {};
        }
        return QByteArray(d.constData() + off, int(qstrnlen(d.constData() + off, uint(d.size() - off))));
    }

    struct Section {
        uint32_t block;
        uint32_t bytes;
        int64_t entries;
        bool operator==(const Section& o) const { return block == o.block && bytes == o.bytes && entries == o.entries; }
    };
    Section section(int index) const {
        const qint64 off = 76 + 16 * index;
        return {u32(off), u32(off + 4), i64(off + 8)};
    }
    qint64 start(int index) const { return qint64(section(index).block) * 512; }
    // The end of the last byte any section describes.
    qint64 describedEnd() const {
        qint64 end = 0;
        for (int index = 0; index < abf::SectionCount; ++index) {
            const Section s = section(index);
            if (s.entries > 0) {
                end = std::max(end, start(index) + qint64(s.bytes) * s.entries);
            }
        }
        return end;
    }
    // The strings of the strings block, in order (index 1 first).
    std::vector<QByteArray> strings() const {
        std::vector<QByteArray> out;
        qint64 off = start(abf::StringsSection) + 44;
        const int count = int(u32(start(abf::StringsSection) + 8));
        for (int i = 0; i < count; ++i) {
            out.push_back(text(off));
            off += out.back().size() + 1;
        }
        return out;
    }
};

inline AbfSetup fixedSetup(unsigned currents, unsigned voltages, bool episodic) {
    AbfSetup s;
    s.episodic = episodic;
    s.samplingIntervalUs = 50.0f;
    s.currentChannels = currents;
    s.voltageChannels = voltages;
    s.currentRange.max = 200.0;
    s.currentRange.min = -200.0;
    s.currentRange.prefix = 1;
    s.currentRange.unit = "A";
    s.voltageRange.max = 500.0;
    s.voltageRange.min = -500.0;
    s.voltageRange.prefix = 4;
    s.voltageRange.unit = "V";
    s.startTime = QDateTime(QDate(2021, 3, 5), QTime(14, 7, 9, 250));
    s.guid = QUuid(QStringLiteral("{12345678-9abc-def0-1122-334455667788}"));
    return s;
}

// A pattern that sweeps the whole 16-bit range and differs between channels.
inline int16_t sampleCode(qint64 frame, int channel) {
    return int16_t(uint16_t((frame * 131 + channel * 7919) & 0xFFFF));
}

// Appends frames [first, first + frames) in blocks of whole frames of at most 4096 samples.
inline bool writeFrames(ABF& file, qint64 first, qint64 frames, int channels) {
    std::vector<int16_t> block(4096);
    const qint64 perBlock = 4096 / channels;
    for (qint64 f = first; f < first + frames; f += perBlock) {
        const qint64 n = std::min(perBlock, first + frames - f);
        for (qint64 i = 0; i < n; ++i) {
            for (int c = 0; c < channels; ++c) {
                block[std::size_t(i * channels + c)] = sampleCode(f + i, c);
            }
        }
        if (file.WriteRawData(block.data(), 2, int(n * channels)) != ABF::Done) {
            return false;
        }
    }
    return true;
}

// Runs `body` in a forked child that ends with _exit, as a killed recorder would; true when
// the child's body answered true.
inline bool runInChild(const std::function<bool()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace abftest

#endif

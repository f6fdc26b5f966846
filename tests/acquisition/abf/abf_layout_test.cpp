// Byte-level checks of written files against the ABF 2 layout, with a fixed date and GUID.
#include "abftestsupport.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using abftest::FileBytes;

namespace {

// One expected field: offset, type ('h' i16, 'H' u16, 'i' i32, 'I' u32, 'q' i64, 'f' float,
// 'b' byte, 's' text) and value.
struct Field {
    // Every numeric type is carried in a double; text is read only for 's'.
    qint64 off;
    char type;
    double value;
    const char* text = nullptr;
};

// Checks every listed field and that every other byte of the region is 0.
void expectRegion(const FileBytes& f, qint64 base, int size, const std::vector<Field>& fields, const std::string& what) {
    // The region must lie wholly inside the file. The ASSERT returns only from this function.
    ASSERT_LE(base + size, f.d.size()) << what;
    // Bytes covered by a listed field are marked so the rest can be required to be zero, which
    // catches stray writes anywhere in the region.
    std::vector<bool> listed(std::size_t(size), false);
    for (const Field& x : fields) {
        const qint64 at = base + x.off;
        int width = 0;
        switch (x.type) {
        case 'h': EXPECT_EQ(f.i16(at), int16_t(x.value)) << what << " @" << x.off; width = 2; break;
        case 'H': EXPECT_EQ(f.u16(at), uint16_t(x.value)) << what << " @" << x.off; width = 2; break;
        case 'i': EXPECT_EQ(f.i32(at), int32_t(x.value)) << what << " @" << x.off; width = 4; break;
        case 'I': EXPECT_EQ(f.u32(at), uint32_t(x.value)) << what << " @" << x.off; width = 4; break;
        case 'q': EXPECT_EQ(f.i64(at), int64_t(x.value)) << what << " @" << x.off; width = 8; break;
        case 'f': EXPECT_EQ(f.f32(at), float(x.value)) << what << " @" << x.off; width = 4; break;
        case 'b': EXPECT_EQ(uint8_t(f.d.at(int(at))), uint8_t(x.value)) << what << " @" << x.off; width = 1; break;
        case 's':
            // The width is the text's strlen, so a terminator is not listed and is checked later
            // as an unlisted zero byte.
            width = int(std::strlen(x.text));
            EXPECT_EQ(f.d.mid(int(at), width), QByteArray(x.text)) << what << " @" << x.off;
            break;
        }
        for (int i = 0; i < width; ++i) {
            listed[std::size_t(x.off + i)] = true;
        }
    }
    for (int i = 0; i < size; ++i) {
        if (!listed[std::size_t(i)]) {
            EXPECT_EQ(f.d.at(int(base + i)), 0) << what << " unlisted byte " << i;
        }
    }
}

// One expected entry of the section table: section index, first block, bytes per entry and entry
// count.
struct Sec {
    int index;
    uint32_t block, bytes;
    int64_t entries;
};

// The fixed fields of block 0, with the episode count at offset 12 and each listed section's table
// entry.
std::vector<Field> fileInfoFields(uint32_t episodes, const std::vector<Sec>& sections) {
    std::vector<Field> v = {
        {0, 's', 0, "ABF2"}, {4, 'I', 0x02060000}, {8, 'I', 512}, {12, 'I', double(episodes)},
        {16, 'I', 20210305}, {20, 'I', ((14 * 60 + 7) * 60 + 9) * 1000 + 250}, {28, 'h', 1}, {30, 'h', 0},
        {40, 'I', 0x12345678}, {44, 'H', 0x9abc}, {46, 'H', 0xdef0}, {56, 'I', 0x01021700}, {60, 'I', 1},
    };
    const uint8_t guidTail[] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    for (int i = 0; i < 8; ++i) {
        // Bytes 48 to 55 hold the last eight bytes of the fixed GUID, after the three words at 40,
        // 44 and 46.
        v.push_back({48 + i, 'b', double(guidTail[i])});
    }
    for (const Sec& s : sections) {
        // Section n's entry lies at 76 + 16n: u32 block, u32 bytes, i64 entries. Sections left out
        // of the list must be all zero.
        const qint64 off = 76 + 16 * s.index;
        v.push_back({off, 'I', double(s.block)});
        v.push_back({off + 4, 'I', double(s.bytes)});
        v.push_back({off + 8, 'q', double(s.entries)});
    }
    return v;
}

std::vector<Field> protocolFields(bool episodic, int sweeps, int samplesPerEpisode) {
    // Gap-free and episodic setups differ here only at offsets 0, 14 and 38, plus the sweep and
    // samples-per-episode values passed in.
    return {
        {0, 'h', episodic ? 5.0 : 3.0}, {2, 'f', 50.0}, {10, 'I', 1}, {14, 'f', episodic ? 50.0 : 0.0},
        {22, 'i', double(samplesPerEpisode)}, {26, 'i', 16}, {30, 'i', double(sweeps)}, {34, 'i', 1},
        {38, 'i', episodic ? 1.0 : 0.0}, {78, 'h', 1}, {86, 'i', 16384}, {100, 'f', 1.0}, {104, 'i', 5},
        {110, 'I', 0x3EE66666}, {114, 'f', 1.0}, {118, 'i', 32768}, {122, 'i', 32768}, {126, 'h', 2},
        {136, 'h', 1}, {150, 'h', 1}, {156, 'h', 64}, {158, 'i', 1}, {166, 'f', 0.1}, {172, 'h', -1},
        {176, 'h', 2}, {198, 'h', 16}, {200, 'h', 4}, {202, 'h', 16}, {204, 'h', 8}, {206, 'h', 1},
    };
}

std::vector<Field> adcFields(int k, float rangeMax, int nameIndex, int unitsIndex) {
    // The channel index appears at offsets 0 and 24. Offset 40 is 0.45 / rangeMax computed in
    // float, so a range of 200 gives 0.00225.
    return {
        {0, 'h', double(k)}, {6, 'f', 1.0}, {10, 'f', 100000.0}, {24, 'h', double(k)}, {28, 'f', 1.0},
        {32, 'f', 1.0}, {40, 'f', double(0.45f / rangeMax)}, {48, 'f', 1.0}, {56, 'f', 100000.0},
        {66, 'f', 100000.0}, {74, 'i', double(nameIndex)}, {78, 'i', double(unitsIndex)},
    };
}

std::vector<Field> dacFields(int d, int firstString) {
    // Each DAC uses two consecutive string indices, firstString and the one after it.
    return {
        {0, 'h', double(d)}, {8, 'f', 20.0}, {16, 'f', 1.0}, {24, 'i', double(firstString)},
        {28, 'i', double(firstString + 1)}, {46, 'f', 1.0}, {82, 'f', 10.0}, {94, 'h', 1}, {104, 'h', 4},
        {106, 'f', 100.0}, {122, 'f', 100.0}, {126, 'f', 100.0},
    };
}

const std::vector<Field> statsRegionFields = {
    {4, 'h', 1}, {6, 'h', 1}, {10, 'h', 1}, {14, 'h', -3}, {24, 'i', 3}, {36, 'h', 10}, {38, 'h', 90},
    {40, 'h', 10}, {42, 'h', 90}, {44, 'h', -2}, {46, 'h', -1}, {48, 'h', -1},
};

// Trace records start at offset 104 and are 34 bytes apart, each beginning with its name; the
// trace count is at 650.
std::vector<Field> scopeFields(const std::vector<const char*>& traceNames) {
    std::vector<Field> v = {
        {0, 'I', 8}, {48, 'f', 1.0}, {52, 'H', 1}, {64, 'h', -11}, {66, 'h', 400}, {68, 'b', 32},
        {72, 's', 0, "Arial"}, {648, 'h', 70}, {650, 'h', double(traceNames.size())}, {652, 'h', 1},
    };
    const uint32_t colors[] = {0x00FFFFFF, 0x00C0C0C0, 0x00000008, 0x000000FF, 0x00000000,
                               0x000000FF, 0x00C0C0C0, 0x00000000, 0x00F0F0F0, 0x00A0A0A0};
    const uint32_t colorsEx[] = {0x00000000, 0x00000080, 0x00008000, 0x00008080, 0x00800000,
                                 0x00800080, 0x00808000, 0x00808080, 0x000000FF, 0x00808000};
    // The two ten-entry colour tables lie at offsets 4 and 658, four bytes per colour.
    for (int i = 0; i < 10; ++i) {
        v.push_back({4 + 4 * i, 'I', double(colors[i])});
        v.push_back({658 + 4 * i, 'I', double(colorsEx[i])});
    }
    for (std::size_t k = 0; k < traceNames.size(); ++k) {
        const qint64 t = 104 + 34 * qint64(k);
        v.push_back({t, 's', 0, traceNames[k]});
        v.push_back({t + 12, 'h', double(k)});
        v.push_back({t + 14, 'I', 0x00FF0000});
        v.push_back({t + 18, 'b', 1});
        v.push_back({t + 22, 'f', 0.2});
        v.push_back({t + 26, 'f', 1.0});
    }
    return v;
}

class AbfLayoutTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Opens, writes the header sections and `frames` frames of the test pattern.
    void record(ABF& file, const QString& name, const AbfSetup& setup, qint64 frames) {
        ASSERT_EQ(file.Open(name, QIODevice::WriteOnly | QIODevice::Truncate), ABF::Done);
        ASSERT_EQ(file.initSections(setup), ABF::Done);
        // A frame holds one sample per current channel and one per voltage channel.
        ASSERT_TRUE(abftest::writeFrames(file, 0, frames, int(setup.currentChannels + setup.voltageChannels)));
    }

    QTemporaryDir dir;
};

TEST_F(AbfLayoutTest, GapFreeOneAndOneChannelHasEveryStructureAtItsBlock) {
    ABF file;
    // 500 frames of two channels give the 1000 data entries expected below.
    record(file, path("g.abf"), abftest::fixedSetup(1, 1, false), 500);
    ASSERT_EQ(file.finalize(0), ABF::Done);
    const FileBytes f(path("g.abf"));

    // A section with no entries, such as the tag section here, still reports its entry size but
    // has block 0.
    expectRegion(f, 0, 512,
                 fileInfoFields(1, {{abf::ProtocolSection, 1, 512, 1}, {abf::AdcSection, 2, 128, 2},
                                    {abf::DacSection, 3, 256, 2}, {abf::StatsRegionSection, 4, 128, 1},
                                    {abf::StringsSection, 5, 114, 21}, {abf::ScopeSection, 6, 769, 1},
                                    {abf::DataSection, 8, 2, 1000}, {abf::TagSection, 0, 64, 0}}),
                 "file information");
    expectRegion(f, 512, 512, protocolFields(false, 1, 512), "protocol");
    // The second ADC entry follows 128 bytes after the first, with range 500 and strings 4 and 5.
    std::vector<Field> adc = adcFields(0, 200.0f, 2, 3);
    for (Field x : adcFields(1, 500.0f, 4, 5)) {
        x.off += 128;
        adc.push_back(x);
    }
    expectRegion(f, 2 * 512, 512, adc, "ADC");
    // The DAC entries are 256 bytes apart and take strings 6–7 and 8–9.
    std::vector<Field> dac = dacFields(0, 6);
    for (Field x : dacFields(1, 8)) {
        x.off += 256;
        dac.push_back(x);
    }
    expectRegion(f, 3 * 512, 512, dac, "DAC");
    expectRegion(f, 4 * 512, 512, statsRegionFields, "statistics region");
    // The 769-byte scope entry spills into a second block, so the checked region spans blocks 6
    // and 7.
    expectRegion(f, 6 * 512, 1024, scopeFields({"I 1", "V 1"}), "scope");

    // The strings block: header counts and the 21 strings in index order.
    const qint64 s = 5 * 512;
    EXPECT_EQ(f.d.mid(int(s), 4), QByteArray("SSCH"));
    EXPECT_EQ(f.u32(s + 4), 1u);
    // The header holds 21 strings. Their bytes, 114 − 44 = 70, come from 22 for the first five
    // strings plus eight DAC pairs of 6 bytes each ("Vc" and "mV", each with its terminator).
    EXPECT_EQ(f.u32(s + 8), 21u);
    EXPECT_EQ(f.u32(s + 12), 7u);
    EXPECT_EQ(f.u32(s + 16), 114u - 44u);
    std::vector<QByteArray> expected = {"Morvane", "I 1", "pA", "V 1", "mV"};
    for (int d = 0; d < 8; ++d) {
        expected.insert(expected.end(), {"Vc", "mV"});
    }
    EXPECT_EQ(f.strings(), expected);
    for (int i = 114; i < 512; ++i) {
        ASSERT_EQ(f.d.at(int(s + i)), 0) << "strings byte " << i;
    }

    // Samples follow in frame order from block 8; the last data block is padded with zeros.
    for (qint64 frame = 0; frame < 500; ++frame) {
        for (int c = 0; c < 2; ++c) {
            // Samples are interleaved: sample c of frame n is at byte 8 × 512 + 2 × (2n + c).
            ASSERT_EQ(f.i16(8 * 512 + 2 * (frame * 2 + c)), abftest::sampleCode(frame, c)) << frame;
        }
    }
    // 2000 sample bytes need four blocks (2048), so the file ends at block 12 after 48 zero bytes
    // of padding.
    EXPECT_EQ(f.d.size(), (8 + 4) * 512);
    EXPECT_EQ(f.d.mid(8 * 512 + 2000), QByteArray(4 * 512 - 2000, '\0'));
}

// 16 ADC entries of 128 bytes fill blocks 2 to 5. That pushes the DAC to block 6, statistics to 7,
// strings to 8, scope to 9–10 and data to 11.
TEST_F(AbfLayoutTest, EightAndEightChannelsTakeFourAdcBlocks) {
    ABF file;
    record(file, path("w.abf"), abftest::fixedSetup(8, 8, false), 10);
    ASSERT_EQ(file.finalize(0), ABF::Done);
    const FileBytes f(path("w.abf"));

    // 49 strings are 1 plus two for each of the 16 channels plus two for each of the 8 DACs. Ten
    // frames of 16 channels give 160 data entries.
    const std::vector<std::pair<int, FileBytes::Section>> sections = {
        {abf::ProtocolSection, {1, 512, 1}}, {abf::AdcSection, {2, 128, 16}}, {abf::DacSection, {6, 256, 2}},
        {abf::StatsRegionSection, {7, 128, 1}}, {abf::StringsSection, {8, 212, 49}},
        {abf::ScopeSection, {9, 769, 1}}, {abf::DataSection, {11, 2, 160}}, {abf::TagSection, {0, 64, 0}},
    };
    for (const auto& s : sections) {
        EXPECT_EQ(f.section(s.first), s.second) << "section " << s.first;
    }
    const std::vector<QByteArray> strings = f.strings();
    ASSERT_EQ(strings.size(), 49u);
    for (int k = 0; k < 16; ++k) {
        const qint64 entry = 2 * 512 + 128 * k;
        EXPECT_EQ(f.i16(entry), k);
        // String indices stored in the ADC entries count from 1, hence the − 1.
        EXPECT_EQ(strings[std::size_t(f.i32(entry + 74) - 1)], (k < 8 ? "I " : "V ") + QByteArray::number(k % 8 + 1));
        EXPECT_EQ(strings[std::size_t(f.i32(entry + 78) - 1)], QByteArray(k < 8 ? "pA" : "mV"));
        EXPECT_EQ(f.text(9 * 512 + 104 + 34 * k), (k < 8 ? "I " : "V ") + QByteArray::number(k % 8 + 1));
    }
    EXPECT_EQ(f.i16(9 * 512 + 650), 16);
}

TEST_F(AbfLayoutTest, EpisodicFileOfThreeUnequalSweepsEndsWithItsSynchArray) {
    ABF file;
    // 1650 frames × 2 channels = 3300 samples, or 6600 bytes. That takes 13 blocks (6656 bytes),
    // blocks 8 to 20.
    record(file, path("e.abf"), abftest::fixedSetup(1, 1, true), 1650);
    // Sweeps of 1000, 1200 and 1100 samples (2 channels), starting at frames 0, 2000 and 4000.
    const std::vector<std::pair<int32_t, int32_t>> synch = {{0, 1000}, {2000, 1200}, {4000, 1100}};
    for (std::size_t s = 0; s < synch.size(); ++s) {
        ASSERT_TRUE(file.setSynchEntry(int(s), synch[s].first, synch[s].second));
    }
    ASSERT_EQ(file.finalize(3), ABF::Done);
    const FileBytes f(path("e.abf"));

    // 3300 samples take 13 blocks from block 8: the synch array is in block 21.
    expectRegion(f, 0, 512,
                 fileInfoFields(3, {{abf::ProtocolSection, 1, 512, 1}, {abf::AdcSection, 2, 128, 2},
                                    {abf::DacSection, 3, 256, 2}, {abf::StatsRegionSection, 4, 128, 1},
                                    {abf::StringsSection, 5, 114, 21}, {abf::ScopeSection, 6, 769, 1},
                                    {abf::DataSection, 8, 2, 3300}, {abf::TagSection, 0, 64, 0},
                                    {abf::SynchArraySection, 21, 8, 3}}),
                 "file information");
    // The samples-per-episode field takes the longest sweep, 1200.
    expectRegion(f, 512, 512, protocolFields(true, 3, 1200), "protocol");
    std::vector<Field> entries;
    for (std::size_t s = 0; s < synch.size(); ++s) {
        entries.push_back({qint64(8 * s), 'i', double(synch[s].first)});
        entries.push_back({qint64(8 * s + 4), 'i', double(synch[s].second)});
    }
    expectRegion(f, 21 * 512, 512, entries, "synch array");
    // The data section's last block is padded with zeros up to the synch array.
    for (qint64 i = 8 * 512 + 6600; i < 21 * 512; ++i) {
        // Bytes 6600 to 6655 of the data section and nothing else lie between the samples and
        // block 21.
        ASSERT_EQ(f.d.at(int(i)), 0) << i;
    }
}

TEST_F(AbfLayoutTest, SeventyTagsTakeNineBlocksAfterTheData) {
    ABF file;
    record(file, path("t.abf"), abftest::fixedSetup(1, 1, false), 500);
    for (int t = 0; t < 70; ++t) {
        // The first tag has an empty comment, which is expected to be written as a single space.
        ASSERT_TRUE(file.addTag(100 * t, t == 0 ? QString() : QStringLiteral("tag %1 µs").arg(t)));
    }
    ASSERT_EQ(file.finalize(0), ABF::Done);
    const FileBytes f(path("t.abf"));

    // 1000 samples take blocks 8 to 11, so the tags start at block 12. 70 × 64 = 4480 bytes need 9
    // blocks, and the file ends at block 21.
    EXPECT_EQ(f.section(abf::TagSection), (FileBytes::Section{12, 64, 70}));
    EXPECT_EQ(f.d.size(), (12 + 9) * 512);
    for (int t = 0; t < 70; ++t) {
        const QByteArray text = t == 0 ? QByteArray(" ") : QStringLiteral("tag %1 µs").arg(t).toUtf8();
        const std::string what = "tag " + std::to_string(t);
        expectRegion(f, 12 * 512 + 64 * t, 64,
                     {{0, 'i', 100.0 * t}, {4, 's', 0, text.constData()}, {60, 'h', 1}, {62, 'h', 0}}, what);
    }
}

TEST_F(AbfLayoutTest, UnitsTextCarriesThePrefixBlankWithoutPrefix) {
    AbfSetup setup = abftest::fixedSetup(1, 1, false);
    // With this prefix index the units string starts with a blank. The changed max also changes
    // the float at offset 40 to 0.45 / 2.
    setup.currentRange.prefix = 5;
    setup.currentRange.max = 2.0;
    ABF file;
    record(file, path("u.abf"), setup, 1);
    ASSERT_EQ(file.finalize(0), ABF::Done);
    const FileBytes f(path("u.abf"));
    EXPECT_EQ(f.strings()[std::size_t(f.i32(2 * 512 + 78) - 1)], QByteArray(" A"));
    EXPECT_EQ(f.f32(2 * 512 + 40), 0.45f / 2.0f);
}

// Blocks 0 and 1 are valid from the start and follow the data count at each refresh.
TEST_F(AbfLayoutTest, HeadersAreValidBeforeTheEndAndFollowTheDataCount) {
    ABF file;
    // With zero frames, only initSections has written. The headers already carry a data count of 0
    // and the gap-free value 3 at offset 512.
    record(file, path("r.abf"), abftest::fixedSetup(1, 1, false), 0);
    {
        const FileBytes f(path("r.abf"));
        EXPECT_EQ(f.d.left(4), QByteArray("ABF2"));
        EXPECT_EQ(f.section(abf::DataSection), (FileBytes::Section{8, 2, 0}));
        EXPECT_EQ(f.i16(512), 3);
    }
    ASSERT_TRUE(abftest::writeFrames(file, 0, 300, 2));
    // refreshHeaders rewrites the count as 600, that is 300 frames × 2 channels, without closing
    // the file.
    ASSERT_EQ(file.refreshHeaders(), ABF::Done);
    const FileBytes f(path("r.abf"));
    EXPECT_EQ(f.section(abf::DataSection), (FileBytes::Section{8, 2, 600}));
    EXPECT_EQ(f.i16(8 * 512 + 2 * 599), abftest::sampleCode(299, 1));
    EXPECT_FALSE(file.hasWriteError());
}

TEST_F(AbfLayoutTest, OperationsAnswerWhetherTheFileAndItsSectionExist) {
    ABF file;
    // An empty name and a path in a missing directory get different answers.
    EXPECT_EQ(file.Open(QString(), QIODevice::WriteOnly), ABF::EmptyName);
    EXPECT_EQ(file.Open(path("missing/x.abf"), QIODevice::WriteOnly), ABF::NotOpen);
    EXPECT_TRUE(file.fileName().isEmpty() || !file.isOpen());
    const int16_t sample = 0;
    EXPECT_EQ(file.WriteRawData(&sample, 2, 1), ABF::NotOpen);
    EXPECT_EQ(file.WriteFileInfo(), ABF::NotOpen);
    EXPECT_EQ(file.refreshHeaders(), ABF::NotOpen);
    EXPECT_EQ(file.finalize(1), ABF::NotOpen);
    EXPECT_EQ(file.Close(), ABF::NotOpen);

    ASSERT_EQ(file.Open(path("a.abf"), QIODevice::WriteOnly | QIODevice::Truncate), ABF::Done);
    // Open alone writes 2048 bytes. Until initSections runs, the section writers answer
    // SectionAbsent rather than NotOpen.
    EXPECT_EQ(QFileInfo(path("a.abf")).size(), 2048);
    EXPECT_EQ(file.WriteRawData(&sample, 2, 1), ABF::SectionAbsent);
    EXPECT_EQ(file.WriteSynchData(), ABF::SectionAbsent);
    EXPECT_EQ(file.WriteTagsInfo(), ABF::SectionAbsent);
    EXPECT_EQ(file.Close(), ABF::Done);
    // A second Close finds nothing open.
    EXPECT_EQ(file.Close(), ABF::NotOpen);
}

TEST_F(AbfLayoutTest, SetupsTheFileCannotHoldAreRefused) {
    struct Case {
        const char* what;
        unsigned currents, voltages;
        double currentMax;
        float interval;
    };
    // Each refused setup breaks one limit: no channel, 17 channels, a zero current range or a zero
    // sampling interval. Every case truncates the same file again.
    const Case cases[] = {
        {"no channel", 0, 0, 200.0, 50.0f},
        {"17 channels", 9, 8, 200.0, 50.0f},
        {"zero range", 1, 1, 0.0, 50.0f},
        {"zero interval", 1, 1, 200.0, 0.0f},
    };
    for (const Case& c : cases) {
        AbfSetup setup = abftest::fixedSetup(c.currents, c.voltages, false);
        setup.currentRange.max = c.currentMax;
        setup.samplingIntervalUs = c.interval;
        ABF file;
        ASSERT_EQ(file.Open(path("s.abf"), QIODevice::WriteOnly | QIODevice::Truncate), ABF::Done);
        EXPECT_EQ(file.initSections(setup), ABF::BadSetup) << c.what;
    }
}

} // namespace

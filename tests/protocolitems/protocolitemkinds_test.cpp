// The table of item kinds, walked whole, and the lookups read from it.
#include <QBrush>
#include <QIcon>
#include <QMap>
#include <QPixmap>
#include <memory>

#include <gtest/gtest.h>

#include "protocoldragitem.h"
#include "protocolitemkinds.h"

namespace {

bool hasRowClass(int id) {
    return id != PaletteUnused && id != PaletteControl && id != PaletteAnalysis;
}

QString iconFile(const ProtocolItemKind_t& kind) {
    return QString::fromLatin1(kind.icon).mid(QStringLiteral(":imgs/").size());
}

} // namespace

// Walks every palette id from PaletteFirst to PaletteLast and checks each table entry against
// rules derived from the id alone, so a row added out of place fails here.
TEST(ProtocolItemKinds, EveryIdFollowsTheTableRules) {
    for (int id = PaletteFirst; id <= PaletteLast; id++) {
        SCOPED_TRACE(id);
        const ProtocolItemKind_t* kind = protocolItemKind(id);
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->paletteId, id);
        // Item ids are palette ids plus 100, e.g. palette 1019 maps to item 1119.
        EXPECT_EQ(protocolItemIdOf(id), id + 100);
        const bool item = kind->group != ProtocolItemGroup_t::None && kind->group != ProtocolItemGroup_t::Separator;
        EXPECT_EQ(item, hasRowClass(id) && id != PaletteSeparator);
        // Looking up by item id returns the very same table entry for item kinds and null for
        // every other id, including the separator.
        EXPECT_EQ(protocolItemKindOfItem(id + 100), item ? kind : nullptr);

        const bool analysis = kind->group == ProtocolItemGroup_t::Analysis;
        // Analysis kinds occupy 1034..1042, and their consumerType is id + 100 - 1131, so 1034
        // gives 3 and 1042 gives 11; every other kind has 0.
        EXPECT_EQ(analysis, id >= 1034 && id <= 1042);
        EXPECT_EQ(kind->consumerType, analysis ? id + 100 - 1131 : 0);

        const bool control = kind->group == ProtocolItemGroup_t::Control;
        EXPECT_EQ(control, id >= 1028 && id <= 1032);
        // Control kinds 1028..1032 carry ctrlType 0..4 in id order; all other kinds carry 5.
        EXPECT_EQ(kind->ctrlType, control ? id - 1028 : 5);

        if (isPairedKind(*kind)) {
            // Pairs start at the voltage kind: even ids among the stimulus kinds, odd ids
            // among the loops (1019 voltage P/N, 1020 current P/N).
            const bool voltage = (id - (id < PaletteUnused ? PaletteVStepTStep : PaletteVRepSeqScaled)) % 2 == 0;
            // Clamp 0 marks the voltage half of a pair and 2 the current half.
            EXPECT_EQ(kind->clamp, voltage ? 0 : 2);
            // The twin is the neighbouring id; both halves must show the same text and icon.
            const ProtocolItemKind_t* twin = protocolItemKind(voltage ? id + 1 : id - 1);
            EXPECT_STREQ(kind->text, twin->text);
            EXPECT_STREQ(kind->icon, twin->icon);
        }

        // Only the ids rejected by hasRowClass lack a row factory; the separator has one even
        // though it is not an item kind.
        EXPECT_EQ(kind->createRow != nullptr, hasRowClass(id));
        if (kind->createRow != nullptr) {
            std::unique_ptr<ProtocolDragItem> row(kind->createRow(id));
            EXPECT_EQ(row->type(), id);
            // The row's label is the kind's palette text filled with the unit letter for the
            // kind's own clamp.
            EXPECT_EQ(row->text(), protocolPaletteText(*kind, protocolUnitLetter(kind->clamp)));
            const QVariant background = row->data(Qt::BackgroundRole);
            // The separator row sets no background, while every other row paints a solid brush in
            // its group colour.
            if (id == PaletteSeparator) {
                EXPECT_FALSE(background.isValid());
            } else {
                EXPECT_EQ(background.value<QBrush>().color(), protocolGroupColour(kind->group));
                EXPECT_EQ(background.value<QBrush>().style(), Qt::SolidPattern);
            }
        }
        // Kinds with an empty icon string are skipped; the others must load both as an icon and as
        // a pixmap under either resource prefix.
        if (kind->icon[0] != '\0') {
            for (const QString& prefix : {QStringLiteral(":/imgs/"), QStringLiteral(":imgs/")}) {
                EXPECT_FALSE(QIcon(prefix + iconFile(*kind)).isNull()) << (prefix + iconFile(*kind)).toStdString();
                EXPECT_FALSE(QPixmap(prefix + iconFile(*kind)).isNull());
            }
        }
    }
    // Ids just outside the table, and an item id with no item kind, give null rather than a
    // neighbouring entry.
    EXPECT_EQ(protocolItemKind(1001), nullptr);
    EXPECT_EQ(protocolItemKind(1044), nullptr);
    EXPECT_EQ(protocolItemKindOfItem(1143), nullptr);
}

TEST(ProtocolItemKinds, OnlyTheTwoPairsShareADragFormat) {
    QMap<QString, QList<int>> owners;
    for (int id = PaletteFirst; id <= PaletteLast; id++) {
        const ProtocolItemKind_t* kind = protocolItemKind(id);
        // Kinds without a drag format are left out, so they do not collide under the empty key.
        if (kind->dragFormat[0] != '\0') {
            owners[QString::fromLatin1(kind->dragFormat)].append(id);
        }
    }
    // QMap::value returns an empty list for a missing key, so a renamed format fails here instead
    // of crashing.
    EXPECT_EQ(owners.value("class/prot-drag-list-irep-seq-scaled-item"), (QList<int>{1019, 1020}));
    EXPECT_EQ(owners.value("class/prot-drag-list-time-control-item"), (QList<int>{1030, 1031}));
    // Any other format claimed by more than one id fails the test and prints its name.
    for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
        if (it.value().size() > 1) {
            EXPECT_TRUE(it.key() == "class/prot-drag-list-irep-seq-scaled-item" ||
                        it.key() == "class/prot-drag-list-time-control-item")
                << it.key().toStdString();
        }
    }
    // The unused slot has no format, while the control, analysis and separator placeholders each
    // have a format of their own.
    EXPECT_STREQ(protocolItemKind(PaletteUnused)->dragFormat, "");
    EXPECT_STREQ(protocolItemKind(PaletteControl)->dragFormat, "class/prot-drag-list-control-item");
    EXPECT_STREQ(protocolItemKind(PaletteAnalysis)->dragFormat, "class/prot-drag-list-analysis-item");
    EXPECT_STREQ(protocolItemKind(PaletteSeparator)->dragFormat, "class/prot-drag-list-separator");
}

TEST(ProtocolItemKinds, PaletteTextsAndTags) {
    struct Case {
        int id;
        const char* text;
        const char* tag;
    };
    // Paired ids share their text, so only one half of each pair is listed; 1006 and 1007 both
    // read "t step" with tag "tstep" and are told apart by clamp in the file-tag test below.
    const Case cases[] = {
        {1002, "V step t step", "vsteptstep"},
        {1003, "I step t step", "isteptstep"},
        {1005, "I step", "istep"},
        {1006, "t step", "tstep"},
        {1007, "t step", "tstep"},
        {1009, "I const", "iconst"},
        {1010, "V hold", "vhold"},
        {1013, "Rest", "rest"},
        {1014, "V ramp", "vramp"},
        {1017, "I sin", "isin"},
        {1019, "P/N", "repseqscaled"},
        {1022, "Repeat", "repseq"},
        {1023, "Repeat with steps", "repseqwithsteps"},
        {1026, "Repeat (Inf)", "infrepseq"},
        {1028, "V control", "voltagectrl"},
        {1029, "I control", "currentctrl"},
        {1030, "t control", "timectrl"},
        {1031, "freq control", "frequencyctrl"},
        {1032, "N control", "naturalnumctrl"},
        {1034, "Noise report", "noisereport"},
        {1037, "Resistance estimation", "resistanceestimation"},
        {1039, "I/V graph", "ivgraph"},
        {1040, "Voltage tracking", "voltagetracking"},
        {1042, "AP statistics", "apstatistics"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const ProtocolItemKind_t* kind = protocolItemKind(c.id);
        EXPECT_EQ(protocolPaletteText(*kind, protocolUnitLetter(kind->clamp)), QString(c.text));
        EXPECT_STREQ(kind->fileTag, c.tag);
    }
}

TEST(ProtocolItemKinds, ListsAdmittingADragFormat) {
    struct Case {
        const char* format;
        unsigned lists;
    };
    // protocolListsAdmitting returns a bit mask of the lists that accept the format; the P/N
    // format is accepted only by episodic lists, and formats for placeholders, separators, widgets
    // or the empty string are accepted by none.
    const Case cases[] = {
        {"class/prot-drag-list-vstep-tstep-item", ListGapfree | ListEpisodic},
        {"class/prot-drag-list-isin-item", ListGapfree | ListEpisodic},
        {"class/prot-drag-list-irep-seq-scaled-item", ListEpisodic},
        {"class/prot-drag-list-vrep-seq-item", ListGapfree | ListEpisodic},
        {"class/prot-drag-list-irep-seq-with-steps-item", ListGapfree},
        {"class/prot-drag-list-vinf-rep-seq-item", ListGapfree},
        {"class/prot-drag-list-control-item", ListControl},
        {"class/prot-drag-list-time-control-item", ListControl},
        {"class/prot-drag-list-natural-num-control-item", ListControl},
        {"class/prot-drag-list-ap-statistics-item", ListAnalysis},
        {"class/prot-drag-list-analysis-item", ListNone},
        {"class/prot-drag-list-separator", ListNone},
        {"class/prot-drag-list-widget-item", ListNone},
        {"", ListNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(protocolListsAdmitting(c.format), c.lists) << c.format;
    }
}

TEST(ProtocolItemKinds, FileTagsFollowTheListClamp) {
    struct Case {
        const char* tag;
        int clamp;
        int itemId;
    };
    // A tag resolves to an item id only for a list of a matching clamp: "vsteptstep" answers in
    // clamp 0 and gives 0 in clamp 2, while "tstep", "rest" and "repseqscaled" pick the voltage or
    // the current twin by clamp; unknown tags and the separator give 0.
    const Case cases[] = {
        {"vsteptstep", 0, 1102},  {"vsteptstep", 2, 0},       {"isteptstep", 2, 1103},   {"isteptstep", 0, 0},
        {"tstep", 0, 1106},       {"tstep", 2, 1107},         {"rest", 0, 1112},         {"rest", 2, 1113},
        {"vsin", 0, 1116},        {"repseqscaled", 0, 1119},  {"repseqscaled", 2, 1120}, {"infrepseq", 2, 1126},
        {"voltagectrl", 2, 1128}, {"frequencyctrl", 0, 1131}, {"histogram", 2, 1135},    {"apstatistics", 0, 1142},
        {"VSTEP", 0, 0},          {"", 0, 0},                 {"separator", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(protocolItemIdForTag(c.tag, c.clamp), c.itemId) << c.tag << " clamp " << c.clamp;
    }
    // Every tag reads back as its own kind in a list of the kind's clamp.
    for (int id = PaletteFirst; id <= PaletteLast; id++) {
        const ProtocolItemKind_t* kind = protocolItemKind(id);
        // Kinds without a file tag are skipped because they are never written to a file.
        if (kind->fileTag[0] != '\0') {
            EXPECT_EQ(protocolItemIdForTag(kind->fileTag, kind->clamp), id + 100) << id;
        }
    }
}

// Writes the protocol file fuzzer's seeds with the items' own writers: protocols of both
// clamps holding every item kind, with the protocol-level keys the editors write around them.
// Run on demand: protocolitems_tests --gtest_also_run_disabled_tests
//   --gtest_filter='*WriteFuzzSeeds*' with KRYL_SEED_DIR set to tests/fuzz/corpus/kryl.
#include <gtest/gtest.h>

#include <QDir>

#include "itemfilefixture.h"
#include "krylmanager.h"

namespace {

const QString Protocol = QStringLiteral("protocol");

// The item type ids a body section of a protocol of `clamp` (0 voltage, 2 current) holds.
QList<int> typesIn(const QString& section, int clamp) {
    QList<int> types;
    for (int type = 1102; type <= 1143; ++type) {
        const bool stimulus = type <= 1126;
        const bool control = type >= 1128 && type <= 1132;
        if ((section == "phases" && stimulus && isCurrentType(type) == (clamp == 2))
            || (section == "controls" && control) || (section == "analysis" && type >= 1134)) {
            types << type;
        }
    }
    return types;
}

// One protocol of every kind a section takes, written as the editor writes its body.
void writeProtocol(KrylManager& kryl, dvkCommLib::CommLib* lib, const QString& list, const QString& name,
                   int clamp, const QString& type, int from, int step) {
    KrylStatus_t status = KrylOk;
    // From the top: the new protocol goes first in its list.
    kryl.reset();
    ASSERT_TRUE(kryl.createProtocolNameSection(name, list, status)) << status;
    kryl.addIntValue("shortcutindex", 2, from % 10);
    kryl.addStringValue("type", 2, type);
    kryl.addDoubleValue(clamp == 0 ? "vhold" : "ihold", 2, -70.0 + from);
    kryl.addBoolValue(clamp == 0 ? "vholdref" : "iholdref", 2, from % 2 == 0);
    kryl.addIntValue("sweeps", 2, 1 + from);
    kryl.addStringValue("currentrange", 2, "None");
    kryl.addStringValue("voltagerange", 2, "500 mV");
    kryl.addStringValue("samplingrate", 2, "None");
    for (const QString section : {"controls", "phases", "cursors", "analysis"}) {
        ASSERT_TRUE(kryl.createSection(section, 2, Protocol, status));
        const QList<int> types = typesIn(section, clamp);
        for (int i = from; i < types.size(); i += step) {
            std::unique_ptr<ProtocolDropItem> item = makeItem(lib, types.at(i), -70.0);
            if (item == nullptr) {
                continue;
            }
            ASSERT_TRUE(kryl.createSection(fileTagOf(types.at(i)), 3, section, status));
            ASSERT_TRUE(item->exportKryl(&kryl, status)) << types.at(i);
        }
    }
}

class FuzzSeeds : public ItemFileFixture {};

TEST_F(FuzzSeeds, DISABLED_WriteFuzzSeeds) {
    const QString dir = qEnvironmentVariable("KRYL_SEED_DIR");
    ASSERT_FALSE(dir.isEmpty());
    // Every kind once across the protocols of a file, and each file's protocols split the kinds
    // differently, so the seeds differ in order and company.
    for (int step : {1, 2, 3}) {
        KrylManager kryl(QDir(dir).filePath(QStringLiteral("every_kind_%1.kryl").arg(step)), QIODevice::WriteOnly);
        kryl.clear();
        for (int from = 0; from < step; ++from) {
            writeProtocol(kryl, lib, "voltageprotocols", QStringLiteral("V%1").arg(from), 0,
                          from % 2 == 0 ? "Episodic" : "Gap Free", from, step);
            writeProtocol(kryl, lib, "currentprotocols", QStringLiteral("I%1").arg(from), 2,
                          from % 2 == 0 ? "Gap Free" : "Episodic", from, step);
        }
        ASSERT_TRUE(kryl.writeToFile());
    }
}

} // namespace

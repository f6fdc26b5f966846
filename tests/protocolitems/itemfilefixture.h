/*
 * Gives the item tests one connected device library shared by the whole suite, a factory that
 * builds an editable item from its type id, and static accessors for an item's protected panel
 * members. The fixture round-trips one item section through protocol files. On the export side, a
 * real writer produces a file, and the lines between the item's depth-3 tags are read back. On the
 * import side, a file is built by hand from key/value lines, and a reader is walked down to the
 * item's section before importKryl is called. Each test owns its own temporary folder and file
 * counter.
 */
#ifndef ITEMFILEFIXTURE_H
#define ITEMFILEFIXTURE_H

// Shared by the item tests: the "Dravik Demo" device, items made by type id, access to an
// item's panel, and protocol files holding one item section at depth 3.
#include <QByteArray>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "commlib.h"
#include "krylmanager.h"
#include "protocoldropanalysiskinds.h"
#include "protocoldropcontrolitem.h"
#include "protocoldropivgraphitem.h"
#include "protocoldroprepeatkinds.h"
#include "protocoldropitemdoubleparam.h"
#include "protocoldropstepkinds.h"
#include "protocoldropxrampitem.h"
#include "protocoldropxsinitem.h"
#include "protocolitemkinds.h"

// GoogleTest calls this to print a QString in a failed expectation, so the text is shown in quotes
// instead of as raw object bytes.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// Reads the base's panel members of any item (a pointer to a protected member named through
// a derived class).
struct DropItemProbe : ProtocolDropItem {
    // Taking &DropItemProbe::propertyDialog is allowed because the member is protected in the base
    // and is named through a derived class. The resulting pointer to member can then be applied to
    // any ProtocolDropItem. The struct is only used through these static functions.
    static QDialog* panel(ProtocolDropItem* item) { return item->*(&DropItemProbe::propertyDialog); }
    static QGridLayout* grid(ProtocolDropItem* item) { return item->*(&DropItemProbe::propertyGrid); }
    static QLabel* description(ProtocolDropItem* item) { return item->*(&DropItemProbe::descriptionLabel); }
    static QCheckBox* receiveDataBox(ProtocolDropItem* item) { return item->*(&DropItemProbe::visibleDataBox); }
    // holding is read as a plain double value; unlike the other accessors, this one returns no
    // widget.
    static double holdingLevel(ProtocolDropItem* item) { return item->*(&DropItemProbe::holding); }
};

// The editable item of a type id, built as a section list builds it.
inline std::unique_ptr<ProtocolDropItem> makeItem(dvkCommLib::CommLib* lib, int type, double holding) {
    // Each case hands the type id to the item so that it records its own type. Ids with no case,
    // such as 1118, 1127, 1133 and 1143, give null, and callers must skip them.
    switch (type) {
    case 1102: return std::make_unique<ProtocolDropVStepTStepItem>(lib, nullptr, holding, type);
    case 1103: return std::make_unique<ProtocolDropIStepTStepItem>(lib, nullptr, holding, type);
    case 1104: return std::make_unique<ProtocolDropVStepItem>(lib, nullptr, holding, type);
    case 1105: return std::make_unique<ProtocolDropIStepItem>(lib, nullptr, holding, type);
    case 1106: return std::make_unique<ProtocolDropVTStepItem>(lib, nullptr, holding, type);
    case 1107: return std::make_unique<ProtocolDropITStepItem>(lib, nullptr, holding, type);
    case 1108: return std::make_unique<ProtocolDropVConstItem>(lib, nullptr, holding, type);
    case 1109: return std::make_unique<ProtocolDropIConstItem>(lib, nullptr, holding, type);
    case 1110: return std::make_unique<ProtocolDropVHoldItem>(lib, nullptr, holding, type);
    case 1111: return std::make_unique<ProtocolDropIHoldItem>(lib, nullptr, holding, type);
    case 1112: return std::make_unique<ProtocolDropVRestItem>(lib, nullptr, holding, type);
    case 1113: return std::make_unique<ProtocolDropIRestItem>(lib, nullptr, holding, type);
    case 1114: return std::make_unique<ProtocolDropVRampItem>(lib, nullptr, holding, type);
    case 1115: return std::make_unique<ProtocolDropIRampItem>(lib, nullptr, holding, type);
    case 1116: return std::make_unique<ProtocolDropVSinItem>(lib, nullptr, holding, type);
    case 1117: return std::make_unique<ProtocolDropISinItem>(lib, nullptr, holding, type);
    case 1119: return std::make_unique<ProtocolDropVRepSeqScaledItem>(lib, nullptr, holding, type);
    case 1120: return std::make_unique<ProtocolDropIRepSeqScaledItem>(lib, nullptr, holding, type);
    case 1121: return std::make_unique<ProtocolDropVRepSeqItem>(lib, nullptr, holding, type);
    case 1122: return std::make_unique<ProtocolDropIRepSeqItem>(lib, nullptr, holding, type);
    case 1123: return std::make_unique<ProtocolDropVRepSeqWithStepsItem>(lib, nullptr, holding, type);
    case 1124: return std::make_unique<ProtocolDropIRepSeqWithStepsItem>(lib, nullptr, holding, type);
    case 1125: return std::make_unique<ProtocolDropVInfRepSeqItem>(lib, nullptr, holding, type);
    case 1126: return std::make_unique<ProtocolDropIInfRepSeqItem>(lib, nullptr, holding, type);
    case 1128: return std::make_unique<ProtocolDropVoltageControlItem>(lib, nullptr, holding, type);
    case 1129: return std::make_unique<ProtocolDropCurrentControlItem>(lib, nullptr, holding, type);
    case 1130: return std::make_unique<ProtocolDropTimeControlItem>(lib, nullptr, holding, type);
    case 1131: return std::make_unique<ProtocolDropFrequencyControlItem>(lib, nullptr, holding, type);
    case 1132: return std::make_unique<ProtocolDropNaturalNumControlItem>(lib, nullptr, holding, type);
    case 1134: return std::make_unique<ProtocolDropNoiseReportItem>(lib, nullptr, holding, type);
    case 1135: return std::make_unique<ProtocolDropHistogramItem>(lib, nullptr, holding, type);
    case 1136: return std::make_unique<ProtocolDropSpectrumItem>(lib, nullptr, holding, type);
    case 1137: return std::make_unique<ProtocolDropResistanceEstimationItem>(lib, nullptr, holding, type);
    case 1138: return std::make_unique<ProtocolDropMembraneTestItem>(lib, nullptr, holding, type);
    case 1139: return std::make_unique<ProtocolDropIvGraphItem>(lib, nullptr, holding, type);
    case 1140: return std::make_unique<ProtocolDropVoltageTrackingItem>(lib, nullptr, holding, type);
    case 1141: return std::make_unique<ProtocolDropApThresholdItem>(lib, nullptr, holding, type);
    case 1142: return std::make_unique<ProtocolDropApStatisticsItem>(lib, nullptr, holding, type);
    default: return nullptr;
    }
}

// The parameter rows of a stimulus item, in row order.
inline std::vector<ProtocolDropItemDoubleParam*> stimulusParams(ProtocolDropItem* item) {
    // The casts are tried in turn, and the first match decides the rows. A step item has four
    // parameters and a ramp or sine item three. Any other kind gives an empty vector.
    if (auto* step = dynamic_cast<ProtocolDropXStepTStepItem*>(item)) {
        return {step->getX0Param(), step->getXStepParam(), step->getT0Param(), step->getTStepParam()};
    }
    if (auto* ramp = dynamic_cast<ProtocolDropXRampItem*>(item)) {
        return {ramp->getX0Param(), ramp->getXFinalParam(), ramp->getT0Param()};
    }
    if (auto* sine = dynamic_cast<ProtocolDropXSinItem*>(item)) {
        return {sine->getX0Param(), sine->getXAmpParam(), sine->getFreqParam()};
    }
    return {};
}

// protocolItemKindOfItem gives null for a type it does not know, and the tag is then an empty
// string.
inline QString fileTagOf(int type) {
    const ProtocolItemKind_t* kind = protocolItemKindOfItem(type);
    return kind != nullptr ? QString::fromLatin1(kind->fileTag) : QString();
}

// The odd ids from 1102 to 1117 count as current: 1103 and 1117 give true, while 1102, 1116 and
// any id above 1117 give false.
inline bool isCurrentType(int type) {
    return type >= 1102 && type <= 1117 && (type % 2) == 1;
}

// One key of an item section and its value text.
using KeyValue = std::pair<QString, QString>;

class ItemFileFixture : public ::testing::Test {
protected:
    // The C locale as the default makes numbers format and parse with a dot, whatever the
    // machine's locale. The library is created once and kept in the static member for every test.
    // The assertion stops the suite setup unless connect answers 0.
    static void SetUpTestSuite() {
        QLocale::setDefault(QLocale::c());
        lib = new dvkCommLib::CommLib;
        ASSERT_EQ(lib->connect("Dravik Demo"), 0u);
    }
    static void TearDownTestSuite() {
        (void)lib->disconnect(); // teardown: nothing left to check
        // Setting the pointer back to null after the delete leaves no dangling address in the
        // static member.
        delete lib;
        lib = nullptr;
    }

    // The depth-4 lines and deeper that the item writes inside its section, as in the file.
    QStringList exportedLines(ProtocolDropItem* item, KrylStatus_t& status) {
        // The counter gives each export its own file name inside the test's temporary folder, so
        // several exports in one test never overwrite each other.
        const QString path = dir.filePath(QStringLiteral("export%1.kryl").arg(files++));
        const QString tag = fileTagOf(item->type());
        {
            KrylManager writer(path, QIODevice::WriteOnly);
            KrylStatus_t s = KrylOk;
            // These calls open the sections the item stands in: a named protocol in the voltage
            // list, "phases" at depth 2 under it, and the item's own tag at depth 3. exportKryl
            // then writes the item's keys beneath that tag.
            EXPECT_TRUE(writer.createProtocolNameSection(QStringLiteral("p"), QStringLiteral("voltageprotocols"), s));
            EXPECT_TRUE(writer.createSection(QStringLiteral("phases"), 2, QStringLiteral("protocol"), s));
            EXPECT_TRUE(writer.createSection(tag, 3, QStringLiteral("phases"), s));
            // The caller's status is reset first, so after the call it reflects only this export.
            status = KrylOk;
            EXPECT_TRUE(item->exportKryl(&writer, status));
            EXPECT_TRUE(writer.writeToFile());
        }
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList all = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        const int open = all.indexOf(QStringLiteral("\t\t\t<") + tag + QLatin1Char('>'));
        const int close = all.indexOf(QStringLiteral("\t\t\t</") + tag + QLatin1Char('>'));
        EXPECT_GE(open, 0);
        EXPECT_GT(close, open);
        return all.mid(open + 1, close - open - 1);
    }

    // The lines a list of keys makes at depth 4, each value one deeper.
    static QStringList keyLines(const std::vector<KeyValue>& keys) {
        // Each key gives three lines. For example, {"timepoint", "1"} becomes four tabs and
        // <timepoint>, then five tabs and 1, then four tabs and </timepoint>.
        QStringList out;
        for (const KeyValue& kv : keys) {
            out << QStringLiteral("\t\t\t\t<%1>").arg(kv.first) << QStringLiteral("\t\t\t\t\t") + kv.second
                << QStringLiteral("\t\t\t\t</%1>").arg(kv.first);
        }
        return out;
    }

    // A protocol file whose "phases" section holds one section `tag` with these lines; the
    // reader stands just inside it, as a section list leaves it.
    std::unique_ptr<KrylManager> readerInside(const QString& tag, const QStringList& body) {
        QStringList text;
        // The whole file is written out by hand. An empty current-protocols root follows the
        // voltage protocols. The final empty string makes the joined text end with a newline.
        text << QStringLiteral("<?kryl version=\"1.1\" encoding=\"UTF-8\"?>") << QStringLiteral("<voltageprotocols>")
             << QStringLiteral("\t<protocol>") << QStringLiteral("\t\t<phases>")
             << QStringLiteral("\t\t\t<") + tag + QLatin1Char('>') << body
             << QStringLiteral("\t\t\t</") + tag + QLatin1Char('>') << QStringLiteral("\t\t</phases>")
             << QStringLiteral("\t</protocol>") << QStringLiteral("</voltageprotocols>")
             << QStringLiteral("<currentprotocols>") << QStringLiteral("</currentprotocols>") << QString();
        // This uses the same counter as exportedLines, so import and export files share one
        // sequence of unique names.
        const QString path = dir.filePath(QStringLiteral("import%1.kryl").arg(files++));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.join(QLatin1Char('\n')).toUtf8());
        // The file is closed before the reader opens the same path.
        file.close();
        auto reader = std::make_unique<KrylManager>(path, QIODevice::ReadOnly);
        KrylStatus_t s = KrylOk;
        // Each getNext call steps one depth down, naming the section's parent. After the fourth
        // call the reader stands at the item's section, which is where importKryl starts. A failed
        // step only records a failure, and the reader is still returned.
        EXPECT_TRUE(reader->getNext(QStringLiteral("voltageprotocols"), 0, QString(), s));
        EXPECT_TRUE(reader->getNext(QStringLiteral("protocol"), 1, QStringLiteral("voltageprotocols"), s));
        EXPECT_TRUE(reader->getNext(QStringLiteral("phases"), 2, QStringLiteral("protocol"), s));
        EXPECT_TRUE(reader->getNext(tag, 3, QStringLiteral("phases"), s));
        return reader;
    }

    // Reads the item's section made of these keys; answers the item's result.
    bool importKeys(ProtocolDropItem* item, const std::vector<KeyValue>& keys, KrylStatus_t& status) {
        // The tag comes from the item's own type, so the hand-built section matches what the item
        // expects to read.
        const QString tag = fileTagOf(item->type());
        auto reader = readerInside(tag, keyLines(keys));
        // The caller's status is reset first, so after the call it reflects only this import.
        status = KrylOk;
        return item->importKryl(reader.get(), tag, status);
    }

    // An inline static member can be defined in the header itself. It holds the suite's library
    // from SetUpTestSuite until TearDownTestSuite.
    inline static dvkCommLib::CommLib* lib = nullptr;
    // The temporary folder, and every file written in it, is removed when the fixture is destroyed
    // after each test.
    QTemporaryDir dir;
    int files = 0;
};

#endif

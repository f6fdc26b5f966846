// Section lists in protocol files: the items of a section written and read, skipped and
// damaged sections, a model without sines, and a whole protocol body written twice.
#include <QFile>

#include "backendguard.h"
#include "cursorbench.h"
#include "droplistbench.h"
#include "ftdieeprom56.h"
#include "ftdisimbackend.h"
#include "scriptedamplifier.h"

namespace {

// The single-channel Rowan board, which plays steps and ramps but no sines, on the simulated
// USB bridge.
struct NoSineBoard {
    // Registers one simulated device with two EEPROM words before connecting, and connect must
    // report success.
    NoSineBoard() {
        sim.addDevice(ftdisim::SimDevice{
            "ROW1", "AB", {{dvkCommLib::EepromVersionWord, 0x0704}, {dvkCommLib::EepromFwVersionWord, 129}}});
        EXPECT_EQ(lib.connect("ROW1"), dvkCommLib::Success);
    }
    // The result of disconnect is ignored.
    ~NoSineBoard() { (void)lib.disconnect(); }
    // Declaration order matters: sim is constructed first and destroyed last, so the guard, the
    // amplifier and lib are built after it and destroyed before it.
    ftdisim::SimBackend sim;
    ftdisim::BackendGuard guard{sim};
    ftdisim::ScriptedAmplifier amp{sim, "ROW1B"};
    dvkCommLib::CommLib lib;
};

// One depth-3 item section with its depth-4 keys.
struct ItemSection {
    QString tag;
    std::vector<KeyValue> keys;
};

// Each value key is followed by its ctrl key. "0" is what the list writes for an unlinked
// parameter (see LinksAreWrittenWithTheControlsCurrentNames).
const std::vector<KeyValue> stepKeys = {{"v0", "10"},    {"v0ctrl", "0"}, {"vstep", "0"},
                                        {"vstepctrl", "0"}, {"t0", "20"},    {"t0ctrl", "0"},
                                        {"tstep", "0"},  {"tstepctrl", "0"}, {"visible", "true"}};
const std::vector<KeyValue> rampKeys = {{"v0", "1"}, {"v0ctrl", "0"}, {"vfinal", "2"}, {"vfinalctrl", "0"},
                                        {"t0", "3"}, {"t0ctrl", "0"}, {"visible", "true"}};
// A count of two, followed by that many timepoint entries.
const std::vector<KeyValue> analysisKeys = {{"timepointsnum", "2"}, {"timepoint", "0"}, {"timepoint", "0"}};

class DropListFileTest : public ItemFileFixture {
protected:
    QString writeFile(const QStringList& lines) {
        // Each call writes to a new numbered file in the fixture's dir, so files within one test
        // do not overwrite each other.
        const QString path = dir.filePath(QStringLiteral("section%1.kryl").arg(files++));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines.join(QLatin1Char('\n')).toUtf8());
        return path;
    }

    // A protocol whose section `section` holds these item sections (or raw lines); the reader
    // stands just inside the section, as the editor leaves it.
    std::unique_ptr<KrylManager> readerIn(const QString& section, const QStringList& body) {
        QStringList text;
        // The trailing empty QString makes the joined text end in a newline. The current section
        // stays empty so the file still has both clamp sections.
        text << "<?kryl version=\"1.1\" encoding=\"UTF-8\"?>" << "<voltageprotocols>" << "\t<protocol>"
             << "\t\t<" + section + ">" << body << "\t\t</" + section + ">" << "\t</protocol>"
             << "</voltageprotocols>" << "<currentprotocols>" << "</currentprotocols>" << QString();
        auto reader = std::make_unique<KrylManager>(writeFile(text), QIODevice::ReadOnly);
        KrylStatus_t s = KrylOk;
        // Each getNext takes a tag, its depth and its parent. These three calls leave the reader
        // inside `section` at depth 2.
        EXPECT_TRUE(reader->getNext("voltageprotocols", 0, QString(), s));
        EXPECT_TRUE(reader->getNext("protocol", 1, "voltageprotocols", s));
        EXPECT_TRUE(reader->getNext(section, 2, "protocol", s));
        return reader;
    }

    static QStringList body(const std::vector<ItemSection>& items) {
        QStringList lines;
        for (const ItemSection& item : items) {
            // Item tags sit at depth 3, with three tabs; their keys come from keyLines.
            lines << "\t\t\t<" + item.tag + ">" << keyLines(item.keys) << "\t\t\t</" + item.tag + ">";
        }
        return lines;
    }

    bool read(ProtocolItemDropList& list, const QString& section, const std::vector<ItemSection>& items,
              KrylStatus_t& status) {
        auto reader = readerIn(section, body(items));
        // The status is reset so a value left from an earlier read cannot leak into this one.
        status = KrylOk;
        return list.importKryl(reader.get(), section, status, 0, 0);
    }

    // The lines the list writes into "phases", read back from the file.
    QStringList written(ProtocolItemDropList& list, bool& result) {
        const QString path = dir.filePath(QStringLiteral("written%1.kryl").arg(files++));
        {
            KrylManager writer(path, QIODevice::WriteOnly);
            KrylStatus_t s = KrylOk;
            writer.createProtocolNameSection("p", "voltageprotocols", s);
            writer.createSection("phases", 2, "protocol", s);
            result = list.exportKryl(&writer, "phases", s);
            EXPECT_TRUE(writer.writeToFile());
        }
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList all = QString::fromUtf8(file.readAll()).split('\n');
        const int open = all.indexOf("\t\t<phases>");
        const int close = all.indexOf("\t\t</phases>");
        // Returns only the lines strictly between the phases tags, which is an empty list when the
        // tags are adjacent.
        return all.mid(open + 1, close - open - 1);
    }
};

TEST_F(DropListFileTest, EmptyListsAndSections) {
    EditorLists lists(lib);
    bool result = false;
    // An empty list writes no lines and still reports success.
    EXPECT_TRUE(written(lists.gapfree, result).isEmpty());
    EXPECT_TRUE(result);
    KrylStatus_t status = KrylOk;
    EXPECT_TRUE(read(lists.gapfree, "phases", {}, status));
    // Reading an empty section succeeds and ends with KrylParentEnded.
    EXPECT_EQ(status, KrylParentEnded);
    EXPECT_EQ(lists.gapfree.count(), 0);
}

TEST_F(DropListFileTest, WritesOneSectionPerItemInRowOrder) {
    EditorLists lists(lib);
    for (int id : {PaletteVStep, PaletteVRest, PaletteVRepSeq}) {
        dropPalette(lists.gapfree, id);
    }
    bool result = false;
    const QStringList lines = written(lists.gapfree, result);
    EXPECT_TRUE(result);
    QStringList sections;
    for (const QString& line : lines) {
        if (line.startsWith("\t\t\t<") && !line.startsWith("\t\t\t</")) {
            // mid(4, size - 5) strips three tabs and '<' in front and '>' at the end;
            // "\t\t\t<vstep>" gives "vstep".
            sections << line.mid(4, line.size() - 5);
        }
    }
    EXPECT_EQ(sections, QStringList({"vstep", "rest", "repseq"}));
    EXPECT_TRUE(lines.contains("\t\t\t\t<v0>"));
    EXPECT_TRUE(lines.contains("\t\t\t\t<repnum>"));
}

TEST_F(DropListFileTest, ReadsItemsOfTheListsClampAndPassesOthersOverWhole) {
    EditorLists lists(lib);
    lists.holding.setValue(-12.0);
    KrylStatus_t status = KrylOk;
    // The current ramp carries keys that name voltage items; none of them becomes an item.
    std::vector<KeyValue> currentRamp = {{"i0", "1"}, {"i0ctrl", "0"}, {"vstep", "5"}, {"tstep", "5"}};
    // The "iramp" section is skipped together with all its keys, including "vstep" and "tstep".
    // Only "vramp" becomes a row, and it takes the holding level of -12.
    EXPECT_TRUE(read(lists.gapfree, "phases", {{"iramp", currentRamp}, {"vramp", rampKeys}}, status));
    ASSERT_EQ(lists.gapfree.count(), 1);
    EXPECT_TRUE(typeid(*rowItem(lists.gapfree, 0)) == typeid(ProtocolDropVRampItem));
    EXPECT_DOUBLE_EQ(DropItemProbe::holdingLevel(rowItem(lists.gapfree, 0)), -12.0);

    // The snippet that held a "tstep" key: no row, and a clean end.
    EditorLists other(lib);
    std::vector<KeyValue> currentStep = {{"i0", "1"}, {"i0ctrl", "0"}, {"tstep", "7"}, {"tstepctrl", "0"}};
    // A skipped section whose keys include "tstep" yields no row and ends cleanly with
    // KrylParentEnded.
    EXPECT_TRUE(read(other.gapfree, "phases", {{"isteptstep", currentStep}}, status));
    EXPECT_EQ(other.gapfree.count(), 0);
    EXPECT_EQ(status, KrylParentEnded);
}

// An item that stops reading before its section ends leaves keys behind; they are passed
// over with its section, never taken for items.
TEST_F(DropListFileTest, LeftoverKeysOfAnItemAreNotItems) {
    EditorLists lists(lib);
    KrylStatus_t status = KrylOk;
    // The extra "tstep" and "vstep" keys after name and value are passed over with the voltagectrl
    // section, and "timectrl" is read as the second row.
    std::vector<KeyValue> control = {{"name", "A"}, {"value", "5"}, {"tstep", "9"}, {"vstep", "9"}};
    EXPECT_TRUE(read(lists.ctrl, "controls", {{"voltagectrl", control}, {"timectrl", {{"name", "T"}, {"value", "4"}}}},
                     status));
    ASSERT_EQ(lists.ctrl.count(), 2);
    EXPECT_EQ(rowItem(lists.ctrl, 0)->getName(), "A");
    EXPECT_EQ(rowItem(lists.ctrl, 1)->getName(), "T");
}

TEST_F(DropListFileTest, AnalysesOfTheOtherClampOrAlreadyHeldAreSkipped) {
    EditorLists voltage(lib);
    EditorLists current(lib, 2);
    KrylStatus_t status = KrylOk;
    // The list built with the second argument 2 adds no row for a histogram.
    EXPECT_TRUE(read(current.analysis, "analysis", {{"histogram", analysisKeys}}, status));
    EXPECT_EQ(current.analysis.count(), 0);
    SignalLog log(voltage.analysis);
    // The second histogram is skipped because its slot is already held, so two rows result:
    // histogram and noise report.
    EXPECT_TRUE(read(voltage.analysis, "analysis",
                     {{"histogram", analysisKeys}, {"histogram", analysisKeys}, {"noisereport", analysisKeys}},
                     status));
    EXPECT_EQ(voltage.analysis.count(), 2);
    // Per item: its slot taken, then its own accept at the end of its reading.
    const QStringList perItem = {"requestCursors", "analysisChanged", "analysisChanged"};
    EXPECT_EQ(log.names, perItem + perItem);
    // The last cursor request comes from row 1, the noise report.
    EXPECT_EQ(log.requested, rowItem(voltage.analysis, 1));
}

TEST_F(DropListFileTest, StimulusTheModelCannotPlayEndsReading) {
    NoSineBoard board;
    EditorLists lists(&board.lib);
    KrylStatus_t status = KrylOk;
    const std::vector<KeyValue> sineKeys = {{"v0", "0"}, {"v0ctrl", "0"}, {"vamp", "1"}, {"vampctrl", "0"},
                                            {"freq", "5"}, {"freqctrl", "0"}, {"visible", "true"}};
    // The step is read, then the sine stops the reading with false and KrylTagFound, and the ramp
    // after it is never read.
    EXPECT_FALSE(read(lists.gapfree, "phases", {{"vstep", stepKeys}, {"vsin", sineKeys}, {"vramp", rampKeys}},
                      status));
    EXPECT_EQ(status, KrylTagFound);
    ASSERT_EQ(lists.gapfree.count(), 1);
    // The single row is the step: type 1104, which is palette 1004 plus 100.
    EXPECT_EQ(lists.gapfree.item(0)->type(), 1104);
}

// A damaged item fails the whole reading; the items before it stay, the damaged one does not.
TEST_F(DropListFileTest, DamagedItemEndsReadingWithAFormatError) {
    struct Case {
        const char* name;
        ItemSection damaged;
        int rowsLeft;
    };
    // A copy of stepKeys with one key appended that no step reads.
    std::vector<KeyValue> unknownKey = stepKeys;
    unknownKey.push_back({"colour", "red"});
    const std::vector<Case> cases = {
        {"unknown key", {"vstep", unknownKey}, 1},
        {"value without link", {"vstep", {{"v0", "1"}}}, 1},
        {"control without value", {"voltagectrl", {{"name", "A"}}}, 1},
        {"analysis without time points", {"noisereport", {{"timepointsnum", "2"}}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorLists lists(lib);
        SignalLog log(lists.gapfree);
        KrylStatus_t status = KrylOk;
        // Each damaged section sits between a valid rest and a ramp. Only the rest stays, and no
        // updateProtocol is emitted.
        EXPECT_FALSE(read(lists.gapfree, "phases", {{"rest", {{"v0", "0"}, {"v0ctrl", "0"}}}, c.damaged,
                                                    {"vramp", rampKeys}},
                          status));
        EXPECT_EQ(status, KrylFormatError);
        EXPECT_EQ(lists.gapfree.count(), c.rowsLeft);
        // Even a damaged analysis section leaves no analysis requested on the gap-free list.
        EXPECT_FALSE(lists.gapfree.analysisRequested(ProtocolConsumerNoiseReport));
        EXPECT_FALSE(log.names.contains("updateProtocol"));
    }
}

// Parameters linked to controls name them in the file as they are named when written.
TEST_F(DropListFileTest, LinksAreWrittenWithTheControlsCurrentNames) {
    EditorLists lists(lib);
    ProtocolDropControlItem* a = lists.addControl(PaletteVoltageControl, "A", 20.0);
    lists.addControl(PaletteVoltageControl, "B", 50.0);
    dropPalette(lists.gapfree, PaletteVStepTStep);
    auto* step = dynamic_cast<ProtocolDropXStepTStepItem*>(rowItem(lists.gapfree, 0));
    pickLink(step->getX0Param(), 2);
    pickLink(step->getXStepParam(), 3);
    step->onAcceptPropertyDialog();
    // A is renamed after linking, and the file carries the name current at write time: "- Alpha"
    // for v0 and "B" for vstep.
    setControl(a, "Alpha", 20.0);
    bool result = false;
    QStringList lines = written(lists.gapfree, result);
    EXPECT_EQ(lines.at(lines.indexOf("\t\t\t\t<v0ctrl>") + 1), "\t\t\t\t\t- Alpha");
    EXPECT_EQ(lines.at(lines.indexOf("\t\t\t\t<vstepctrl>") + 1), "\t\t\t\t\tB");
    // Deleting control A through the control list unlinks v0, which is then written as "0".
    lists.ctrl.onDropItemDelete(a);
    lines = written(lists.gapfree, result);
    EXPECT_EQ(lines.at(lines.indexOf("\t\t\t\t<v0ctrl>") + 1), "\t\t\t\t\t0");
    // Releases the deleted control before the test ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The editor and its preview, played by the test: a whole protocol body written, read into
// fresh lists and written again.
class ProtocolBody {
public:
    explicit ProtocolBody(dvkCommLib::CommLib* lib) : lists(lib) {
        // Five occurrences, one per episodic item, from which timeLine builds the sections that
        // cursors are placed on.
        std::vector<Occurrence> sweep;
        for (int item = 0; item < 5; ++item) {
            sweep.push_back({item, 0, 1, 0, 100});
        }
        line = timeLine(1, sweep);
        // Hands this body's cursors to each analysis item on request, as the editor does.
        QObject::connect(&lists.analysis, &ProtocolItemDropList::requestCursors,
                         [this](ProtocolDropAnalysisItem* item) { item->addCursors(&cursors); });
    }
    // The body owns the cursors it created with new and frees them here.
    ~ProtocolBody() { qDeleteAll(cursors); }

    void build() {
        a = lists.addControl(PaletteVoltageControl, "A", 20.0);
        lists.addControl(PaletteCurrentControl, "I", 1.0);
        ProtocolDropControlItem* t = lists.addControl(PaletteTimeControl, "T", 30.0);
        lists.addControl(PaletteFrequencyControl, "F", 50.0);
        lists.addControl(PaletteNaturalNumControl, "N", 3.0);
        ASSERT_NE(t, nullptr);
        for (int id : {PaletteVStepTStep, PaletteVConst, PaletteVSin, PaletteVRepSeqScaled, PaletteVRepSeq}) {
            dropPalette(lists.episodic, id);
        }
        auto* step = dynamic_cast<ProtocolDropXStepTStepItem*>(rowItem(lists.episodic, 0));
        // The step takes three links and the sine, scaled repeat and repeat one each, which gives
        // the six links checked after reading; TStep is set as a plain value.
        pickLink(step->getX0Param(), 1);
        pickLink(step->getXStepParam(), 2);
        pickLink(step->getT0Param(), 1);
        step->getTStepParam()->getEditWidget()->setValue(5.0);
        step->onAcceptPropertyDialog();
        auto* sine = dynamic_cast<ProtocolDropXSinItem*>(rowItem(lists.episodic, 2));
        pickLink(sine->getFreqParam(), 1);
        sine->onAcceptPropertyDialog();
        auto* pn = dynamic_cast<ProtocolDropXRepSeqScaledItem*>(rowItem(lists.episodic, 3));
        pickLink(pn->getScaleFactorParam(), 1);
        pn->onAcceptPropertyDialog();
        auto* repeat = dynamic_cast<ProtocolDropXRepSeqScaledItem*>(rowItem(lists.episodic, 4));
        pickLink(repeat->getRepNumParam(), 1);
        repeat->onAcceptPropertyDialog();
        for (int item : {0, 1}) {
            // Ids cursors.size() + 1 give cursors 1 and 2, placed 10 and 11 into items 0 and 1;
            // the analyses then choose {1, 2}.
            auto* cursor = new ProtocolCursor(nullptr, nullptr, 0.0, cursors.size() + 1);
            cursor->setSection(line->getSectionByItem(item, 0, 0), 10.0 + item, ProtocolTypeEpisodic);
            cursors.append(cursor);
        }
        for (int id : {PaletteNoiseReport, PaletteSpectrum}) {
            dropPalette(lists.analysis, id);
            chooseCursors(dynamic_cast<ProtocolDropAnalysisItem*>(rowItem(lists.analysis, lists.analysis.count() - 1)),
                          {1, 2});
        }
    }

    QByteArray write(const QString& path) {
        {
            // Sections are written in the order controls, phases, cursors, analysis, and read()
            // walks them in the same order.
            KrylManager writer(path, QIODevice::WriteOnly);
            KrylStatus_t s = KrylOk;
            EXPECT_TRUE(writer.createProtocolNameSection("p", "voltageprotocols", s));
            EXPECT_TRUE(writer.createSection("controls", 2, "protocol", s));
            EXPECT_TRUE(lists.ctrl.exportKryl(&writer, "controls", s));
            EXPECT_TRUE(writer.createSection("phases", 2, "protocol", s));
            EXPECT_TRUE(lists.episodic.exportKryl(&writer, "phases", s));
            EXPECT_TRUE(writer.createSection("cursors", 2, "protocol", s));
            for (ProtocolCursor* cursor : cursors) {
                EXPECT_TRUE(writer.createSection("cursor", 3, "cursors", s));
                EXPECT_TRUE(cursor->exportKryl(&writer, s));
            }
            EXPECT_TRUE(writer.createSection("analysis", 2, "protocol", s));
            EXPECT_TRUE(lists.analysis.exportKryl(&writer, "analysis", s));
            EXPECT_TRUE(writer.writeToFile());
        }
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    void read(const QString& path) {
        KrylManager reader(path, QIODevice::ReadOnly);
        KrylStatus_t s = KrylOk;
        ASSERT_TRUE(reader.getNext("voltageprotocols", 0, QString(), s));
        ASSERT_TRUE(reader.getNext("protocol", 1, "voltageprotocols", s));
        ASSERT_TRUE(reader.getNext("controls", 2, "protocol", s));
        // Controls are read before the phases that link to them.
        ASSERT_TRUE(lists.ctrl.importKryl(&reader, "controls", s, 0, 0));
        ASSERT_TRUE(reader.getNext("phases", 2, "protocol", s));
        ASSERT_TRUE(lists.episodic.importKryl(&reader, "phases", s, 0, 0));
        ASSERT_TRUE(reader.getNext("cursors", 2, "protocol", s));
        while (reader.getNext("cursor", 3, "cursors", s)) {
            ASSERT_TRUE(reader.getNext("xvalue", 4, "cursor", s));
            const double x = reader.getDouble("xvalue", 4, s);
            ASSERT_TRUE(reader.getNext("itemidx", 4, "cursor", s));
            const int item = reader.getInt("itemidx", 4, s);
            // The cursor starts from its xvalue, and importKryl reads the rest. It is then placed
            // on the section of its item, repetition and sweep, at x minus that section's start.
            auto* cursor = new ProtocolCursor(nullptr, nullptr, x, cursors.size() + 1);
            cursors.append(cursor);
            ASSERT_TRUE(cursor->importKryl(&reader, s));
            ProtocolSection* section = line->getSectionByItem(item, cursor->getRepetitionIdx(), cursor->getSweepIdx());
            ASSERT_NE(section, nullptr);
            cursor->setSection(section, x - section->start, ProtocolTypeEpisodic);
        }
        ASSERT_TRUE(reader.getNext("analysis", 2, "protocol", s));
        ASSERT_TRUE(lists.analysis.importKryl(&reader, "analysis", s, 0, 0));
    }

    EditorLists lists;
    std::unique_ptr<ProtocolSections> line;
    QVector<ProtocolCursor*> cursors;
    ProtocolDropControlItem* a = nullptr;
};

TEST_F(DropListFileTest, ProtocolBodyReadBackWritesTheSameBytes) {
    // Each pass writes a built body, reads it into a fresh one and writes again; the bytes must
    // match, with and without a rename.
    for (bool renamed : {false, true}) {
        SCOPED_TRACE(renamed ? "control renamed before writing" : "as linked");
        ProtocolBody first(lib);
        first.build();
        if (renamed) {
            setControl(first.a, "Alpha", 20.0);
        }
        const QByteArray bytes = first.write(dir.filePath(QStringLiteral("first%1.kryl").arg(renamed)));
        ProtocolBody second(lib);
        second.read(dir.filePath(QStringLiteral("first%1.kryl").arg(renamed)));
        EXPECT_EQ(second.write(dir.filePath(QStringLiteral("second%1.kryl").arg(renamed))), bytes);

        ASSERT_EQ(second.lists.episodic.count(), 5);
        auto* step = dynamic_cast<ProtocolDropXStepTStepItem*>(rowItem(second.lists.episodic, 0));
        ProtocolDropControlItem* readA = second.lists.ctrl.getVoltageCtrlItems()->at(0);
        EXPECT_EQ(readA->getName(), renamed ? "Alpha" : "A");
        EXPECT_EQ(second.lists.manager.getLinkedCtrl(step->getX0Param()), readA);
        // Six links: step X0, XStep and T0, sine frequency, scale factor and repetition number.
        EXPECT_EQ(second.lists.manager.getLinksNum(), 6);
        // Setting the read A to 25 reaches the read step as X0 25 and XStep -25.
        setControl(readA, readA->getName(), 25.0);
        EXPECT_DOUBLE_EQ(step->getX0(), 25.0);
        EXPECT_DOUBLE_EQ(step->getXStep(), -25.0);
        EXPECT_TRUE(second.lists.analysis.analysisValid(ProtocolConsumerNoiseReport));
        // The first file carries the link under the control's name at write time.
        EXPECT_TRUE(bytes.contains(renamed ? "\t\t\t\t\t- Alpha\n" : "\t\t\t\t\t- A\n"));
    }
}

} // namespace

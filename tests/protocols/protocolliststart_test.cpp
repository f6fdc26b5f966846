// Starting, recording and stopping from the protocol lists on "Dravik Demo": the requests sent
// before a start, the stop protocols, the shortcut digits, the last run kept for "save last",
// the save-last enabling, and nothing started once the program ends.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "protocolbench.h"
#include "protocoleditor.h"
#include "protocollistbench.h"
#include "protocollists.h"
#include "protocolmanager.h"
#include "startgate.h"
#include "steppedspinbox.h"

namespace {

// A valid run of one step without end, as the preview would push it.
void makeRunnable(ProtocolWidget* protocol) {
    // On failure this returns only from this helper, and the caller carries on.
    ASSERT_NE(protocol, nullptr);
    pushValid(*protocol, {stepItem(0.0, 10.0, 0, 0)});
}

class ListStarts : public ProgramFilesTest {
protected:
    void SetUp() override {
        ProgramFilesTest::SetUp();
        writeNullFiles();
        // "last" holds voltage protocols A, B and C and current protocol I; the number after each
        // name is the shortcut digit the tests press, for example startProtocol(1) starts B, and C
        // has -1.
        write("last", protocolFileText({{"A", 0, "Gap Free"}, {"B", 1, "Episodic"}, {"C", -1}},
                                       {{"I", 0, "Gap Free"}}));
        voltage = std::make_unique<VoltageProtocolList>(&demo.lib, nullptr, nullptr);
        current = std::make_unique<CurrentProtocolList>(&demo.lib, nullptr, nullptr);
        // As the main window wires them.
        QObject::connect(voltage.get(), &ProtocolList::protocolStarted, current.get(), &ProtocolList::increaseProtocolId);
        QObject::connect(current.get(), &ProtocolList::protocolStarted, voltage.get(), &ProtocolList::increaseProtocolId);
        // Each protocol and both stop protocols are made runnable, and both lists begin in
        // modality 0, where only the voltage list answers shortcuts.
        for (ProtocolList* list : {static_cast<ProtocolList*>(voltage.get()), static_cast<ProtocolList*>(current.get())}) {
            for (ProtocolWidget* p : list->getProtocols()) {
                makeRunnable(p);
            }
            makeRunnable(list->getNullProtocol(ProtocolTypeGapFree));
            makeRunnable(list->getNullProtocol(ProtocolTypeEpisodic));
            list->setClampingModality(0);
            record(list);
        }
        // Drops whatever setup emitted; the ModalLog is created afterwards, so only boxes raised
        // by the test body are recorded.
        log.clear();
        modals = std::make_unique<ModalLog>();
    }
    void TearDown() override {
        // Any box a test did not expect fails it; tests that expect a box clear modals->seen after
        // checking it.
        EXPECT_TRUE(modals->seen.isEmpty()) << modals->seen.join("|").toStdString();
        // The lists are destroyed before the base teardown, so whatever they do on destruction
        // still happens inside this test's folder.
        voltage.reset();
        current.reset();
        ProgramFilesTest::TearDown();
    }

    // Every request and start of a list, in order.
    void record(ProtocolList* list) {
        QObject::connect(list, &ProtocolList::requestCurrentRange, [this](int i) { log << QString("current %1").arg(i); });
        QObject::connect(list, &ProtocolList::requestVoltageRange, [this](int i) { log << QString("voltage %1").arg(i); });
        QObject::connect(list, &ProtocolList::protocolAppliedRange,
                         [this](dvkCommLib::RangedMeasurement_t) { log << "applied"; });
        QObject::connect(list, &ProtocolList::requestSamplingRate, [this](int i) { log << QString("rate %1").arg(i); });
        // Logs the id and either "null" for a stop protocol or the name, and keeps the widget so
        // tests can compare it with the stop protocols.
        QObject::connect(list, &ProtocolList::protocolStarted, [this](unsigned int id, ProtocolWidget* p) {
            log << QString("started %1 %2").arg(id).arg(p->isNullProtocol() ? "null" : p->getName());
            lastStarted = p;
        });
    }
    void select(ProtocolList& list, const QString& name) { list.setCurrentItem(list.findProtocolByName(name)); }
    // Reads the "last protocol" file: the root element at depth 0, its first protocol at depth 1,
    // and that protocol's type at depth 2. Returns an empty string as soon as any of these is
    // missing.
    static QString lastRunType(const QString& root) {
        KrylManager kryl(programfiles::path("last protocol"), QIODevice::ReadOnly);
        KrylStatus_t s = KrylOk;
        if (!kryl.getNext(root, 0, QString(), s) || !kryl.getNext("protocol", 1, root, s)
            || !kryl.getNext("type", 2, "protocol", s)) {
            return QString();
        }
        return kryl.getString("type", 2, s);
    }

    DemoDevice demo;
    std::unique_ptr<VoltageProtocolList> voltage;
    std::unique_ptr<CurrentProtocolList> current;
    QStringList log;
    ProtocolWidget* lastStarted = nullptr;
    // Answers whatever opens; a test takes what it expected out of it.
    std::unique_ptr<ModalLog> modals;
};

TEST_F(ListStarts, RequestsOnlyForChosenIndicesInOrderAndTheAppliedRangeAlways) {
    ProtocolWidget* b = voltage->findProtocolByName("B");
    ProtocolEditor* editor = b->getProtocolEditor();
    ASSERT_GE(editor->getCurrentRangeEdit()->count(), 2);
    ASSERT_GE(editor->getSamplingRateEdit()->count(), 2);
    // Only B's editor has its current range and sampling rate changed; A keeps the editor's
    // starting indices.
    editor->getCurrentRangeEdit()->setCurrentIndex(1);
    editor->getSamplingRateEdit()->setCurrentIndex(1);

    select(*voltage, "A");
    voltage->onStartProtocol(false);
    select(*voltage, "B");
    voltage->onStartProtocol(false);

    // A's start emits only a voltage range request. B's also emits a current range request and a
    // rate request. "applied" always comes before "started", and the ids run 0 then 1.
    EXPECT_EQ(log, QStringList({"voltage 0", "applied", "started 0 A", "current 0", "voltage 0", "applied", "rate 0",
                                "started 1 B"}));
}

TEST_F(ListStarts, TheStopProtocolTakesTheHoldingLevelAndRangeOfTheLastStart) {
    ProtocolWidget* b = voltage->findProtocolByName("B");
    QComboBox* ranges = b->getProtocolEditor()->getVoltageRangeEdit();
    // The last range index, so it cannot match the default choice.
    const int range = ranges->count() - 1;
    ranges->setCurrentIndex(range);
    dvkCommLib::Measurement hold = b->getHold();
    hold.value = b->getProtocolEditor()->getHoldEdit()->maximum() / 2;
    b->setHold(hold);
    // The editor redrew at each change: the run is pushed again.
    makeRunnable(b);
    // Removed before the start, so the removal after it proves the start wrote the file.
    QFile::remove(programfiles::path("last protocol"));

    select(*voltage, "B");
    voltage->onStartProtocol(false);
    ASSERT_TRUE(QFile::remove(programfiles::path("last protocol")));
    // The episodic stop, because B is episodic.
    ProtocolWidget* null = voltage->getNullProtocol(ProtocolTypeEpisodic);
    // Its editor redrew with the new range and level.
    makeRunnable(null);
    voltage->onStopProtocol();

    EXPECT_EQ(lastStarted, null);
    EXPECT_EQ(null->getStimulusRangeIndex(), range);
    EXPECT_DOUBLE_EQ(null->getHold().value, hold.value);
    // B took id 0, so the stop gets id 1. It emits only the voltage range request with B's range
    // index: no "applied" and no rate.
    EXPECT_EQ(log.mid(log.size() - 2), QStringList({"voltage " + QString::number(range), "started 1 null"}))
        << "a stop asks for its ranges alone";
    // The file was removed after B's start, and the stop does not write it again.
    EXPECT_FALSE(QFile::exists(programfiles::path("last protocol"))) << "no file for a stop";
}

TEST_F(ListStarts, StopRunsTheNullProtocolOfTheLastStartedType) {
    // With no start yet, a stop uses the gap-free stop protocol.
    voltage->onStopProtocol();
    ASSERT_NE(lastStarted, nullptr);
    EXPECT_EQ(lastStarted, voltage->getNullProtocol(ProtocolTypeGapFree)) << "before any start";

    select(*voltage, "B");
    voltage->onStartProtocol(false);
    voltage->onStopProtocol();
    EXPECT_EQ(lastStarted, voltage->getNullProtocol(ProtocolTypeEpisodic));
}

TEST_F(ListStarts, ARecordedStartWithoutAFileNameAsksForOneFirst) {
    setRecordName("");
    // This lambda runs at the start signal, so it logs which dialogs had already been seen by
    // then: the recording dialog opened before the start.
    QObject::connect(voltage.get(), &ProtocolList::protocolStarted,
                     [&] { log << "dialogs " + modals->seen.join(","); });
    select(*voltage, "A");
    voltage->onRecordProtocol();
    EXPECT_EQ(log.last(), "dialogs Recording properties");
    // The expected dialog is cleared so that TearDown's check passes.
    modals->seen.clear();
    EXPECT_TRUE(voltage->findProtocolByName("A")->consumerRequested(ProtocolConsumerRecording));
}

TEST_F(ListStarts, StartWithoutARowIsItsBoxAndNothingElse) {
    // With no current row, a start raises its box and emits no request or start.
    voltage->setCurrentItem(nullptr);
    voltage->onStartProtocol(false);
    EXPECT_EQ(modals->seen, QStringList({"No protocol selected."}));
    modals->seen.clear();
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(ListStarts, ShortcutDigitsActOnlyOnTheListOfTheModalityInForceAndATakenSlot) {
    // Voltage is in force at modality 0, so digit 1 starts B, which takes id 0.
    voltage->startProtocol(1);
    EXPECT_EQ(log, QStringList({"voltage 0", "applied", "started 0 B"}));
    log.clear();
    // The current list is not in force at modality 0, and no voltage protocol has digit 5, so
    // neither call logs anything.
    current->startProtocol(0);
    voltage->startProtocol(5);
    EXPECT_TRUE(log.isEmpty()) << log.join("|").toStdString();

    current->setClampingModality(2);
    voltage->setClampingModality(2);
    voltage->startProtocol(0);
    EXPECT_TRUE(log.isEmpty());
    current->startProtocol(0);
    EXPECT_EQ(log.last(), "started 1 I");
}

// The manager's saved run and "last protocol" always name the same run, whatever started
// since in either list.
TEST_F(ListStarts, LastProtocolHoldsEachListsLastUnrecordedRun) {
    select(*voltage, "A");
    voltage->onStartProtocol(false);
    // The id A ran under; saving later must name it even after later starts.
    const unsigned int runOfA = voltage->getProtocolManager()->getSavedRunId();
    current->setClampingModality(2);
    current->setCurrentItem(current->findProtocolByName("I"));
    current->onStartProtocol(false);

    select(*voltage, "B");
    // A recorded run, which never becomes the saved run.
    voltage->onStartProtocol(true);
    // C is inhibited, so its start raises the one box checked below and starts nothing.
    voltage->findProtocolByName("C")->setInhibition(true);
    select(*voltage, "C");
    voltage->onStartProtocol(false);
    EXPECT_EQ(modals->seen.size(), 1);
    modals->seen.clear();
    // A stop protocol's run is not kept either.
    voltage->onStopProtocol();

    // B's episodic run would have replaced this, so "Gap Free" shows the file still describes A's
    // run.
    EXPECT_EQ(lastRunType("voltageprotocols"), "Gap Free") << "still the run of A";
    EXPECT_EQ(lastRunType("currentprotocols"), "Gap Free") << "the run of I";
    QSignalSpy saved(voltage.get(), &ProtocolList::protocolSaveRequest);
    // Emits exactly one save request, carrying A's id.
    voltage->onSaveLastProtocol();
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.at(0).at(0).toUInt(), runOfA);
}

TEST_F(ListStarts, SaveLastSavesTheRunTheFolderDidNotTake) {
    select(*voltage, "A");
    voltage->onStartProtocol(false);
    // A folder in the file's place: nothing is written there, nor is it moved aside.
    const QString lastRun = programfiles::path("last protocol");
    ASSERT_TRUE(QFile::remove(lastRun));
    // A folder now stands where "last protocol" was written, so B's start cannot write the file
    // there.
    ASSERT_TRUE(QDir().mkpath(lastRun));
    select(*voltage, "B");
    voltage->onStartProtocol(false);
    const unsigned int runOfB = voltage->getProtocolManager()->getSavedRunId();
    // B's start raises one box and leaves the folder where it is.
    EXPECT_EQ(modals->seen.size(), 1) << "the file left alone";
    modals->seen.clear();

    QSignalSpy saved(voltage.get(), &ProtocolList::protocolSaveRequest);
    voltage->onSaveLastProtocol();
    ASSERT_EQ(saved.count(), 1);
    // The save request names B's run even though the file could not be written.
    EXPECT_EQ(saved.at(0).at(0).toUInt(), runOfB);
    ASSERT_NE(voltage->getLastRunProtocol(), nullptr);
    // The protocol kept for the last run is named "LAST".
    EXPECT_EQ(voltage->getLastRunProtocol()->getName(), "LAST");
    EXPECT_TRUE(QFileInfo(lastRun).isDir());
    // Removes the folder so the test leaves nothing behind in the program folder.
    QDir(lastRun).removeRecursively();
}

TEST_F(ListStarts, AStartMovesALastRunFilePutInPlaceSinceAsideBeforeWritingIt) {
    // Not the file the lists found: someone else's, readable or not.
    writeBytes("last protocol", corruptProtocolFile());
    select(*voltage, "A");
    voltage->onStartProtocol(false);
    // The one box names the changed file.
    EXPECT_EQ(modals->seen, QStringList({changedBox("last protocol")}));
    modals->seen.clear();
    EXPECT_TRUE(log.last().endsWith(" A")) << "the run goes on";
    // The start still writes the file anew with A's gap-free run.
    EXPECT_EQ(lastRunType("voltageprotocols"), "Gap Free");
    // The old bytes are found at the first aside name that changedAside returns, relative to the
    // program folder.
    EXPECT_EQ(bytesOf(programfiles::folder() + changedAside("last protocol").value(0)), corruptProtocolFile());
}

TEST_F(ListStarts, SpecialStartsKeepTheirUnrecordedRuns) {
    makeRunnable(voltage->getVhold0Protocol());
    makeRunnable(current->getIhold0Protocol());
    // A recorded start, so it writes no "last protocol" file.
    current->recordIhold0Protocol();
    EXPECT_FALSE(QFile::exists(programfiles::path("last protocol"))) << "a recorded run is never the saved run";
    voltage->startVhold0Protocol();
    EXPECT_EQ(lastStarted, voltage->getVhold0Protocol());
    // The unrecorded start writes the voltage section of the file.
    EXPECT_EQ(lastRunType("voltageprotocols"), "Gap Free");
    // Neither call starts anything: each list runs only its own special protocol, so lastStarted
    // stays on voltage's.
    current->startVhold0Protocol();
    voltage->startIhold0Protocol();
    EXPECT_EQ(lastStarted, voltage->getVhold0Protocol()) << "each list has only its own";
}

TEST_F(ListStarts, SaveLastEnablingFollowsRunsAndControlChanges) {
    QList<bool> enabled;
    QObject::connect(voltage.get(), &ProtocolList::enableSaveLastProtocol, [&](bool on) { enabled << on; });
    voltage->onPlotting(true, ProtocolTypeGapFree);
    voltage->onPlotting(false, ProtocolTypeGapFree);
    voltage->onControlsChanged();
    voltage->onPlotting(true, ProtocolTypeEpisodic);
    voltage->onControlsChanged();
    voltage->onPlotting(false, ProtocolTypeEpisodic);
    voltage->onPlotting(true, ProtocolTypeEpisodic);
    voltage->onPlotting(false, ProtocolTypeEpisodic);
    // The list is compared whole: eight calls give seven values, so one call emits nothing, and
    // the two true values come from two of the three run ends.
    EXPECT_EQ(enabled, QList<bool>({false, true, false, false, false, false, true}));
}

// Once the program is ending, nothing starts from the lists, whichever way it is asked: no
// protocol, no recording, no saved run; the first record's dialog, answered by the ending, is
// followed by nothing. A stop still reaches the device.
TEST_F(ListStarts, NothingStartsOnceTheProgramEnds) {
    makeRunnable(voltage->getVhold0Protocol());
    makeRunnable(current->getIhold0Protocol());
    // A run kept for "save last", and the protocol a secondary device would restart.
    select(*voltage, "A");
    voltage->onStartProtocol(false);
    // One start, so there is a saved run and a protocol a secondary device could restart.
    ASSERT_EQ(log.filter("started").size(), 1);
    log.clear();
    QSignalSpy saved(voltage.get(), &ProtocolList::protocolSaveRequest);
    struct Ask {
        const char* way;
        std::function<void()> ask;
        QStringList dialogs;
    };
    const Ask asks[] = {
        {"start button", [&] { select(*voltage, "B"); voltage->onStartProtocol(false); }, {}},
        {"record button over the first record's dialog",
         [&] {
             setRecordName("");
             select(*voltage, "B");
             voltage->onRecordProtocol();
         },
         {"Recording properties"}},
        {"start shortcut", [&] { voltage->startProtocol(1); }, {}},
        {"record shortcut", [&] { voltage->recordProtocol(0); }, {}},
        {"offset compensation's start", [&] { voltage->startVhold0Protocol(); }, {}},
        {"zero-current clamp's start", [&] { current->startIhold0Protocol(); }, {}},
        {"zero-current clamp's recording", [&] { current->recordIhold0Protocol(); }, {}},
        {"save last", [&] { voltage->onSaveLastProtocol(); }, {}},
        {"secondary device's restart at the protocol's end",
         [&] {
             voltage->setSecondaryDevice(true);
             voltage->onProtocolEnded();
             voltage->setSecondaryDevice(false);
         },
         {}},
    };
    // Closes the start gate for the rest of the test and reopens it on scope exit, so teardown and
    // later tests can start again.
    struct Ending {
        Ending() { startgate::close(QStringLiteral("SIGTERM")); }
        ~Ending() { startgate::open(); }
    } ending;
    for (const Ask& a : asks) {
        SCOPED_TRACE(a.way);
        // Each way of asking first resets the record name, so only the record-button case, which
        // clears the name itself, opens the recording dialog.
        setRecordName("run");
        a.ask();
        EXPECT_TRUE(log.filter("started").isEmpty()) << log.join("|").toStdString();
        EXPECT_EQ(saved.count(), 0);
        EXPECT_EQ(modals->seen, a.dialogs);
        log.clear();
        modals->seen.clear();
    }
    // Once the gate is closed, a stop still starts its stop protocol.
    voltage->onStopProtocol();
    ASSERT_EQ(log.filter("started").size(), 1) << log.join("|").toStdString();
    EXPECT_TRUE(log.filter("started").first().endsWith(" null"));
}

// Stops at teardown reach the device but announce no run that would restart consumers.
class ListTeardown : public ProgramFilesTest {};

TEST_F(ListTeardown, DeletingAListSendsTheStopAndAnnouncesNothing) {
    writeNullFiles();
    // An empty list, so the only protocol involved is the gap-free stop.
    write("last", protocolFileText({}, {}));
    ModalLog modals;
    BoardBench bench;
    auto list = std::make_unique<VoltageProtocolList>(&bench.lib, nullptr, nullptr);
    makeRunnable(list->getNullProtocol(ProtocolTypeGapFree));
    int started = 0;
    QObject::connect(list.get(), &ProtocolList::protocolStarted, [&] { started++; });
    // Drops the messages sent during construction, so only those sent while the list is being
    // destroyed are checked.
    bench.takeSent();

    list.reset();

    EXPECT_EQ(started, 0);
    bool structureSent = false;
    for (const auto& m : bench.takeSent()) {
        // At least one message of this type must go out while the list is destroyed.
        structureSent = structureSent || m.type == 0x0C01;
    }
    EXPECT_TRUE(structureSent);
    EXPECT_TRUE(modals.seen.isEmpty());
}

} // namespace

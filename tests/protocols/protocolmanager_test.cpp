// The protocol manager on simulated boards behind the scripted amplifier, checked on the host
// messages they receive.
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "messagecatcher.h"
#include "protocolbench.h"
#include "protocoleditor.h"
#include "protocolmanager.h"
#include "protocolwidgets.h"
#include "steppedspinbox.h"

namespace {

using ApplicationStatus = ProtocolManager::ProtocolApplicationStatus_t;
using Words = std::vector<uint16_t>;

// The place words that close every item message: index, next item, repetitions, steps flag.
Words place(const ftdisim::HostMessage& m) {
    // Takes the last four payload words.
    return Words(m.payload.end() - 4, m.payload.end());
}

// Message types in the order they were sent.
std::vector<uint16_t> typesOf(const std::vector<ftdisim::HostMessage>& log) {
    std::vector<uint16_t> out;
    for (const auto& m : log) {
        out.push_back(m.type);
    }
    return out;
}

int32_t timeCode(const ftdisim::HostMessage& trigger) {
    // Joins payload words 2 and 3, low word first, into one signed value: for example, words
    // 0x0010 and 0x0001 give 65552.
    return static_cast<int32_t>(uint32_t(trigger.payload.at(2)) | (uint32_t(trigger.payload.at(3)) << 16));
}

class ManagerOnBoard : public ::testing::Test {
protected:
    // The board version and firmware are set by the constructor, so subclasses choose another
    // board; device errors go into boxes instead of being shown.
    explicit ManagerOnBoard(uint16_t versionWord = BoardBench::Rowan, uint16_t firmware = 129)
        : bench(versionWord, firmware), manager(&bench.lib) {
        manager.setDeviceErrorBox([this](dvkCommLib::ErrorCodes_t code) { boxes.push_back(code); });
    }

    // A level of a tenth of the stimulus range, in its prefix.
    static double level(ProtocolWidget& p, double fraction = 0.1) {
        // The hold editor's maximum times the fraction: a maximum of 100 gives 10.
        return p.getProtocolEditor()->getHoldEdit()->maximum() * fraction;
    }
    // Steps, a ramp and a closing run of three passes, with two edges.
    void pushStepsAndRamp(ProtocolWidget& p) {
        const double x = level(p);
        pushValid(p, {stepItem(x, 20.0, 1), rampItem(0.0, 2 * x, 30.0, 2), stepItem(-x, 10.0, 2, 3)},
                  edges({0.005, 0.025}));
    }

    BoardBench bench;
    ProtocolManager manager;
    std::vector<dvkCommLib::ErrorCodes_t> boxes;
};

TEST_F(ManagerOnBoard, VoltageProtocolSendsTriggersStructureAndItemsInOrder) {
    EpisodicVoltageProtocolWidget p(&bench.lib, "steps", nullptr);
    p.getProtocolEditor()->setSweepsNum(2);
    pushStepsAndRamp(p);
    // Seven increases, so this start uses id 7 and leaves the counter at 8.
    for (int i = 0; i < 7; i++) {
        manager.onIncreaseProtocolId();
    }
    QSignalSpy started(&manager, &ProtocolManager::protocolStarted);
    QSignalSpy current(&manager, &ProtocolManager::currentApplied);

    ASSERT_EQ(manager.startProtocol(&p, false), ProtocolStatus::ProtocolStarted);

    const auto log = bench.takeSent();
    ASSERT_EQ(typesOf(log), (std::vector<uint16_t>{0x1804, 0x1804, 0x1804, 0x0C01, 0x0C02, 0x0C03, 0x0C02}))
        << "no start command: the board starts on its items";
    // Slots in time order, the terminator last.
    EXPECT_EQ(log[0].payload[0], 0);
    EXPECT_EQ(log[0].payload[1], 0x0100);
    EXPECT_EQ(log[1].payload[0], 1);
    EXPECT_EQ(log[1].payload[1], 0x0100);
    EXPECT_LT(timeCode(log[0]), timeCode(log[1]));
    EXPECT_EQ(log[2].payload[0], 2);
    EXPECT_EQ(log[2].payload[1] & 0x8000, 0x8000);
    // Id, item count, sweeps, the holding level 0.
    EXPECT_EQ(log[3].payload, (Words{7, 3, 2, 0, 0}));
    // Each item points to the next; the last points to itself, index 2.
    EXPECT_EQ(place(log[4]), (Words{0, 1, 1, 0}));
    EXPECT_EQ(place(log[5]), (Words{1, 2, 1, 0}));
    EXPECT_EQ(place(log[6]), (Words{2, 2, 3, 0}));

    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.at(0).at(0).toUInt(), 7u);
    EXPECT_EQ(started.at(0).at(1).value<ProtocolWidget*>(), &p);
    // A voltage protocol does not announce currentApplied.
    EXPECT_EQ(current.count(), 0);
    EXPECT_EQ(manager.getProtocolId(), 8u);
    EXPECT_EQ(manager.getLastStartedType(), ProtocolTypeEpisodic);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ManagerOnBoard, CurrentProtocolAnnouncesItselfBeforeItsTriggers) {
    GapfreeCurrentProtocolWidget p(&bench.lib, "current", nullptr);
    pushStepsAndRamp(p);
    std::vector<size_t> sentAtAnnouncement;
    QObject::connect(&manager, &ProtocolManager::currentApplied,
                     [this, &sentAtAnnouncement] { sentAtAnnouncement.push_back(bench.sent().size()); });

    ASSERT_EQ(manager.startProtocol(&p, false), ProtocolStatus::ProtocolStarted);

    // Zero messages had been sent when currentApplied fired, so the announcement comes before
    // every trigger.
    EXPECT_EQ(sentAtAnnouncement, (std::vector<size_t>{0}));
    const auto log = bench.takeSent();
    ASSERT_EQ(typesOf(log), (std::vector<uint16_t>{0x1804, 0x1804, 0x1804, 0x1001, 0x1002, 0x1003, 0x1002}));
    // Id 0 and one sweep, since the sweep count was never set.
    EXPECT_EQ(log[3].payload, (Words{0, 3, 1, 0, 0}));
    EXPECT_EQ(place(log[6]), (Words{2, 2, 3, 0}));
    EXPECT_EQ(manager.getLastStartedType(), ProtocolTypeGapFree);
}

TEST_F(ManagerOnBoard, RefusedStartsSendAndEmitNothing) {
    EpisodicVoltageProtocolWidget p(&bench.lib, "refused", nullptr);
    QSignalSpy started(&manager, &ProtocolManager::protocolStarted);

    // Never pushed, so it is refused before anything is sent.
    EXPECT_EQ(manager.startProtocol(&p, false), ProtocolStatus::ProtocolNotProcessed) << "never interpreted";

    pushStepsAndRamp(p);
    p.pushProcessingStatus(ItemsProcMidInfiniteSequence);
    p.setInhibition(true);
    // With both a mid-sequence fault and inhibition set, the sequence status is reported first.
    EXPECT_EQ(manager.startProtocol(&p, false), ProtocolStatus::ProtocolItemsAfterInfiniteSequence);
    p.pushProcessingStatus(ItemsProcOk);
    EXPECT_EQ(manager.startProtocol(&p, false), ProtocolStatus::ProtocolInhibited);

    EXPECT_TRUE(bench.sent().empty());
    EXPECT_EQ(started.count(), 0);
    // No refused start uses up an id.
    EXPECT_EQ(manager.getProtocolId(), 0u);
    EXPECT_TRUE(boxes.empty());

    struct Case {
        ItemsProcStatus_t in;
        ApplicationStatus out;
    };
    for (const Case c : {Case{ItemsProcOk, ProtocolStatus::ProtocolStarted},
                         Case{ItemsProcNotEnoughItems, ProtocolStatus::ProtocolSequenceMissingItems},
                         Case{ItemsProcDurationBelowMin, ProtocolStatus::ProtocolItemTooShort},
                         Case{ItemsProcNotProcessed, ProtocolStatus::ProtocolNotProcessed},
                         Case{static_cast<ItemsProcStatus_t>(12), ProtocolStatus::ProtocolStarted}}) {
        EXPECT_EQ(ProtocolManager::toProtocolApplicationStatus(c.in), c.out) << c.in;
    }
}

TEST_F(ManagerOnBoard, DroppedAcknowledgementShowsOneBoxAndKeepsTheId) {
    EpisodicVoltageProtocolWidget p(&bench.lib, "lost", nullptr);
    pushStepsAndRamp(p);
    QSignalSpy started(&manager, &ProtocolManager::protocolStarted);
    // The amplifier stops acknowledging the structure message.
    bench.amp.setRule(dvkCommLib::MsgVoltageProtocolStruct, ftdisim::HostRule{false, {}});

    EXPECT_EQ(manager.startProtocol(&p, true), ProtocolStatus::ProtocolDeviceRefused);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], dvkCommLib::ErrorSendMessageFailed);
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(manager.getProtocolId(), 0u);
    // A refused recorded start leaves recording unrequested.
    EXPECT_FALSE(p.consumerRequested(ProtocolConsumerRecording));
    EXPECT_EQ(bench.amp.messageCount(dvkCommLib::MsgVoltageStepTimeStep), 0u) << "stopped at the structure";

    bench.amp.clearRules();
    bench.amp.clearMessages();
    // Rules and messages are cleared, so the retry runs against a board that answers again.
    ASSERT_EQ(manager.startProtocol(&p, true), ProtocolStatus::ProtocolStarted);
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.at(0).at(0).toUInt(), 0u);
    const auto structures = bench.sent();
    ASSERT_GE(structures.size(), 4u);
    EXPECT_EQ(structures[3].type, dvkCommLib::MsgVoltageProtocolStruct);
    // The retry reuses id 0, sent as the fourth message after the three triggers.
    EXPECT_EQ(structures[3].payload.at(0), 0) << "the id the refused start did not use";
    EXPECT_EQ(boxes.size(), 1u);
}

TEST(ManagerWithoutDevice, StartFailsWithTheLibrarysCode) {
    dvkCommLib::CommLib lib;
    GapfreeVoltageProtocolWidget p(&lib, "offline", nullptr);
    pushValid(p, {stepItem(0.0, 10.0, 1)});
    ProtocolManager manager(&lib);
    std::vector<dvkCommLib::ErrorCodes_t> boxes;
    manager.setDeviceErrorBox([&boxes](dvkCommLib::ErrorCodes_t code) { boxes.push_back(code); });
    QSignalSpy started(&manager, &ProtocolManager::protocolStarted);

    EXPECT_EQ(manager.startProtocol(&p, false), ProtocolStatus::ProtocolDeviceRefused);
    // The library's own code reaches the box.
    EXPECT_EQ(boxes, (std::vector<dvkCommLib::ErrorCodes_t>{dvkCommLib::ErrorDeviceNotConnected}));
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(manager.getProtocolId(), 0u);
}

// A refused stop is logged, never boxed: the lists stop at every connection and disconnection.
TEST(ManagerWithoutDevice, RefusedStopProtocolIsLoggedNotShown) {
    dvkCommLib::CommLib lib;
    GapfreeVoltageProtocolWidget p(&lib, "", nullptr);
    pushValid(p, {stepItem(0.0, 10.0, 1)});
    // A stop protocol: its refusal goes only to the warning log.
    p.setNullProtocol(true);
    ProtocolManager manager(&lib);
    std::vector<dvkCommLib::ErrorCodes_t> boxes;
    manager.setDeviceErrorBox([&boxes](dvkCommLib::ErrorCodes_t code) { boxes.push_back(code); });
    MessageCatcher<QtWarningMsg> warnings;

    EXPECT_EQ(manager.startProtocol(&p, false), ProtocolStatus::ProtocolDeviceRefused);
    EXPECT_TRUE(boxes.empty());
    const std::vector<std::string> lines = warnings.take();
    ASSERT_EQ(lines.size(), 1u);
    // One warning line, mentioning a stop protocol.
    EXPECT_NE(lines[0].find("stop protocol"), std::string::npos) << lines[0];
}

TEST_F(ManagerOnBoard, IdsWrapAndTwoManagersStayInStep) {
    EpisodicVoltageProtocolWidget v(&bench.lib, "v", nullptr);
    GapfreeCurrentProtocolWidget i(&bench.lib, "i", nullptr);
    pushValid(v, {stepItem(level(v), 10.0, 1)});
    pushValid(i, {stepItem(level(i), 10.0, 1)});

    ProtocolManager other(&bench.lib);
    // Each manager's start raises the other's counter, so the ids follow one sequence.
    QObject::connect(&manager, &ProtocolManager::protocolStarted, &other, &ProtocolManager::onIncreaseProtocolId);
    QObject::connect(&other, &ProtocolManager::protocolStarted, &manager, &ProtocolManager::onIncreaseProtocolId);
    std::vector<unsigned int> ids;
    auto record = [&ids](unsigned int id, ProtocolWidget*) { ids.push_back(id); };
    QObject::connect(&manager, &ProtocolManager::protocolStarted, record);
    QObject::connect(&other, &ProtocolManager::protocolStarted, record);

    ASSERT_EQ(manager.startProtocol(&v, false), ProtocolStatus::ProtocolStarted);
    ASSERT_EQ(manager.startProtocol(&v, false), ProtocolStatus::ProtocolStarted);
    ASSERT_EQ(other.startProtocol(&i, false), ProtocolStatus::ProtocolStarted);
    // manager used ids 0 and 1, other used 2, and both counters now stand at 3.
    EXPECT_EQ(ids, (std::vector<unsigned int>{0, 1, 2}));
    EXPECT_EQ(manager.getProtocolId(), 3u);
    EXPECT_EQ(other.getProtocolId(), 3u);

    ProtocolManager wrapping(&bench.lib);
    // 65535 increases, so the next start uses id 65535, the one after that wraps to 0, and the
    // counter then stands at 1.
    for (int k = 0; k < 65535; k++) {
        wrapping.onIncreaseProtocolId();
    }
    QObject::connect(&wrapping, &ProtocolManager::protocolStarted, record);
    ASSERT_EQ(wrapping.startProtocol(&v, false), ProtocolStatus::ProtocolStarted);
    ASSERT_EQ(wrapping.startProtocol(&v, false), ProtocolStatus::ProtocolStarted);
    EXPECT_EQ(ids, (std::vector<unsigned int>{0, 1, 2, 65535, 0}));
    EXPECT_EQ(wrapping.getProtocolId(), 1u);
}

TEST_F(ManagerOnBoard, SavedRunIsTheLastUnrecordedRealRun) {
    EpisodicVoltageProtocolWidget p(&bench.lib, "p", nullptr);
    EpisodicVoltageProtocolWidget stop(&bench.lib, "null", nullptr);
    stop.setNullProtocol(true);
    pushValid(p, {stepItem(level(p), 10.0, 1)});
    pushValid(stop, {stepItem(0.0, 10.0, 1)});
    QSignalSpy saves(&manager, &ProtocolManager::protocolSaveRequest);

    manager.saveLast(&p);
    ASSERT_EQ(saves.count(), 1);
    // Before any unrecorded run, the saved id is 0.
    EXPECT_EQ(saves.at(0).at(0).toUInt(), 0u) << "before any unrecorded run";

    struct Run {
        ProtocolWidget* protocol;
        bool record;
        unsigned int savedAfter;
    };
    // Trace: recorded id 0 leaves the saved id at 0; unrecorded id 1 sets it to 1; recorded id 2
    // and the stop's id 3 leave it at 1; unrecorded id 4 sets it to 4.
    const Run runs[] = {{&p, true, 0}, {&p, false, 1}, {&p, true, 1}, {&stop, false, 1}, {&p, false, 4}};
    for (const Run& run : runs) {
        ASSERT_EQ(manager.startProtocol(run.protocol, run.record), ProtocolStatus::ProtocolStarted);
        EXPECT_EQ(run.protocol->consumerRequested(ProtocolConsumerRecording), run.record);
        EXPECT_EQ(manager.getSavedRunId(), run.savedAfter) << "after id " << manager.getProtocolId() - 1;
    }

    bench.amp.clearMessages();
    manager.saveLast(&p);
    ASSERT_EQ(saves.count(), 2);
    // Saving emits the saved id 4 with the protocol given.
    EXPECT_EQ(saves.at(1).at(0).toUInt(), 4u);
    EXPECT_EQ(saves.at(1).at(1).value<ProtocolWidget*>(), &p);
    EXPECT_TRUE(p.consumerRequested(ProtocolConsumerRecording));
    // Saving requests recording on the protocol but sends nothing to the board and uses no id.
    EXPECT_TRUE(bench.sent().empty());
    EXPECT_EQ(manager.getProtocolId(), 5u);
}

TEST_F(ManagerOnBoard, SecondaryDeviceRestartsOnlyALastProtocolThatStillExists) {
    auto p = std::make_unique<GapfreeVoltageProtocolWidget>(&bench.lib, "again", nullptr);
    pushValid(*p, {stepItem(level(*p), 10.0, 1)});
    QSignalSpy started(&manager, &ProtocolManager::protocolStarted);

    // Restarts happen only in secondary mode and only once something has started.
    manager.onProtocolEnded();
    EXPECT_EQ(started.count(), 0) << "not a secondary device";
    manager.setSecondaryDevice(true);
    manager.onProtocolEnded();
    EXPECT_EQ(started.count(), 0) << "nothing started yet";

    ASSERT_EQ(manager.startProtocol(p.get(), false), ProtocolStatus::ProtocolStarted);
    manager.onProtocolEnded();
    // The end of the run restarts it: two starts.
    EXPECT_EQ(started.count(), 2);

    p.reset();
    bench.amp.clearMessages();
    // The protocol was destroyed, so the end starts nothing, sends nothing and uses no id.
    manager.onProtocolEnded();
    EXPECT_EQ(started.count(), 2);
    EXPECT_TRUE(bench.sent().empty());
    EXPECT_EQ(manager.getProtocolId(), 2u);
}

class ManagerOnAutoplex : public ManagerOnBoard {
protected:
    // An autoplex board with firmware 134 instead of the default board.
    ManagerOnAutoplex() : ManagerOnBoard(BoardBench::QuadrixAutoplex, 134) {}
};

TEST_F(ManagerOnAutoplex, StartCommandOnlyOutsideSecondaryMode) {
    GapfreeVoltageProtocolWidget p(&bench.lib, "autoplex", nullptr);
    pushValid(p, {stepItem(level(p), 10.0, 1)});
    QSignalSpy started(&manager, &ProtocolManager::protocolStarted);

    ASSERT_EQ(manager.startProtocol(&p, false), ProtocolStatus::ProtocolStarted);
    auto log = bench.takeSent();
    ASSERT_FALSE(log.empty());
    // In primary mode the start ends with an empty start command.
    EXPECT_EQ(log.back().type, dvkCommLib::MsgStartProtocol);
    EXPECT_TRUE(log.back().payload.empty());

    manager.setSecondaryDevice(true);
    ASSERT_EQ(manager.startProtocol(&p, false), ProtocolStatus::ProtocolStarted);
    log = bench.takeSent();
    ASSERT_FALSE(log.empty());
    // In secondary mode no start command is sent at all, though the start is still announced and
    // uses an id.
    EXPECT_NE(log.back().type, dvkCommLib::MsgStartProtocol);
    EXPECT_EQ(bench.amp.messageCount(dvkCommLib::MsgStartProtocol), 0u);
    EXPECT_EQ(started.count(), 2);
    EXPECT_EQ(manager.getProtocolId(), 2u);
}

} // namespace

/*
 * Checks the error and advice texts of every code in the device-library, protocol-manager and
 * protocol-list tables, and errorBoxText, which joins such a pair into a box text. checkFamily
 * feeds each expected row through one family's error and advice functions and then composes the
 * box text from their actual results. Some list texts name protocol files under the home folder,
 * read when each function is called. HomeFolder therefore sets HOME for a test's scope and
 * restores the earlier value afterwards.
 */
#include "errortexts.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QString>

#include <functional>
#include <vector>

namespace {

// Texts that repeat across many table rows: R is the advice shared by many device codes, and S is
// the error shared by manager codes 1 to 9.
const QString R = "Try to unplug and replug the device and restart Morvane.";
const QString S = "Couldn't start the selected protocol";
const QString support = "support@morvane.com";

// HOME as a test wants it, restored afterwards.
class HomeFolder {
public:
    // The earlier HOME is read before qputenv overwrites it, so the destructor can put it back
    // when the test scope ends.
    explicit HomeFolder(const QByteArray& path) : saved(qgetenv("HOME")) { qputenv("HOME", path); }
    ~HomeFolder() { qputenv("HOME", saved); }

private:
    QByteArray saved;
};

// One expected row: the raw code, its error text, its advice text, and the box text they compose
// to.
struct TextCase {
    quint32 code;
    QString error;
    QString advice;
    QString box;
};

// Advice for a protocol file that failed to load, with /home/tester to match the HOME the first
// test sets; "null" gives ".../Protocols/null.kryl".
QString missing(const QString& name) {
    return "Check that the file /home/tester/Morvane/Protocols/" + name
           + ".kryl exists.\nIf it doesn't please copy it from Protocols folder within Morvane installation path.";
}

// family only labels failure messages; error and advice wrap one family's functions, so a single
// loop serves all three tables.
void checkFamily(const char* family, const std::vector<TextCase>& cases, const std::function<QString(quint32)>& error,
                 const std::function<QString(quint32)>& advice) {
    for (const TextCase& c : cases) {
        // The code is printed in hex, so a failing row can be found by the value written in the
        // table.
        const QString code = QString::number(c.code, 16);
        EXPECT_EQ(error(c.code), c.error) << family << " 0x" << code.toStdString();
        EXPECT_EQ(advice(c.code), c.advice) << family << " 0x" << code.toStdString();
        // The box text is composed from the functions' actual outputs, so this checks errorBoxText
        // against real table texts and not only against hand-written pairs.
        EXPECT_EQ(errorBoxText(error(c.code), advice(c.code)), c.box) << family << " 0x" << code.toStdString();
    }
}

TEST(ErrorTextsTest, EveryCodeOfTheThreeTables) {
    // Must outlive every checkFamily call below, since the list texts read HOME each time they are
    // built.
    const HomeFolder home("/home/tester");
    // Success (0) gives error "NONE" with empty advice and an empty box text. Codes with no text,
    // such as 0x3000A and 0x1, give empty error and advice, and their box text is just ".".
    const std::vector<TextCase> commLib = {
        {0x0, "NONE", "", ""},
        {0x10001, "No devices detected", "", "No devices detected."},
        {0x10002, "Devices detection failed", "If any device is connected try restarting Morvane.",
         "Devices detection failed:\nIf any device is connected try restarting Morvane."},
        {0x20001, "Connection to device EEPROM failed", R, "Connection to device EEPROM failed:\n" + R},
        {0x20002, "Connection to device EEPROM failed", R, "Connection to device EEPROM failed:\n" + R},
        {0x20003, "Disconnection from device EEPROM failed", R, "Disconnection from device EEPROM failed:\n" + R},
        {0x20004, "Not connected to device EEPROM", R, "Not connected to device EEPROM:\n" + R},
        {0x20005, "Read from device EEPROM failed", R, "Read from device EEPROM failed:\n" + R},
        {0x20006, "Device EEPROM not recognized", "This device probably is not usable with Morvane.",
         "Device EEPROM not recognized:\nThis device probably is not usable with Morvane."},
        {0x30001, "Device type not controllable with Morvane",
         "Check the device info in \"?\" menu and\ncontact " + support + " to know\nwhich software you should use with your device.",
         "Device type not controllable with Morvane:\nCheck the device info in \"?\" menu and\ncontact " + support
             + " to know\nwhich software you should use with your device."},
        {0x30002, "Device already connected", "", "Device already connected."},
        {0x30003, "Device not connected", "", "Device not connected."},
        {0x30004, "Connection to device failed", R, "Connection to device failed:\n" + R},
        {0x30005, "Ftdi configuration failed", R, "Ftdi configuration failed:\n" + R},
        {0x30006, "Device ping failed", R, "Device ping failed:\n" + R},
        {0x30007, "Device FW reset failed", R, "Device FW reset failed:\n" + R},
        {0x30008, "Device HW reset failed", R, "Device HW reset failed:\n" + R},
        {0x30009, "Disconnection from device failed", R, "Disconnection from device failed:\n" + R},
        {0x40001, "Failed to send message to the device", R, "Failed to send message to the device:\n" + R},
        {0x40002, "Command not implemented", "", "Command not implemented."},
        {0x40003, "Value out of range for the device", "", "Value out of range for the device."},
        {0x40004, "Set value identical to current one", "", "Set value identical to current one."},
        {0x40005, "Trying to use a badly formed loop within a protocol", "", "Trying to use a badly formed loop within a protocol."},
        {0x40006, "No data available", "", "No data available."},
        {0x40007, "Receiving data header copy", "", "Receiving data header copy."},
        {0x40008, "Receiving data tail copy", "", "Receiving data tail copy."},
        {0x40009, "Receiving badly formed message", "", "Receiving badly formed message."},
        {0x50000, "This feature is not implemented for the current device", "", "This feature is not implemented for the current device."},
        {0x50001, "No upgrades available for the current device", "", "No upgrades available for the current device."},
        {0xFFFFFFFF, "Unknown error", R, "Unknown error:\n" + R},
        {0x3000A, "", "", "."},
        {0x1, "", "", "."},
    };
    // Raw numbers are cast to the enum type, so codes that have no enumerator, like 0x1, go
    // through the same functions.
    checkFamily("device library", commLib, [](quint32 c) { return commLibCode2error(dvkCommLib::ErrorCodes_t(c)); },
                [](quint32 c) { return commLibCode2info(dvkCommLib::ErrorCodes_t(c)); });

    // Unlike the device table, here codes 0, 11 and 12 give "NONE" for both error and advice and
    // an empty box. Code 13 has no text and yields ".".
    const std::vector<TextCase> manager = {
        {0, "NONE", "NONE", ""},
        {1, S, "A sequence requires more protocol items than are available.", S + ":\nA sequence requires more protocol items than are available."},
        {2, S, "Two sequences are overlapped.", S + ":\nTwo sequences are overlapped."},
        {3, S, "Protocol items found after an infinite sequence.", S + ":\nProtocol items found after an infinite sequence."},
        {4, S, "Too many protocol items for this device.", S + ":\nToo many protocol items for this device."},
        {5, S, "No protocol items found for this device.", S + ":\nNo protocol items found for this device."},
        {6, S, "The stimulus value is too high.", S + ":\nThe stimulus value is too high."},
        {7, S, "The stimulus value is too low.", S + ":\nThe stimulus value is too low."},
        {8, S, "The duration of one protocol items is too low.", S + ":\nThe duration of one protocol items is too low."},
        {9, S, "The protocol was not processed correctly.\nPlease try again or write to " + support + " for support.",
         S + ":\nThe protocol was not processed correctly.\nPlease try again or write to " + support + " for support."},
        {10, "The selected protocol is inhibited", "", "The selected protocol is inhibited."},
        {11, "NONE", "NONE", ""},
        {12, "NONE", "NONE", ""},
        {13, "", "", "."},
    };
    checkFamily("protocol manager", manager,
                [](quint32 c) { return protocolManagerCode2error(ProtocolStatus::ProtocolApplicationStatus_t(c)); },
                [](quint32 c) { return protocolManagerCode2info(ProtocolStatus::ProtocolApplicationStatus_t(c)); });

    // Both texts embed the protocols folder under HOME. The last-run file name has a space in it,
    // and the previous-run text puts the path inside the error rather than the advice.
    const QString lastRun = "It is possible that the file /home/tester/Morvane/Protocols/last protocol.kryl was not correctly saved during the last execution.";
    const QString previousRun = "No file protocols from last Morvane execution /home/tester/Morvane/Protocols/last.kryl found";
    // Code 0 again gives NONE twice and an empty box, codes 3, 4, 5 and 8 share the missing-file
    // advice for different files, and 9 is beyond the table and yields ".".
    const std::vector<TextCase> list = {
        {0, "NONE", "NONE", ""},
        {1, "Couldn't create protocol", "A protocol with the same name already exists.\nPlease select unique names for new protocols.",
         "Couldn't create protocol:\nA protocol with the same name already exists.\nPlease select unique names for new protocols."},
        {2, "No protocol selected", "", "No protocol selected."},
        {3, "Failed to load stop protocols", missing("null"), "Failed to load stop protocols:\n" + missing("null")},
        {4, "Failed to load protocol for offset compensation", missing("vhold0"),
         "Failed to load protocol for offset compensation:\n" + missing("vhold0")},
        {5, "Failed to load protocol for resting potential", missing("ihold0"),
         "Failed to load protocol for resting potential:\n" + missing("ihold0")},
        {6, "Failed to load last executed protocol", lastRun, "Failed to load last executed protocol:\n" + lastRun},
        {7, previousRun, "Loading default protocols.", previousRun + ":\nLoading default protocols."},
        {8, "Failed to load the file of deafult protocols", missing("default"), "Failed to load the file of deafult protocols:\n" + missing("default")},
        {9, "", "", "."},
    };
    checkFamily("protocol list", list, [](quint32 c) { return protocolListCode2error(ProtocolStatus::ProtocolListStatus_t(c)); },
                [](quint32 c) { return protocolListCode2info(ProtocolStatus::ProtocolListStatus_t(c)); });
}

// Each call builds its paths from the current HOME and keeps none from an earlier call. The second
// folder has a space in it, which must come through unchanged.
TEST(ErrorTextsTest, ProgramFilePathsFollowTheHomeFolderAtCallTime) {
    using namespace ProtocolStatus;
    for (const QByteArray& home : {QByteArray("/home/first"), QByteArray("/srv/second user")}) {
        const HomeFolder folder(home);
        const QString protocols = QDir::homePath() + "/Morvane/Protocols/";
        // Confirms that QDir::homePath followed the changed HOME; if it did not, the checks below
        // would prove nothing, so the test stops here.
        ASSERT_TRUE(protocols.startsWith(QString::fromLocal8Bit(home)));
        EXPECT_EQ(protocolListCode2error(ProtocolListPreviousRunFileMissing),
                  "No file protocols from last Morvane execution " + protocols + "last.kryl found");
        EXPECT_TRUE(protocolListCode2info(ProtocolListStopFileFailed).startsWith("Check that the file " + protocols + "null.kryl exists."));
        EXPECT_TRUE(protocolListCode2info(ProtocolListDefaultFileFailed).startsWith("Check that the file " + protocols + "default.kryl exists."));
        EXPECT_TRUE(protocolListCode2info(ProtocolListLastRunFileFailed).contains(protocols + "last protocol.kryl"));
    }
}

// The rules follow from the cases. An error of exactly "NONE" (case-sensitive) gives an empty box
// whatever the advice. Empty advice gives the error plus ".", and other advice gives the error,
// ":\n" and the advice. An empty error still yields "." or ":\nadvice".
TEST(ErrorTextsTest, BoxTextOfComposedTexts) {
    struct Case {
        QString error, advice, box;
    };
    const Case cases[] = {
        {"NONE", "", ""},
        {"NONE", "whatever advice", ""},
        {"none", "", "none."},
        {"None", "advice", "None:\nadvice"},
        {"", "", "."},
        {"", "advice", ":\nadvice"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorBoxText(c.error, c.advice), c.box) << c.error.toStdString() << " / " << c.advice.toStdString();
    }
}

} // namespace

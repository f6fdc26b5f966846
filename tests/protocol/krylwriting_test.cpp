#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <limits>

#include "underclocale.h"
#include "krylprobe.h"

namespace {

const QByteArray versionLine = "<?kryl version=\"1.1\" encoding=\"UTF-8\"?>\n";

// Odd but valid lines: blanks and tabs inside and after text, an empty value, markup
// characters, non-ASCII text.
const QByteArray body = "<voltageprotocols>\n"
                        "\t<protocol>\n"
                        "\t\t<name>\n"
                        "\t\t\t a & \"b\" <c\t \n"
                        "\t\t</name>\n"
                        "\t\t<note>\n"
                        "\t\t\t\n"
                        "\t\t</note>\n"
                        "\n"
                        "\t\t<unit>\n"
                        "\t\t\t\xC2\xB5" "A\n"
                        "\t\t</unit>\n"
                        "\t</protocol>\n"
                        "</voltageprotocols>\n"
                        "<currentprotocols>\n"
                        "</currentprotocols>\n";

class KrylWriting : public ::testing::Test {
protected:
    KrylScratch scratch;
    KrylStatus_t status = KrylOk;
};

TEST_F(KrylWriting, UneditedFileIsWrittenBackByteForByte) {
    const QString file = scratch.write("list.kryl", versionLine + body);
    KrylManager m(file, QIODevice::ReadWrite);
    // Walking to <unit> first shows that writing also ends the walk.
    ASSERT_TRUE(m.getNext("unit", 2, "", status));
    ASSERT_TRUE(m.writeToFile());
    EXPECT_EQ(KrylScratch::read(file), versionLine + body);
    EXPECT_EQ(KrylManagerProbe::cursor(m), 0);
    EXPECT_TRUE(KrylManagerProbe::stack(m).isEmpty());
}

TEST_F(KrylWriting, OlderVersionChangesOnlyLineZero) {
    const QString file = scratch.write("list.kryl", "<?kryl version=\"1.0\" encoding=\"UTF-8\"?>\n" + body);
    KrylManager m(file, QIODevice::ReadWrite);
    ASSERT_TRUE(m.writeToFile());
    EXPECT_EQ(KrylScratch::read(file), versionLine + body);
    EXPECT_EQ(KrylManagerProbe::version(m), "1.1");
}

// With no instruction, nothing is replaced: the version line goes in front of every body line. The
// name value reads back with its leading blank, markup characters and trailing tab and blank
// unchanged.
TEST_F(KrylWriting, FileWithoutProcessingInstructionKeepsEveryLine) {
    const QString file = scratch.write("list.kryl", body);
    KrylManager m(file, QIODevice::ReadWrite);
    ASSERT_TRUE(m.writeToFile());
    EXPECT_EQ(KrylScratch::read(file), versionLine + body);
    EXPECT_EQ(KrylManager(file, QIODevice::ReadOnly).getProtocolsList("voltageprotocols"),
              QStringList({" a & \"b\" <c\t "}));
}

TEST_F(KrylWriting, VersionIsTheOneTheEditedLinesDeclare) {
    // Line 0 names no version; the 1.1 comes from an instruction inside the list, which the
    // edit removes. A reader of the written file would find no version at all.
    const QString file = scratch.write("list.kryl", "<?kryl note?>\n<voltageprotocols>\n<?kryl version=\"1.1\"?>\n"
                                                     "</voltageprotocols>\n<currentprotocols>\n</currentprotocols>\n");
    KrylManager m(file, QIODevice::ReadWrite);
    ASSERT_TRUE(m.clearProtocolList("voltageprotocols", status));
    ASSERT_TRUE(m.writeToFile());
    const QByteArray written = KrylScratch::read(file);
    EXPECT_TRUE(written.startsWith(versionLine));
    KrylManager reloaded(file, QIODevice::ReadWrite);
    // A second write of the reloaded file gives the same bytes.
    ASSERT_TRUE(reloaded.writeToFile());
    EXPECT_EQ(KrylScratch::read(file), written);
}

// An existing empty file gets only the instruction, unlike a missing file, which becomes the base
// document below.
TEST_F(KrylWriting, EmptyDocumentWritesTheProcessingInstruction) {
    const QString file = scratch.write("list.kryl", "");
    KrylManager m(file, QIODevice::ReadWrite);
    ASSERT_TRUE(m.writeToFile());
    EXPECT_EQ(KrylScratch::read(file), versionLine);
}

TEST_F(KrylWriting, BaseDocumentIsFiveLines) {
    KrylManager m(scratch.path("new.kryl"), QIODevice::ReadWrite);
    ASSERT_TRUE(m.writeToFile());
    EXPECT_EQ(KrylScratch::read(scratch.path("new.kryl")),
              versionLine + "<voltageprotocols>\n</voltageprotocols>\n<currentprotocols>\n</currentprotocols>\n");
}

// Edits stay in the manager until writeToFile, which then replaces the whole list with LAST.
TEST_F(KrylWriting, WriteOnlyManagerReplacesTheFileOnlyWhenWriting) {
    const QString file = scratch.write("last protocol", versionLine + body);
    KrylManager m(file, QIODevice::WriteOnly);
    m.clear();
    ASSERT_TRUE(m.createProtocolNameSection("LAST", "voltageprotocols", status));
    EXPECT_EQ(KrylScratch::read(file), versionLine + body);
    ASSERT_TRUE(m.writeToFile());
    EXPECT_EQ(KrylManager(file, QIODevice::ReadOnly).getProtocolsList("voltageprotocols"), QStringList({"LAST"}));
}

// The folder does not exist, so no file is made, yet the walk state is still reset.
TEST_F(KrylWriting, MissingFolderAnswersFalse) {
    const QString file = scratch.path("missing/list.kryl");
    KrylManager m(file, QIODevice::ReadWrite);
    KrylStatus_t status = KrylOk;
    ASSERT_TRUE(m.getNext("voltageprotocols", 0, "", status));
    EXPECT_FALSE(m.writeToFile());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(KrylManagerProbe::cursor(m), 0);
    EXPECT_TRUE(KrylManagerProbe::stack(m).isEmpty());
}

// A file size limit makes every write past it fail, for root too, like a full disk.
class FullDisk {
public:
    // SIGXFSZ is ignored so that a write past the soft limit fails with an error instead of ending
    // the test process.
    explicit FullDisk(rlim_t bytes) {
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
};

// 200 protocol sections push the document far beyond 1024 bytes. The failed write leaves the old
// bytes and no extra file in the folder. Once the limit is lifted, the same manager writes all
// 200.
TEST_F(KrylWriting, FullDiskAnswersFalseAndKeepsTheOldFile) {
    const QString file = scratch.write("list.kryl", versionLine + body);
    KrylManager m(file, QIODevice::ReadWrite);
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(m.createProtocolNameSection(QString("P%1").arg(i), "currentprotocols", status));
    }
    {
        FullDisk full(1024);
        EXPECT_FALSE(m.writeToFile());
    }
    EXPECT_EQ(KrylScratch::read(file), versionLine + body);
    EXPECT_EQ(QDir(scratch.path(".")).entryList(QDir::Files), QStringList({"list.kryl"}));
    ASSERT_TRUE(m.writeToFile());
    EXPECT_EQ(KrylManager(file, QIODevice::ReadOnly).getProtocolsList("currentprotocols").size(), 200);
}

// Warnings logged while it lives.
class WarningLog {
public:
    // The lambda captures nothing so that it converts to QtMessageHandler, which is why the texts
    // live in a function-local static list.
    WarningLog() {
        texts().clear();
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg) {
                texts() << text;
            }
        });
    }
    ~WarningLog() { qInstallMessageHandler(previous); }
    static QStringList& texts() {
        static QStringList logged;
        return logged;
    }

private:
    QtMessageHandler previous = nullptr;
};

class NonFiniteValue : public KrylWriting, public ::testing::WithParamInterface<double> {};

// "nan" or "inf" in a file reads back as a format error and would lose every protocol of
// the file: such a value is never written, and neither is the document that refused it.
TEST_P(NonFiniteValue, IsRefusedAndTheOldFileKept) {
    const QString file = scratch.write("list.kryl", versionLine + body);
    KrylManager m(file, QIODevice::ReadWrite);
    WarningLog log;
    ASSERT_TRUE(m.createProtocolNameSection("P", "currentprotocols", status));
    const int lines = KrylManagerProbe::pairs(m).size();
    // The non-finite x adds no lines and logs one warning. y adds its opening tag, value and
    // closing tag.
    m.addDoubleValue("x", 2, GetParam());
    m.addDoubleValue("y", 2, 0.5);
    EXPECT_EQ(KrylManagerProbe::pairs(m).size(), lines + 3); // only y
    EXPECT_FALSE(KrylManagerProbe::rendered(m).contains("\t\t<x>"));
    EXPECT_EQ(WarningLog::texts().size(), 1);

    EXPECT_FALSE(m.writeToFile());
    EXPECT_EQ(KrylScratch::read(file), versionLine + body);
    EXPECT_EQ(KrylManagerProbe::cursor(m), 0);

    // A protocol copied out of the refusing document carries the refusal along.
    KrylManager destination(scratch.path("export.kryl"), QIODevice::ReadWrite);
    // The copy itself succeeds, but the destination then refuses to write and creates no file.
    ASSERT_TRUE(destination.copyProtocol(&m, "P", "currentprotocols", false, status));
    EXPECT_FALSE(destination.writeToFile());
    EXPECT_FALSE(QFile::exists(scratch.path("export.kryl")));

    // A cleared document starts afresh.
    m.clear();
    EXPECT_TRUE(m.writeToFile());
}

INSTANTIATE_TEST_SUITE_P(Values, NonFiniteValue,
                         ::testing::Values(std::numeric_limits<double>::quiet_NaN(),
                                           std::numeric_limits<double>::infinity(),
                                           -std::numeric_limits<double>::infinity()));

using CLocaleWriting = UnderCLocale<KrylWriting>;

// The name must reach the file as UTF-8 bytes and read back equal, even though the locale codec is
// Latin-1.
TEST_F(CLocaleWriting, NonAsciiNamesRoundTrip) {
    const QString name = nonAsciiName();
    KrylManager m(scratch.path("list.kryl"), QIODevice::ReadWrite);
    ASSERT_TRUE(m.createProtocolNameSection(name, "currentprotocols", status));
    ASSERT_TRUE(m.writeToFile());
    EXPECT_TRUE(KrylScratch::read(scratch.path("list.kryl")).contains(name.toUtf8()));
    EXPECT_EQ(KrylManager(scratch.path("list.kryl"), QIODevice::ReadOnly).getProtocolsList("currentprotocols"),
              QStringList({name}));
}

} // namespace

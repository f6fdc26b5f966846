/*
 * Checks how the manager reads a protocol-list file and what verdict it gives. The first group
 * covers the text layer: line endings, a final line feed, stray carriage returns, leading marker
 * bytes, invalid and NUL bytes, and UTF-8 names. The second group takes the fault given at
 * construction for each kind of file and checks that a refused file is not written over until the
 * document is rebuilt. It also covers the size limit, the shipped files and the advice text for
 * each fault.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include <cctype>
#include <random>

#include "krylformat.h"
#include "krylprobe.h"
#include "underclocale.h"

namespace {

// The name carries a trailing space, so tests can tell that only leading tabs count as depth.
const QByteArray oneProtocolLf = "<?kryl version=\"1.1\" encoding=\"UTF-8\"?>\n"
                                 "<voltageprotocols>\n"
                                 "\t<protocol>\n"
                                 "\t\t<name>\n"
                                 "\t\t\tP1 \n"
                                 "\t\t</name>\n"
                                 "\t</protocol>\n"
                                 "</voltageprotocols>\n"
                                 "<currentprotocols>\n"
                                 "</currentprotocols>\n";

TEST(KrylLoading, MissingFileGivesTheBaseDocument) {
    KrylScratch scratch;
    // A missing file is not an error; it gives the same base document as a default manager.
    const KrylManager m(scratch.path("missing.kryl"), QIODevice::ReadOnly);
    EXPECT_FALSE(m.fileExists());
    EXPECT_EQ(KrylManagerProbe::rendered(m), KrylManagerProbe::rendered(KrylManager()));
    EXPECT_TRUE(KrylManagerProbe::version(m).isEmpty());
}

TEST(KrylLoading, EmptyFileHasNoLines) {
    KrylScratch scratch;
    // An existing empty file gives zero lines rather than the base document, so a search for a
    // list hits the end at once.
    const auto m = scratch.load("");
    EXPECT_TRUE(m->fileExists());
    EXPECT_EQ(KrylManagerProbe::lineCount(*m), 0);
    KrylStatus_t status = KrylOk;
    EXPECT_FALSE(m->getNext("voltageprotocols", 0, "", status));
    EXPECT_EQ(status, KrylEndOfFile);
}

TEST(KrylLoading, CrLfWithoutFinalLineFeedMatchesLfTwin) {
    KrylScratch scratch;
    // Every LF becomes CRLF and the last CRLF is chopped, so the file differs from its twin in
    // both endings and the final line feed.
    QByteArray crlf = oneProtocolLf;
    crlf.replace("\n", "\r\n");
    crlf.chop(2);
    const auto lf = scratch.load(oneProtocolLf, "lf.kryl");
    const auto dos = scratch.load(crlf, "crlf.kryl");
    EXPECT_EQ(KrylManagerProbe::lineCount(*lf), 10);
    EXPECT_EQ(KrylManagerProbe::pairs(*dos), KrylManagerProbe::pairs(*lf));
    EXPECT_EQ(KrylManagerProbe::version(*dos), "1.1");
    // Only leading tabs are depth: the trailing blank of the value stays.
    EXPECT_EQ(dos->getProtocolsList("voltageprotocols"), QStringList({"P1 "}));
}

TEST(KrylLoading, FinalLineFeedStartsNoFurtherLine) {
    KrylScratch scratch;
    EXPECT_EQ(KrylManagerProbe::lineCount(*scratch.load("a\n")), 1);
    // Only the last line feed is absorbed; a blank line before it still counts.
    EXPECT_EQ(KrylManagerProbe::lineCount(*scratch.load("a\n\n")), 2);
    EXPECT_EQ(KrylManagerProbe::lineCount(*scratch.load("a")), 1);
}

TEST(KrylLoading, CarriageReturnsEndingALineAreNotText) {
    KrylScratch scratch;
    const auto m = scratch.load("\ta\r\r\nb\rc\r\n\t\t\r");
    // Carriage returns at a line's end are dropped, two before an LF as well as one before the end
    // of the file, while one inside a line stays as text.
    EXPECT_EQ(KrylManagerProbe::rendered(*m), QStringList({"\ta", "b\rc", "\t\t"}));
}

TEST(KrylLoading, ByteOrderMarkIsNotPartOfTheFirstLine) {
    KrylScratch scratch;
    const auto m = scratch.load("\xEF\xBB\xBF" + oneProtocolLf);
    // These three leading bytes are not part of the first line, so the instruction is still found
    // and the lines match the plain file's.
    EXPECT_EQ(KrylManagerProbe::pairs(*m), KrylManagerProbe::pairs(*scratch.load(oneProtocolLf, "plain.kryl")));
    EXPECT_EQ(KrylManagerProbe::version(*m), "1.1");
}

TEST(KrylLoading, InvalidUtf8IsReadWithoutHarm) {
    KrylScratch scratch;
    QByteArray bytes = oneProtocolLf;
    // The name is replaced with bytes that are not valid UTF-8. Loading must still give ten lines
    // and one name starting with P.
    bytes.replace("P1 ", "P\xFF\xC3(\xE2\x82");
    const auto m = scratch.load(bytes);
    EXPECT_EQ(KrylManagerProbe::lineCount(*m), 10);
    const QStringList names = m->getProtocolsList("voltageprotocols");
    ASSERT_EQ(names.size(), 1);
    EXPECT_TRUE(names.first().startsWith('P'));
}

TEST(KrylLoading, NulByteDoesNotEndTheDocument) {
    KrylScratch scratch;
    static const char bytes[] = "<a>\n\tx\0y\n</a>\n";
    // Subtracting one from sizeof keeps the embedded NUL and drops only the literal's terminator;
    // the NUL must survive inside the value line.
    const auto m = scratch.load(QByteArray(bytes, sizeof(bytes) - 1));
    EXPECT_EQ(KrylManagerProbe::rendered(*m), QStringList({"<a>", QString("\tx") + QChar(0) + "y", "</a>"}));
}

using CLocale = UnderCLocale<::testing::Test>;

TEST_F(CLocale, NonAsciiNamesAreReadAsUtf8) {
    KrylScratch scratch;
    const QString name = nonAsciiName();
    QByteArray bytes = oneProtocolLf;
    bytes.replace("P1 ", name.toUtf8());
    EXPECT_EQ(scratch.load(bytes)->getProtocolsList("voltageprotocols"), QStringList({name}));
}

TEST(KrylLoading, WriteOnlyManagerLeavesTheFileAlone) {
    KrylScratch scratch;
    const QString file = scratch.write("list.kryl", oneProtocolLf);
    {
        // A write-only manager reads no lines, and creating it leaves the file's bytes as they
        // were.
        const KrylManager m(file, QIODevice::WriteOnly);
        EXPECT_TRUE(m.fileExists());
        EXPECT_EQ(KrylManagerProbe::lineCount(m), 0);
    }
    EXPECT_EQ(KrylScratch::read(file), oneProtocolLf);
}

TEST(KrylLoading, TruncateFlagDoesNotEmptyTheFile) {
    KrylScratch scratch;
    const QString file = scratch.write("list.kryl", oneProtocolLf);
    // With the truncate flag the content is still read, and the file on disk keeps all its bytes.
    const KrylManager m(file, QIODevice::ReadWrite | QIODevice::Truncate);
    EXPECT_EQ(KrylManagerProbe::lineCount(m), 10);
    EXPECT_EQ(KrylScratch::read(file), oneProtocolLf);
}

} // namespace

namespace {

QByteArray garbage(int size) {
    // A fixed seed makes the garbage the same on every run, so its verdict cannot vary.
    std::mt19937 random(52);
    QByteArray bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random() & 0xFF);
    }
    return bytes;
}

// Sections nested `levels` deep, one tag per line and no tabs, inside a voltage list or alone.
QByteArray nested(int levels, bool insideList) {
    QByteArray text = insideList ? "<voltageprotocols>\n" : "";
    // All opening tags come first and then all closing tags, each at depth 0.
    text += QByteArray("<a>\n").repeated(levels) + QByteArray("</a>\n").repeated(levels);
    return insideList ? text + "</voltageprotocols>\n" : text;
}

// The same inside a voltage list, each section one tab deeper than the one holding it.
QByteArray indentedInList(int levels) {
    QByteArray opening = "<voltageprotocols>\n";
    QByteArray closing = "</voltageprotocols>\n";
    // Level k gets k tabs on both its tags. Closing tags are prepended so the innermost section
    // closes first.
    for (int level = 1; level <= levels; ++level) {
        opening += QByteArray(level, '\t') + "<a>\n";
        closing.prepend(QByteArray(level, '\t') + "</a>\n");
    }
    return opening + closing;
}

// A hand-made list whose protocol holds a "<protocol>" at its own depth, left unclosed where
// the depth says it ends (tabs as in the shipped files).
const char unclosedInnerProtocol[] = "<voltageprotocols>\n"
                                     "\t<protocol>\n"
                                     "\t\t<name>\n"
                                     "\t\t\t\n"
                                     "\t\t</name>\n"
                                     "\t<protocol>\n"
                                     "\t</protocol>\n"
                                     "\t</protocol>\n"
                                     "</voltageprotocols>\n";

struct Verdict {
    const char* what;
    QByteArray bytes;
    KrylLoadFault_t fault;
    bool heldProtocols;
};

void PrintTo(const Verdict& v, std::ostream* os) {
    *os << v.what;
}

class KrylVerdict : public ::testing::TestWithParam<Verdict> {};

TEST_P(KrylVerdict, IsGivenAtLoadingAndARefusedFileIsNeverWrittenOver) {
    const Verdict& v = GetParam();
    KrylScratch scratch;
    const QString file = scratch.write("last.kryl", v.bytes);
    KrylManager m(file, QIODevice::ReadWrite);
    EXPECT_EQ(m.getLoadFault(), v.fault);
    // The status follows the fault: KrylOk only for an accepted file and KrylFormatError for each
    // refusal here.
    EXPECT_EQ(m.getLoadStatus(), v.fault == KrylLoadAccepted ? KrylOk : KrylFormatError);
    EXPECT_EQ(m.fileHeldProtocols(), v.heldProtocols);
    if (v.fault != KrylLoadAccepted) {
        // What the lists do before writing their section: it must not replace the file.
        KrylStatus_t status = KrylOk;
        // The clear itself works in memory; it is writeToFile that refuses while the load fault
        // stands, so the file keeps every byte.
        m.clearProtocolList("voltageprotocols", status);
        EXPECT_FALSE(m.writeToFile());
        EXPECT_TRUE(KrylScratch::read(file) == v.bytes);
        // clear() rebuilds the document from scratch, after which writing is allowed again.
        m.clear();
        EXPECT_TRUE(m.writeToFile()) << "a document made anew may replace it";
    }
}

// Non-text faults and the depth limit report no protocols held, while the broken-nesting cases
// that contain a protocol report it held. A protocol outside both lists does not count as held.
// Sixty-three indented levels inside the list, 64 in all, are accepted, but the same count with
// every tag at one depth is broken nesting.
INSTANTIATE_TEST_SUITE_P(
    Files, KrylVerdict,
    ::testing::Values(
        Verdict{"one protocol", oneProtocolLf, KrylLoadAccepted, true},
        Verdict{"lists without protocols",
                "<voltageprotocols>\n</voltageprotocols>\n<currentprotocols>\n</currentprotocols>\n",
                KrylLoadAccepted, false},
        Verdict{"only the current list", "<currentprotocols>\n\t<protocol>\n\t</protocol>\n</currentprotocols>\n",
                KrylLoadAccepted, true},
        Verdict{"a protocol outside the lists", "<voltageprotocols>\n</voltageprotocols>\n\t<protocol>\n\t</protocol>\n",
                KrylLoadAccepted, false},
        Verdict{"binary garbage", garbage(64 * 1024), KrylLoadNotText, false},
        Verdict{"a NUL byte", QByteArray(oneProtocolLf).replace("P1", QByteArray("P\0", 2)), KrylLoadNotText, false},
        Verdict{"an invalid sequence", QByteArray(oneProtocolLf).replace("P1", "P\xC3("), KrylLoadNotText, false},
        Verdict{"an overlong form", QByteArray(oneProtocolLf).replace("P1", "P\xC0\xAF"), KrylLoadNotText, false},
        Verdict{"text without a list", "just some notes\n<b>\n</b>\n", KrylLoadNoProtocolList, false},
        Verdict{"a list at the wrong depth", "\t<voltageprotocols>\n\t</voltageprotocols>\n", KrylLoadNoProtocolList,
                false},
        Verdict{"a stray closing tag", QByteArray(oneProtocolLf) + "</voltageprotocols>\n", KrylLoadBrokenNesting,
                true},
        Verdict{"a closing tag at another depth", QByteArray(oneProtocolLf).replace("\t</protocol>", "</protocol>"),
                KrylLoadBrokenNesting, true},
        Verdict{"a section never closed", QByteArray(oneProtocolLf).replace("</currentprotocols>\n", ""),
                KrylLoadBrokenNesting, true},
        Verdict{"a protocol inside a protocol at its depth", unclosedInnerProtocol, KrylLoadBrokenNesting, true},
        Verdict{"a key at its protocol's depth",
                QByteArray(oneProtocolLf).replace("\t\t<name>", "\t<name>").replace("\t\t</name>", "\t</name>"),
                KrylLoadBrokenNesting, true},
        Verdict{"50,000 levels in a list", nested(50000, true), KrylLoadTooDeep, false},
        Verdict{"200,000 levels", nested(200000, false), KrylLoadTooDeep, false},
        Verdict{"64 levels", indentedInList(63), KrylLoadAccepted, false},
        Verdict{"64 levels at one depth", nested(63, true), KrylLoadBrokenNesting, false}),
    [](const ::testing::TestParamInfo<Verdict>& info) {
        // Test names allow only letters, digits and underscores, so every other character of the
        // description becomes an underscore.
        std::string name;
        for (const char* c = info.param.what; *c != '\0'; ++c) {
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return name;
    });

TEST(KrylLoading, ShippedFilesAreAccepted) {
    const QDir dir(QStringLiteral(KRYL_SHIPPED_DIR));
    const QStringList files = dir.entryList({"*.kryl"}, QDir::Files);
    // Exactly four shipped files are expected, and each must load with KrylOk and hold protocols.
    ASSERT_EQ(files.size(), 4);
    for (const QString& name : files) {
        const KrylManager m(dir.filePath(name), QIODevice::ReadOnly);
        EXPECT_EQ(m.getLoadStatus(), KrylOk) << name.toStdString();
        EXPECT_TRUE(m.fileHeldProtocols()) << name.toStdString();
    }
}

TEST(KrylLoading, FileOverTheLimitIsRefusedUnreadAndKept) {
    KrylScratch scratch;
    const QString path = scratch.write("huge.kryl", oneProtocolLf);
    {
        QFile file(path);
        // The loader must refuse the file from its size alone: no lines are held, writing is
        // refused, and the file keeps both its size and its first bytes.
        ASSERT_TRUE(file.resize(kryl::maxFileBytes + 1)); // sparse: no time spent writing it
    }
    KrylManager m(path, QIODevice::ReadWrite);
    EXPECT_EQ(m.getLoadFault(), KrylLoadTooLarge);
    EXPECT_EQ(m.getLoadStatus(), KrylFormatError);
    EXPECT_TRUE(m.fileExists());
    EXPECT_EQ(KrylManagerProbe::lineCount(m), 0);
    EXPECT_FALSE(m.writeToFile());
    EXPECT_EQ(QFileInfo(path).size(), kryl::maxFileBytes + 1);
    EXPECT_TRUE(KrylScratch::read(path).startsWith(oneProtocolLf));
}

TEST(KrylLoading, EveryRefusalHasItsOwnAdvice) {
    QStringList texts;
    // The loop assumes the faults from KrylLoadUnreadable to KrylLoadNoProtocolList are
    // consecutive values. Each must map to a distinct, non-empty text, while an accepted load maps
    // to none.
    for (int fault = KrylLoadUnreadable; fault <= KrylLoadNoProtocolList; ++fault) {
        texts << kryl::loadFaultText(static_cast<KrylLoadFault_t>(fault));
    }
    EXPECT_EQ(texts.removeDuplicates(), 0);
    EXPECT_FALSE(texts.contains(QString()));
    EXPECT_TRUE(kryl::loadFaultText(KrylLoadAccepted).isEmpty());
}

} // namespace

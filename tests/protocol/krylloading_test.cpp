#include <gtest/gtest.h>

#include "underclocale.h"
#include "krylprobe.h"

namespace {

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
    const KrylManager m(scratch.path("missing.kryl"), QIODevice::ReadOnly);
    EXPECT_FALSE(m.fileExists());
    EXPECT_EQ(KrylManagerProbe::rendered(m), KrylManagerProbe::rendered(KrylManager()));
    EXPECT_TRUE(KrylManagerProbe::version(m).isEmpty());
}

TEST(KrylLoading, EmptyFileHasNoLines) {
    KrylScratch scratch;
    const auto m = scratch.load("");
    EXPECT_TRUE(m->fileExists());
    EXPECT_EQ(KrylManagerProbe::lineCount(*m), 0);
    KrylStatus_t status = KrylOk;
    EXPECT_FALSE(m->getNext("voltageprotocols", 0, "", status));
    EXPECT_EQ(status, KrylEndOfFile);
}

TEST(KrylLoading, CrLfWithoutFinalLineFeedMatchesLfTwin) {
    KrylScratch scratch;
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
    EXPECT_EQ(KrylManagerProbe::lineCount(*scratch.load("a\n\n")), 2);
    EXPECT_EQ(KrylManagerProbe::lineCount(*scratch.load("a")), 1);
}

TEST(KrylLoading, CarriageReturnsEndingALineAreNotText) {
    KrylScratch scratch;
    const auto m = scratch.load("\ta\r\r\nb\rc\r\n\t\t\r");
    EXPECT_EQ(KrylManagerProbe::rendered(*m), QStringList({"\ta", "b\rc", "\t\t"}));
}

TEST(KrylLoading, ByteOrderMarkIsNotPartOfTheFirstLine) {
    KrylScratch scratch;
    const auto m = scratch.load("\xEF\xBB\xBF" + oneProtocolLf);
    EXPECT_EQ(KrylManagerProbe::pairs(*m), KrylManagerProbe::pairs(*scratch.load(oneProtocolLf, "plain.kryl")));
    EXPECT_EQ(KrylManagerProbe::version(*m), "1.1");
}

TEST(KrylLoading, InvalidUtf8IsReadWithoutHarm) {
    KrylScratch scratch;
    QByteArray bytes = oneProtocolLf;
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
        const KrylManager m(file, QIODevice::WriteOnly);
        EXPECT_TRUE(m.fileExists());
        EXPECT_EQ(KrylManagerProbe::lineCount(m), 0);
    }
    EXPECT_EQ(KrylScratch::read(file), oneProtocolLf);
}

TEST(KrylLoading, TruncateFlagDoesNotEmptyTheFile) {
    KrylScratch scratch;
    const QString file = scratch.write("list.kryl", oneProtocolLf);
    const KrylManager m(file, QIODevice::ReadWrite | QIODevice::Truncate);
    EXPECT_EQ(KrylManagerProbe::lineCount(m), 10);
    EXPECT_EQ(KrylScratch::read(file), oneProtocolLf);
}

} // namespace

/*
 * Checks the manager's static line helpers and how a loaded document's version is read. Each raw
 * line is split into its depth, which is the count of leading tabs, and the rest. The rest is then
 * classed as an instruction, an opening tag, a closing tag or a value. The cases pin down the
 * edges of that classing, such as a space around a tag turning the line into a value.
 */
#include <gtest/gtest.h>

#include "krylprobe.h"

namespace {

struct LineCase {
    const char* raw;
    int depth;
    KrylTypeLine_t kind;
    const char* content;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << quoted(c.raw);
}

class LineKindTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineKindTest, ClassifiesFromDepthAndText) {
    const LineCase& c = GetParam();
    int depth = -1;
    // countTabsNumber sets depth and returns the text after the leading tabs. tagType classes that
    // text and returns what lies between its markers.
    const QString text = KrylManager::countTabsNumber(QString::fromUtf8(c.raw), depth);
    KrylTypeLine_t kind = KrylValue;
    const QString content = KrylManager::tagType(text, kind);
    EXPECT_EQ(depth, c.depth);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(content, QString::fromUtf8(c.content));
}

// A line is a tag only if, after its tabs, it starts with '<' and ends with '>'. Any space before
// or after makes it a value, and the inside is not checked, so "<a>b</a>" is an opening tag named
// "a>b</a". Tabs inside or after the text are part of a value.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineKindTest,
    ::testing::Values(LineCase{"<?kryl version=\"1.1\" encoding=\"UTF-8\"?>", 0, KrylProcessingInstruction,
                               "kryl version=\"1.1\" encoding=\"UTF-8\""},
                      LineCase{"<?>", 0, KrylProcessingInstruction, ""},
                      LineCase{"<?\?>", 0, KrylProcessingInstruction, ""},
                      LineCase{"</name>", 0, KrylClosingTag, "name"},
                      LineCase{"</>", 0, KrylClosingTag, ""},
                      LineCase{"<>", 0, KrylOpeningTag, ""},
                      LineCase{"\t\t<protocol>", 2, KrylOpeningTag, "protocol"},
                      LineCase{"<Protocol>", 0, KrylOpeningTag, "Protocol"},
                      LineCase{" <protocol>", 0, KrylValue, " <protocol>"},
                      LineCase{"<protocol> ", 0, KrylValue, "<protocol> "},
                      LineCase{"  \t<protocol>", 0, KrylValue, "  \t<protocol>"},
                      LineCase{"<a>b</a>", 0, KrylOpeningTag, "a>b</a"},
                      LineCase{"", 0, KrylValue, ""},
                      LineCase{"\t\t\t", 3, KrylValue, ""},
                      LineCase{"\t\t\tx\t ", 3, KrylValue, "x\t "},
                      LineCase{"<protocol", 0, KrylValue, "<protocol"},
                      LineCase{"</", 0, KrylValue, "</"},
                      LineCase{"<", 0, KrylValue, "<"},
                      LineCase{"a & \"b\" <c", 0, KrylValue, "a & \"b\" <c"}));

TEST(KrylFormat, TagsAndTabs) {
    EXPECT_EQ(KrylManager::openingTag("name"), "<name>");
    EXPECT_EQ(KrylManager::closingTag("name"), "</name>");
    EXPECT_EQ(KrylManager::addTabs("x", 2), "\t\tx");
    EXPECT_EQ(KrylManager::addTabs("x", 0), "x");
    // A negative depth adds no tabs, the same as zero.
    EXPECT_EQ(KrylManager::addTabs("x", -3), "x");
}

TEST(KrylFormat, BaseDocument) {
    const KrylManager m;
    // The instruction line is rendered but not read here. The version stays empty because it is
    // only taken from a loaded file.
    EXPECT_EQ(KrylManagerProbe::rendered(m),
              QStringList({"<?kryl version=\"1.1\" encoding=\"UTF-8\"?>", "<voltageprotocols>",
                           "</voltageprotocols>", "<currentprotocols>", "</currentprotocols>"}));
    EXPECT_EQ(KrylManagerProbe::lineCount(m), 5);
    EXPECT_EQ(KrylManagerProbe::cursor(m), 0);
    EXPECT_TRUE(KrylManagerProbe::stack(m).isEmpty());
    EXPECT_TRUE(KrylManagerProbe::version(m).isEmpty());
    EXPECT_FALSE(m.fileExists());
}

struct VersionCase {
    const char* file;
    const char* version;
};

void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << quoted(c.file);
}

class VersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionTest, TakenFromProcessingInstructions) {
    KrylScratch scratch;
    // The version comes from the quoted version attribute of a kryl instruction, and attributes
    // may come in any order. An unquoted or empty value gives nothing. A later instruction that
    // names a version replaces an earlier one, while a later one without a version keeps it.
    const auto m = scratch.load(GetParam().file);
    EXPECT_EQ(KrylManagerProbe::version(*m), QString::fromUtf8(GetParam().version));
}

INSTANTIATE_TEST_SUITE_P(
    Files, VersionTest,
    ::testing::Values(VersionCase{"<?kryl version=\"1.1\" encoding=\"UTF-8\"?>\n<voltageprotocols>\n", "1.1"},
                      VersionCase{"<?kryl version=\"1.0\" encoding=\"UTF-8\"?>\n", "1.0"},
                      VersionCase{"<voltageprotocols>\n</voltageprotocols>\n", ""},
                      VersionCase{"<?kryl version=\"\"?>\n", ""},
                      VersionCase{"<?kryl version=1.1?>\n", ""},
                      VersionCase{"<?kryl  encoding=\"UTF-8\"   version=\"2\"?>\n", "2"},
                      // The first five characters are taken as "kryl ", whatever they are.
                      VersionCase{"<?xml version=\"1.1\"?>\n", ""},
                      VersionCase{"<?kryl version=\"1.1\"?>\n<a>\n<?kryl version=\"1.0\"?>\n</a>\n", "1.0"},
                      VersionCase{"<?kryl version=\"1.1\"?>\n<?kryl encoding=\"x\"?>\n", "1.1"}));

} // namespace

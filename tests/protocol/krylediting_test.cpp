/*
 * Checks the editing side of the protocol-list manager: building sections and values in a fresh
 * document, walking to a parent, removing and clearing sections, and copying one protocol between
 * documents. Expected documents are built as lists of lines by the helpers below, loaded through a
 * scratch directory, and compared with the rendered lines, cursor and section stack that the probe
 * reads out. Many cases check that a refused operation leaves the rendered text, and often the
 * status, exactly as they were.
 */
#include <gtest/gtest.h>

#include "krylprobe.h"

namespace {

const QString pi = "<?kryl version=\"1.1\" encoding=\"UTF-8\"?>";

// A protocol section at depth 1: its name, then the given lines.
QStringList protocol(const QString& name, const QStringList& body = {}) {
    // Depth is shown by leading tabs: the protocol tag has one, its name tag two and the name text
    // three, which matches what the manager renders.
    return QStringList{"\t<protocol>", "\t\t<name>", "\t\t\t" + name, "\t\t</name>"} + body
           + QStringList{"\t</protocol>"};
}

// The two lists always come in the order voltage then current after the instruction line, so
// document({}, {}) is the five-line empty document.
QStringList document(const QStringList& voltage, const QStringList& current) {
    return QStringList{pi, "<voltageprotocols>"} + voltage + QStringList{"</voltageprotocols>", "<currentprotocols>"}
           + current + QStringList{"</currentprotocols>"};
}

// The closing line feed absorbs no line when loaded, so the file holds exactly the given lines.
QByteArray bytesOf(const QStringList& lines) {
    return (lines.join('\n') + '\n').toUtf8();
}

// Each test gets its own scratch directory. Status starts as KrylOk so a test can see whether a
// call changed it.
class KrylEditing : public ::testing::Test {
protected:
    std::unique_ptr<KrylManager> load(const QStringList& lines, const QString& name = "doc.kryl") {
        return scratch.load(bytesOf(lines), name);
    }
    KrylScratch scratch;
    KrylStatus_t status = KrylOk;
};

TEST_F(KrylEditing, NewSectionInANewDocument) {
    KrylManager m;
    ASSERT_TRUE(m.createSection("protocol", 1, "voltageprotocols", status));
    EXPECT_EQ(KrylManagerProbe::rendered(m),
              QStringList({pi, "<voltageprotocols>", "\t<protocol>", "\t</protocol>", "</voltageprotocols>",
                           "<currentprotocols>", "</currentprotocols>"}));
    EXPECT_EQ(KrylManagerProbe::cursor(m), 3);
    // Stack entries read name@depth, from the outermost open section inward.
    EXPECT_EQ(KrylManagerProbe::stack(m), QStringList({"voltageprotocols@0", "protocol@1"}));
    EXPECT_EQ(KrylManagerProbe::lineCount(m), 7);
}

TEST_F(KrylEditing, ProtocolsGoInCallOrderAndAcrossLists) {
    KrylManager m;
    // A value lands in the section the cursor is in, so shortcutindex goes into P1, because P2
    // does not exist yet.
    ASSERT_TRUE(m.createProtocolNameSection("P1", "voltageprotocols", status));
    m.addIntValue("shortcutindex", 2, -1);
    ASSERT_TRUE(m.createProtocolNameSection("P2", "voltageprotocols", status));
    ASSERT_TRUE(m.createProtocolNameSection("P3", "currentprotocols", status));
    m.addBoolValue("flag", 2, true);
    // The flag, phases and cursors all land in P3 in call order, and x at depth 3 goes inside
    // phases.
    ASSERT_TRUE(m.createSection("phases", 2, "protocol", status));
    // One third is written with six significant digits, as 0.333333.
    m.addDoubleValue("x", 3, 1.0 / 3);
    ASSERT_TRUE(m.createSection("cursors", 2, "protocol", status));
    const QStringList p1 = protocol("P1", {"\t\t<shortcutindex>", "\t\t\t-1", "\t\t</shortcutindex>"});
    const QStringList p3 = protocol("P3", {"\t\t<flag>", "\t\t\ttrue", "\t\t</flag>", "\t\t<phases>", "\t\t\t<x>",
                                           "\t\t\t\t0.333333", "\t\t\t</x>", "\t\t</phases>", "\t\t<cursors>",
                                           "\t\t</cursors>"});
    EXPECT_EQ(KrylManagerProbe::rendered(m), document(p1 + protocol("P2"), p3));
}

TEST_F(KrylEditing, UnknownListChangesNothing) {
    KrylManager m;
    // This seeds a status that no call here produces, to show that refusing an unknown list does
    // not touch status.
    status = KrylCopyDone;
    EXPECT_FALSE(m.createProtocolNameSection("P", "other", status));
    EXPECT_EQ(status, KrylCopyDone);
    // An untouched manager's rendering is the baseline, so this shows that the failed call added
    // nothing.
    EXPECT_EQ(KrylManagerProbe::rendered(m), KrylManagerProbe::rendered(KrylManager()));
}

TEST_F(KrylEditing, ParentWalkEntersOrClimbsOut) {
    // Lines are 0 for the instruction, 1 for the voltage list, 2 to 6 for protocol A and 7 to 11
    // for B.
    const auto m = load(document(protocol("A") + protocol("B"), {}));
    ASSERT_TRUE(m->goToParentTag("voltageprotocols", 0, status));
    EXPECT_EQ(status, KrylParentEnded);
    EXPECT_EQ(KrylManagerProbe::cursor(*m), 2);
    ASSERT_TRUE(m->getNext("name", 2, "protocol", status));
    status = KrylOk;
    // From inside A's name, up to the line after A.
    ASSERT_TRUE(m->goToParentTag("voltageprotocols", 0, status));
    EXPECT_EQ(status, KrylOk);
    EXPECT_EQ(KrylManagerProbe::cursor(*m), 7);
    // A parent tag that never occurs runs the walk to the end and reports KrylEndOfFile.
    EXPECT_FALSE(m->goToParentTag("missing", 0, status));
    EXPECT_EQ(status, KrylEndOfFile);
}

struct TextCase {
    double value;
    const char* text;
};

// Only the expected text is printed, so a failing parameter is named by it.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.text;
}

class RealTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(RealTextTest, SixSignificantDigits) {
    KrylManager m;
    m.addDoubleValue("x", 4, GetParam().value);
    // At depth 4 the tag has four tabs and the value five. Only the first three lines are
    // compared, because a fresh manager's base document follows them.
    EXPECT_EQ(KrylManagerProbe::rendered(m).mid(0, 3),
              QStringList({"\t\t\t\t<x>", QString("\t\t\t\t\t") + GetParam().text, "\t\t\t\t</x>"}));
}

INSTANTIATE_TEST_SUITE_P(Values, RealTextTest,
                         ::testing::Values(TextCase{0.1, "0.1"}, TextCase{0.1234567, "0.123457"},
                                           TextCase{0.00001, "1e-05"}, TextCase{2e6, "2e+06"},
                                           TextCase{100, "100"}, TextCase{-2.5, "-2.5"}));

// Every kind of line break becomes one space (CRLF counts as one), leading tabs are dropped, and a
// value that would read as a tag or an instruction gets a trailing space. Each value therefore
// stays a single value line.
TEST_F(KrylEditing, ValuesCannotBreakTheLineStructure) {
    KrylManager m;
    const QStringList in = {"a\nb", "a\r\nb\rc", "\t\tindented\tinside", "</voltageprotocols>", "<?kryl?>", "<x", "\t"};
    const QStringList out = {"a b", "a b c", "indented\tinside", "</voltageprotocols> ", "<?kryl?> ", "<x", ""};
    for (const QString& value : in) {
        m.addStringValue("v", 0, value);
    }
    const QStringList lines = KrylManagerProbe::rendered(m);
    for (int i = 0; i < in.size(); ++i) {
        EXPECT_EQ(lines.at(3 * i + 1), "\t" + out.at(i));
    }
}

TEST_F(KrylEditing, UserTypedNameCannotCorruptTheListFile) {
    // The name holds line breaks and tags that could end the name, protocol and list early. After
    // writing and reloading, the list must still show exactly three names.
    const QString evil = "X\n\t\t</name>\n\t</protocol>\n</voltageprotocols>\n<voltageprotocols>\n\t<protocol>";
    KrylManager m(scratch.path("list.kryl"), QIODevice::ReadWrite);
    ASSERT_TRUE(m.createProtocolNameSection(evil, "voltageprotocols", status));
    ASSERT_TRUE(m.createProtocolNameSection("</name>", "voltageprotocols", status));
    ASSERT_TRUE(m.createProtocolNameSection("Y", "voltageprotocols", status));
    ASSERT_TRUE(m.writeToFile());
    KrylManager back(scratch.path("list.kryl"), QIODevice::ReadOnly);
    // Each break became a space and the bare closing tag got a trailing space, so none of them
    // ended a section.
    EXPECT_EQ(back.getProtocolsList("voltageprotocols"),
              QStringList({"X \t\t</name> \t</protocol> </voltageprotocols> <voltageprotocols> \t<protocol>", "</name> ",
                           "Y"}));
}

TEST_F(KrylEditing, RawLinesAreCopiedWithTheirDepth) {
    // The value is indented two tabs deeper than its parent.
    const auto source = load({"<a>", "\t\tdeep", "</a>"}, "source.kryl");
    KrylManager m;
    ASSERT_TRUE(source->getNext("a", 0, "", status));
    // The raw line is copied with its two tabs as they are. addLineAndAdvance then writes its text
    // with one tab and its line break as a space.
    source->copyLineAndAdvance(&m);
    m.addLineAndAdvance("\tline\none", 1);
    EXPECT_EQ(KrylManagerProbe::rendered(m).mid(0, 3), QStringList({"\t\tdeep", "\tline one", pi}));
    // The destination cursor stands after the two lines written, and the source cursor stands past
    // the line it copied.
    EXPECT_EQ(KrylManagerProbe::cursor(m), 2);
    EXPECT_EQ(KrylManagerProbe::cursor(*source), 2);
}

TEST_F(KrylEditing, RemovesTheSectionOfAName) {
    const auto m = load(document(protocol("A") + protocol("B") + protocol("C"), {}));
    ASSERT_TRUE(m->getNext("voltageprotocols", 0, "", status));
    // Removal is reported as KrylSectionRemoved. The cursor is left where B began, and the
    // protocol is no longer on the stack.
    ASSERT_TRUE(m->removeSectionByName("protocol", 1, "B", "voltageprotocols", status));
    EXPECT_EQ(status, KrylSectionRemoved);
    EXPECT_EQ(KrylManagerProbe::rendered(*m), document(protocol("A") + protocol("C"), {}));
    EXPECT_EQ(KrylManagerProbe::cursor(*m), 7); // C's opening tag
    EXPECT_EQ(KrylManagerProbe::stack(*m), QStringList({"voltageprotocols@0"}));
    EXPECT_FALSE(m->removeSectionByName("protocol", 1, "B", "voltageprotocols", status));
    EXPECT_EQ(status, KrylSectionNotFound);
    m->reset();
    ASSERT_TRUE(m->getNext("currentprotocols", 0, "", status));
    EXPECT_FALSE(m->removeSection("protocol", 1, "currentprotocols", status));
    EXPECT_EQ(status, KrylParentEnded);
    EXPECT_EQ(KrylManagerProbe::rendered(*m), document(protocol("A") + protocol("C"), {}));
}

TEST_F(KrylEditing, ClearsOneListInPlace) {
    const auto m = load(document(protocol("A"), protocol("B") + protocol("C")));
    ASSERT_TRUE(m->clearProtocolList("currentprotocols", status));
    EXPECT_EQ(status, KrylSectionRemoved);
    EXPECT_EQ(KrylManagerProbe::rendered(*m), document(protocol("A"), {}));
    EXPECT_EQ(KrylManagerProbe::cursor(*m), 0);
    ASSERT_TRUE(m->clearProtocolList("voltageprotocols", status));
    EXPECT_EQ(KrylManagerProbe::rendered(*m), document({}, {}));
    // A list that is not in the document reports KrylEndOfFile.
    EXPECT_FALSE(m->clearProtocolList("missing", status));
    EXPECT_EQ(status, KrylEndOfFile);
}

// These two bodies differ only in their tag name, so the rendered result shows which body won.
const QStringList newBody = {"\t\t<new>", "\t\t</new>"};
const QStringList oldBody = {"\t\t<old>", "\t\t</old>"};

TEST_F(KrylEditing, CopyAppendsToTheList) {
    const auto source = load(document(protocol("A", newBody), {}), "source.kryl");
    const auto dest = load(document(protocol("X"), protocol("Z")));
    // Without overwrite, A is appended after X, the list's last protocol, and the current list is
    // untouched.
    ASSERT_TRUE(dest->copyProtocol(source.get(), "A", "voltageprotocols", false, status));
    EXPECT_EQ(status, KrylCopyDone);
    EXPECT_EQ(KrylManagerProbe::rendered(*dest), document(protocol("X") + protocol("A", newBody), protocol("Z")));
    // Without overwrite a second copy of the name is added.
    ASSERT_TRUE(dest->copyProtocol(source.get(), "A", "voltageprotocols", false, status));
    EXPECT_EQ(dest->getProtocolsList("voltageprotocols"), QStringList({"X", "A", "A"}));
}

TEST_F(KrylEditing, CopyOverwritesInPlace) {
    const auto source = load(document(protocol("A", newBody), {}), "source.kryl");
    const auto dest = load(document(protocol("A", oldBody) + protocol("Y"), {}));
    // With overwrite, the destination's A is replaced in place, ahead of Y.
    ASSERT_TRUE(dest->copyProtocol(source.get(), "A", "voltageprotocols", true, status));
    EXPECT_EQ(status, KrylCopyDone);
    EXPECT_EQ(KrylManagerProbe::rendered(*dest), document(protocol("A", newBody) + protocol("Y"), {}));
}

TEST_F(KrylEditing, CopyFromASourceWithoutTheProtocolChangesNothing) {
    const auto source = load(document(protocol("B"), {}), "source.kryl");
    const QStringList before = document(protocol("A") + protocol("Y"), {});
    const auto dest = load(before);
    // The source has no A, so the copy reports KrylSectionNotFound and the destination still
    // matches the text it was loaded from.
    EXPECT_FALSE(dest->copyProtocol(source.get(), "A", "voltageprotocols", true, status));
    EXPECT_EQ(status, KrylSectionNotFound);
    EXPECT_EQ(KrylManagerProbe::rendered(*dest), before);
    // A source protocol that never closes is refused before anything moves too.
    const auto broken = load({pi, "<voltageprotocols>", "\t<protocol>", "\t\t<name>", "\t\t\tA", "\t\t</name>",
                              "</voltageprotocols>"},
                             "broken.kryl");
    // The broken source's protocol is never closed. The copy reports KrylFormatError and the
    // destination again stays as loaded.
    EXPECT_FALSE(dest->copyProtocol(broken.get(), "A", "voltageprotocols", true, status));
    EXPECT_EQ(status, KrylFormatError);
    EXPECT_EQ(KrylManagerProbe::rendered(*dest), before);
}

TEST_F(KrylEditing, CopyOverwriteNeedsTheProtocolInTheDestination) {
    const auto source = load(document(protocol("A"), {}), "source.kryl");
    const QStringList before = document(protocol("X"), {});
    const auto dest = load(before);
    // Overwrite needs an A in the destination to replace; with only X there, the call fails
    // instead of appending.
    EXPECT_FALSE(dest->copyProtocol(source.get(), "A", "voltageprotocols", true, status));
    EXPECT_EQ(status, KrylSectionNotFound);
    EXPECT_EQ(KrylManagerProbe::rendered(*dest), before);
}

TEST_F(KrylEditing, CopyIntoItselfIsRefused) {
    const QStringList before = document(protocol("A"), {});
    const auto m = load(before);
    status = KrylOk;
    // A copy into the same manager is refused in both modes, and status is left unchanged.
    EXPECT_FALSE(m->copyProtocol(m.get(), "A", "voltageprotocols", true, status));
    EXPECT_FALSE(m->copyProtocol(m.get(), "A", "voltageprotocols", false, status));
    EXPECT_EQ(status, KrylOk);
    EXPECT_EQ(KrylManagerProbe::rendered(*m), before);
}

} // namespace

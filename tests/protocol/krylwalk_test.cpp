/*
 * Drives KrylManager's walking and reading calls over small documents and checks, through
 * KrylManagerProbe, where the cursor stops and which sections stay open. getNext finds an opening
 * tag at a given depth and leaves the cursor on the line after it. The key readers (getString,
 * getInt, getDouble, getBool) then take the value and the closing tag. A walk below a named parent
 * answers KrylParentEnded at that parent's closing line, then KrylEndOfFile once the lines run
 * out. Broken nesting stops the walk with KrylFormatError on the offending line.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "krylprobe.h"

namespace {

// Puts a line feed after each line, the last one included: doc({"<a>", "</a>"}) gives 9 bytes,
// which the manager reads as two lines.
QByteArray doc(std::initializer_list<const char*> lines) {
    QByteArray out;
    for (const char* line : lines) {
        out += line;
        out += '\n';
    }
    return out;
}

// Voltage list: A, B (x 1), a protocol without name, B (x 2). Current list: C.
const QByteArray lists = doc({"<?kryl version=\"1.1\" encoding=\"UTF-8\"?>", // 0
                              "<voltageprotocols>",                       // 1
                              "\t<protocol>",                             // 2
                              "\t\t<name>", "\t\t\tA", "\t\t</name>",     // 3-5
                              "\t</protocol>",                            // 6
                              "\t<protocol>",                             // 7
                              "\t\t<name>", "\t\t\tB", "\t\t</name>",     // 8-10
                              "\t\t<x>", "\t\t\t1", "\t\t</x>",           // 11-13
                              "\t</protocol>",                            // 14
                              "\t<protocol>",                             // 15
                              "\t\t<x>", "\t\t\t3", "\t\t</x>",           // 16-18
                              "\t</protocol>",                            // 19
                              "\t<protocol>",                             // 20
                              "\t\t<name>", "\t\t\tB", "\t\t</name>",     // 21-23
                              "\t\t<x>", "\t\t\t2", "\t\t</x>",           // 24-26
                              "\t</protocol>",                            // 27
                              "</voltageprotocols>",                      // 28
                              "<currentprotocols>",                       // 29
                              "\t<protocol>",                             // 30
                              "\t\t<name>", "\t\t\tC", "\t\t</name>",     // 31-33
                              "\t</protocol>",                            // 34
                              "</currentprotocols>"});                    // 35

// Each test loads its bytes as doc.kryl in a fresh temporary folder, and every walk call
// overwrites status.
class KrylWalk : public ::testing::Test {
protected:
    std::unique_ptr<KrylManager> load(const QByteArray& bytes) { return scratch.load(bytes); }
    KrylScratch scratch;
    KrylStatus_t status = KrylOk;
};

TEST_F(KrylWalk, EmptyBaseListEndsAtTheNextRoot) {
    KrylManager m;
    ASSERT_TRUE(m.getNext("voltageprotocols", 0, "", status));
    EXPECT_EQ(status, KrylTagFound);
    EXPECT_FALSE(m.getNext("protocol", 1, "voltageprotocols", status));
    EXPECT_EQ(status, KrylParentEnded);
    EXPECT_EQ(KrylManagerProbe::cursor(m), 3); // the line of "<currentprotocols>"
    EXPECT_TRUE(KrylManagerProbe::stack(m).isEmpty());
}

TEST_F(KrylWalk, ProtocolsOfAListInFileOrder) {
    const auto m = load(lists);
    EXPECT_EQ(m->getProtocolsList("voltageprotocols"), QStringList({"A", "B", "B"}));
    EXPECT_EQ(m->getProtocolsList("currentprotocols"), QStringList({"C"}));
    m->reset();
    ASSERT_TRUE(m->getNext("voltageprotocols", 0, "", status));
    EXPECT_TRUE(m->getProtocolsList("other").isEmpty());
    EXPECT_EQ(KrylManagerProbe::cursor(*m), 2);
}

// The <name> inside <b> is at depth 2, so it is skipped. getString takes "shallow" and its closing
// tag, so the next search meets </a>. After that, running off the last line gives KrylEndOfFile.
TEST_F(KrylWalk, TagsAtOtherDepthsArePassed) {
    const auto m = load(doc({"<a>", "\t<b>", "\t\t<name>", "\t\t\tdeep", "\t\t</name>", "\t</b>", "\t<name>",
                             "\t\tshallow", "\t</name>", "</a>"}));
    ASSERT_TRUE(m->getNext("name", 1, "", status));
    EXPECT_EQ(KrylManagerProbe::cursor(*m), 7);
    EXPECT_EQ(m->getString("name", 1, status), "shallow");
    EXPECT_EQ(status, KrylOk);
    EXPECT_FALSE(m->getNext("name", 1, "a", status));
    EXPECT_EQ(status, KrylParentEnded);
    EXPECT_FALSE(m->getNext("name", 1, "a", status));
    EXPECT_EQ(status, KrylEndOfFile);
}

// One malformed file, where cursor is the index of the line that breaks the nesting.
struct BrokenCase {
    const char* name;
    QByteArray bytes;
    int cursor;
};

// Prints only the name, so failure messages do not dump the file bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenNestingTest : public KrylWalk, public ::testing::WithParamInterface<BrokenCase> {};

// The empty loop body is enough because only the final status and cursor are checked.
TEST_P(BrokenNestingTest, WalkStopsOnTheBreak) {
    const auto m = load(GetParam().bytes);
    while (m->getNext("protocol", 1, "", status)) {
    }
    EXPECT_EQ(status, KrylFormatError);
    EXPECT_EQ(KrylManagerProbe::cursor(*m), GetParam().cursor);
}

// The cases cover a list closed twice, a closing tag with nothing open, a closing tag under
// another name, and a depth-1 section closed at depth 0. The cursor must stop on that closing
// line. The last argument turns each case name into the test's name suffix.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenNestingTest,
    ::testing::Values(
        BrokenCase{"StrayListEnd", doc({"<voltageprotocols>", "</voltageprotocols>", "</voltageprotocols>"}), 2},
        BrokenCase{"NothingOpen", doc({"<?kryl version=\"1.1\"?>", "</voltageprotocols>"}), 1},
        BrokenCase{"WrongName", doc({"<voltageprotocols>", "\t<protocol>", "\t</protocols>"}), 2},
        BrokenCase{"WrongDepth", doc({"<voltageprotocols>", "\t<protocol>", "</protocol>"}), 2}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

TEST_F(KrylWalk, ReadStringMovesPastTheKeyOnlyOnSuccess) {
    std::unique_ptr<KrylManager> m;
    // Loads the lines and reads the key "name" at depth 2 from its opening line.
    const auto readName = [&](std::initializer_list<const char*> lines) {
        m = load(doc(lines));
        EXPECT_TRUE(m->getNext("name", 2, "", status));
        return m->getString("name", 2, status);
    };

    // A good key leaves the cursor on the <x> line after </name> and pops the key from the stack.
    EXPECT_EQ(readName({"\t\t<name>", "\t\t\tP1", "\t\t</name>", "\t\t<x>"}), "P1");
    EXPECT_EQ(status, KrylOk);
    EXPECT_EQ(KrylManagerProbe::cursor(*m), 3);
    EXPECT_TRUE(KrylManagerProbe::stack(*m).isEmpty());

    // Value at the key's own depth: nothing moves.
    EXPECT_EQ(readName({"\t\t<name>", "\t\tP1", "\t\t</name>"}), "");
    EXPECT_EQ(status, KrylFormatError);
    // Cursor 1 is where getNext left it, on the value line.
    EXPECT_EQ(KrylManagerProbe::cursor(*m), 1);

    // Key not closed: the cursor stands on the line that failed, the key stays open.
    EXPECT_EQ(readName({"\t\t<name>", "\t\t\tP1", "\t\t</other>"}), "");
    EXPECT_EQ(status, KrylFormatError);
    EXPECT_EQ(KrylManagerProbe::cursor(*m), 2);
    EXPECT_EQ(KrylManagerProbe::stack(*m), QStringList({"name@2"}));

    // The closing tag would lie past the last line.
    EXPECT_EQ(readName({"\t\t<name>", "\t\t\tP1"}), "");
    EXPECT_EQ(status, KrylFormatError);
    EXPECT_EQ(KrylManagerProbe::cursor(*m), 2);

    // An empty value is a line of tabs only.
    EXPECT_EQ(readName({"\t\t<name>", "\t\t\t", "\t\t</name>"}), "");
    // An empty value and a failure both return an empty string, so only the status tells them
    // apart.
    EXPECT_EQ(status, KrylOk);
}

TEST_F(KrylWalk, SectionByNameFindsTheFirstMatch) {
    const auto m = load(lists);
    ASSERT_TRUE(m->getNext("voltageprotocols", 0, "", status));
    // The first protocol named B is the second one. The search opens it and leaves the cursor on
    // its <name> line, 8, so the getNext below passes that key before it reaches <x>.
    ASSERT_TRUE(m->getNextSectionByName("protocol", 1, "B", "voltageprotocols", status));
    EXPECT_EQ(status, KrylSectionFound);
    EXPECT_EQ(KrylManagerProbe::cursor(*m), 8);
    EXPECT_EQ(KrylManagerProbe::stack(*m), QStringList({"voltageprotocols@0", "protocol@1"}));
    // The section reads from its first child on.
    ASSERT_TRUE(m->getNext("x", 2, "protocol", status));
    EXPECT_EQ(m->getInt("x", 2, status), 1);
    EXPECT_EQ(status, KrylOk);

    m->reset();
    ASSERT_TRUE(m->getNext("currentprotocols", 0, "", status));
    // C is the only protocol in the current list, so A is not found.
    EXPECT_FALSE(m->getNextSectionByName("protocol", 1, "A", "currentprotocols", status));
    EXPECT_EQ(status, KrylSectionNotFound);
}

TEST_F(KrylWalk, AnyChildUntilTheSectionCloses) {
    const auto m = load(lists);
    ASSERT_TRUE(m->getNext("voltageprotocols", 0, "", status));
    ASSERT_TRUE(m->getNextSectionByName("protocol", 1, "B", "voltageprotocols", status));
    QStringList keys;
    QString key;
    // Each call fills key with the next depth-2 child's tag, and getString then takes that child.
    // The loop therefore sees name and x, then stops at </protocol>, leaving the cursor on the
    // next protocol's opening line, 15.
    while (m->getNextAny(key, 2, "protocol", status)) {
        keys << key + '=' + m->getString(key, 2, status);
    }
    EXPECT_EQ(status, KrylParentEnded);
    EXPECT_EQ(keys, QStringList({"name=B", "x=1"}));
    EXPECT_EQ(KrylManagerProbe::cursor(*m), 15);
}

TEST_F(KrylWalk, SectionEndKeepsTheSectionOpen) {
    const auto m = load(lists);
    ASSERT_TRUE(m->getNext("voltageprotocols", 0, "", status));
    ASSERT_TRUE(m->getNext("protocol", 1, "voltageprotocols", status));
    // reachSectionEnd stops on the section's closing line without passing it, and closingTagFound
    // only checks that line. Both leave the cursor at 6 and protocol@1 open.
    ASSERT_TRUE(m->reachSectionEnd("protocol", 1, "voltageprotocols", status));
    EXPECT_EQ(status, KrylTagFound);
    EXPECT_EQ(KrylManagerProbe::cursor(*m), 6);
    EXPECT_EQ(KrylManagerProbe::stack(*m), QStringList({"voltageprotocols@0", "protocol@1"}));
    EXPECT_TRUE(m->closingTagFound("protocol", 1, "voltageprotocols", status));
    EXPECT_EQ(KrylManagerProbe::cursor(*m), 6);

    // Asked for a section the cursor is not in: the parent's end stops it, already closed.
    EXPECT_FALSE(m->reachSectionEnd("missing", 2, "protocol", status));
    EXPECT_EQ(status, KrylParentEnded);
    EXPECT_EQ(KrylManagerProbe::cursor(*m), 6);
    // The protocol section is popped from the stack while the cursor still reads 6.
    EXPECT_EQ(KrylManagerProbe::stack(*m), QStringList({"voltageprotocols@0"}));
}

// In the base document the current list closes on the last line, 4. Once getNext has passed it,
// closingTagFound also reports KrylEndOfFile.
TEST_F(KrylWalk, ClosingTagFoundAtTheEndOfTheLines) {
    KrylManager m;
    ASSERT_TRUE(m.getNext("currentprotocols", 0, "", status));
    ASSERT_TRUE(m.reachSectionEnd("currentprotocols", 0, "", status));
    EXPECT_EQ(KrylManagerProbe::cursor(m), 4);
    EXPECT_FALSE(m.getNext("protocol", 1, "", status));
    EXPECT_EQ(status, KrylEndOfFile);
    EXPECT_FALSE(m.closingTagFound("currentprotocols", 0, "", status));
    EXPECT_EQ(status, KrylEndOfFile);
}

enum class Reader { Bool, Int, Double };

// value is the expected result as a double: 1 or 0 for a bool, and -1 where an int or double read
// is refused.
struct ValueCase {
    Reader reader;
    const char* text;
    double value;
    KrylStatus_t status;
};

// Shows the reader and the quoted text, such as int " -7 ", so blanks and empty text stay visible.
// The array follows the enumerator order.
void PrintTo(const ValueCase& c, std::ostream* os) {
    static const char* const readers[] = {"bool ", "int ", "double "};
    *os << readers[static_cast<int>(c.reader)] << quoted(c.text);
}

class TypedReaderTest : public KrylWalk, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(TypedReaderTest, ReadsOrRefuses) {
    const ValueCase& c = GetParam();
    // The text becomes the one value line, one tab deep, of a depth-0 key: "42" gives <k>, tab 42,
    // </k>.
    const auto m = load(QByteArray("<k>\n\t") + c.text + "\n</k>\n");
    ASSERT_TRUE(m->getNext("k", 0, "", status));
    double value = 0;
    switch (c.reader) {
    // The bool is mapped to 1 or 0 so all three readers compare as one double.
    case Reader::Bool: value = m->getBool("k", 0, status) ? 1 : 0; break;
    case Reader::Int: value = m->getInt("k", 0, status); break;
    case Reader::Double: value = m->getDouble("k", 0, status); break;
    }
    EXPECT_EQ(status, c.status);
    EXPECT_DOUBLE_EQ(value, c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Values, TypedReaderTest,
    ::testing::Values(ValueCase{Reader::Bool, "true", 1, KrylOk}, ValueCase{Reader::Bool, "false", 0, KrylOk},
                      ValueCase{Reader::Bool, "FALSE", 0, KrylFormatError},
                      ValueCase{Reader::Bool, "True", 0, KrylFormatError},
                      ValueCase{Reader::Bool, " true", 0, KrylFormatError},
                      ValueCase{Reader::Bool, "", 0, KrylFormatError}, ValueCase{Reader::Int, "42", 42, KrylOk},
                      ValueCase{Reader::Int, " -7 ", -7, KrylOk}, ValueCase{Reader::Int, "-1", -1, KrylOk},
                      ValueCase{Reader::Int, "12a", -1, KrylFormatError},
                      ValueCase{Reader::Int, "1.5", -1, KrylFormatError},
                      ValueCase{Reader::Int, "0x10", -1, KrylFormatError},
                      ValueCase{Reader::Int, "2147483648", -1, KrylFormatError},
                      ValueCase{Reader::Int, "", -1, KrylFormatError},
                      ValueCase{Reader::Double, "1e-05", 0.00001, KrylOk},
                      ValueCase{Reader::Double, " -2.5 ", -2.5, KrylOk},
                      ValueCase{Reader::Double, "2e+06", 2e6, KrylOk},
                      ValueCase{Reader::Double, "0.123457", 0.123457, KrylOk},
                      ValueCase{Reader::Double, "1,5", -1, KrylFormatError},
                      ValueCase{Reader::Double, "abc", -1, KrylFormatError},
                      ValueCase{Reader::Double, "nan", -1, KrylFormatError},
                      ValueCase{Reader::Double, "NaN", -1, KrylFormatError},
                      ValueCase{Reader::Double, "inf", -1, KrylFormatError},
                      ValueCase{Reader::Double, "-inf", -1, KrylFormatError},
                      ValueCase{Reader::Double, "1e999", -1, KrylFormatError}));

TEST_F(KrylWalk, ReaderOnAMissingValueFails) {
    const auto m = load(doc({"<k>", "</k>"}));
    ASSERT_TRUE(m->getNext("k", 0, "", status));
    EXPECT_DOUBLE_EQ(m->getDouble("k", 0, status), -1.0);
    EXPECT_EQ(status, KrylFormatError);
    EXPECT_EQ(KrylManagerProbe::cursor(*m), 1);
}

} // namespace

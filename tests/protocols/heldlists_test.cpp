// The changes a box names when the protocols folder never took them: protocol by protocol,
// against what the folder holds.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "heldlists.h"

namespace {

// A list's section as "last" holds it: each protocol's name and a body line.
QByteArray section(const QStringList& protocols) {
    // Each entry is "name" or "name=sweeps". Without "=", the sweeps line reads 10, so "Steps" and
    // "Steps=4" differ only in their body.
    QByteArray text;
    for (const QString& protocol : protocols) {
        const QStringList parts = protocol.split(QLatin1Char('='));
        text += "\t<protocol>\n\t\t<name>\n\t\t\t" + parts.at(0).toUtf8() + "\n\t\t</name>\n\t\t<sweeps>\n\t\t\t" +
                parts.value(1, QStringLiteral("10")).toUtf8() + "\n\t\t</sweeps>\n\t</protocol>\n";
    }
    return text;
}

// kept is the section the folder holds, now is the box's list, and said is the expected text. An
// empty said means there is nothing to name.
struct ChangeCase {
    const char* name;
    QStringList kept;
    QStringList now;
    const char* said;
};

class ChangesNotKept : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangesNotKept, NameEachProtocolByWhatHappenedToIt) {
    const ChangeCase& c = GetParam();
    EXPECT_EQ(heldlists::changesNotKept(section(c.kept), section(c.now)), QString::fromUtf8(c.said));
}

// The cases show a changed body named as "changed", an added name listed before a removed one with
// "; " between them, and a pure reordering reported as the row order. With an empty kept section,
// every protocol is named at once.
INSTANTIATE_TEST_SUITE_P(
    Lists, ChangesNotKept,
    ::testing::Values(ChangeCase{"None", {"Holding", "Steps"}, {"Holding", "Steps"}, ""},
                      ChangeCase{"AnEdit", {"Holding", "Steps"}, {"Holding", "Steps=4"}, "\"Steps\" changed"},
                      ChangeCase{"ACopyAndARemoval",
                                 {"Holding", "Steps", "Ramp"},
                                 {"Holding", "Steps", "Copy of Holding"},
                                 "\"Copy of Holding\" added; \"Ramp\" removed"},
                      ChangeCase{"TheOrder", {"Holding", "Steps"}, {"Steps", "Holding"}, "the order of the rows"},
                      ChangeCase{"NothingInTheFolder",
                                 {},
                                 {"Holding", "Steps"},
                                 "none of them is in the folder: \"Holding\", \"Steps\""}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

} // namespace

// The analysis item base: new rows and panels of the nine kinds, the common cursor check,
// following the protocol's cursor list, the cursor mapping, and the file values.
#include <QPushButton>
#include <QSignalSpy>

#include "cursorbench.h"
#include "itemfilefixture.h"

namespace {

class AnalysisItemTest : public ItemFileFixture {
protected:
    static std::unique_ptr<ProtocolDropAnalysisItem> makeAnalysis(int type) {
        auto item = makeItem(lib, type, 0);
        return std::unique_ptr<ProtocolDropAnalysisItem>(dynamic_cast<ProtocolDropAnalysisItem*>(item.release()));
    }
};

struct KindCase {
    int type;
    int timePoints;
    const char* title;
    const char* descriptionStart;
};

const KindCase kindCases[] = {
    {1134, 2, "Noise report property panel", "Allows estimation of the signals mean values and\n"},
    {1135, 2, "Histogram property panel", "Allows estimation of the histogram of a signal\n"},
    {1136, 2, "Spectrum property panel", "Allows estimation of the spectrum of a signal\n"},
    {1137, 4, "Resistance estimation property panel", "Allows estimation total DUT resistance.\n"},
    {1138, 4, "Membrane test property panel", "Allows estimation of seal resistance, pipette\n"},
    {1139, 2, "I/V graph property panel", "Plots an I/V graph of the current and voltage\n"},
    {1140, 2, "Voltage tracking property panel", "Allows automatic correction of applied current\n"},
    {1141, 2, "Action potential threshold property panel", "Allows estimation of the voltage threshold for action\n"},
    {1142, 2, "Action potential statistics property panel", "Allows detection of action potentials and the "
                                                            "estimation.\nof several statistics"},
};

} // namespace

// Checks each kind in a fixed order: first the fresh item's summary, its look and its panel, then
// its time-point rows, and last the cursor check made before any cursor list was added.
TEST_F(AnalysisItemTest, NewItemsOfEveryKind) {
    // Each case runs in its own scope, and SCOPED_TRACE tags any failure with the item type that
    // caused it.
    for (const KindCase& c : kindCases) {
        SCOPED_TRACE(c.type);
        auto item = makeAnalysis(c.type);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QStringLiteral("Cursors not set"));
        EXPECT_EQ(item->toolTip(), QString());
        // The consumer type follows the item type by a fixed offset of 1131, so type 1134 gives 3
        // and type 1142 gives 11.
        EXPECT_EQ(item->getConsumerType(), c.type - 1131);
        EXPECT_EQ(item->getItemCtrlType(), ProtocolItemCtrlNone);
        EXPECT_EQ(item->background().color(), QColor(255, 255, 222));
        EXPECT_FALSE(item->icon().isNull());
        EXPECT_FALSE(item->hasVisibleData());
        EXPECT_EQ(item->getName(), QString());

        QDialog* panel = DropItemProbe::panel(item.get());
        EXPECT_EQ(panel->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_TRUE(DropItemProbe::description(item.get())->text().startsWith(QString::fromUtf8(c.descriptionStart)));
        EXPECT_TRUE(DropItemProbe::description(item.get())->isVisibleTo(panel));
        // The receive-data box exists on every analysis panel, but it is hidden and disabled for
        // all nine kinds.
        EXPECT_FALSE(DropItemProbe::receiveDataBox(item.get())->isVisibleTo(panel));
        EXPECT_FALSE(DropItemProbe::receiveDataBox(item.get())->isEnabled());

        ASSERT_EQ(item->getTimePointsNum(), c.timePoints);
        QGridLayout* grid = DropItemProbe::grid(item.get());
        // Time point k sits in grid row k + 1, with its name in column 0 and its combo box in
        // column 2, so two time points fill rows 2 and 3.
        for (int k = 1; k <= c.timePoints; ++k) {
            ProtocolDropAnalysisItemParam* timePoint = item->getTimePoint(k - 1);
            EXPECT_EQ(timePoint->getNameWidget()->text(), QStringLiteral("Time point %1").arg(k));
            EXPECT_EQ(grid->itemAtPosition(k + 1, 0)->widget(), timePoint->getNameWidget());
            EXPECT_EQ(grid->itemAtPosition(k + 1, 2)->widget(), timePoint->getTimePointWidget());
            // The only entry is the none entry, since no cursor list has been added yet.
            EXPECT_EQ(timePoint->getTimePointWidget()->count(), 1);
        }
        // An unset time point maps to -1, so a two-point kind gives {-1, -1}.
        EXPECT_EQ(item->getCursorMapping(), QVector<int>(c.timePoints, -1));
        // Checked before any cursor list came: the list counts as empty.
        EXPECT_EQ(item->onCheckCursorsValidity(), QStringLiteral("Cursors not set"));
        EXPECT_EQ(item->toolTip(), QString::fromUtf8(missingCursorsTip));
    }
}

TEST_F(AnalysisItemTest, FewerCursorsThanTimePointsAreNotSet) {
    CursorBench bench;
    // There is one cursor, but the noise kind needs two time points.
    bench.addCursorsOn({0});
    auto item = makeAnalysis(1134);
    item->addCursors(&bench.cursors);
    // Both rows pick combo index 1, which is the single cursor. After accept, the item still reads
    // as unset, because one cursor cannot cover two time points.
    chooseCursors(item.get(), {1, 1});
    item->onAcceptPropertyDialog();
    EXPECT_EQ(item->text(), QStringLiteral("Cursors not set"));
    EXPECT_EQ(item->toolTip(), QString::fromUtf8(missingCursorsTip));
}

TEST_F(AnalysisItemTest, ADisabledItemIsInvalidWhateverItsChoice) {
    CursorBench bench;
    bench.addCursorsOn({0, 1});
    auto item = makeAnalysis(1134);
    item->addCursors(&bench.cursors);
    chooseCursors(item.get(), {1, 2});
    // The spy is created after the choices are made, so it counts only the two enable toggles.
    QSignalSpy changes(item.get(), &ProtocolDropItem::analysisChanged);
    // Disabling overrides whatever cursors were chosen. The summary, the tooltip and the check
    // result all switch to the invalid-protocol texts.
    item->setEnabled(false);
    EXPECT_EQ(item->text(), QStringLiteral("Invalid protocol"));
    EXPECT_EQ(item->toolTip(), QString::fromUtf8(invalidProtocolTip));
    EXPECT_EQ(item->onCheckCursorsValidity(), QStringLiteral("Invalid protocol"));
    // Re-enabling rebuilds the summary from the choices and clears the tooltip. Each toggle emits
    // analysisChanged once, which gives the count of two.
    item->setEnabled(true);
    EXPECT_EQ(item->text(), QStringLiteral("H0: cursors 1-2"));
    EXPECT_EQ(item->toolTip(), QString());
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(AnalysisItemTest, AddingCursorsListsThemAndKeepsChoicesAndText) {
    CursorBench bench;
    bench.addCursorsOn({0, 1});
    // This is the resistance kind, which has four time points.
    auto item = makeAnalysis(1137);
    item->addCursors(&bench.cursors);
    // Combo index 0 is the none entry, so index 2 is the second cursor. The mapping stores
    // zero-based cursor positions, which gives {1, -1, 0, -1}.
    chooseCursors(item.get(), {2, 0, 1, 0});
    // A third cursor is added, and the whole list is passed again. Each combo then holds the none
    // entry plus three cursors, four entries in all.
    bench.addCursorsOn({2});
    item->addCursors(&bench.cursors);
    for (int i = 0; i < 4; ++i) {
        QComboBox* box = item->getTimePoint(i)->getTimePointWidget();
        ASSERT_EQ(box->count(), 4);
        EXPECT_EQ(box->itemText(0), QStringLiteral("<No cursor selected>"));
        EXPECT_EQ(box->itemText(3), QStringLiteral("Cursor 3"));
    }
    // The refresh keeps every existing choice. The summary stays unset because two rows still
    // choose none.
    EXPECT_EQ(choices(item.get()), QVector<int>({2, 0, 1, 0}));
    EXPECT_EQ(item->getCursorMapping(), QVector<int>({1, -1, 0, -1}));
    EXPECT_EQ(item->text(), QStringLiteral("Cursors not set"));
}

TEST_F(AnalysisItemTest, DeletingACursorRenumbersTheChoices) {
    CursorBench bench;
    bench.addCursorsOn({0, 1, 2});
    auto item = makeAnalysis(1134);
    item->addCursors(&bench.cursors);
    // Indices 3 and 2 map to cursor positions 2 and 1.
    chooseCursors(item.get(), {3, 2});
    EXPECT_EQ(item->getCursorMapping(), QVector<int>({2, 1}));
    QSignalSpy changes(item.get(), &ProtocolDropItem::analysisChanged);

    // deleteCursor returns a map from each old zero-based position to its new one, with -1 for the
    // removed cursor. Deleting the second of three cursors gives {0, -1, 1}.
    const QVector<int> map = bench.deleteCursor(2);
    ASSERT_EQ(map, QVector<int>({0, -1, 1}));
    // removeCursors renumbers the choices through that map. The first row's cursor moves from
    // position 2 to 1, so its combo shows "Cursor 2". The second row chose the deleted cursor, so
    // it falls back to the none entry. The whole removal emits analysisChanged once.
    item->removeCursors(&bench.cursors, map);

    EXPECT_EQ(item->getCursorMapping(), QVector<int>({1, -1}));
    QComboBox* first = item->getTimePoint(0)->getTimePointWidget();
    EXPECT_EQ(first->count(), 3);
    EXPECT_EQ(first->currentText(), QStringLiteral("Cursor 2"));
    EXPECT_EQ(item->getTimePoint(1)->getTimePointWidget()->currentIndex(), 0);
    EXPECT_EQ(item->text(), QStringLiteral("Cursors not set"));
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(AnalysisItemTest, AChoiceBeyondTheListIsNotSet) {
    // The list shrank before the item heard of it: the stale entry never reads past the list.
    CursorBench bench;
    bench.addCursorsOn({0, 1, 2});
    auto item = makeAnalysis(1134);
    item->addCursors(&bench.cursors);
    // The second row picks the third cursor, which is then deleted from the bench without telling
    // the item.
    chooseCursors(item.get(), {1, 3});
    bench.deleteCursor(3);
    // The check bounds the stale index by the current list length, so it reports the cursors as
    // not set instead of reading a missing cursor.
    EXPECT_EQ(item->onCheckCursorsValidity(), QStringLiteral("Cursors not set"));
}

TEST_F(AnalysisItemTest, CancelKeepsTheChoicesAndDeleteAcceptsFirst) {
    CursorBench bench;
    bench.addCursorsOn({0, 1});
    auto item = makeAnalysis(1136);
    item->addCursors(&bench.cursors);
    chooseCursors(item.get(), {1, 2});
    // After a reject, the combo indices still read {1, 2}.
    item->onRejectPropertyDialog();
    EXPECT_EQ(choices(item.get()), QVector<int>({1, 2}));

    std::vector<std::string> order;
    QObject::connect(item.get(), &ProtocolDropItem::analysisChanged, [&order]() { order.push_back("changed"); });
    QObject::connect(item.get(), &ProtocolDropItem::updateItem, [&order]() { order.push_back("update"); });
    QObject::connect(item.get(), &ProtocolDropItem::protocolDropItemDeleteRequest,
                     [&order](ProtocolDropItem*) { order.push_back("delete"); });
    // The panel is searched for its DELETE button by its text, and that button is clicked.
    for (QPushButton* button : DropItemProbe::panel(item.get())->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("DELETE")) {
            button->click();
        }
    }
    // Delete emits analysisChanged before the delete request and emits no updateItem. The summary
    // built from rows 1 and 2 shows that the choices were applied before the request went out.
    EXPECT_EQ(order, (std::vector<std::string>{"changed", "delete"}));
    EXPECT_EQ(item->text(), QStringLiteral("I0: cursors 1-2"));
}

TEST_F(AnalysisItemTest, WritesTheCountAndEveryChoice) {
    CursorBench bench;
    bench.addCursorsOn({0, 1, 2});
    // This is the membrane kind, which has four rows.
    auto item = makeAnalysis(1138);
    item->addCursors(&bench.cursors);
    chooseCursors(item.get(), {3, 0, 1, 2});
    KrylStatus_t status = KrylOk;
    // The section is the count line followed by one timepoint line per row, in row order. Each of
    // those lines holds the combo index, with 0 for none, not the mapped cursor position.
    EXPECT_EQ(exportedLines(item.get(), status), keyLines({{"timepointsnum", "4"},
                                                          {"timepoint", "3"},
                                                          {"timepoint", "0"},
                                                          {"timepoint", "1"},
                                                          {"timepoint", "2"}}));
    EXPECT_EQ(status, KrylValuesWritten);
}

TEST_F(AnalysisItemTest, WritingAndReadingBackReproducesEveryChoice) {
    CursorBench bench;
    bench.addCursorsOn({0, 1, 2, 3});
    // These three kinds start with different row counts, and each is grown to six rows.
    for (int type : {1134, 1137, 1139}) {
        SCOPED_TRACE(type);
        auto written = makeAnalysis(type);
        written->addCursors(&bench.cursors);
        written->updateTimePointsNum(6);
        // The loop bound is read back from the item rather than assumed to be six.
        const int count = written->getTimePointsNum();
        for (int i = 0; i < count; ++i) {
            // For rows 0 to 5 the index runs 1, 4, 2, 0, 3, 1, which covers the none entry and all
            // four cursors.
            written->getTimePoint(i)->getTimePointWidget()->setCurrentIndex((i * 3 + 1) % 5);
        }
        written->onAcceptPropertyDialog();
        KrylStatus_t status = KrylOk;
        const QStringList lines = exportedLines(written.get(), status);

        // The reading item is a fresh item of the same kind holding the same cursors, so each
        // stored index resolves to the same cursor.
        auto read = makeAnalysis(type);
        read->addCursors(&bench.cursors);
        const QString tag = fileTagOf(type);
        auto reader = readerInside(tag, lines);
        status = KrylOk;
        QSignalSpy changes(read.get(), &ProtocolDropItem::analysisChanged);
        // Import must leave the status at KrylOk and emit analysisChanged exactly once for the
        // whole section.
        ASSERT_TRUE(read->importKryl(reader.get(), tag, status));
        EXPECT_EQ(status, KrylOk);
        EXPECT_EQ(choices(read.get()), choices(written.get()));
        EXPECT_EQ(read->text(), written->text());
        EXPECT_EQ(changes.count(), 1);
    }
}

TEST_F(AnalysisItemTest, StoredChoicesOutsideTheListAreHeldWithinIt) {
    CursorBench bench;
    bench.addCursorsOn({0, 1, 2});
    auto item = makeAnalysis(1134);
    item->addCursors(&bench.cursors);
    KrylStatus_t status = KrylOk;
    // Stored indices are clamped to the combo range. With three cursors the last index is 3, so 7
    // becomes 3 and -1 becomes 0, the none entry, which gives the mapping {2, -1}.
    ASSERT_TRUE(importKeys(item.get(), {{"timepointsnum", "2"}, {"timepoint", "7"}, {"timepoint", "-1"}}, status));
    EXPECT_EQ(choices(item.get()), QVector<int>({3, 0}));
    EXPECT_EQ(item->getCursorMapping(), QVector<int>({2, -1}));
    EXPECT_EQ(item->text(), QStringLiteral("Cursors not set"));

    // Without cursors every stored choice reads as none.
    auto bare = makeAnalysis(1134);
    ASSERT_TRUE(importKeys(bare.get(), {{"timepointsnum", "2"}, {"timepoint", "2"}, {"timepoint", "1"}}, status));
    // With no cursors, the combo holds only index 0, so every stored index clamps to it.
    EXPECT_EQ(choices(bare.get()), QVector<int>({0, 0}));
}

TEST_F(AnalysisItemTest, DamagedSectionsAreRefusedWithAFormatError) {
    struct Case {
        const char* name;
        std::vector<KeyValue> keys;
    };
    // Each case leaves out a key, holds text that is not a number, gives too few choices, or has
    // nothing at all.
    const Case cases[] = {
        {"no count", {{"timepoint", "1"}, {"timepoint", "2"}}},
        {"count that is not a number", {{"timepointsnum", "two"}, {"timepoint", "1"}, {"timepoint", "2"}}},
        {"choice that is not a number", {{"timepointsnum", "2"}, {"timepoint", "first"}, {"timepoint", "2"}}},
        {"fewer choices than time points", {{"timepointsnum", "2"}, {"timepoint", "1"}}},
        {"empty section", {}},
    };
    CursorBench bench;
    bench.addCursorsOn({0, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = makeAnalysis(1135);
        item->addCursors(&bench.cursors);
        KrylStatus_t status = KrylOk;
        // Every damaged section makes import return false and sets KrylFormatError.
        EXPECT_FALSE(importKeys(item.get(), c.keys, status));
        EXPECT_EQ(status, KrylFormatError);
    }
}

// Control links: values and signs of link indexes, one connection per link, relinks, deleted
// controls and items, the parameters' link lists, and the names a control's OK accepts.
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>

#include "droplistbench.h"

namespace {

// Every test starts with editor lists holding two voltage controls, A at 20 and B at 50.
class CtrlLinkTest : public ItemFileFixture {
protected:
    void SetUp() override {
        lists = std::make_unique<EditorLists>(lib);
        a = lists->addControl(PaletteVoltageControl, "A", 20.0);
        b = lists->addControl(PaletteVoltageControl, "B", 50.0);
    }
    void TearDown() override {
        // The lists are destroyed first. Flushing DeferredDelete events then destroys any objects
        // queued with deleteLater before the next test.
        lists.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Drops a V step t step item at the end of the gap-free list and returns it. The result is
    // null if the row is of another class.
    ProtocolDropXStepTStepItem* dropStep() {
        dropPalette(lists->gapfree, PaletteVStepTStep);
        return dynamic_cast<ProtocolDropXStepTStepItem*>(rowItem(lists->gapfree, lists->gapfree.count() - 1));
    }
    // Links the parameter as the user does: pick the entry, then "OK".
    static void link(ProtocolDropItem* item, ProtocolDropItemParam* param, int index) {
        // Only selects the entry. Nothing is stored until the OK call below.
        pickLink(param, index);
        item->onAcceptPropertyDialog();
    }
    // Deletes the item's row as the list itself does when an item is deleted.
    void deleteRowOf(ProtocolItemDropList& list, ProtocolDropItem* item) {
        list.onDropItemDelete(item);
    }

    // Owns the lists. The control pointers below point into them and are cleared with them.
    std::unique_ptr<EditorLists> lists;
    ProtocolDropControlItem* a = nullptr;
    ProtocolDropControlItem* b = nullptr;
};

// Index 0 means no control. Index k > 0 names control (k+1)/2, plain when k is odd and negated
// when k is even. For example, 4 gives B negated, -50.
TEST_F(CtrlLinkTest, IndexesGiveTheControlValuesAndSigns) {
    ProtocolItemCtrlManager& manager = lists->manager;
    ASSERT_EQ(manager.getVoltageCtrlItems()->size(), 2);
    const std::vector<std::pair<int, double>> cases = {{0, 0.0}, {1, 20.0}, {2, -20.0}, {3, 50.0}, {4, -50.0}};
    ProtocolDropXStepTStepItem* step = dropStep();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_DOUBLE_EQ(manager.getVoltageCtrlValue(c.first), c.second);
        link(step, step->getX0Param(), c.first);
        // Linking to index 0 leaves no linked control. The value is then whatever the edit showed,
        // so only the link is checked.
        if (c.first != 0) {
            EXPECT_DOUBLE_EQ(step->getX0(), c.second);
            // Indexes 1 and 2 name A, indexes 3 and 4 name B.
            EXPECT_EQ(step->getX0Param()->getLinkedCtrl(), c.first <= 2 ? a : b);
        } else {
            EXPECT_EQ(step->getX0Param()->getLinkedCtrl(), nullptr);
        }
    }
    ProtocolDropControlItem* n = lists->addControl(PaletteNaturalNumControl, "N", 7.0);
    ASSERT_NE(n, nullptr);
    manager.getNaturalNumCtrlItems();
    // Natural-number controls use the same pairing: index 1 gives N (7) and index 2 gives -N (-7).
    EXPECT_EQ(manager.getNaturalNumCtrlValue(1), 7);
    EXPECT_EQ(manager.getNaturalNumCtrlValue(2), -7);
}

// Relinking a parameter must replace its link rather than add one, so a control change reaches it
// exactly once.
TEST_F(CtrlLinkTest, RelinkingKeepsOneConnection) {
    ProtocolDropXStepTStepItem* step = dropStep();
    ProtocolDropItemDoubleParam* x0 = step->getX0Param();
    int pushes = 0;
    // Counts how many times a value is pushed into x0's widgets.
    QObject::connect(x0, &ProtocolDropItemParam::setWidgetString, [&pushes] { ++pushes; });
    link(step, x0, 1);
    link(step, x0, 2);
    EXPECT_DOUBLE_EQ(step->getX0(), -20.0);
    // Two links of the same parameter leave a single link.
    EXPECT_EQ(lists->manager.getLinksNum(), 1);
    pushes = 0;
    setControl(a, "A", 30.0);
    EXPECT_DOUBLE_EQ(step->getX0(), -30.0);
    // One push shows that the old connection to A was replaced, not duplicated.
    EXPECT_EQ(pushes, 1);

    link(step, x0, 3); // A to B
    setControl(a, "A", 25.0);
    // After moving to B, a change of A no longer reaches x0. It keeps B's 50.
    EXPECT_DOUBLE_EQ(step->getX0(), 50.0);
    setControl(b, "B", 60.0);
    EXPECT_DOUBLE_EQ(step->getX0(), 60.0);
    EXPECT_EQ(lists->manager.getLinkedCtrl(x0), b);

    link(step, x0, 0); // "<No controls>": the edit, still showing B's 50 from the pick, is taken
    EXPECT_DOUBLE_EQ(step->getX0(), 50.0);
    setControl(b, "B", 61.0);
    // Unlinked, x0 ignores B.
    EXPECT_DOUBLE_EQ(step->getX0(), 50.0);
    EXPECT_EQ(lists->manager.getLinksNum(), 0);
    link(step, x0, 1);
    pushes = 0;
    setControl(a, "A", 26.0);
    EXPECT_EQ(pushes, 1);
    // A new link to A works again and gives a single push.
    EXPECT_DOUBLE_EQ(step->getX0(), 26.0);
}

// Deleting a control must drop only its links and leave each parameter with the value its disabled
// edit showed.
TEST_F(CtrlLinkTest, DeletedControlLeavesItsParametersTheirEditValues) {
    ProtocolDropXStepTStepItem* first = dropStep();
    ProtocolDropXStepTStepItem* second = dropStep();
    link(first, first->getX0Param(), 1);
    first->getXStepParam()->getEditWidget()->setValue(3.0);
    // Index 2 links x step to -A, replacing the 3 typed just before.
    link(first, first->getXStepParam(), 2);
    link(second, second->getX0Param(), 1);
    link(second, second->getXStepParam(), 3);
    // Links: first x0 to A, first x step to -A, second x0 to A, second x step to B.
    ASSERT_EQ(lists->manager.getLinksNum(), 4);
    // The disabled edits show what the pick showed: A's value, negated for "- A".
    deleteRowOf(lists->ctrl, a);
    // Only B's link to second's x step remains.
    EXPECT_EQ(lists->manager.getLinksNum(), 1);
    EXPECT_DOUBLE_EQ(first->getX0(), 20.0);
    EXPECT_DOUBLE_EQ(first->getXStep(), -20.0);
    EXPECT_DOUBLE_EQ(second->getX0(), 20.0);
    for (ProtocolDropItemParam* param : {static_cast<ProtocolDropItemParam*>(first->getX0Param()),
                                         static_cast<ProtocolDropItemParam*>(first->getXStepParam()),
                                         static_cast<ProtocolDropItemParam*>(second->getX0Param())}) {
        EXPECT_EQ(lists->manager.getLinkedCtrl(param), nullptr);
        // An unlinked parameter writes "0" as its link text.
        EXPECT_EQ(param->getLinkText(), "0");
    }
    setControl(b, "B", 70.0);
    // The surviving link still follows B.
    EXPECT_DOUBLE_EQ(second->getXStep(), 70.0);
    // Opening the panel shows "<No controls>" and the edit free again.
    first->getX0Param()->updateCtrlWidget();
    EXPECT_EQ(first->getX0Param()->getCtrlWidget()->currentIndex(), 0);
    // The deleted control is gone from the list, which now offers only B and its negation.
    EXPECT_EQ(linkEntries(first->getX0Param()), QStringList({"<No controls>", "B", "- B"}));
    EXPECT_TRUE(first->getX0Param()->getEditWidget()->isEnabled());
}

// Deleting an item must remove only its own links, across lists and control kinds.
TEST_F(CtrlLinkTest, DeletingAnItemRemovesExactlyItsEntries) {
    ProtocolDropXStepTStepItem* first = dropStep();
    ProtocolDropXStepTStepItem* second = dropStep();
    dropPalette(lists->episodic, PaletteVRepSeqScaled);
    // The P/N item sits at row 0 of the episodic list.
    auto* pn = dynamic_cast<ProtocolDropXRepSeqScaledItem*>(rowItem(lists->episodic, 0));
    ProtocolDropControlItem* n = lists->addControl(PaletteNaturalNumControl, "N", 4.0);
    link(first, first->getX0Param(), 1);
    link(first, first->getXStepParam(), 3);
    link(second, second->getX0Param(), 2);
    // Index 1 of the natural-number list is N, which has the value 4.
    link(pn, pn->getScaleFactorParam(), 1);
    EXPECT_EQ(pn->getScaleFactor(), 4);
    ASSERT_EQ(lists->manager.getLinksNum(), 4);
    // first held two of the four links, so two remain.
    deleteRowOf(lists->gapfree, first);
    EXPECT_EQ(lists->manager.getLinksNum(), 2);
    EXPECT_EQ(lists->manager.getLinkedCtrl(second->getX0Param()), a);
    EXPECT_EQ(lists->manager.getLinkedCtrl(pn->getScaleFactorParam()), n);
    // Removing the P/N item drops N's link.
    deleteRowOf(lists->episodic, pn);
    EXPECT_EQ(lists->manager.getLinksNum(), 1);
    setControl(a, "A", 33.0);
    // The last link is second's x0 to -A, so A at 33 gives -33.
    EXPECT_DOUBLE_EQ(second->getX0(), -33.0);
}

// Each control is listed plain and negated. Negated entries are disabled where the value cannot go
// below 0.
TEST_F(CtrlLinkTest, LinkListsOfferEachControlPlainAndNegated) {
    ProtocolDropXStepTStepItem* step = dropStep();
    step->getX0Param()->updateCtrlWidget();
    EXPECT_EQ(linkEntries(step->getX0Param()), QStringList({"<No controls>", "A", "- A", "B", "- B"}));
    lists->addControl(PaletteTimeControl, "T1", 10.0);
    lists->addControl(PaletteTimeControl, "T2", 20.0);
    // First duration: no negative values, so no negated entry can be chosen.
    ProtocolDropItemDoubleParam* t0 = step->getT0Param();
    t0->updateCtrlWidget();
    // Only the time controls are offered for a duration row.
    EXPECT_EQ(linkEntries(t0), QStringList({"<No controls>", "T1", "- T1", "T2", "- T2"}));
    auto* model = qobject_cast<QStandardItemModel*>(t0->getCtrlWidget()->model());
    // Entries 2 and 4 are "- T1" and "- T2", which a first duration cannot take.
    const std::vector<bool> enabled = {true, true, false, true, false};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(model->item(i)->isEnabled(), enabled[static_cast<size_t>(i)]) << i;
    }
    // The level step may be negative: both entries can be chosen.
    ProtocolDropItemDoubleParam* tStep = step->getTStepParam();
    tStep->updateCtrlWidget();
    // Entry 2 ("- T1") is enabled for the step row.
    EXPECT_TRUE(qobject_cast<QStandardItemModel*>(tStep->getCtrlWidget()->model())->item(2)->isEnabled());
}

// A pick shows the linked value in a disabled edit at once, but the item stores it only on OK.
// Cancel undoes the pick entirely.
TEST_F(CtrlLinkTest, PanelPicksTakeEffectOnOkOnly) {
    ProtocolDropXStepTStepItem* step = dropStep();
    ProtocolDropItemDoubleParam* x0 = step->getX0Param();
    const double before = step->getX0();
    pickLink(x0, 2);
    EXPECT_DOUBLE_EQ(x0->getEditWidget()->value(), -20.0);
    EXPECT_FALSE(x0->getEditWidget()->isEnabled());
    // The stored value is unchanged until OK.
    EXPECT_DOUBLE_EQ(step->getX0(), before);
    step->onAcceptPropertyDialog();
    EXPECT_DOUBLE_EQ(step->getX0(), -20.0);
    x0->updateCtrlWidget();
    // Reopening the panel selects the stored link, "- A".
    EXPECT_EQ(x0->getCtrlWidget()->currentIndex(), 2);

    ProtocolDropItemDoubleParam* xStep = step->getXStepParam();
    const double stepBefore = step->getXStep();
    pickLink(xStep, 1);
    step->onRejectPropertyDialog();
    EXPECT_EQ(xStep->getLinkedCtrl(), nullptr);
    EXPECT_TRUE(xStep->getEditWidget()->isEnabled());
    EXPECT_DOUBLE_EQ(xStep->getEditWidget()->value(), stepBefore);
    xStep->updateCtrlWidget();
    EXPECT_EQ(xStep->getCtrlWidget()->currentIndex(), 0);
    // What Cancel left selected is never written as a link.
    EXPECT_EQ(xStep->getLinkText(), "0");
}

// Link text is built from the control's current name at the time it is read, with "- " for negated
// links.
TEST_F(CtrlLinkTest, LinkTextIsTheControlsCurrentName) {
    ProtocolDropXStepTStepItem* step = dropStep();
    link(step, step->getX0Param(), 1);
    link(step, step->getXStepParam(), 4);
    setControl(a, "Alpha", 20.0);
    EXPECT_EQ(step->getX0Param()->getLinkText(), "Alpha");
    EXPECT_EQ(step->getXStepParam()->getLinkText(), "- B");
    EXPECT_EQ(step->getT0Param()->getLinkText(), "0");
}

// The OK button of a control's panel: a refused name keeps the panel's values and says why.
TEST_F(CtrlLinkTest, ControlOkRefusesNamesFilesCannotTellApart) {
    struct Case {
        QString name;
        bool accepted;
    };
    // Refused names are the empty name, "0" (the text of an unlinked value), the form "- x" used
    // for negated links, and another control's name. "-x" without the space and "00" are accepted.
    const std::vector<Case> cases = {{"", false}, {"0", false}, {"- x", false}, {"B", false},
                                     {"A", true}, {"A 2", true}, {"-x", true}, {"00", true}};
    QDialog* panel = DropItemProbe::panel(a);
    QPushButton* ok = nullptr;
    // Finds the panel's OK button by its text. If several match, the last one found is kept.
    for (QPushButton* button : panel->findChildren<QPushButton*>()) {
        if (button->text() == "OK") {
            ok = button;
        }
    }
    ASSERT_NE(ok, nullptr);
    QString acceptedName = a->getName();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QString boxText;
        // The message box runs its own modal loop, so this zero-delay timer fires inside it,
        // records the text and closes it. Without it the click would block the test.
        QTimer::singleShot(0, [&boxText] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxText = box->text();
                box->accept();
            }
        });
        panel->findChild<QLineEdit*>()->setText(c.name);
        ok->click();
        if (c.accepted) {
            acceptedName = c.name;
            EXPECT_TRUE(boxText.isEmpty());
        } else {
            EXPECT_FALSE(boxText.isEmpty());
        }
        // A refused name leaves the control with the last accepted name.
        EXPECT_EQ(a->getName(), acceptedName);
        QCoreApplication::processEvents(); // the timer of an accepted name
    }
}

// A file naming a negated link for a value that cannot go below 0 keeps the value read.
TEST_F(CtrlLinkTest, DisabledLinkEntryReadFromAFileLeavesTheValueUnlinked) {
    // A time control T at 40 is added before the item exists.
    lists->addControl(PaletteTimeControl, "T", 40.0);
    ProtocolDropXStepTStepItem* step = dropStep();
    KrylStatus_t status = KrylOk;
    // Keys as a file holds them, with controls named by text: "- A", "- T", "T", or "0" for none.
    const std::vector<KeyValue> keys = {{"v0", "15"},  {"v0ctrl", "- A"}, {"vstep", "0"}, {"vstepctrl", "0"},
                                        {"t0", "30"},  {"t0ctrl", "- T"}, {"tstep", "0"}, {"tstepctrl", "T"},
                                        {"visible", "true"}};
    ASSERT_TRUE(importKeys(step, keys, status));
    // "- T" is a disabled entry for a duration, so t0 keeps the 30 read and stays unlinked.
    EXPECT_DOUBLE_EQ(step->getT0(), 30.0);
    EXPECT_EQ(step->getT0Param()->getLinkedCtrl(), nullptr);
    // "- A" is allowed here, so x0 takes -20 from A, not the 15 read.
    EXPECT_DOUBLE_EQ(step->getX0(), -20.0);
    EXPECT_EQ(step->getX0Param()->getLinkText(), "- A");
    // The plain T link gives the step 40.
    EXPECT_DOUBLE_EQ(step->getTStep(), 40.0);
}

} // namespace

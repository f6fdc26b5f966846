#ifndef DROPLISTBENCH_H
#define DROPLISTBENCH_H

// An editor's three section lists and its control-link manager, wired as an editor wires
// them, with drops made by hand and a record of the lists' signals in emission order.
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QStringList>
#include <memory>

#include "itemfilefixture.h"
#include "protocoldragdata.h"
#include "protocoldropitemintparam.h"
#include "protocolitemctrlmanager.h"
#include "protocolitemdroplist.h"

// Lets a test drop a row of the list onto itself, as a drag started from it would.
template <class List>
class MovableList : public List {
public:
    using List::List;
    bool ownDrag = false;

protected:
    bool isInternalMove(const QDropEvent* event) const override {
        return ownDrag || List::isInternalMove(event);
    }
};

using GapfreeList = MovableList<GapfreeProtocolItemDropList>;
using EpisodicList = MovableList<EpisodicProtocolItemDropList>;

// Hand-made palette data: the palette id under the common format and, when given, under a
// kind's own format.
inline std::unique_ptr<QMimeData> paletteData(int paletteType) {
    return std::unique_ptr<QMimeData>(protocolDragMimeData(paletteType));
}

// Qt hands drag moves and drops only to the widget that accepted the drag's entry, as during
// a real drag: each helper enters the list's viewport first and leaves or drops after.
inline bool enter(QListWidget& list, const QMimeData* data, QPoint at) {
    QDragEnterEvent event(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    event.setAccepted(false);
    QApplication::sendEvent(list.viewport(), &event);
    return event.isAccepted();
}

inline void leave(QListWidget& list) {
    QDragLeaveEvent event;
    QApplication::sendEvent(list.viewport(), &event);
}

inline bool admitsOnEnter(QListWidget& list, const QMimeData* data) {
    const bool admitted = enter(list, data, QPoint(5, 5));
    if (admitted) {
        leave(list);
    }
    return admitted;
}

// Whether a drag carrying this data would be admitted while moving over the list.
inline bool admitsWhileMoving(QListWidget& list, const QMimeData* data) {
    if (!enter(list, data, QPoint(5, 5))) {
        return false;
    }
    QDragMoveEvent event(QPoint(6, 6), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    event.setAccepted(false);
    QApplication::sendEvent(list.viewport(), &event);
    leave(list);
    return event.isAccepted();
}

// Drags the data over the list and drops it there; false when the list refused the drag.
inline bool dropOn(QListWidget& list, const QMimeData* data, QPoint at = QPoint(5, 5)) {
    if (!enter(list, data, at)) {
        return false;
    }
    QDropEvent event(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    event.setAccepted(false);
    QApplication::sendEvent(list.viewport(), &event);
    return true;
}

inline bool dropPalette(QListWidget& list, int paletteType) {
    auto data = paletteData(paletteType);
    return dropOn(list, data.get());
}

// The list's signals, named, in the order they came.
struct SignalLog {
    explicit SignalLog(ProtocolItemDropList& list) {
        QObject::connect(&list, &ProtocolItemDropList::updateProtocol, [this] { names << "updateProtocol"; });
        QObject::connect(&list, &ProtocolItemDropList::analysisChanged, [this] { names << "analysisChanged"; });
        QObject::connect(&list, &ProtocolItemDropList::requestCursors, [this](ProtocolDropAnalysisItem* item) {
            names << "requestCursors";
            requested = item;
        });
    }
    QStringList names;
    ProtocolDropAnalysisItem* requested = nullptr;
};

inline ProtocolDropItem* rowItem(QListWidget& list, int row) {
    return dynamic_cast<ProtocolDropItem*>(list.item(row));
}

// Renames a control and sets its value as its panel's fields would, then accepts.
inline void setControl(ProtocolDropControlItem* ctrl, const QString& name, double value) {
    DropItemProbe::panel(ctrl)->findChild<QLineEdit*>()->setText(name);
    if (ctrl->getDoubleEdit() != nullptr) {
        ctrl->getDoubleEdit()->setValue(value);
    } else {
        ctrl->getIntEdit()->setValue(static_cast<int>(value));
    }
    ctrl->onAcceptPropertyDialog();
}

// The user picks link entry `index` in the parameter's list, after the panel rebuilt it.
inline void pickLink(ProtocolDropItemParam* param, int index) {
    param->updateCtrlWidget();
    param->getCtrlWidget()->setCurrentIndex(index);
    param->onCtrlWidgetActivated(index);
}

inline QStringList linkEntries(ProtocolDropItemParam* param) {
    QStringList texts;
    for (int i = 0; i < param->getCtrlWidget()->count(); ++i) {
        texts << param->getCtrlWidget()->itemText(i);
    }
    return texts;
}

// The editor's lists of a voltage protocol over the "Dravik Demo" device (or the library
// given), holding level from its own box.
struct EditorLists {
    explicit EditorLists(dvkCommLib::CommLib* lib, int clamp = 0)
        : ctrl(lib, &holding, clamp), gapfree(lib, &holding, clamp), episodic(lib, &holding, clamp),
          analysis(lib, &holding, clamp), manager(&ctrl) {
        holding.setRange(-1000.0, 1000.0);
        ctrl.setCtrlManager(&manager);
        gapfree.setCtrlManager(&manager);
        episodic.setCtrlManager(&manager);
    }

    ProtocolDropControlItem* addControl(int paletteType, const QString& name, double value) {
        dropPalette(ctrl, paletteType);
        auto* control = dynamic_cast<ProtocolDropControlItem*>(rowItem(ctrl, ctrl.count() - 1));
        EXPECT_NE(control, nullptr);
        if (control != nullptr) {
            setControl(control, name, value);
        }
        return control;
    }

    QDoubleSpinBox holding;
    CtrlProtocolItemDropList ctrl;
    GapfreeList gapfree;
    EpisodicList episodic;
    AnalysisProtocolItemDropList analysis;
    ProtocolItemCtrlManager manager;
};

#endif

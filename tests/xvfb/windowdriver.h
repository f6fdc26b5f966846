#ifndef TESTS_XVFB_WINDOWDRIVER_H
#define TESTS_XVFB_WINDOWDRIVER_H

// Drives the shown window as a person does: mouse clicks on widgets found by object name,
// text or tool tip, each checked to be on screen where the click lands.

#include <QAbstractItemView>
#include <QComboBox>
#include <QListWidget>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

#include <qwt_plot_curve.h>

#include "mainwindowfixture.h"
#include "plottab.h"
#include "protocoldataplot.h"
#include "protocolsubplot.h"

namespace windowdriver {

// True when a click at the widget's centre reaches it: shown, enabled, and not covered by
// another widget of its window.
inline bool reachable(QWidget* widget) {
    if (widget == nullptr || !widget->isVisible() || !widget->isEnabled()) {
        return false;
    }
    QWidget* top = widget->window();
    QWidget* hit = top->childAt(widget->mapTo(top, widget->rect().center()));
    return hit == widget || widget->isAncestorOf(hit);
}

inline void click(QWidget* widget, QPoint at = QPoint()) {
    // What a person sees before clicking: the layouts of docks just added are done.
    QCoreApplication::processEvents();
    ASSERT_TRUE(reachable(widget)) << (widget ? widget->metaObject()->className() : "none");
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
}

inline QPushButton* buttonWithTooltip(QWidget* parent, const QString& tooltip) {
    for (QPushButton* button : parent->findChildren<QPushButton*>()) {
        if (button->toolTip() == tooltip) {
            return button;
        }
    }
    return nullptr;
}

inline QPushButton* buttonWithText(QWidget* parent, const QString& text) {
    for (QPushButton* button : parent->findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

// Replaces the text of a field as a person does: click, select all, type.
inline void typeInto(QWidget* field, const QString& text) {
    click(field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// Opens the combo's list with a click and picks the entry `text` with the arrow keys and
// Return (a click on the entry is ignored for a double-click interval after the list opens).
inline void choose(QComboBox* combo, const QString& text) {
    click(combo);
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(processUntil([view] { return view->isVisible(); })) << "the list did not open";
    const int row = combo->findText(text);
    ASSERT_GE(row, 0) << text.toStdString();
    for (int guard = 0; view->currentIndex().row() != row && guard < combo->count(); guard++) {
        QTest::keyClick(view, view->currentIndex().row() < row ? Qt::Key_Down : Qt::Key_Up);
    }
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_TRUE(processUntil([view] { return !view->isVisible(); })) << "the list did not close";
    ASSERT_EQ(combo->currentText(), text);
}

// Clicks the row of the protocol `name` ("Holding", shown as "Holding (0)" with its shortcut).
inline void selectProtocol(QListWidget* list, const QString& name) {
    QListWidgetItem* row = nullptr;
    for (int i = 0; i < list->count(); i++) {
        const QString text = list->item(i)->text();
        if (text == name || text.startsWith(name + QStringLiteral(" ("))) {
            row = list->item(i);
        }
    }
    ASSERT_NE(row, nullptr) << name.toStdString();
    list->scrollToItem(row);
    click(list->viewport(), list->visualItemRect(row).center());
    ASSERT_EQ(list->currentItem(), row);
}

// A curve shows points when one of its samples is finite and not zero: the screens start
// zeroed.
inline bool hasPoints(const QwtPlot* plot) {
    for (const QwtPlotItem* item : plot->itemList(QwtPlotItem::Rtti_PlotCurve)) {
        const auto* curve = static_cast<const QwtPlotCurve*>(item);
        for (size_t i = 0; i < curve->dataSize(); i++) {
            const double y = curve->sample(i).y();
            if (std::isfinite(y) && y != 0.0) {
                return true;
            }
        }
    }
    return false;
}

// The gap-free plots of one kind of channel that are on screen and show points.
inline int plottedChannels(PlotTab* plots, bool current) {
    int shown = 0;
    for (ProtocolSubPlot* frame : plots->getGapFreeSubPlots(current)) {
        if (frame->isVisible() && hasPoints(frame->getPlot())) {
            shown++;
        }
    }
    return shown;
}

// A picture of the whole screen for a person to look at, when MORVANE_SNAPSHOT_DIR names a
// folder; nothing otherwise. `settleMs` lets the live plot run on first.
inline void snapshot(const QString& name, int settleMs = 0) {
    const QString folder = qEnvironmentVariable("MORVANE_SNAPSHOT_DIR");
    QScreen* screen = QGuiApplication::primaryScreen();
    if (folder.isEmpty() || screen == nullptr) {
        return;
    }
    processUntil([] { return false; }, settleMs);
    EXPECT_TRUE(screen->grabWindow(0).save(folder + QStringLiteral("/") + name + QStringLiteral(".png")));
}

// Shows the window and connects "Dravik Demo" with the window's own controls.
inline void showAndConnectByClicks(MainWindow& window) {
    window.show();
    window.onDevicesListChanged({"Dravik Demo", "Dravik4 Demo"});
    choose(deviceCombo(window), QStringLiteral("Dravik Demo"));
    click(connectButton(window));
}

} // namespace windowdriver

#endif

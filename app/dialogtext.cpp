/*
 * Renders a dialog as the text a reader would see. Message boxes give their three texts; other
 * dialogs give their unanswered text, then their layouts walked by Contents, or just their visible
 * labels when they have no layout. Contents gathers one row's labels and field values into two
 * pending lists, and endLine flushes them as a single line. A horizontal box nested in a row joins
 * that row, while vertical boxes, grids, forms, groups and scroll areas break lines.
 */
#include "dialogtext.h"

#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QTextEdit>

#include "unanswereddialog.h"

namespace {

// The value a field shows, or a null string for a widget that is no field.
QString valueOf(const QWidget& widget) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
        return edit->text();
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&widget)) {
        return spin->text();
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        return combo->currentText();
    }
    if (const auto* text = qobject_cast<const QTextEdit*>(&widget)) {
        return text->toPlainText();
    }
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(&widget)) {
        return text->toPlainText();
    }
    // A check box or radio button gives its caption and a state word. For example, a ticked
    // "Averaging" gives "Averaging: ticked", and a ticked check box with no caption gives just
    // "ticked".
    QString state;
    QString text;
    if (const auto* check = qobject_cast<const QCheckBox*>(&widget)) {
        state = check->isChecked() ? QStringLiteral("ticked") : QStringLiteral("not ticked");
        text = check->text();
    } else if (const auto* radio = qobject_cast<const QRadioButton*>(&widget)) {
        state = radio->isChecked() ? QStringLiteral("chosen") : QStringLiteral("not chosen");
        text = radio->text();
    } else {
        // A null string tells addWidget that this widget holds no value.
        return QString();
    }
    return text.isEmpty() ? state : text + QStringLiteral(": ") + state;
}

// True only for horizontal box layouts, in either direction.
bool isRow(const QLayout* layout) {
    const auto* box = qobject_cast<const QBoxLayout*>(layout);
    return box != nullptr &&
           (box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft);
}

// Walks a window's layouts in the order they show, gathering each row's labels and values
// into one line.
class Contents {
public:
    explicit Contents(const QWidget& window) : window(window) {}

    void addLayout(const QLayout& layout) {
        if (const auto* grid = qobject_cast<const QGridLayout*>(&layout)) {
            // Each grid row becomes one line, with its items taken left to right.
            for (int r = 0; r < grid->rowCount(); ++r) {
                // An item spanning columns sits at each of them.
                QSet<QLayoutItem*> seen;
                for (int c = 0; c < grid->columnCount(); ++c) {
                    QLayoutItem* item = grid->itemAtPosition(r, c);
                    if (item != nullptr && !seen.contains(item)) {
                        seen.insert(item);
                        addItem(*item, true);
                    }
                }
                endLine();
            }
        } else if (const auto* form = qobject_cast<const QFormLayout*>(&layout)) {
            // Each form row gives its label, then its field, then any spanning item, all on one
            // line.
            for (int r = 0; r < form->rowCount(); ++r) {
                for (const QFormLayout::ItemRole role :
                     {QFormLayout::LabelRole, QFormLayout::FieldRole, QFormLayout::SpanningRole}) {
                    if (QLayoutItem* item = form->itemAt(r, role)) {
                        addItem(*item, true);
                    }
                }
                endLine();
            }
        } else {
            // A horizontal box keeps its items on one line. A vertical one ends a line after each
            // item, so three stacked check boxes give three lines.
            const bool row = isRow(&layout);
            for (int i = 0; i < layout.count(); ++i) {
                addItem(*layout.itemAt(i), row);
                if (!row) {
                    endLine();
                }
            }
            endLine();
        }
    }

    QStringList lines;

private:
    // A horizontal box nested inside a row joins the pending line. Any other nested layout first
    // closes the pending line and is then walked as a block of its own.
    void addItem(QLayoutItem& item, bool inRow) {
        if (QWidget* widget = item.widget()) {
            addWidget(*widget);
        } else if (QLayout* layout = item.layout()) {
            if (inRow && isRow(layout)) {
                for (int i = 0; i < layout->count(); ++i) {
                    addItem(*layout->itemAt(i), true);
                }
            } else {
                endLine();
                addLayout(*layout);
            }
        }
    }

    void addWidget(const QWidget& widget) {
        // Visibility is judged relative to the dialog, so a widget hidden only because the dialog
        // is not yet shown still counts.
        if (!widget.isVisibleTo(&window)) {
            return;
        }
        // Label text goes to the label part of the line; an empty label adds nothing.
        if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
            const QString text = label->text().trimmed();
            if (!text.isEmpty()) {
                labels << text;
            }
            return;
        }
        const QString value = valueOf(widget);
        if (!value.isNull()) {
            values << value.trimmed();
            return;
        }
        // A scroll area is walked through its content widget, starting on a new line.
        if (const auto* scroll = qobject_cast<const QScrollArea*>(&widget)) {
            if (scroll->widget() != nullptr) {
                endLine();
                addWidget(*scroll->widget());
            }
            return;
        }
        // Any other container with a layout starts a new line. A titled group box puts its title
        // on a line of its own before its contents.
        if (widget.layout() != nullptr) {
            endLine();
            const auto* group = qobject_cast<const QGroupBox*>(&widget);
            if (group != nullptr && !group->title().isEmpty()) {
                lines << group->title();
            }
            addLayout(*widget.layout());
        }
    }

    // Joins the labels, then a colon, then the values; a label's own trailing colon is dropped so
    // it is not doubled. For example, label "Gain:" with value "10" gives "Gain: 10", and values
    // with no label give just the values.
    void endLine() {
        if (labels.isEmpty() && values.isEmpty()) {
            return;
        }
        QString line = labels.join(QLatin1Char(' '));
        if (!values.isEmpty()) {
            if (line.endsWith(QLatin1Char(':'))) {
                line.chop(1);
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(": ")) + values.join(QLatin1Char(' '));
        }
        lines << line.trimmed();
        labels.clear();
        values.clear();
    }

    const QWidget& window;
    QStringList labels;
    QStringList values;
};

} // namespace

QString dialogText(QDialog& box) {
    QStringList parts;
    // A message box gives only its three texts, separated by blank lines, with the empty ones
    // removed.
    if (auto* message = qobject_cast<QMessageBox*>(&box)) {
        parts << message->text() << message->informativeText() << message->detailedText();
        parts.removeAll(QString());
        return parts.join(QStringLiteral("\n\n"));
    }
    // When the dialog is an UnansweredDialog, its unanswered text comes before the contents.
    if (const auto* unanswered = dynamic_cast<const UnansweredDialog*>(&box)) {
        parts << unanswered->unansweredText();
    }
    if (box.layout() != nullptr) {
        Contents contents(box);
        contents.addLayout(*box.layout());
        parts << contents.lines;
    } else {
        // Without a layout, only labels whose window is the box itself count, so labels inside a
        // separate window parented to it are skipped.
        for (const QLabel* label : box.findChildren<QLabel*>()) {
            if (label->window() == &box && label->isVisibleTo(&box)) {
                parts << label->text().trimmed();
            }
        }
    }
    // Empty pieces compare equal to the null string, so they are removed and leave no blank lines.
    parts.removeAll(QString());
    return parts.join(QLatin1Char('\n'));
}

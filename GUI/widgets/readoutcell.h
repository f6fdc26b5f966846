#ifndef READOUTCELL_H
#define READOUTCELL_H

#include <QSize>
#include <QWidget>

class QLabel;

// Holds a read-out label so that its new texts do not lay out the window again. A label in a
// layout asks for a relayout at every new text, and the request climbs to the main window,
// whose docks are then all laid out and painted again. Here the label fills the cell, which
// places it itself: the cell's size hints are the label's largest so far, and the cell asks
// its own layout again only when a text needs more room. The cell shows and hides with its
// label, so callers keep working with the label alone. GUI thread only.
class ReadoutCell : public QWidget {
    Q_OBJECT

public:
    // Takes the label, not yet shown or hidden, as its child; put the cell where the label
    // would have gone.
    explicit ReadoutCell(QLabel* label, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void growToLabel();

    QLabel* label;
    QSize hint;
    QSize minimumHint;
};

#endif

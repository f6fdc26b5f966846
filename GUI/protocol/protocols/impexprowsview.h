#ifndef IMPEXPROWSVIEW_H
#define IMPEXPROWSVIEW_H

#include <QAbstractScrollArea>
#include <QVector>

#include <array>

class ImpExpProtocolsActionSelector;

// The rows of an import or export dialog, scrolled: only the rows in view have widgets, laid
// out in four columns (name, conflict, action, new name) that share the free width 2 : 3 : 1 : 3.
// A row leaving the view gives its widgets back unless one of them has the keyboard focus; a
// file of tens of thousands of protocols thus costs a few dozen rows of widgets.
class ImpExpRowsView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit ImpExpRowsView(QWidget* parent = nullptr);

    // The rows to show, in order; they make their widgets in this view. The rows shown before
    // are forgotten (the caller deletes them).
    void setRows(const QVector<ImpExpProtocolsActionSelector*>& shown);
    // Columns 1 to 3 take room only while a row has a name conflict.
    void updateColumns();
    // Distance from one row's top to the next.
    int rowPitch() const;
    // Every row with its widgets in the viewport.
    int placedRows() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The columns' widths: as asked for, or as narrow as a row can be read.
    std::array<int, 4> columnWidths(bool narrow) const;
    int widthOf(const std::array<int, 4>& widths) const;
    void updateScrollBar();
    void layoutRows();
    void placeRow(int index);

    QVector<ImpExpProtocolsActionSelector*> rows;
    QVector<int> placed;
    int pitch = 0;
    int spacing = 6;
    // The check box's own width before its text.
    int nameColumnStart = 0;
    // What each column asks for: the longest name, and the widths the conflict widgets ask for.
    std::array<int, 4> columnMinimum{};
    std::array<int, 4> columnLeft{};
    std::array<int, 4> columnWidth{};
    bool anyConflict = false;
};

#endif

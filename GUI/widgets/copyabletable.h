#ifndef COPYABLETABLE_H
#define COPYABLETABLE_H

#include <QTableWidget>

class QTextStream;

// A results table that copies its selection to the clipboard as tab-separated text on Ctrl+C,
// wherever it is installed as an event filter. Numbers are written in the system locale.
class CopyableTable : public QTableWidget {
public:
    explicit CopyableTable(QWidget* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;
    QSize sizeHint() const override;

    void addCell(QTableWidgetItem* item, QTextStream& stream, QString separator);

private:
    void copySelection();
};

#endif

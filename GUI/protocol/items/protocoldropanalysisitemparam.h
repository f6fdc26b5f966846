#ifndef PROTOCOLDROPANALYSISITEMPARAM_H
#define PROTOCOLDROPANALYSISITEMPARAM_H

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class QComboBox;
class QLabel;

// One time point of an analysis item: a label and the choice among the protocol's cursors
// (entry 0 "<No cursor selected>", entry k cursor k).
class ProtocolDropAnalysisItemParam : public QObject {
    Q_OBJECT

public:
    explicit ProtocolDropAnalysisItemParam(QString name);
    // Deletes only the widgets no panel took.
    ~ProtocolDropAnalysisItemParam() override;

    QLabel* getNameWidget() const;
    QComboBox* getTimePointWidget() const;
    int getCursorIdx() const;
    // Lists cursors 1 to n; entries already there keep their texts.
    void addCursors(int n);
    // `indexMap` holds per listed cursor its new 0-based index, or a negative number when it
    // went. Paired from the last entry backwards; a shorter map leaves the earlier entries.
    void removeCursors(QVector<int> indexMap);

private:
    QPointer<QLabel> nameLabel;
    QPointer<QComboBox> timePointBox;
};

#endif

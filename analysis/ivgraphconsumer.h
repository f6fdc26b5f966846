#ifndef IVGRAPHCONSUMER_H
#define IVGRAPHCONSUMER_H

#include <QPointF>

#include <mutex>

#include "analysisconsumer.h"
#include "ivgraphresult.h"
#include "ivwindow.h"

// One point of a current-voltage graph per analysis window: the window's mean voltage against
// its current taken as average, maximum, minimum or peak. The protocol's cursor pairs are
// used one after the other; the points of a run stay together until a reset. The view copies
// them with getResult() when result() arrives.
class IvGraphConsumer : public AnalysisConsumer {
    Q_OBJECT

public:
    using Result_t = IvGraphResult_t;

    IvGraphConsumer(DeviceDataProducer* producer, unsigned int currentChannels, unsigned int voltageChannels);
    ~IvGraphConsumer() override;

    Result_t getResult() const;

public slots:
    // Drops the points of the run: at once without a run, else between two rounds of it.
    void onModeChanged(int modeIdx);

signals:
    void result();

protected:
    void initAnalysis() override;
    void lockAndResetAnalysis() override;
    void resetAnalysis() override;
    AnalysisCursor* cycleCursor(int role) const override;
    void cursor1Reached() override;
    void itemChanged(const WalkPosition& at) override;
    void roundDone() override;
    void endConsuming() override;

private:
    int pairsNum() const { return cursorMapping.size() / 2; }
    // A pending mode becomes the mode in force, with a reset.
    void takeModeChange();

    int pairIndex = 0;
    int mode = IvAverage;
    // A pair's window closed in the item being walked: after a reset the rest of it is
    // passed over, as the first pair's cursors lie behind.
    bool windowInItem = false;
    Result_t ivResult;
    mutable std::mutex resultMutex;

    std::mutex modeMutex;
    bool modeChanged = false;
    int pendingMode = IvAverage;
};

#endif

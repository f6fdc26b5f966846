#ifndef HEADROOMSCALEENGINE_H
#define HEADROOMSCALEENGINE_H

#include <qwt_scale_engine.h>

// Linear autoscaling that leaves a little room beyond the extremes, so a level that is the
// highest or lowest of a protocol is drawn inside the plot rather than on its frame.
class HeadroomScaleEngine : public QwtLinearScaleEngine {
public:
    void autoScale(int maxNumSteps, double& x1, double& x2, double& stepSize) const override;
};

#endif

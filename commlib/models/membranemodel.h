#ifndef DVKCOMMLIB_MEMBRANEMODEL_H
#define DVKCOMMLIB_MEMBRANEMODEL_H

namespace dvkCommLib {

// The excitable cell of the demo devices in current clamp: a FitzHugh-Nagumo
// membrane advanced by one explicit Euler step per sample.
class MembraneModel {
public:
    static constexpr double ParamA = 0.0007;
    static constexpr double ParamB = 0.8;
    static constexpr double Tau = 5.0;
    static constexpr double InputGain = 2.0e7;      // per ampere
    static constexpr double CubicDivisor = -3.0e-6;
    static constexpr double TimeScale = 1000.0;     // the step is the sampling period in ms
    static constexpr double VoltageScale = 33.5;    // volts
    static constexpr double VoltageOffset = -0.0248;

    // State v = w = 0, from which the membrane settles at rest.
    MembraneModel() = default;

    // Advances one sampling period `dt` (seconds) with the injected current
    // `input` (amperes) and returns the membrane voltage in volts. For strong
    // inputs at long periods the explicit step is unstable; once the state is no
    // longer finite the model returns to rest and the step answers an infinite
    // voltage of the input's sign, which the caller reports as saturation.
    double step(double input, double dt);

    // Rest state: the equilibrium without input.
    void rest();

    double v() const { return stateV; }
    double w() const { return stateW; }
    static double membraneVoltage(double v) { return VoltageScale * v + VoltageOffset; }

private:
    double stateV = 0.0;
    double stateW = 0.0;
    double lastDv = 0.0;
    double lastDw = 0.0;
};

} // namespace dvkCommLib

#endif

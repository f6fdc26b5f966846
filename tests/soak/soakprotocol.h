#ifndef SOAKPROTOCOL_H
#define SOAKPROTOCOL_H

#include <QString>

// The soak run's protocol: an endless gap-free test pulse, 10 ms at 10 mV then 10 ms at
// 0 mV, with the membrane test over both halves (the resistances of a voltage-clamp test
// pulse; the resistance estimation belongs to current-clamp protocols) and the noise report
// over the 0 mV half. It goes into the lists' last-run file beside the shipped defaults, so the voltage
// list offers it as the user's own protocol when the device connects.
namespace soakprotocol {

extern const char Name[];
constexpr double PulseMv = 10.0;
constexpr double HalfPeriodMs = 10.0;

// The protocol's section of a protocol file, from its "protocol" line (depth 1) on.
QString protocolSection();
// Installs the shipped files and writes the lists' last-run file: the shipped defaults with
// this protocol appended to the voltage list. False if a file could not be read or written.
bool installAsLastProtocols();
// The same with the protocol `sections` appended to the voltage list instead.
bool installWithVoltageProtocols(const QString& sections);

} // namespace soakprotocol

#endif

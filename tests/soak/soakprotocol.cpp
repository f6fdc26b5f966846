/*
 * Builds the soak protocol as text with KrylLines and splices it into a copy of the shipped
 * default protocol file. protocolSection writes nested open, value and close lines at depths 1 to
 * 4: the protocol's settings, three phase items (the pulse, the return to 0 mV, and an endless
 * repeat of both), five cursors, and two analyses that name cursors by number.
 * installWithVoltageProtocols calls installShippedFiles, reads the defaults, inserts the sections
 * before the closing voltage-list tag and saves the result as the last-run file.
 */
#include "soakprotocol.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include "kryllines.h"
#include "programfiles.h"

namespace soakprotocol {

// SoakRun finds the protocol in the voltage list by this exact name.
const char Name[] = "Soak test pulse";

namespace {

// One cursor inside `item`, `delayMs` after its start, on every repetition of the loop.
void cursor(KrylLines& k, int item, double delayMs) {
    k.open(3, "cursor");
    // The absolute time works because each item lasts HalfPeriodMs: item 1 with delay 9 gives 1 *
    // 10 + 9 = 19 ms.
    k.value(4, "xvalue", item * HalfPeriodMs + delayMs);
    k.value(4, "itemidx", item);
    k.value(4, "locationtype", QStringLiteral("from start"));
    k.value(4, "locationdelay", delayMs);
    k.value(4, "repetitiontype", QStringLiteral("all"));
    k.value(4, "repetitionidx", 1);
    k.value(4, "sweeptype", QStringLiteral("all"));
    k.value(4, "sweepidx", 1);
    k.value(4, "triggertype", QStringLiteral("none"));
    k.value(4, "triggeridx", 1);
    k.close(3, "cursor");
}

// Writes the count of cursors, then each cursor's number, counting from 1 in the order the cursors
// were written.
void analysis(KrylLines& k, const char* tag, std::initializer_list<int> cursors) {
    k.open(3, tag);
    k.value(4, "timepointsnum", static_cast<int>(cursors.size()));
    for (int c : cursors) {
        k.value(4, "timepoint", c);
    }
    k.close(3, tag);
}

} // namespace

QString protocolSection() {
    KrylLines k;
    k.open(1, "protocol");
    k.value(2, "name", QString::fromLatin1(Name));
    k.value(2, "shortcutindex", -1);
    k.value(2, "type", QStringLiteral("Gap Free"));
    k.value(2, "vhold", 0);
    k.value(2, "vholdref", QStringLiteral("false"));
    k.value(2, "sweeps", 1);
    k.value(2, "currentrange", QStringLiteral("None"));
    k.value(2, "voltagerange", QStringLiteral("500 mV"));
    k.value(2, "samplingrate", QStringLiteral("None"));
    k.open(2, "controls");
    k.close(2, "controls");

    k.open(2, "phases");
    k.open(3, "vstep"); // item 0: the pulse
    // The pulse item holds v0 = PulseMv for t0 = HalfPeriodMs; every control key is 0.
    for (const auto& [key, number] : {std::pair<const char*, double>{"v0", PulseMv}, {"v0ctrl", 0}, {"vstep", 0},
                                      {"vstepctrl", 0}, {"t0", HalfPeriodMs}, {"t0ctrl", 0}}) {
        k.value(4, key, number);
    }
    k.value(4, "visible", QStringLiteral("true"));
    k.close(3, "vstep");
    k.open(3, "vhold"); // item 1: back to the holding level, 0 mV
    k.value(4, "t0", HalfPeriodMs);
    k.value(4, "t0ctrl", 0);
    k.value(4, "visible", QStringLiteral("true"));
    k.close(3, "vhold");
    k.open(3, "infrepseq"); // item 2: both again, without end
    // The ternary gives itemnum the value 2, so the repeat covers the two items before it; every
    // other key is 0.
    for (const char* key : {"itemnum", "itemnumctrl", "restvoltage", "restvoltagectrl", "resttime", "resttimectrl"}) {
        k.value(4, key, QByteArray(key) == "itemnum" ? 2 : 0);
    }
    k.close(3, "infrepseq");
    k.close(2, "phases");

    // Cursors 1-2 inside the pulse at its regime value, 3-4 over the 0 mV half from its step
    // on, so the membrane test sees the whole current peak; the noise report reads the 0 mV
    // half once settled.
    k.open(2, "cursors");
    cursor(k, 0, 2.0);
    cursor(k, 0, 9.0);
    cursor(k, 1, 0.0);
    cursor(k, 1, 9.0);
    // Cursor 5 is written last, so cursors 1 to 4 keep their numbers; the noise report's pair {5,
    // 4} spans 12 ms to 19 ms of each period.
    cursor(k, 1, 2.0);
    k.close(2, "cursors");
    k.open(2, "analysis");
    analysis(k, "noisereport", {5, 4});
    analysis(k, "membranetest", {1, 2, 3, 4});
    k.close(2, "analysis");
    k.close(1, "protocol");
    return k.text();
}

bool installAsLastProtocols() {
    return installWithVoltageProtocols(protocolSection());
}

bool installWithVoltageProtocols(const QString& sections) {
    programfiles::installShippedFiles();
    QFile defaults(programfiles::path(QString::fromLatin1(programfiles::DefaultFile)));
    if (!defaults.open(QIODevice::ReadOnly)) {
        return false;
    }
    QString text = QString::fromUtf8(defaults.readAll());
    const QString end = QStringLiteral("</voltageprotocols>\n");
    // The end tag must match exactly, newline included, or nothing is written; the sections go
    // before its first occurrence.
    const int at = text.indexOf(end);
    if (at < 0) {
        return false;
    }
    text.insert(at, sections);
    QSaveFile last(programfiles::path(QString::fromLatin1(programfiles::LastFile)));
    // QSaveFile replaces the last-run file only on commit, so a failed write leaves the earlier
    // file as it was.
    return last.open(QIODevice::WriteOnly) && last.write(text.toUtf8()) >= 0 && last.commit();
}

} // namespace soakprotocol

/*
 * Shared helpers for the protocol cursor tests. ProtocolCursorProbe hands out the cursor's own
 * dialog, marker, section and widget pointers; timeLine repeats one sweep's occurrences over
 * several sweeps; choose sets the dialog widgets and accepts them. The probe keeps no state of its
 * own. Tests bind a cursor with setSection before calling choose, then read results through the
 * cursor or the probe.
 */
#ifndef PROTOCOLCURSORTESTSUPPORT_H
#define PROTOCOLCURSORTESTSUPPORT_H

// Hand-built time lines and read access to a protocol cursor's dialog for its tests.
#include "protocolcursor.h"
#include "../timeline/handbuiltsections.h"

#include <qwt_plot_marker.h>

#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>

#include <memory>
#include <vector>

class ProtocolCursorProbe {
public:
    static QDialog* dialog(const ProtocolCursor& c) { return c.propertyDialog; }
    static QwtPlotMarker* marker(const ProtocolCursor& c) { return c.marker; }
    static ProtocolSection* section(const ProtocolCursor& c) { return c.section; }
    static QComboBox* locationCombo(const ProtocolCursor& c) { return c.locationCombo; }
    static QDoubleSpinBox* delayBox(const ProtocolCursor& c) { return c.delayBox; }
    static QComboBox* repetitionCombo(const ProtocolCursor& c) { return c.repetitionCombo; }
    static QSpinBox* repetitionBox(const ProtocolCursor& c) { return c.repetitionBox; }
    static QGroupBox* sweepsGroup(const ProtocolCursor& c) { return c.sweepsGroup; }
    static QComboBox* sweepCombo(const ProtocolCursor& c) { return c.sweepCombo; }
    static QSpinBox* sweepBox(const ProtocolCursor& c) { return c.sweepBox; }
    static QComboBox* triggerCombo(const ProtocolCursor& c) { return c.triggerCombo; }
    static QSpinBox* triggerBox(const ProtocolCursor& c) { return c.triggerBox; }
    // Returns the first push button in the dialog whose text equals `text`, or nullptr if none
    // does. It searches the dialog's children directly, so the dialog has to exist.
    static QPushButton* button(const ProtocolCursor& c, const QString& text) {
        for (QPushButton* b : c.propertyDialog->findChildren<QPushButton*>()) {
            if (b->text() == text) {
                return b;
            }
        }
        return nullptr;
    }
};

// The same occurrences in every sweep.
inline std::unique_ptr<ProtocolSections> timeLine(int sweeps, const std::vector<Occurrence>& occurrences) {
    auto line = std::make_unique<ProtocolSections>();
    for (int sweep = 0; sweep < sweeps; ++sweep) {
        // Each sweep is told the total count; zero sweeps give an empty line.
        appendSweep(*line, sweep, sweeps, occurrences);
    }
    return line;
}

// Sets the dialog's choices and takes them as OK does, without opening the dialog. The
// cursor must be bound; `delay` is measured from the chosen end.
inline void choose(ProtocolCursor& cursor, int locationType, double delay, int repetitionType, int sweepType) {
    // These calls only set widgets. The cursor's settings change at onAcceptPropertyDialog.
    ProtocolCursorProbe::repetitionCombo(cursor)->setCurrentIndex(repetitionType);
    ProtocolCursorProbe::sweepCombo(cursor)->setCurrentIndex(sweepType);
    ProtocolCursorProbe::locationCombo(cursor)->setCurrentIndex(locationType);
    ProtocolCursorProbe::delayBox(cursor)->setValue(delay);
    cursor.onAcceptPropertyDialog();
}

#endif

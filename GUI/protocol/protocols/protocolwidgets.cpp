/*
 * Defines the constructors of the four concrete protocol widgets. Each one builds the shared
 * ProtocolWidget base itself, passing its delivery type (gap-free or episodic) and a value that is
 * 0 for both voltage widgets and 2 for both current widgets.
 */
#include "protocolwidgets.h"

// ProtocolWidget is a virtual base of both parts, so this most derived class constructs it, and
// the parts' default constructors do not build it again.
GapfreeVoltageProtocolWidget::GapfreeVoltageProtocolWidget(dvkCommLib::CommLib* lib, QString name,
                                                           ProtocolPropertyDialog* panel)
    : ProtocolWidget(lib, name, panel, ProtocolTypeGapFree, 0) {}

EpisodicVoltageProtocolWidget::EpisodicVoltageProtocolWidget(dvkCommLib::CommLib* lib, QString name,
                                                             ProtocolPropertyDialog* panel)
    : ProtocolWidget(lib, name, panel, ProtocolTypeEpisodic, 0) {}

GapfreeCurrentProtocolWidget::GapfreeCurrentProtocolWidget(dvkCommLib::CommLib* lib, QString name,
                                                           ProtocolPropertyDialog* panel)
    : ProtocolWidget(lib, name, panel, ProtocolTypeGapFree, 2) {}

EpisodicCurrentProtocolWidget::EpisodicCurrentProtocolWidget(dvkCommLib::CommLib* lib, QString name,
                                                             ProtocolPropertyDialog* panel)
    : ProtocolWidget(lib, name, panel, ProtocolTypeEpisodic, 2) {}

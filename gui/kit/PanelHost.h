#pragma once

#include "core/rules/VehicleScreen.h"

#include <QList>

class QWidget;

namespace cadv {

// What a panel may switch on the window that holds it while it is open: the
// vehicle screen's switches, and the window's own controls beside them.
class PanelHost : public VehicleScreen {
public:
    virtual void setRecordNavigatorEnabled(bool enabled) = 0;
    // The Esc binding of the window's close button.
    virtual void setCloseOnEscape(bool on) = 0;
    // Every control the four switches and the navigator's switch act on,
    // for a step that must leave them as it found them.
    virtual QList<QWidget *> switchedControls() const = 0;
};

} // namespace cadv

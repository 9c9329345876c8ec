#pragma once

#include <QList>

class QWidget;

namespace cadv {

// What a panel may switch on the window that holds it while it is open.
class PanelHost {
public:
    virtual ~PanelHost() = default;
    virtual void mainButtonLock() = 0;
    virtual void mainButtonUnlock() = 0;
    virtual void recordFieldLock() = 0;
    virtual void recordFieldUnlock() = 0;
    virtual void setRecordNavigatorEnabled(bool enabled) = 0;
    virtual void focusDescription() = 0;
    // Focuses the description and then makes it writable, as for a new vehicle.
    virtual void prepareDescriptionForInsert() = 0;
    // Every control the four switches and the navigator's switch act on,
    // for a step that must leave them as it found them.
    virtual QList<QWidget *> switchedControls() const = 0;
};

} // namespace cadv

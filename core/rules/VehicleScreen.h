#pragma once

#include <QString>

namespace cadv {

// What the vehicle rules need of the screen that shows the vehicles.
class VehicleScreen {
public:
    virtual ~VehicleScreen() = default;
    virtual void mainButtonLock() = 0;
    virtual void mainButtonUnlock() = 0;
    virtual void recordFieldLock() = 0;
    virtual void recordFieldUnlock() = 0;
    virtual bool recordPanelVisible() const = 0;
    // Focus the description, then make it writable (a new vehicle).
    virtual void prepareDescriptionForInsert() = 0;
    // Make the description writable, then focus it (an edit).
    virtual void prepareDescriptionForEdit() = 0;
    virtual void focusDescription() = 0;
    virtual void showMessage(const QString &text) = 0;
    // A save is under way: the wait cursor, at most the lock timeout long.
    virtual void busy(bool /*on*/) {}
};

} // namespace cadv

#pragma once

#include "core/data/TDM.h"

#include <QObject>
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
};

// Vehicle codes are whole numbers of at least six digits.
QString formatComponentCode(qint64 number);

// The rules every vehicle record obeys, attached to the events of the
// vehicle dataset of `dm`; `screen` may be null where no screen is shown.
class VehicleRules {
public:
    static const QString BlankMessage;

    VehicleRules(TDM &dm, VehicleScreen *screen);
    VehicleRules(const VehicleRules &) = delete;
    VehicleRules &operator=(const VehicleRules &) = delete;

    // The greatest code of the whole component table, compared as text the
    // way the server does, plus one; 1 when there is none or it is not a number.
    qint64 nextComponentCode();

private:
    void setDefaults(CachedDataset &ds);
    void checkBeforePost(CachedDataset &ds);
    void cascadeDelete(CachedDataset &ds);

    TDM &m_dm;
    VehicleScreen *m_screen;
    // Owns the listeners these rules add to the datasets: they go with the rules.
    QObject m_listening;
};

} // namespace cadv

#pragma once

#include "core/data/CachedDataset.h"
#include "core/rules/VehicleScreen.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace cadv {

// A screen with nothing to show: keeps what it was told. For work without a
// display, such as a load run of many workstations.
class HeadlessVehicleScreen : public VehicleScreen {
public:
    void mainButtonLock() override {}
    void mainButtonUnlock() override {}
    void recordFieldLock() override {}
    void recordFieldUnlock() override {}
    bool recordPanelVisible() const override { return true; }
    void prepareDescriptionForInsert() override {}
    void prepareDescriptionForEdit() override {}
    void focusDescription() override {}
    void showMessage(const QString &text) override { messages << text; }
    QStringList messages;
};

// Vehicle codes are whole numbers of at least six digits.
QString formatComponentCode(qint64 number);

// The rules every vehicle record obeys, attached to the events of
// `vehicles`; `query` looks codes up on the vehicles' connection. `screen`
// may be null where no screen is shown.
class VehicleRules {
public:
    static const QString BlankMessage;

    VehicleRules(CachedDataset &vehicles, PlainQuery &query, VehicleScreen *screen);
    VehicleRules(const VehicleRules &) = delete;
    VehicleRules &operator=(const VehicleRules &) = delete;

    // The greatest code of the whole component table that is made of digits
    // only, compared as a number, plus one; codes in use are skipped; 1 when
    // there is none.
    qint64 nextComponentCode();

    // What the user is told when the server refuses a vehicle's save.
    static QString refusalMessage(const SaveRefused &refused, const QString &description, const QString &code);
    // What the user is told when the cache cannot store the vehicle's row:
    // the cache's own texts are English and never reach the user.
    static QString postErrorMessage(const Error &error, const QString &description, const QString &code);
    // What the user is told when a new vehicle got another code than the one shown.
    static QString codeChangedMessage(const QString &description, const QString &taken, const QString &stored);

private:
    void onSaveRefused(CachedDataset &ds, const SaveRefused &refused);
    void setDefaults(CachedDataset &ds);
    void checkBeforePost(CachedDataset &ds);
    void cascadeDelete(CachedDataset &ds);

    CachedDataset &m_vehicles;
    PlainQuery &m_query;
    VehicleScreen *m_screen;
    QString m_proposedCode;                   // the code the last new vehicle was given
    bool m_retryingCode = false;              // storing a new vehicle again under the next code
    std::optional<SaveRefused> m_retryRefusal; // how that attempt was refused
    // Owns the listeners these rules add to the datasets: they go with the rules.
    QObject m_listening;
};

} // namespace cadv

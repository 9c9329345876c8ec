#pragma once

#include "core/rules/SubstanceEntry.h"
#include "gui/kit/ListPanel.h"
#include "gui/kit/PickList.h"

namespace cadv {

class SaveRefused;

// What sets one related list of substances apart from the other: its
// columns, how far it cuts the typed name and whether the vehicle may be
// its own entry.
struct SubstanceListRules {
    const char *vehicleColumn;   // the list's column holding the vehicle's code
    const char *codeColumn;      // the component's code
    const char *unitColumn;      // the component's unit; null: not kept
    const char *cleanUp;         // run on closing, bound to the vehicle's code
    SubstanceWidths widths;
    bool refuseItself;
    int columnAfterChoice;       // the grid column focused after a choice
    bool postOnClose;            // the row on screen is stored by OK; else it stays pending
    const char *okName;          // the button that closes the panel
    const char *rowName;         // "a incompatibilidade": how messages name a row
};

// A list of substances of the current vehicle: a name typed in the grid's
// first column is resolved through the synonyms to a component (Enter runs
// the entry); what matches nothing opens the "Opções mais próximas" list,
// whose components are read once per opening of the panel.
class SubstanceListPanel : public ListPanel {
    Q_OBJECT
public:
    SubstanceListPanel(const kit::ListPanelSpec &decl, const kit::PickListSpec &pickDecl, const SubstanceListRules &rules,
                       CachedDataset *list, CachedDataset *vehicles, CachedDataset *components, PanelHost *host,
                       QWidget *parent);

    PickList *pickList() const { return m_pick; }
    QPushButton *okButton() const { return m_ok; }

    void open() override;
    // Composed with its pick list.
    kit::PanelDeclaration declaration() override;
    // The OK button: drops an empty new row (and stores the row on screen
    // where the list says so), clears the vehicle's rows left without a
    // substance, closes. False when a row could not be stored: the panel
    // stays open with the row as typed.
    bool closePanel();
    // The entry on the current row's substance.
    void runEntry();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Enter in the grid's `column`, after the entry has had its say.
    virtual void afterEnter(int column) { Q_UNUSED(column); }
    bool inGrid(QObject *object) const;
    // The last entry could not ask the server: its row waits, as typed, for Enter again.
    bool entryWaits() const { return m_entryUnasked; }
    void focusColumn(int column);

private:
    // The vehicle the list was read for, which its rows belong to, also
    // while the record panel is already moving to another one.
    QString vehicleCode() const;
    QString vehicleName() const;
    // The entry; without `offerList` a name that matches nothing is told as
    // not stored instead of opening the list.
    void enter(bool offerList);
    // The list is about to follow another vehicle: the pick list is given
    // up as Esc does, a row typed and not yet entered gets its entry.
    void beforeLeaving();
    // The pick list was opened for the row being changed; a choice goes
    // nowhere else.
    bool stillOnPickedRow() const;
    void loadComponents();
    void store(const QString &name, const QString &code, const QString &unit);
    void discardRow();
    void take(const QString &code, const QString &name);
    void giveUp();
    void tellRefusal(CachedDataset &ds, const SaveRefused &refused);
    // Runs a dataset step; what fails is told in Portuguese.
    template <typename F>
    bool guarded(F &&step);

    SubstanceListRules m_rules;
    QPointer<CachedDataset> m_vehicles;
    QPointer<CachedDataset> m_components;
    SubstanceLookup m_lookup;
    PickList *m_pick = nullptr;
    QPushButton *m_ok = nullptr;
    bool m_loaded = false;
    // The last entry could not ask the server: its row waits as typed.
    bool m_entryUnasked = false;
    // The vehicle and row the pick list is open for.
    QString m_pickVehicle;
    int m_pickRow = -1;
};

} // namespace cadv

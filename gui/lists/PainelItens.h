#pragma once

#include "gui/lists/SubstanceListPanel.h"

namespace cadv {

// The items associated with the current vehicle: a component, its
// proportion and what the proportion applies to. Enter walks the three
// columns; leaving the substance column resolves the name once.
class PainelItens : public SubstanceListPanel {
    Q_OBJECT
public:
    // The subject of its grid.
    static QString helpSubject();

    PainelItens(CachedDataset *items, CachedDataset *vehicles, CachedDataset *components, PanelHost *host,
                QWidget *parent);

    QPushButton *BotFechaItens = nullptr;

    // "&OK": a substance typed and never entered goes through the entry
    // first; the panel closes unless the entry left something to settle
    // (the nearest-options list, a row told and kept for correction).
    void confirm();

protected:
    void afterEnter(int column) override;

private:
    bool m_walking = false; // Enter moves the column: the entry has run
};

} // namespace cadv

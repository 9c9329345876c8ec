#pragma once

#include "core/rules/SynonymRules.h"
#include "gui/kit/ListPanel.h"

namespace cadv {

// The synonyms of the current vehicle: one editable grid, the hint beside
// it and "&Fechar". Enter in the grid stores the current synonym (see
// SynonymRules); closing checks every row.
class PainelSinonimos : public ListPanel {
    Q_OBJECT
public:
    PainelSinonimos(const SynonymRules::Datasets &datasets, PanelHost *host, QWidget *parent);

    QPushButton *BotFechSinon = nullptr;

    // "Si&nônimos": locks the main buttons, shows the list of the current
    // vehicle, a new row when it has none, and focuses the grid.
    void open() override;
    // "&Fechar": the closing walk, then the list is closed with the panel.
    void close() override;
    // Enter in the grid.
    void validateCurrent();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CachedDataset &m_synonyms;
    CachedDataset &m_vehicles;
    SynonymRules m_rules;
};

} // namespace cadv

#pragma once

#include "gui/kit/ListPanel.h"

namespace cadv {

// The synonyms of the current vehicle: one editable grid, the hint beside
// it and "&Fechar". Declared here; its rules come with the panel's own work.
class PainelSinonimos : public ListPanel {
    Q_OBJECT
public:
    PainelSinonimos(CachedDataset *synonyms, PanelHost *host, QWidget *parent);

    QPushButton *BotFechSinon = nullptr;
};

} // namespace cadv

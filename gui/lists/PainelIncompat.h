#pragma once

#include "gui/lists/SubstanceListPanel.h"

namespace cadv {

// The substances the current vehicle is incompatible with; a vehicle may
// not be its own incompatibility.
class PainelIncompat : public SubstanceListPanel {
    Q_OBJECT
public:
    PainelIncompat(CachedDataset *incompat, CachedDataset *vehicles, CachedDataset *components, PanelHost *host,
                   QWidget *parent);

    QPushButton *BotFechInc = nullptr;
};

} // namespace cadv

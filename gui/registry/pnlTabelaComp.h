#pragma once

#include "gui/kit/ListPanel.h"

namespace cadv {

// All vehicles at once, one row each, over the same dataset the record panel
// edits: moving through the grid moves the current vehicle, Ctrl+Delete
// deletes it after "Excluir o registro?". While it is open the main buttons, the
// record fields and the record navigator are held; closing it goes back to
// the description of the vehicle last selected.
class pnlTabelaComp : public ListPanel {
    Q_OBJECT
public:
    pnlTabelaComp(CachedDataset *vehicles, PanelHost *host, QWidget *parent);

    DBGrid *GradeComponentes = nullptr;
    QPushButton *BitBtn13 = nullptr; // "&Fechar Tabela de Componentes"
};

} // namespace cadv

#pragma once

#include "gui/kit/ListPanel.h"

namespace cadv {

// A list of the search's hits: the descriptions ("Opções mais próximas",
// `PainelPesqComp` over `CompNome`) or the synonyms ("Sinônimos mais
// próximos", `PainelPesqSino` over `SinoNome`). Enter makes the chosen
// vehicle current, Esc leaves the current one; both close the list, give the
// main buttons back and send the focus to "Pes&quisar" (see left()).
class SearchHitList : public ListPanel {
    Q_OBJECT
public:
    enum class Kind { Descriptions, Synonyms };

    SearchHitList(Kind kind, CachedDataset *hits, CachedDataset *vehicles, PanelHost *host, QWidget *parent);

    QPushButton *enterButton() const { return defaultButton(); }
    QPushButton *escButton() const { return cancelButton(); }

Q_SIGNALS:
    // The list is closed; the search button takes the focus.
    void left();

private:
    void leave(bool choose);

    CachedDataset *m_vehicles;
};

} // namespace cadv

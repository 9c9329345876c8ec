#pragma once

#include "gui/kit/SubPanel.h"

class QPushButton;

namespace cadv {

class CachedDataset;
class DBMemo;
class PanelHost;

// The technical sheet of the current vehicle: a memo bound to its
// FICHATECNICA and "Salvar", which Esc presses unless the memo has the focus.
// Opening puts the vehicle into edit state; "Salvar" posts it. A save the
// server refuses is told by the vehicle rules and the panel stays open with
// the text as typed, so nothing is lost by closing as if it had been saved.
class PainelFichaTecnica : public SubPanel {
    Q_OBJECT
public:
    PainelFichaTecnica(CachedDataset *vehicles, PanelHost *host, QWidget *parent);

    DBMemo *DBFichaTec = nullptr;
    QPushButton *BotFecharFT = nullptr;

    void open();
    // Opened by "Fic&ha Técnica".
    kit::PanelDeclaration declaration() override;
    // Posts the vehicle when it is being changed; closes unless the change
    // is still on screen. A new vehicle without a description is not
    // posted: the sheet stays in its row and the description takes the focus.
    void save();

    static const QString DescriptionFirstMessage;

private:
    CachedDataset *m_vehicles;
    PanelHost *m_host;
};

} // namespace cadv

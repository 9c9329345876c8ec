#pragma once

#include "gui/kit/ListPanel.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace cadv {

// The purchase history of the current vehicle, newest first, with the
// supplier and telephone of the newest purchase under it: a snapshot, not
// followed when the vehicle changes. While it is shown six buttons of the
// record panel are disabled.
class pnl_UltimaCompra : public ListPanel {
    Q_OBJECT
public:
    // `buttons`: the six buttons disabled while shown; `caller` the one that
    // shows the panel, whose caption hiding restores.
    // `description`: the field whose text names the item when `caller` is pressed.
    pnl_UltimaCompra(CachedDataset *purchases, QList<QPushButton *> buttons, QPushButton *caller,
                     QLineEdit *description, QWidget *parent);

    QLabel *lblFornecUltimaCompra = nullptr;
    QLabel *lblTelUltimaCompra = nullptr;
    QPushButton *BitBtnOcultarUltCompra = nullptr;

    // The purchases whose item is `description`. A statement that fails is
    // told and leaves the screen as it was.
    void showPurchases(const QString &description);
    void hidePurchases();

    // Opened by `caller`, at the description on screen.
    kit::PanelDeclaration declaration() override;

    // Even records light grey, unless the cell is selected.
    static const QColor EvenRowColour;

private:
    void enableButtons(bool on);

    QList<QPushButton *> m_buttons;
    QPushButton *m_caller;
    QLineEdit *m_description;
};

} // namespace cadv

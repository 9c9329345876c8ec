#pragma once

#include "gui/kit/SubPanel.h"

class QLineEdit;
class QPushButton;

namespace cadv {

// The login panel: user name and password, "OK" and "Cancela".
class PainelLogin : public SubPanel {
    Q_OBJECT
public:
    explicit PainelLogin(QWidget *parent);

    QLineEdit *EditNome = nullptr;
    QLineEdit *EditSenhaU = nullptr;
    QPushButton *BotOkSenha = nullptr;
    QPushButton *BotCancSenha = nullptr;

    // Its two fields' help; the window shows and hides it.
    kit::PanelDeclaration declaration() override;

Q_SIGNALS:
    // Enter in the password or "OK".
    void loginRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace cadv

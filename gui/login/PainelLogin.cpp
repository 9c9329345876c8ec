/*
 * Builds the login sub-panel: a name field, a masked password field, and "OK" and "Cancela"
 * buttons. Both fields are filtered by the panel itself. Focus leaving the name rewrites it
 * through upperAsciiOnly, Enter in the name moves to the password, and Enter in the password emits
 * loginRequested, just as "OK" does. "Cancela" is the sub-panel's cancel button.
 */
#include "gui/login/PainelLogin.h"

#include "core/text/LoginEncoding.h"
#include "gui/kit/PanelKit.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace cadv {

PainelLogin::PainelLogin(QWidget *parent)
    : SubPanel(QStringLiteral("PainelLogin"), QStringLiteral("Identificação do Usuário"), parent)
{
    setGeometry(152, 109, 331, 130);
    auto *group = new QGroupBox(body());
    group->setObjectName(QStringLiteral("GrupoLogin"));
    group->setGeometry(8, 30, 220, 92);
    auto *nome = new QLabel(QStringLiteral("Nome"), group);
    nome->setGeometry(8, 16, 50, 22);
    auto *senha = new QLabel(QStringLiteral("Senha"), group);
    senha->setGeometry(8, 52, 50, 22);
    EditNome = new QLineEdit(group);
    EditNome->setObjectName(QStringLiteral("EditNome"));
    EditNome->setGeometry(60, 16, 150, 24);
    EditSenhaU = new QLineEdit(group);
    EditSenhaU->setObjectName(QStringLiteral("EditSenhaU"));
    EditSenhaU->setGeometry(60, 52, 150, 24);
    EditSenhaU->setEchoMode(QLineEdit::Password);
    // The suite's screens show "#" for each character of a password.
    EditSenhaU->setStyleSheet(QStringLiteral("lineedit-password-character: 35;"));
    // One filter serves both fields; eventFilter tells them apart by `watched`.
    EditNome->installEventFilter(this);
    EditSenhaU->installEventFilter(this);

    BotOkSenha = new QPushButton(QStringLiteral("OK"), body());
    BotOkSenha->setObjectName(QStringLiteral("BotOkSenha"));
    BotOkSenha->setGeometry(238, 40, 84, 30);
    BotCancSenha = new QPushButton(QStringLiteral("Cancela"), body());
    BotCancSenha->setObjectName(QStringLiteral("BotCancSenha"));
    BotCancSenha->setGeometry(238, 82, 84, 30);
    kit::colourText(BotCancSenha, kit::kRed);
    // Neither button becomes the default when it has the focus, so Enter is left to the fields'
    // filter.
    for (QPushButton *b : {BotOkSenha, BotCancSenha})
        b->setAutoDefault(false);
    setCancelButton(BotCancSenha);
    // The panel only signals; checking the name and password is left to whoever connects.
    connect(BotOkSenha, &QPushButton::clicked, this, &PainelLogin::loginRequested);
}

kit::PanelDeclaration PainelLogin::declaration()
{
    // The fields keep the standard text menu.
    const QString subject = QStringLiteral("IDENTIFICAÇÃO DO USUÁRIO");
    // Both fields share one help subject.
    return {.panel = this, .help = {{EditNome, subject}, {EditSenhaU, subject}}};
}

bool PainelLogin::eventFilter(QObject *watched, QEvent *event)
{
    // Each time the name loses the focus it is rewritten, so tabbing or clicking away shows the
    // form in which it will be read.
    if (event->type() == QEvent::FocusOut && watched == EditNome)
        EditNome->setText(upperAsciiOnly(EditNome->text()));
    if (event->type() == QEvent::KeyPress) {
        if (kit::isEnter(static_cast<QKeyEvent *>(event))) {
            if (watched == EditNome)
                EditSenhaU->setFocus(Qt::TabFocusReason);
            else
                Q_EMIT loginRequested();
            // Enter is consumed, so it never reaches the field or the sub-panel.
            return true;
        }
    }
    // Every other event, including the FocusOut just handled, goes on to SubPanel.
    return SubPanel::eventFilter(watched, event);
}

} // namespace cadv

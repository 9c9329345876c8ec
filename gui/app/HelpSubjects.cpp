#include "gui/app/HelpSubjects.h"

#include "gui/app/TFormCadCaps.h"
#include "gui/base/ErrorReport.h"
#include "gui/controls/DBComboBox.h"
#include "gui/controls/DBEdit.h"
#include "gui/controls/DBGrid.h"
#include "gui/controls/DBMemo.h"
#include "gui/controls/DBNavigator.h"
#include "gui/kit/ContextHelp.h"
#include "gui/lists/PainelFichaTecnica.h"
#include "gui/lists/PainelItens.h"
#include "gui/lists/Panel9.h"
#include "gui/lists/SearchHitList.h"
#include "gui/login/PainelLogin.h"
#include "gui/registry/PainelComponentes.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace cadv {

using help::On;

QMenu *declareHelpSubjects(TFormCadCaps &form)
{
    PainelComponentes *p = form.PainelComponentes_;
    auto *popup = new QMenu(&form);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    QObject::connect(popup->addAction(QStringLiteral("Ajuda")), &QAction::triggered, &form,
                     guard([] { help::openManual(); }));

    const auto s = [](const char *text) { return QString::fromUtf8(text); };
    help::declare(p, s("CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS"), On::MouseMove | On::Enter);
    help::declare(p->DBNavigator1, s("NAVEGADOR"), On::Enter | On::RightClick);
    help::declare(p->BotFecharComp, s("FECHAR - Cad. Matérias Primas"));
    help::declare(p->botgradecomp, s("TABELA"));
    help::declare(p->BotPesqcomp, s("PESQUISAR"));
    help::declare(p->botsinonimos, s("SINÔNIMOS"));
    help::declare(p->BotIncompat, s("INCOMPATÍVEIS"));
    help::declare(p->BotItens, s("ITENS ASSOCIADOS"));
    help::declare(p->BotFichaTec, s("FICHA TÉCNICA"));
    help::declare(p->DBEdit1, s("MATÉRIAS PRIMAS ALOPÁTICAS - CAMPO DESCRIÇÃO"));
    help::declare(p->DBEdit50, s("CÓDIGO"));
    help::declare(p->DBEdit2, s("CUSTO UNITÁRIO R$"));
    help::declare(p->DBEdit5, s("MULTIPLICADOR"));
    help::declare(p->DBCBUnid, s("UNIDADE"), On::RightClick | On::Pick);
    help::declare(p->DBCBUnidVenda, s("UNIDADE DE VENDA"));
    help::declare(p->DBEdit6, s("DIVISOR DE UNIDADE"));
    help::declare(p->DBEdit25, s("ESTOQUE MÍNIMO"));
    help::declare(p->DBEdit90, s("ESTOQUE MÁXIMO"));
    help::declare(p->DBEdit9, s("FATOR DE CORREÇÃO"));
    help::declare(p->DBDensidade, s("DENSIDADE"));
    help::declare(p->DBEdit16, s("CUSTO FIXO"));
    help::declare(p->DBComboBox2, s("USAR PARÂMETROS DE FORMAÇÃO DE PRECO"));
    help::declare(p->DBEdit8, s("VALOR UNITÁRIO DE VENDA"));
    help::declare(form.Panel9_->NomeComponente, s("PESQUISAR DESCRIÇÃO"));
    help::declare(form.PainelPesqComp_->grid(), s("OPÇÕES MAIS PRÓXIMAS"), On::MouseMove);
    help::declare(form.PainelPesqSino_->grid(), s("OPÇÕES MAIS PRÓXIMAS"), On::MouseMove);
    help::declare(form.PainelItens_->grid(), PainelItens::helpSubject(), On::MouseMove | On::Enter);
    // The technical sheet keeps the standard text menu, like the login fields.
    help::declare(form.PainelFichaTecnica_->DBFichaTec, s("FICHA TÉCNICA"));
    // The login fields keep the standard text menu.
    help::declare(form.PainelLogin_->EditNome, s("IDENTIFICAÇÃO DO USUÁRIO"));
    help::declare(form.PainelLogin_->EditSenhaU, s("IDENTIFICAÇÃO DO USUÁRIO"));

    // Labels and sub-panel backgrounds pass their requests on to the record
    // panel, the label "Estoque Máx." among them.
    const QList<QWidget *> withMenu = {
        p,               p->DBNavigator1,  p->DBEdit1,      p->DBEdit50,      p->DBEdit2,
        p->DBEdit5,      p->DBCBUnid,      p->DBCBUnidVenda, p->DBEdit6,      p->DBEdit25,
        p->DBEdit90,     p->DBEdit9,       p->DBDensidade,  p->DBEdit16,      p->DBComboBox2,
        p->DBEdit8,      p->BotFecharComp, p->botgradecomp, p->BotPesqcomp,   p->botsinonimos,
        p->BotIncompat,  p->BotItens,      p->BotFichaTec,  form.Panel9_->NomeComponente};
    for (QWidget *w : withMenu)
        help::attachMenu(w, popup);
    if (auto *label = p->findChild<QLabel *>(QStringLiteral("LabelDBEdit90")))
        help::attachMenu(label, popup);

    for (QWidget *w : {static_cast<QWidget *>(p->DBCBUnid), static_cast<QWidget *>(p->DBCBUnidVenda),
                       static_cast<QWidget *>(p->DBComboBox2),
                       static_cast<QWidget *>(form.PainelPesqComp_->grid()),
                       static_cast<QWidget *>(form.PainelPesqSino_->grid()),
                       static_cast<QWidget *>(form.PainelItens_->grid())})
        help::openOnF1(w);
    return popup;
}

} // namespace cadv

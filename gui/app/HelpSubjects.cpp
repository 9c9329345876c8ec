/*
 * Builds the main window's help menu, whose one action opens the manual, and declares help
 * subjects on the record panel, its buttons and fields, the search field, the search and item
 * lists and the login fields. Subjects go through help::declare with the events that raise them;
 * the record fields come from PainelComponentes::fields(), whose help text and combo flag decide
 * which fields get a subject and which open the manual on F1. The form's panels are read through
 * its members, so they must be built before this runs.
 */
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
    // Parented to the form, so it goes with the form; the caller gets it back to keep or use.
    auto *popup = new QMenu(&form);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    QObject::connect(popup->addAction(QStringLiteral("Ajuda")), &QAction::triggered, &form,
                     guard([] { help::openManual(); }));

    // The subjects carry accented letters in UTF-8 source literals, so they are read with
    // fromUtf8; Latin-1 would garble them.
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
    // Only a field with a help text gets a subject, raised by the events its own declaration
    // names.
    for (const PainelComponentes::Field &field : PainelComponentes::fields()) {
        if (field.help)
            help::declare(p->control(field), s(field.help), field.helpOn);
    }
    help::declare(form.Panel9_->NomeComponente, s("PESQUISAR DESCRIÇÃO"));
    help::declare(form.PainelPesqComp_->grid(), s("OPÇÕES MAIS PRÓXIMAS"), On::MouseMove);
    help::declare(form.PainelPesqSino_->grid(), s("OPÇÕES MAIS PRÓXIMAS"), On::MouseMove);
    help::declare(form.PainelItens_->grid(), PainelItens::helpSubject(), On::MouseMove | On::Enter);
    // The technical sheet keeps the standard text menu, like the login fields.
    help::declare(form.PainelFichaTecnica_->DBFichaTec, s("FICHA TÉCNICA"));
    // The login fields keep the standard text menu.
    help::declare(form.PainelLogin_->EditNome, s("IDENTIFICAÇÃO DO USUÁRIO"));
    // Both login fields share one subject.
    help::declare(form.PainelLogin_->EditSenhaU, s("IDENTIFICAÇÃO DO USUÁRIO"));

    // Labels and sub-panel backgrounds pass their requests on to the record
    // panel, the label "Estoque Máx." among them.
    QList<QWidget *> withMenu = {p, p->DBNavigator1};
    // Every record field carries the menu, whether it has a subject or not.
    for (const PainelComponentes::Field &field : PainelComponentes::fields())
        withMenu << p->control(field);
    for (QWidget *w : {p->BotFecharComp, p->botgradecomp, p->BotPesqcomp, p->botsinonimos, p->BotIncompat,
                       p->BotItens, p->BotFichaTec})
        withMenu << w;
    withMenu << form.Panel9_->NomeComponente;
    for (QWidget *w : withMenu)
        help::attachMenu(w, popup);
    // The label is found by name; if no child has that name, it simply gets no menu.
    if (auto *label = p->findChild<QLabel *>(QStringLiteral("LabelDBEdit90")))
        help::attachMenu(label, popup);

    // F1 in a list opens the manual.
    for (const PainelComponentes::Field &field : PainelComponentes::fields()) {
        // Only the list fields open the manual on F1.
        if (field.combo)
            help::openOnF1(p->control(field));
    }
    for (QWidget *w : {static_cast<QWidget *>(form.PainelPesqComp_->grid()),
                       static_cast<QWidget *>(form.PainelPesqSino_->grid()),
                       static_cast<QWidget *>(form.PainelItens_->grid())})
        help::openOnF1(w);
    // The same menu object serves every control above; the caller owns the reference through the
    // form.
    return popup;
}

} // namespace cadv

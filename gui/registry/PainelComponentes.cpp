#include "gui/registry/PainelComponentes.h"

#include "gui/base/ErrorReport.h"
#include "gui/controls/DBComboBox.h"
#include "gui/controls/DBEdit.h"
#include "gui/controls/DBNavigator.h"
#include "gui/kit/PanelKit.h"
#include "gui/base/Messages.h"
#include "core/data/CachedDataset.h"
#include "core/text/DescriptionNormalization.h"
#include "core/rules/VehicleFieldRules.h"

#include <QApplication>
#include <QKeyEvent>

#include <QLabel>
#include <QPushButton>

namespace cadv {

using namespace kit;

namespace {

// A field of the record panel and the member that holds it.
struct RecordField {
    FieldSpec decl;
    DBEdit *PainelComponentes::*edit = nullptr;
    DBComboBox *PainelComponentes::*combo = nullptr;
};

// In tab order. Labels end just left of the field column at 183.
const RecordField kFields[] = {
    {{"DBEdit1", "Descrição", "COMPONENTE", "", {183, 85, 589, 30}}, &PainelComponentes::DBEdit1},
    {{"DBEdit50", "Código", "CODIGO", "", {183, 119, 134, 24}, Qt::black}, &PainelComponentes::DBEdit50},
    {{"DBEdit2", "Custo Unit. R$", "CUSTOUNITR", "#,##0.0000", {183, 149, 134, 24}}, &PainelComponentes::DBEdit2},
    {{"DBEdit5", "Multiplicador", "MULTIPLICADOR", "#,##0.0000", {183, 179, 134, 24}}, &PainelComponentes::DBEdit5},
    {{"DBCBUnid", "Unid. Estoque", "UNID", "", {183, 209, 70, 24}}, nullptr, &PainelComponentes::DBCBUnid},
    {{"DBCBUnidVenda", "Unid.Venda", "UNID_VENDA", "", {183, 239, 70, 24}}, nullptr, &PainelComponentes::DBCBUnidVenda},
    {{"DBEdit6", "Div. de Unid.", "DIVISORUNID", "#,###,##0", {183, 269, 134, 24}}, &PainelComponentes::DBEdit6},
    {{"DBEdit25", "Estoque Mín.", "ESTOQUECRITICO", "#,###,##0.0000", {183, 299, 134, 24}}, &PainelComponentes::DBEdit25},
    {{"DBEdit90", "Estoque Máx.", "ESTOQUEMAXIMO", "#,###,##0.0000", {183, 329, 134, 24}}, &PainelComponentes::DBEdit90},
    {{"DBEdit9", "Fat. Correção", "FATORCORRECAO", "#,##0.0000", {183, 359, 134, 24}}, &PainelComponentes::DBEdit9},
    {{"DBDensidade", "Densidade", "DENSIDADE", "#,##0.0000", {183, 389, 134, 24}}, &PainelComponentes::DBDensidade},
    {{"DBEdit16", "Custo Fixo", "CUSTOFIXO", "#,##0.00", {183, 419, 134, 24}}, &PainelComponentes::DBEdit16},
    {{"DBComboBox2", "Usa Parâm. F. Preço", "USAR_FORMPRECO", "", {183, 450, 61, 24}}, nullptr, &PainelComponentes::DBComboBox2},
};

struct RecordButton {
    ButtonSpec decl;
    QPushButton *PainelComponentes::*button;
};

// Only the record's fields and the specifications button take Tab.
const RecordButton kButtons[] = {
    {{"BotFecharComp", "&Fechar", {655, 11, 118, 31}, kRed, true}, &PainelComponentes::BotFecharComp},
    {{"botgradecomp", "&Tabela", {257, 11, 119, 31}, kNavy}, &PainelComponentes::botgradecomp},
    {{"BotPesqcomp", "Pes&quisar", {516, 44, 137, 31}, kRed}, &PainelComponentes::BotPesqcomp},
    {{"botsinonimos", "Si&nônimos", {257, 44, 119, 31}, kMaroon}, &PainelComponentes::botsinonimos},
    {{"BotIncompat", "In&compatíveis", {378, 44, 136, 31}, kMaroon}, &PainelComponentes::BotIncompat},
    {{"BotItens", "Itens &Assoc.", {378, 11, 136, 31}, kNavy}, &PainelComponentes::BotItens},
    {{"BotFichaTec", "Fic&ha Técnica", {516, 11, 137, 31}, kMaroon}, &PainelComponentes::BotFichaTec},
    {{"BitBtn6", "Especificações para o C.Q.", {13, 44, 239, 31}, kGreen, true, 13, true}, &PainelComponentes::BitBtn6},
    {{"BitBtnUltimaCompra", "Ultima Compra", {656, 44, 117, 31}, kMaroon, false, 13, true},
     &PainelComponentes::BitBtnUltimaCompra},
};

} // namespace

PainelComponentes::PainelComponentes(CachedDataset *vehicles, QWidget *parent) : QFrame(parent), m_vehicles(vehicles)
{
    setObjectName(QStringLiteral("PainelComponentes"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);

    DBNavigator1 = new DBNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setGeometry(12, 11, 240, 31);
    DBNavigator1->setDataset(vehicles);
    m_tabOrder << DBNavigator1;

    const QFont fieldFont = makeFont("Arial", 13);
    for (const RecordField &entry : kFields) {
        QWidget *w = nullptr;
        QLabel *label = nullptr;
        if (entry.edit)
            w = this->*entry.edit = makeEdit(this, vehicles, entry.decl, fieldFont, &label);
        else
            w = this->*entry.combo = makeCombo(this, vehicles, entry.decl, fieldFont, &label);
        if (entry.edit == &PainelComponentes::DBEdit1)
            descriptionLabel = label;
        m_tabOrder << w;
    }

    // The description stands out, and its label leads to the standard names.
    DBEdit1->setFont(makeFont("Arial Rounded MT Bold", 19, true));
    colourText(DBEdit1, kNavy);
    descriptionLabel->setFont(makeFont("Arial", 16));
    descriptionLabel->setToolTip(QStringLiteral("Consultar Descrição Padrao e Código DCB"));

    // The code is never typed: it reads like the panel, and Tab passes it by.
    DBEdit50->setReadOnlyField(true);
    DBEdit50->setFocusPolicy(Qt::ClickFocus);
    // No frame and no fill of its own: the panel's colour shows through.
    DBEdit50->setFrame(false);
    QPalette codePalette = DBEdit50->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        codePalette.setColor(group, QPalette::Base, Qt::transparent);
    DBEdit50->setPalette(codePalette);

    DBComboBox2->setItems({QStringLiteral("S"), QStringLiteral("N")});
    DBComboBox2->setToolTip(QStringLiteral("Usar parâmetros de formação de preço"));

    // The sale price, in a raised frame of its own.
    auto *priceFrame = new QFrame(this);
    priceFrame->setObjectName(QStringLiteral("PainelPrecoVenda"));
    priceFrame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    priceFrame->setGeometry(14, 484, 313, 47);
    DBEdit8 = new DBEdit(priceFrame);
    DBEdit8->setObjectName(QStringLiteral("DBEdit8"));
    DBEdit8->bind(vehicles, QStringLiteral("PRECOR"), QStringLiteral("#,##0.000"));
    DBEdit8->setFieldLabel(QStringLiteral("Preço Venda R$"));
    DBEdit8->setFont(makeFont("Arial Rounded MT Bold", 19, true));
    colourText(DBEdit8, kNavy);
    DBEdit8->setGeometry(183 - 14, 494 - 484, 126, 30);
    DBEdit8->setFocusPolicy(Qt::ClickFocus);
    QLabel *priceLabel = makeLabel(priceFrame, QStringLiteral("Preço Venda R$"), QRect(169, 10, 126, 30),
                                   makeFont("Arial", 16), kNavy);
    priceLabel->setObjectName(QStringLiteral("LabelDBEdit8"));

    for (const RecordButton &entry : kButtons)
        this->*entry.button = makeButton(this, entry.decl);

    m_tabOrder << BotFecharComp << botgradecomp << BotPesqcomp << botsinonimos << BotIncompat << BotItens
               << BotFichaTec << DBEdit8 << BitBtn6 << BitBtnUltimaCompra;
    // The navigator's buttons come before the description: the chain goes on
    // from its last button, not from the navigator itself.
    QWidget *navigatorEnd = DBNavigator1;
    while (DBNavigator1->isAncestorOf(navigatorEnd->nextInFocusChain()))
        navigatorEnd = navigatorEnd->nextInFocusChain();
    QWidget::setTabOrder(navigatorEnd, DBEdit1);
    for (qsizetype i = 2; i < m_tabOrder.size(); ++i)
        QWidget::setTabOrder(m_tabOrder[i - 1], m_tabOrder[i]);
    installFieldRules();
}

bool PainelComponentes::isPriceField(QObject *o) const
{
    return o == DBEdit2 || o == DBEdit5 || o == DBEdit16 || o == DBComboBox2 || o == DBEdit8;
}

// A field that gives the focus back, or away, must not make the control the
// focus passes through run its own leave and entry rules.
void PainelComponentes::redirect(QWidget *target)
{
    m_redirecting = true;
    target->setFocus(Qt::OtherFocusReason);
    m_redirecting = false;
}

// A field that loses the focus because the record-field lock disabled it
// (a save that ended the edit) was not left by the user: its leave rules
// would start another edit of the row just stored.
bool PainelComponentes::leftByUser(const QWidget *field) const
{
    return !m_redirecting && field->isEnabled();
}

void PainelComponentes::recompute()
{
    try {
        recomputePrice(*m_vehicles);
    } catch (const Error &e) {
        Messages::instance().show(Messages::Kind::Warning, e.message());
    }
}

void PainelComponentes::installFieldRules()
{
    // Enter moves on like Tab, in every field of the record.
    for (DBEdit *edit : {DBEdit50, DBEdit2, DBEdit5, DBEdit6, DBEdit25, DBEdit90, DBEdit9, DBDensidade, DBEdit16}) {
        edit->setKeyHandler([edit](QKeyEvent *e) {
            if (!isEnter(e))
                return false;
            moveOn(edit);
            return true;
        });
    }
    for (DBComboBox *combo : {DBCBUnid, DBCBUnidVenda}) {
        combo->setKeyHandler([combo](QKeyEvent *e) {
            if (!isEnter(e))
                return false;
            moveOn(combo);
            return true;
        });
    }
    // The price parameters close the circle back to the unit cost.
    DBComboBox2->setKeyHandler([this](QKeyEvent *e) {
        if (!isEnter(e))
            return false;
        DBEdit2->setFocus(Qt::TabFocusReason);
        return true;
    });

    // The description is shown in its stored form and protected from stray keys.
    DBEdit1->setKeyHandler([this](QKeyEvent *e) {
        if (!isEnter(e))
            return false;
        DBEdit1->setEditedText(normalizeDescription(DBEdit1->text()));
        moveOn(DBEdit1);
        return true;
    });
    connect(DBEdit1, &DBEdit::entered, this, guard([this] {
        // A description the row refused comes back for correction, not to
        // be locked under the user's hands.
        if (m_redirecting || DBEdit1->modified())
            return;
        const QString normalized = normalizeDescription(DBEdit1->text());
        if (normalized != DBEdit1->text())
            DBEdit1->setEditedText(normalized);
        DBEdit1->selectAll();
        DBEdit1->setReadOnlyField(true);
    }));

    connect(DBCBUnid, &DBComboBox::exited, this, guard([this] {
        if (!leftByUser(DBCBUnid))
            return;
        const auto paired = pairedSaleUnit(DBCBUnid->currentText(), DBCBUnidVenda->currentText());
        const DatasetState state = m_vehicles->state();
        if (paired && (state == DatasetState::Insert || state == DatasetState::Edit))
            m_vehicles->setValue(QStringLiteral("UNID_VENDA"), *paired);
    }));

    connect(DBEdit2, &DBEdit::exited, this, guard([this] {
        if (!leftByUser(DBEdit2))
            return;
        if (!hasFinancialRight()) {
            redirect(DBCBUnid);
            return;
        }
        if (!unitCostAllowed(m_leftText.value(DBEdit2))) {
            Messages::instance().show(Messages::Kind::Warning, MinimumCostMessage);
            redirect(DBEdit2);
            return;
        }
        recompute();
    }));
    connect(DBEdit5, &DBEdit::exited, this, guard([this] {
        if (!leftByUser(DBEdit5))
            return;
        if (!hasFinancialRight()) {
            redirect(DBCBUnid);
            return;
        }
        recompute();
    }));
    connect(DBEdit6, &DBEdit::exited, this, guard([this] {
        if (leftByUser(DBEdit6))
            recompute();
    }));
    connect(DBEdit9, &DBEdit::exited, this, guard([this] {
        if (!leftByUser(DBEdit9))
            return;
        recompute();
        const QString left = m_leftText.value(DBEdit9);
        if (correctionFactorOnLeave(left) != left)
            DBEdit9->setEditedText(correctionFactorOnLeave(left));
    }));
    connect(DBDensidade, &DBEdit::exited, this, guard([this] {
        if (!leftByUser(DBDensidade))
            return;
        const QString left = m_leftText.value(DBDensidade);
        if (densityOnLeave(left) != left)
            DBDensidade->setEditedText(densityOnLeave(left));
    }));

    // Without the financial right the money fields cannot be entered at all.
    for (QWidget *w : QList<QWidget *>{DBEdit2, DBEdit5, DBEdit16, DBComboBox2, DBEdit8, DBEdit9, DBDensidade})
        w->installEventFilter(this);
    for (DBEdit *edit : {DBEdit2, DBEdit5, DBEdit16, DBEdit8}) {
        connect(edit, &DBEdit::entered, this, guard([this] {
            if (!m_redirecting && !hasFinancialRight())
                redirect(DBCBUnid);
        }));
    }
    connect(DBComboBox2, &DBComboBox::entered, this, guard([this] {
        if (m_redirecting)
            return;
        if (!hasFinancialRight())
            redirect(DBCBUnid);
    }));
}

bool PainelComponentes::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (auto *edit = qobject_cast<DBEdit *>(watched))
            m_leftText.insert(watched, edit->text());
    }
    if (event->type() == QEvent::MouseButtonPress && isPriceField(watched) && !hasFinancialRight()) {
        redirect(DBCBUnid);
        Messages::instance().show(Messages::Kind::Warning, FinancialAccessDeniedMessage);
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

QList<QPushButton *> PainelComponentes::mainButtons() const
{
    return {BotFecharComp, botgradecomp, BotPesqcomp, BotIncompat, BotItens, BotFichaTec, botsinonimos,
            BitBtnUltimaCompra};
}

} // namespace cadv

/*
 * Builds the raw-material record panel from two tables: fields() drives each bound edit or combo,
 * its tab place, lock place and rules, and kButtons drives the command buttons. m_controls keeps
 * one control per field in table order, so a field's index in fields() is also its index in
 * m_controls; control(), isPriceField(), lockedWithRecord() and installFieldRules() all rely on
 * that. Rules run on the controls' entered and exited signals and on an event filter that stores
 * each edit's text at focus out in m_leftText, which the leave rules read. redirect() sets
 * m_redirecting while it moves the focus, so rules set off by that move are skipped.
 */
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
#include <QMap>
#include <algorithm>
#include <QKeyEvent>

#include <QLabel>
#include <QPushButton>

namespace cadv {

using namespace kit;

namespace {

using P = PainelComponentes;
using help::On;

} // namespace

// The record's fields, top to bottom. Labels end just left of the field
// column at 183.
std::span<const P::Field> PainelComponentes::fields()
{
    // Order matters: the constructor appends one control per entry, so an entry's position here is
    // its index in m_controls. lockPlace orders the lock list, not the screen.
    static const Field table[] = {
        {.decl = {"DBEdit1", "Descrição", "COMPONENTE", "", {183, 85, 589, 30}},
         .role = "description", .edit = &P::DBEdit1, .lockPlace = 1, .onEnter = &P::enterDescription,
         .onEntered = &P::enteredDescription, .help = "MATÉRIAS PRIMAS ALOPÁTICAS - CAMPO DESCRIÇÃO",
         .dress = &P::dressDescription},
        {.decl = {"DBEdit50", "Código", "CODIGO", "", {183, 119, 134, 24}, Qt::black},
         .role = "code", .edit = &P::DBEdit50, .lockPlace = 8, .help = "CÓDIGO", .dress = &P::dressCode},
        {.decl = {"DBEdit2", "Custo Unit. R$", "CUSTOUNITR", "#,##0.0000", {183, 149, 134, 24}},
         .role = "unit cost", .edit = &P::DBEdit2, .lockPlace = 2, .financial = true, .onExited = &P::leftUnitCost,
         .help = "CUSTO UNITÁRIO R$"},
        {.decl = {"DBEdit5", "Multiplicador", "MULTIPLICADOR", "#,##0.0000", {183, 179, 134, 24}},
         .role = "price multiplier", .edit = &P::DBEdit5, .lockPlace = 3, .financial = true,
         .onExited = &P::leftMultiplier, .help = "MULTIPLICADOR"},
        {.decl = {"DBCBUnid", "Unid. Estoque", "UNID", "", {183, 209, 70, 24}},
         .role = "stock unit", .combo = &P::DBCBUnid, .lockPlace = 9, .onExited = &P::leftStockUnit, .help = "UNIDADE",
         .helpOn = On::RightClick | On::Pick},
        {.decl = {"DBCBUnidVenda", "Unid.Venda", "UNID_VENDA", "", {183, 239, 70, 24}},
         .role = "sale unit", .combo = &P::DBCBUnidVenda, .lockPlace = 10, .help = "UNIDADE DE VENDA"},
        {.decl = {"DBEdit6", "Div. de Unid.", "DIVISORUNID", "#,###,##0", {183, 269, 134, 24}},
         .role = "sale units per stock unit", .edit = &P::DBEdit6, .lockPlace = 4, .onExited = &P::leftUnitDivisor,
         .help = "DIVISOR DE UNIDADE"},
        {.decl = {"DBEdit25", "Estoque Mín.", "ESTOQUECRITICO", "#,###,##0.0000", {183, 299, 134, 24}},
         .role = "minimum stock", .edit = &P::DBEdit25, .lockPlace = 6, .help = "ESTOQUE MÍNIMO"},
        {.decl = {"DBEdit90", "Estoque Máx.", "ESTOQUEMAXIMO", "#,###,##0.0000", {183, 329, 134, 24}},
         .role = "maximum stock", .edit = &P::DBEdit90, .lockPlace = 7, .help = "ESTOQUE MÁXIMO"},
        {.decl = {"DBEdit9", "Fat. Correção", "FATORCORRECAO", "#,##0.0000", {183, 359, 134, 24}},
         .role = "correction factor", .edit = &P::DBEdit9, .lockPlace = 12, .onExited = &P::leftCorrectionFactor,
         .help = "FATOR DE CORREÇÃO"},
        {.decl = {"DBDensidade", "Densidade", "DENSIDADE", "#,##0.0000", {183, 389, 134, 24}},
         .role = "density", .edit = &P::DBDensidade, .lockPlace = 13, .onExited = &P::leftDensity, .help = "DENSIDADE"},
        {.decl = {"DBEdit16", "Custo Fixo", "CUSTOFIXO", "#,##0.00", {183, 419, 134, 24}},
         .role = "fixed cost", .edit = &P::DBEdit16, .lockPlace = 14, .financial = true, .help = "CUSTO FIXO"},
        {.decl = {"DBComboBox2", "Usa Parâm. F. Preço", "USAR_FORMPRECO", "", {183, 450, 61, 24}},
         .role = "follows the pricing parameters", .combo = &P::DBComboBox2, .lockPlace = 15, .financial = true,
         .onEnter = &P::enterUsagePreference, .help = "USAR PARÂMETROS DE FORMAÇÃO DE PRECO",
         .dress = &P::dressUsagePreference},
        // In a raised frame of its own below the column; reached by Tab among
        // the buttons.
        {.decl = {"DBEdit8", "Preço Venda R$", "PRECOR", "#,##0.000", {183, 494, 126, 30}},
         .role = "sale price", .edit = &P::DBEdit8, .tabAfter = "BotFichaTec", .lockPlace = 5, .financial = true,
         .enter = P::EnterKey::Ignored, .help = "VALOR UNITÁRIO DE VENDA", .build = &P::buildSalePrice},
    };
    // The span is over a static array, so it stays valid for the program's life.
    return table;
}

namespace {

// A button's declaration, the member it is stored in, and its help subject. An entry with no
// subject gets no help entry in declaration().
struct RecordButton {
    ButtonSpec decl;
    QPushButton *PainelComponentes::*button;
    const char *help = nullptr; // the manual's subject, with the "Ajuda" menu
};

// Only the record's fields and the specifications button take Tab.
const RecordButton kButtons[] = {
    {{"BotFecharComp", "&Fechar", {655, 11, 118, 31}, kRed, true}, &PainelComponentes::BotFecharComp,
     "FECHAR - Cad. Matérias Primas"},
    {{"botgradecomp", "&Tabela", {257, 11, 119, 31}, kNavy}, &PainelComponentes::botgradecomp, "TABELA"},
    {{"BotPesqcomp", "Pes&quisar", {516, 44, 137, 31}, kRed}, &PainelComponentes::BotPesqcomp, "PESQUISAR"},
    {{"botsinonimos", "Si&nônimos", {257, 44, 119, 31}, kMaroon}, &PainelComponentes::botsinonimos, "SINÔNIMOS"},
    {{"BotIncompat", "In&compatíveis", {378, 44, 136, 31}, kMaroon}, &PainelComponentes::BotIncompat, "INCOMPATÍVEIS"},
    {{"BotItens", "Itens &Assoc.", {378, 11, 136, 31}, kNavy}, &PainelComponentes::BotItens, "ITENS ASSOCIADOS"},
    {{"BotFichaTec", "Fic&ha Técnica", {516, 11, 137, 31}, kMaroon}, &PainelComponentes::BotFichaTec, "FICHA TÉCNICA"},
    {{"BitBtn6", "Especificações para o C.Q.", {13, 44, 239, 31}, kGreen, true, 13, true}, &PainelComponentes::BitBtn6},
    {{"BitBtnUltimaCompra", "Ultima Compra", {656, 44, 117, 31}, kMaroon, false, 13, true},
     &PainelComponentes::BitBtnUltimaCompra},
};

} // namespace

// The order is fixed: navigator, fields, buttons, tab order, then rules. installFieldRules needs
// m_controls already filled.
PainelComponentes::PainelComponentes(CachedDataset *vehicles, QWidget *parent) : QFrame(parent), m_vehicles(vehicles)
{
    setObjectName(QStringLiteral("PainelComponentes"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);

    DBNavigator1 = new DBNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setGeometry(12, 11, 240, 31);
    DBNavigator1->setDataset(vehicles);
    // The navigator is index 0 of m_tabOrder; at the end it is replaced in the chain by its own
    // last button.
    m_tabOrder << DBNavigator1;

    const QFont fieldFont = makeFont("Arial", 13);
    for (const Field &field : fields()) {
        QWidget *w = nullptr;
        QLabel *label = nullptr;
        // A field's own build function wins over the combo and edit paths. On that path no label
        // comes back, so `label` stays null for such a field's dress function.
        if (field.build)
            w = (this->*field.build)(field);
        else if (field.combo)
            w = this->*field.combo = makeCombo(this, vehicles, field.decl, fieldFont, &label);
        else
            w = makeEdit(this, vehicles, field.decl, fieldFont, &label);
        // On both the build and makeEdit paths the control is cast to DBEdit whenever the field
        // names an `edit` member.
        if (field.edit)
            this->*field.edit = static_cast<DBEdit *>(w);
        if (field.dress)
            (this->*field.dress)(label);
        // Exactly one control is appended per field, keeping the indexes of m_controls and
        // fields() paired.
        m_controls << w;
    }

    for (const RecordButton &entry : kButtons)
        this->*entry.button = makeButton(this, entry.decl);

    // The column, then the buttons, with the fields that say where they go.
    for (qsizetype i = 0; i < m_controls.size(); ++i) {
        // First pass: only fields without a tabAfter go in, in table order.
        if (!fields()[i].tabAfter)
            m_tabOrder << m_controls[i];
    }
    // Then the buttons, in kButtons order.
    for (const RecordButton &entry : kButtons)
        m_tabOrder << this->*entry.button;
    for (qsizetype i = 0; i < m_controls.size(); ++i) {
        // A field with tabAfter is placed right after the widget of that name, or at the end if
        // none has it. Example: DBEdit8 names "BotFichaTec", so it lands between BotFichaTec and
        // BitBtn6.
        if (const char *after = fields()[i].tabAfter) {
            const auto follows = [after](const QWidget *w) { return w->objectName() == QLatin1String(after); };
            // The lookup is by name each time, so earlier insertions shifting the list do not
            // matter.
            const auto at = std::find_if(m_tabOrder.begin(), m_tabOrder.end(), follows);
            m_tabOrder.insert(at == m_tabOrder.end() ? at : at + 1, m_controls[i]);
        }
    }
    // The navigator's buttons come before the description: the chain goes on
    // from its last button, not from the navigator itself.
    QWidget *navigatorEnd = DBNavigator1;
    // Walks the focus chain for as long as the next widget lies inside the navigator, ending on
    // its last button.
    while (DBNavigator1->isAncestorOf(navigatorEnd->nextInFocusChain()))
        navigatorEnd = navigatorEnd->nextInFocusChain();
    // m_tabOrder[1] is the first field without tabAfter, here the description.
    QWidget::setTabOrder(navigatorEnd, m_tabOrder[1]);
    // Links every later pair; index 0 was covered by the navigator's last button above.
    for (qsizetype i = 2; i < m_tabOrder.size(); ++i)
        QWidget::setTabOrder(m_tabOrder[i - 1], m_tabOrder[i]);
    installFieldRules();
}

QWidget *PainelComponentes::control(const Field &field) const
{
    // The pointer difference is the field's index. `field` must be an element of fields(): value()
    // gives null for an index outside m_controls.
    return m_controls.value(&field - fields().data());
}

bool PainelComponentes::isPriceField(QObject *o) const
{
    // A linear search by identity; an object that is no field's control answers false.
    for (qsizetype i = 0; i < m_controls.size(); ++i) {
        if (m_controls[i] == o)
            return fields()[i].financial;
    }
    return false;
}

QList<QWidget *> PainelComponentes::lockedWithRecord(QWidget *searchText) const
{
    // QMap keeps its keys sorted, so values() comes out ordered by lock place, with the search
    // text at its own place among the fields. Two entries with the same place keep only the later
    // one.
    QMap<int, QWidget *> byPlace{{kSearchTextLockPlace, searchText}};
    for (qsizetype i = 0; i < m_controls.size(); ++i) {
        // Fields marked kNotLocked stay out of the list.
        if (fields()[i].lockPlace != kNotLocked)
            byPlace.insert(fields()[i].lockPlace, m_controls[i]);
    }
    return byPlace.values();
}

QWidget *PainelComponentes::buildSalePrice(const Field &field)
{
    // The sale price gets a raised frame of its own, with the edit and its label as the frame's
    // children.
    auto *priceFrame = new QFrame(this);
    priceFrame->setObjectName(QStringLiteral("PainelPrecoVenda"));
    priceFrame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    priceFrame->setGeometry(14, 484, 313, 47);
    auto *price = new DBEdit(priceFrame);
    price->setObjectName(QString::fromLatin1(field.decl.name));
    price->bind(m_vehicles, QString::fromLatin1(field.decl.column), QString::fromLatin1(field.decl.format));
    price->setFieldLabel(QString::fromUtf8(field.decl.label));
    price->setFont(makeFont("Arial Rounded MT Bold", 19, true));
    colourText(price, kNavy);
    // The table's geometry is in panel coordinates; here it becomes the frame's: (183, 494) less
    // the frame's (14, 484) gives (169, 10).
    price->setGeometry(field.decl.geometry.translated(-priceFrame->x(), -priceFrame->y()));
    price->setFocusPolicy(Qt::ClickFocus);
    QLabel *priceLabel = makeLabel(priceFrame, QString::fromUtf8(field.decl.label), QRect(169, 10, 126, 30),
                                   makeFont("Arial", 16), kNavy);
    // The label is named "Label" plus the field's name, the form declaration() looks up as
    // LabelDBEdit90.
    priceLabel->setObjectName(QStringLiteral("Label") + price->objectName());
    return price;
}

// The description stands out, and its label leads to the standard names.
void PainelComponentes::dressDescription(QLabel *label)
{
    // Keeps the label that makeEdit returned, so the description's label can be reached later.
    descriptionLabel = label;
    DBEdit1->setFont(makeFont("Arial Rounded MT Bold", 19, true));
    colourText(DBEdit1, kNavy);
    descriptionLabel->setFont(makeFont("Arial", 16));
    descriptionLabel->setToolTip(QStringLiteral("Consultar Descrição Padrao e Código DCB"));
}

// The code is never typed: it reads like the panel, and Tab passes it by.
void PainelComponentes::dressCode(QLabel *)
{
    // Read-only and taking the focus only by click.
    DBEdit50->setReadOnlyField(true);
    DBEdit50->setFocusPolicy(Qt::ClickFocus);
    // No frame and no fill of its own: the panel's colour shows through.
    DBEdit50->setFrame(false);
    QPalette codePalette = DBEdit50->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        codePalette.setColor(group, QPalette::Base, Qt::transparent);
    DBEdit50->setPalette(codePalette);
}

void PainelComponentes::dressUsagePreference(QLabel *)
{
    // The preference takes only S or N.
    DBComboBox2->setItems({QStringLiteral("S"), QStringLiteral("N")});
    DBComboBox2->setToolTip(QStringLiteral("Usar parâmetros de formação de preço"));
}

// A field that gives the focus back, or away, must not make the control the
// focus passes through run its own leave and entry rules.
void PainelComponentes::redirect(QWidget *target)
{
    // The flag is up only while setFocus runs. Focus events are delivered during that call, so the
    // handlers they set off see the flag and skip their rules.
    m_redirecting = true;
    target->setFocus(Qt::OtherFocusReason);
    m_redirecting = false;
}

// A field that loses the focus because the record-field lock disabled it
// (a save that ended the edit) was not left by the user: its leave rules
// would start another edit of the row just stored.
bool PainelComponentes::leftByUser(const QWidget *field) const
{
    // A disabled field lost the focus to the lock, not to the user.
    return !m_redirecting && field->isEnabled();
}

void PainelComponentes::recompute()
{
    // Only Error is shown here, as a warning. Anything else goes on to the guard that wraps the
    // calling rule.
    try {
        recomputePrice(*m_vehicles);
    } catch (const Error &e) {
        Messages::instance().show(Messages::Kind::Warning, e.message());
    }
}

void PainelComponentes::installFieldRules()
{
    // Fields and controls are paired by index.
    for (qsizetype i = 0; i < m_controls.size(); ++i)
        connectRules(fields()[i], m_controls[i]);
}

// Every handler catches its own errors: none may cross Qt's event dispatch.
void PainelComponentes::connectRules(const Field &field, QWidget *control)
{
    // Enter runs the field's onEnter rule if it has one, otherwise it moves on from the control.
    // Other keys return false, so the control handles them itself.
    const auto onKey = [control](auto *w, std::function<void()> onEnter) {
        w->setKeyHandler([control, onEnter](QKeyEvent *e) {
            if (!isEnter(e))
                return false;
            if (onEnter)
                onEnter();
            else
                moveOn(control);
            return true;
        });
    };
    // Each rule is wrapped in guard, so its exceptions stay out of Qt's dispatch.
    const auto handle = [this](Rule rule) { return guard([this, rule] { (this->*rule)(); }); };
    std::function<void()> onEnter;
    if (field.onEnter)
        onEnter = [this, rule = field.onEnter] { (this->*rule)(); };
    auto *edit = qobject_cast<DBEdit *>(control);
    auto *combo = qobject_cast<DBComboBox *>(control);
    // A key handler is installed only when the field has onEnter or its Enter moves on. A field
    // set to EnterKey::Ignored without onEnter, such as the sale price, gets none.
    if (field.onEnter || field.enter == EnterKey::MovesOn) {
        if (edit)
            onKey(edit, onEnter);
        else
            onKey(combo, onEnter);
    }

    // The edit's or the combo's signal is connected, whichever the control is.
    const auto on = [&](auto editSignal, auto comboSignal, Rule rule) {
        if (edit)
            connect(edit, editSignal, this, handle(rule));
        else
            connect(combo, comboSignal, this, handle(rule));
    };
    // What a field showed as the focus left it; and without the financial
    // right the money fields cannot be entered at all.
    control->installEventFilter(this);
    // On a money field the financial check is connected before the field's own entry rule, so it
    // runs first.
    if (field.financial)
        on(&DBEdit::entered, &DBComboBox::entered, &P::enteredMoneyField);
    if (field.onEntered)
        on(&DBEdit::entered, &DBComboBox::entered, field.onEntered);
    if (field.onExited)
        on(&DBEdit::exited, &DBComboBox::exited, field.onExited);
}

// The description is shown in its stored form and protected from stray keys.
void PainelComponentes::enterDescription()
{
    // Enter in the description stores it in its normalized form and passes the focus on.
    DBEdit1->setEditedText(normalizeDescription(DBEdit1->text()));
    moveOn(DBEdit1);
}

void PainelComponentes::enteredDescription()
{
    // A description the row refused comes back for correction, not to
    // be locked under the user's hands.
    if (m_redirecting || DBEdit1->modified())
        return;
    // The text is rewritten only when normalizing changes it.
    const QString normalized = normalizeDescription(DBEdit1->text());
    if (normalized != DBEdit1->text())
        DBEdit1->setEditedText(normalized);
    DBEdit1->selectAll();
    // Everything is selected and the field is locked, so a stray key cannot overwrite the
    // description.
    DBEdit1->setReadOnlyField(true);
}

// The price parameters close the circle back to the unit cost.
void PainelComponentes::enterUsagePreference()
{
    // Enter in the preference goes back to the unit cost instead of moving on.
    DBEdit2->setFocus(Qt::TabFocusReason);
}

void PainelComponentes::enteredMoneyField()
{
    // Skipped during a redirect, so focus passing through a money field does not bounce again.
    if (!m_redirecting && !hasFinancialRight())
        redirect(DBCBUnid);
}

void PainelComponentes::leftStockUnit()
{
    if (!leftByUser(DBCBUnid))
        return;
    // The sale unit is written only while the row is being inserted or edited, so leaving the
    // stock unit never starts an edit.
    const auto paired = pairedSaleUnit(DBCBUnid->currentText(), DBCBUnidVenda->currentText());
    const DatasetState state = m_vehicles->state();
    if (paired && (state == DatasetState::Insert || state == DatasetState::Edit))
        m_vehicles->setValue(QStringLiteral("UNID_VENDA"), *paired);
}

// A money field left without the right sends the focus to the stock unit,
// and its rules do not run.
bool PainelComponentes::leftWithFinancialRight(const QWidget *field)
{
    // A redirect or a lock-driven exit counts as not left.
    if (!leftByUser(field))
        return false;
    // Without the right the focus goes to the stock unit, and the caller's rules are skipped.
    if (!hasFinancialRight()) {
        redirect(DBCBUnid);
        return false;
    }
    return true;
}

void PainelComponentes::leftUnitCost()
{
    if (!leftWithFinancialRight(DBEdit2))
        return;
    // Checks the text the filter stored at focus out; value() gives an empty string if none was
    // stored.
    if (!unitCostAllowed(m_leftText.value(DBEdit2))) {
        Messages::instance().show(Messages::Kind::Warning, MinimumCostMessage);
        // A refused cost is warned of, the focus goes back to it, and the price is not recomputed.
        redirect(DBEdit2);
        return;
    }
    recompute();
}

void PainelComponentes::leftMultiplier()
{
    if (leftWithFinancialRight(DBEdit5))
        recompute();
}

void PainelComponentes::leftUnitDivisor()
{
    if (leftByUser(DBEdit6))
        recompute();
}

void PainelComponentes::leftCorrectionFactor()
{
    if (!leftByUser(DBEdit9))
        return;
    // The price is recomputed from the row first; only then is the factor's text on screen
    // corrected.
    recompute();
    const QString left = m_leftText.value(DBEdit9);
    // The field is rewritten only when the leave rule changes its text.
    if (correctionFactorOnLeave(left) != left)
        DBEdit9->setEditedText(correctionFactorOnLeave(left));
}

void PainelComponentes::leftDensity()
{
    if (!leftByUser(DBDensidade))
        return;
    const QString left = m_leftText.value(DBDensidade);
    // Same as the factor: rewritten only when densityOnLeave changes the text.
    if (densityOnLeave(left) != left)
        DBDensidade->setEditedText(densityOnLeave(left));
}

bool PainelComponentes::eventFilter(QObject *watched, QEvent *event)
{
    // Only DBEdits have their text stored at focus out; combos do not.
    if (event->type() == QEvent::FocusOut) {
        if (auto *edit = qobject_cast<DBEdit *>(watched))
            m_leftText.insert(watched, edit->text());
    }
    // Without the right, a click on a price field sends the focus to the stock unit and gives a
    // warning. The event is consumed, so the field never sees the click.
    if (event->type() == QEvent::MouseButtonPress && isPriceField(watched) && !hasFinancialRight()) {
        redirect(DBCBUnid);
        Messages::instance().show(Messages::Kind::Warning, FinancialAccessDeniedMessage);
        return true;
    }
    // Every other event goes on unchanged.
    return QFrame::eventFilter(watched, event);
}

kit::PanelDeclaration PainelComponentes::declaration()
{
    using help::On;
    const auto s = [](const char *text) { return QString::fromUtf8(text); };
    kit::PanelDeclaration d;
    // The panel itself and the navigator come before the buttons and fields.
    d.help = {{this, s("CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS"), On::MouseMove | On::Enter, true},
              {DBNavigator1, s("NAVEGADOR"), On::Enter | On::RightClick, true}};
    // The buttons with no subject, BitBtn6 and BitBtnUltimaCompra, get no help entry.
    for (const RecordButton &b : kButtons) {
        if (b.help)
            d.help.push_back({this->*b.button, s(b.help), On::RightClick, true});
    }
    // Every field shows the menu; F1 in a list opens the manual.
    for (const Field &field : fields())
        d.help.push_back(
            {control(field), field.help ? s(field.help) : QString(), field.helpOn, true, field.combo != nullptr});
    // The label "Estoque Máx." shows the menu itself; the other labels pass
    // their requests on to the panel.
    if (auto *label = findChild<QLabel *>(QStringLiteral("LabelDBEdit90")))
        d.help.push_back({label, QString(), On::RightClick, true});
    // Returned by value; each call builds a fresh declaration.
    return d;
}

QList<QPushButton *> PainelComponentes::mainButtons() const
{
    // Eight buttons: every button of kButtons except BitBtn6, in an order of their own.
    return {BotFecharComp, botgradecomp, BotPesqcomp, BotIncompat, BotItens, BotFichaTec, botsinonimos,
            BitBtnUltimaCompra};
}

} // namespace cadv

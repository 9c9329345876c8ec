#include "gui/registry/PainelComponentes.h"

#include "gui/controls/DBComboBox.h"
#include "gui/controls/DBEdit.h"
#include "gui/controls/DBNavigator.h"
#include "gui/base/Messages.h"
#include "core/data/CachedDataset.h"
#include "core/text/DescriptionNormalization.h"
#include "core/rules/VehicleFieldRules.h"

#include <QApplication>
#include <QKeyEvent>

#include <QLabel>
#include <QPushButton>

namespace cadv {

namespace {

const QColor kNavy(0, 0, 128);
const QColor kMaroon(128, 0, 0);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);

// "Arial" where installed; fontconfig gives its metric twin elsewhere.
QFont makeFont(const char *family, int pixels, bool bold = false)
{
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

void colourText(QWidget *w, const QColor &c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::ButtonText, c);
    pal.setColor(QPalette::Text, c);
    w->setPalette(pal);
}

// A field of the record panel: where it sits, its label, and its column.
struct FieldSpec {
    const char *name;
    enum Kind { Edit, Combo } kind;
    const char *label;
    const char *column;
    const char *format;
    QRect geometry;
};

// In tab order. Labels end just left of the field column at 183.
const FieldSpec kFields[] = {
    {"DBEdit1", FieldSpec::Edit, "Descrição", "COMPONENTE", "", {183, 85, 589, 30}},
    {"DBEdit50", FieldSpec::Edit, "Código", "CODIGO", "", {183, 119, 134, 24}},
    {"DBEdit2", FieldSpec::Edit, "Custo Unit. R$", "CUSTOUNITR", "#,##0.0000", {183, 149, 134, 24}},
    {"DBEdit5", FieldSpec::Edit, "Multiplicador", "MULTIPLICADOR", "#,##0.0000", {183, 179, 134, 24}},
    {"DBCBUnid", FieldSpec::Combo, "Unid. Estoque", "UNID", "", {183, 209, 70, 24}},
    {"DBCBUnidVenda", FieldSpec::Combo, "Unid.Venda", "UNID_VENDA", "", {183, 239, 70, 24}},
    {"DBEdit6", FieldSpec::Edit, "Div. de Unid.", "DIVISORUNID", "#,###,##0", {183, 269, 134, 24}},
    {"DBEdit25", FieldSpec::Edit, "Estoque Mín.", "ESTOQUECRITICO", "#,###,##0.0000", {183, 299, 134, 24}},
    {"DBEdit90", FieldSpec::Edit, "Estoque Máx.", "ESTOQUEMAXIMO", "#,###,##0.0000", {183, 329, 134, 24}},
    {"DBEdit9", FieldSpec::Edit, "Fat. Correção", "FATORCORRECAO", "#,##0.0000", {183, 359, 134, 24}},
    {"DBDensidade", FieldSpec::Edit, "Densidade", "DENSIDADE", "#,##0.0000", {183, 389, 134, 24}},
    {"DBEdit16", FieldSpec::Edit, "Custo Fixo", "CUSTOFIXO", "#,##0.00", {183, 419, 134, 24}},
    {"DBComboBox2", FieldSpec::Combo, "Usa Parâm. F. Preço", "USAR_FORMPRECO", "", {183, 450, 61, 24}},
};

struct ButtonSpec {
    const char *name;
    const char *caption;
    QRect geometry;
    QColor colour;
    bool bold;
};

const ButtonSpec kButtons[] = {
    {"BotFecharComp", "&Fechar", {655, 11, 118, 31}, kRed, true},
    {"botgradecomp", "&Tabela", {257, 11, 119, 31}, kNavy, false},
    {"BotPesqcomp", "Pes&quisar", {516, 44, 137, 31}, kRed, false},
    {"botsinonimos", "Si&nônimos", {257, 44, 119, 31}, kMaroon, false},
    {"BotIncompat", "In&compatíveis", {378, 44, 136, 31}, kMaroon, false},
    {"BotItens", "Itens &Assoc.", {378, 11, 136, 31}, kNavy, false},
    {"BotFichaTec", "Fic&ha Técnica", {516, 11, 137, 31}, kMaroon, false},
    {"BitBtn6", "Especificações para o C.Q.", {13, 44, 239, 31}, kGreen, true},
    {"BitBtnUltimaCompra", "Ultima Compra", {656, 44, 117, 31}, kMaroon, false},
};

QLabel *makeLabel(QWidget *parent, const QString &text, const QRect &field, const QFont &f, const QColor &colour)
{
    auto *label = new QLabel(text, parent);
    label->setFont(f);
    colourText(label, colour);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(4, field.y(), field.x() - 4 - 5, field.height());
    return label;
}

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

    const QFont labelFont = makeFont("Arial", 13);
    const QFont fieldFont = makeFont("Arial", 13);
    for (const FieldSpec &entry : kFields) {
        const QString name = QString::fromLatin1(entry.name);
        const QString column = QString::fromLatin1(entry.column);
        const QString label = QString::fromUtf8(entry.label);
        QWidget *w = nullptr;
        if (entry.kind == FieldSpec::Edit) {
            auto *edit = new DBEdit(this);
            edit->bind(vehicles, column, QString::fromLatin1(entry.format));
            edit->setFieldLabel(label);
            w = edit;
        } else {
            auto *combo = new DBComboBox(this);
            combo->bind(vehicles, column);
            combo->setFieldLabel(label);
            w = combo;
        }
        w->setObjectName(name);
        w->setFont(fieldFont);
        w->setGeometry(entry.geometry);
        QLabel *l = makeLabel(this, label, entry.geometry, labelFont, name == QLatin1String("DBEdit50") ? Qt::black : kNavy);
        l->setObjectName(QStringLiteral("Label") + name);
        m_tabOrder << w;
    }
    DBEdit1 = findChild<DBEdit *>(QStringLiteral("DBEdit1"));
    DBEdit50 = findChild<DBEdit *>(QStringLiteral("DBEdit50"));
    DBEdit2 = findChild<DBEdit *>(QStringLiteral("DBEdit2"));
    DBEdit5 = findChild<DBEdit *>(QStringLiteral("DBEdit5"));
    DBCBUnid = findChild<DBComboBox *>(QStringLiteral("DBCBUnid"));
    DBCBUnidVenda = findChild<DBComboBox *>(QStringLiteral("DBCBUnidVenda"));
    DBEdit6 = findChild<DBEdit *>(QStringLiteral("DBEdit6"));
    DBEdit25 = findChild<DBEdit *>(QStringLiteral("DBEdit25"));
    DBEdit90 = findChild<DBEdit *>(QStringLiteral("DBEdit90"));
    DBEdit9 = findChild<DBEdit *>(QStringLiteral("DBEdit9"));
    DBDensidade = findChild<DBEdit *>(QStringLiteral("DBDensidade"));
    DBEdit16 = findChild<DBEdit *>(QStringLiteral("DBEdit16"));
    DBComboBox2 = findChild<DBComboBox *>(QStringLiteral("DBComboBox2"));

    // The description stands out, and its label leads to the standard names.
    DBEdit1->setFont(makeFont("Arial Rounded MT Bold", 19));
    colourText(DBEdit1, kNavy);
    descriptionLabel = findChild<QLabel *>(QStringLiteral("LabelDBEdit1"));
    descriptionLabel->setFont(makeFont("Arial", 16));
    descriptionLabel->setToolTip(QStringLiteral("Consultar Descrição Padrao e Código DCB"));

    // The code is never typed: it reads like the panel, and Tab passes it by.
    DBEdit50->setReadOnlyField(true);
    DBEdit50->setFocusPolicy(Qt::ClickFocus);
    DBEdit50->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));

    DBCBUnid->setObjectName(QStringLiteral("DBCBUnid"));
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
    DBEdit8->setFont(makeFont("Arial Rounded MT Bold", 19));
    colourText(DBEdit8, kNavy);
    DBEdit8->setGeometry(183 - 14, 494 - 484, 126, 30);
    DBEdit8->setFocusPolicy(Qt::ClickFocus);
    QLabel *priceLabel = makeLabel(priceFrame, QStringLiteral("Preço Venda R$"), QRect(169, 10, 126, 30),
                                   makeFont("Arial", 16), kNavy);
    priceLabel->setObjectName(QStringLiteral("LabelDBEdit8"));

    for (const ButtonSpec &entry : kButtons) {
        auto *b = new QPushButton(QString::fromUtf8(entry.caption), this);
        b->setObjectName(QString::fromLatin1(entry.name));
        b->setGeometry(entry.geometry);
        b->setFont(makeFont("Arial", 13, entry.bold));
        colourText(b, entry.colour);
        b->setAutoDefault(false);
        // Only the record's fields and the specifications button take Tab.
        if (QLatin1String(entry.name) != QLatin1String("BitBtn6") &&
            QLatin1String(entry.name) != QLatin1String("BitBtnUltimaCompra"))
            b->setFocusPolicy(Qt::ClickFocus);
    }
    BotFecharComp = findChild<QPushButton *>(QStringLiteral("BotFecharComp"));
    botgradecomp = findChild<QPushButton *>(QStringLiteral("botgradecomp"));
    BotPesqcomp = findChild<QPushButton *>(QStringLiteral("BotPesqcomp"));
    botsinonimos = findChild<QPushButton *>(QStringLiteral("botsinonimos"));
    BotIncompat = findChild<QPushButton *>(QStringLiteral("BotIncompat"));
    BotItens = findChild<QPushButton *>(QStringLiteral("BotItens"));
    BotFichaTec = findChild<QPushButton *>(QStringLiteral("BotFichaTec"));
    BitBtn6 = findChild<QPushButton *>(QStringLiteral("BitBtn6"));
    BitBtnUltimaCompra = findChild<QPushButton *>(QStringLiteral("BitBtnUltimaCompra"));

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

namespace {

bool isEnter(const QKeyEvent *e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// On to the next control that Tab would reach.
void moveOn(QWidget *from)
{
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(from, &tab);
}

} // namespace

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
    connect(DBEdit1, &DBEdit::entered, this, [this] {
        if (m_redirecting)
            return;
        const QString normalized = normalizeDescription(DBEdit1->text());
        if (normalized != DBEdit1->text())
            DBEdit1->setEditedText(normalized);
        DBEdit1->selectAll();
        DBEdit1->setReadOnlyField(true);
    });

    connect(DBCBUnid, &DBComboBox::exited, this, [this] {
        if (m_redirecting)
            return;
        const auto paired = pairedSaleUnit(DBCBUnid->currentText(), DBCBUnidVenda->currentText());
        const DatasetState state = m_vehicles->state();
        if (paired && (state == DatasetState::Insert || state == DatasetState::Edit))
            m_vehicles->setValue(QStringLiteral("UNID_VENDA"), *paired);
    });

    connect(DBEdit2, &DBEdit::exited, this, [this] {
        if (m_redirecting)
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
    });
    connect(DBEdit5, &DBEdit::exited, this, [this] {
        if (m_redirecting)
            return;
        if (!hasFinancialRight()) {
            redirect(DBCBUnid);
            return;
        }
        recompute();
    });
    connect(DBEdit6, &DBEdit::exited, this, [this] {
        if (!m_redirecting)
            recompute();
    });
    connect(DBEdit9, &DBEdit::exited, this, [this] {
        if (m_redirecting)
            return;
        recompute();
        const QString left = m_leftText.value(DBEdit9);
        if (correctionFactorOnLeave(left) != left)
            DBEdit9->setEditedText(correctionFactorOnLeave(left));
    });
    connect(DBDensidade, &DBEdit::exited, this, [this] {
        if (m_redirecting)
            return;
        const QString left = m_leftText.value(DBDensidade);
        if (densityOnLeave(left) != left)
            DBDensidade->setEditedText(densityOnLeave(left));
    });

    // Without the financial right the money fields cannot be entered at all.
    for (QWidget *w : QList<QWidget *>{DBEdit2, DBEdit5, DBEdit16, DBComboBox2, DBEdit8, DBEdit9, DBDensidade})
        w->installEventFilter(this);
    for (DBEdit *edit : {DBEdit2, DBEdit5, DBEdit16, DBEdit8}) {
        connect(edit, &DBEdit::entered, this, [this] {
            if (!m_redirecting && !hasFinancialRight())
                redirect(DBCBUnid);
        });
    }
    connect(DBComboBox2, &DBComboBox::entered, this, [this] {
        if (m_redirecting)
            return;
        if (!hasFinancialRight())
            redirect(DBCBUnid);
    });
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

QList<QWidget *> PainelComponentes::recordFields() const
{
    // The order of the record-field lock: the description first.
    return {DBEdit1, DBEdit2, DBEdit5, DBEdit6, DBEdit8, DBEdit25, DBEdit90, DBEdit50, DBCBUnid, DBCBUnidVenda,
            DBEdit9, DBDensidade, DBEdit16, DBComboBox2};
}

QList<QPushButton *> PainelComponentes::mainButtons() const
{
    return {BotFecharComp, botgradecomp, BotPesqcomp, BotIncompat, BotItens, BotFichaTec, botsinonimos,
            BitBtnUltimaCompra};
}

} // namespace cadv

#pragma once

#include "gui/kit/PanelKit.h"
#include "gui/kit/ContextHelp.h"
#include "gui/kit/PanelDeclaration.h"

#include <QFrame>
#include <QHash>
#include <QStringList>
#include <functional>
#include <span>

class QPushButton;
class QLabel;

namespace cadv {

class CachedDataset;
class DBEdit;
class DBComboBox;
class DBNavigator;

// The record panel: the current vehicle field by field, the record
// navigator and the buttons that open the other panels. It fills the main
// window; its controls sit at fixed positions, in a fixed tab order.
class PainelComponentes : public QFrame {
    Q_OBJECT
public:
    PainelComponentes(CachedDataset *vehicles, QWidget *parent);

    DBNavigator *DBNavigator1 = nullptr;
    DBEdit *DBEdit1 = nullptr;  // COMPONENTE
    DBEdit *DBEdit50 = nullptr; // CODIGO
    DBEdit *DBEdit2 = nullptr;  // CUSTOUNITR
    DBEdit *DBEdit5 = nullptr;  // MULTIPLICADOR
    DBComboBox *DBCBUnid = nullptr;
    DBComboBox *DBCBUnidVenda = nullptr;
    DBEdit *DBEdit6 = nullptr;  // DIVISORUNID
    DBEdit *DBEdit25 = nullptr; // ESTOQUECRITICO
    DBEdit *DBEdit90 = nullptr; // ESTOQUEMAXIMO
    DBEdit *DBEdit9 = nullptr;  // FATORCORRECAO
    DBEdit *DBDensidade = nullptr;
    DBEdit *DBEdit16 = nullptr; // CUSTOFIXO
    DBComboBox *DBComboBox2 = nullptr; // USAR_FORMPRECO
    DBEdit *DBEdit8 = nullptr;  // PRECOR
    QPushButton *BotFecharComp = nullptr;
    QPushButton *botgradecomp = nullptr;
    QPushButton *BotPesqcomp = nullptr;
    QPushButton *botsinonimos = nullptr;
    QPushButton *BotIncompat = nullptr;
    QPushButton *BotItens = nullptr;
    QPushButton *BotFichaTec = nullptr;
    QPushButton *BitBtn6 = nullptr;
    QPushButton *BitBtnUltimaCompra = nullptr;
    QLabel *descriptionLabel = nullptr;

    // One row per field of the record: everything about it is said here, and
    // the tab chain, the record-field lock, the Enter keys, the financial
    // filter and the help subjects are read from the rows (see fields()).
    static constexpr int kNotLocked = 0;
    static constexpr int kLockedLast = 1000;
    // The search text sits in the lock between the units and the correction factor.
    static constexpr int kSearchTextLockPlace = 11;
    enum class EnterKey { Ignored, MovesOn };
    using Rule = void (PainelComponentes::*)();
    struct Field {
        kit::FieldSpec decl;   // control name, label, column, display format, geometry
        const char *role;      // what the field holds, beside its control's name
        DBEdit *PainelComponentes::*edit = nullptr; // the member that holds it, if any
        DBComboBox *PainelComponentes::*combo = nullptr; // (a combo when set)
        // Followed by the control of that name in the tab chain; otherwise by
        // the row above it (the first row by the navigator).
        const char *tabAfter = nullptr;
        // Place in the record-field lock, which keeps an order of its own;
        // kNotLocked for a field that stays as it is.
        int lockPlace = kLockedLast;
        bool financial = false; // only with the financial right
        EnterKey enter = EnterKey::MovesOn;
        Rule onEnter = nullptr;   // its own Enter, in place of `enter`
        Rule onEntered = nullptr; // the focus coming in
        Rule onExited = nullptr;  // the focus going out
        const char *help = nullptr; // the manual's subject
        help::Events helpOn = help::On::RightClick;
        // Builds a control that does not sit in the field column.
        QWidget *(PainelComponentes::*build)(const Field &) = nullptr;
        // Its looks beyond the column's, once built.
        void (PainelComponentes::*dress)(QLabel *label) = nullptr;
    };
    static std::span<const Field> fields();
    QWidget *control(const Field &field) const;

    // The action buttons the main-button lock switches, in its order.
    QList<QPushButton *> mainButtons() const;
    // The panel's tab chain from the navigator on.
    QList<QWidget *> tabOrder() const { return m_tabOrder; }
    // What the record-field lock switches, in its order, with `searchText` in its place.
    QList<QWidget *> lockedWithRecord(QWidget *searchText) const;

    // Its help subjects, with the "Ajuda" menu; the panel is always there,
    // so it has no opener and no keys of its own.
    kit::PanelDeclaration declaration();

    // Whether the user may work in the money fields; none until a login says so.
    std::function<bool()> financialRight;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void installFieldRules();
    void connectRules(const Field &field, QWidget *control);
    void enterDescription();
    void enterUsagePreference();
    void enteredDescription();
    void enteredMoneyField();
    void leftStockUnit();
    void leftUnitCost();
    void leftMultiplier();
    void leftUnitDivisor();
    void leftCorrectionFactor();
    void leftDensity();
    QWidget *buildSalePrice(const Field &field);
    void dressDescription(QLabel *label);
    void dressCode(QLabel *label);
    void dressUsagePreference(QLabel *label);
    bool hasFinancialRight() const { return financialRight && financialRight(); }
    bool isPriceField(QObject *o) const;
    void recompute();
    void redirect(QWidget *target);
    bool leftByUser(const QWidget *field) const;
    bool leftWithFinancialRight(const QWidget *field);

    CachedDataset *m_vehicles;
    QList<QWidget *> m_tabOrder;
    // The control of each row of fields(), by its place there.
    QList<QWidget *> m_controls;
    // What each field showed when the focus left it, before the row took it.
    QHash<QObject *, QString> m_leftText;
    bool m_redirecting = false;
};

} // namespace cadv

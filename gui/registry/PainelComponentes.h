#pragma once

#include <QFrame>
#include <QHash>
#include <QStringList>
#include <functional>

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

    // The action buttons the main-button lock switches, in its order.
    QList<QPushButton *> mainButtons() const;
    // The fields whose Enter key moves on, in tab order.
    QList<QWidget *> tabOrder() const { return m_tabOrder; }

    // Whether the user may work in the money fields; none until a login says so.
    std::function<bool()> financialRight;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void installFieldRules();
    bool hasFinancialRight() const { return financialRight && financialRight(); }
    bool isPriceField(QObject *o) const;
    void recompute();
    void redirect(QWidget *target);
    bool leftByUser(const QWidget *field) const;

    CachedDataset *m_vehicles;
    QList<QWidget *> m_tabOrder;
    // What each field showed when the focus left it, before the row took it.
    QHash<QObject *, QString> m_leftText;
    bool m_redirecting = false;
};

} // namespace cadv

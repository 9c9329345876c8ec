#pragma once

#include "core/suite/SuiteConfig.h"
#include "core/rules/VehicleRules.h"
#include "core/rules/LoginCheck.h"
#include "gui/kit/KeyRouter.h"
#include "gui/kit/PanelHost.h"

#include <QColor>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>

class QPushButton;
class QTimer;
class QMenu;
class QShortcut;

namespace cadv {

class TDM;
class TDM2;
class PainelComponentes;
class PainelLogin;
class SubPanel;
class Panel9;
class pnlTabelaComp;
class PainelDCB;
class PainelIncompat;
class PainelItens;
class PickList;
class PainelFichaTecnica;
class pnl_UltimaCompra;
class PainelEspecificacoes;
class PainelSinonimos;
class SearchHitList;

// A colour as the suite stores it: 0x00BBGGRR for an RGB colour (red in the
// low byte), 0xFF000000 plus an index for a system colour.
QColor colourFromValue(qint32 value);

// The program's main window.
class TFormCadCaps : public QWidget, public PanelHost {
    Q_OBJECT
public:
    static QString initialCaption() { return QStringLiteral("  Cadastro de Veículos"); }

    // The creation step: sizes and centres the window and reads the suite
    // configuration next to the executable (or from `configPath`).
    explicit TFormCadCaps(const QString &configPath = {}, QWidget *parent = nullptr);
    ~TFormCadCaps() override;

    bool configMissing() const { return m_configMissing; }
    const SuiteConfig &config() const { return m_config; }
    qint32 screenColour() const { return m_config.screenColour(); }

    // Builds the panels over the data modules; before the window is shown.
    void attach(TDM *dm, TDM2 *dm2);
    TDM *dm() const { return m_dm; }
    VehicleRules *vehicleRules() const { return m_rules.get(); }

    // ---- the four switches of the window's controls
    void mainButtonLock() override;
    void mainButtonUnlock() override;
    void recordFieldLock() override;
    void recordFieldUnlock() override;

    // The last step of the activation: take over a recent login of the suite
    // or offer the login panel. Tests may replace it.
    std::function<void()> loginStep;
    void takeOverOrOfferLogin(const QDateTime &now);
    // A user is in: the record panel is shown and the buttons unlocked.
    void enterWorkingState();
    // Runs the login check on what the login panel holds.
    void checkLoginPanel();
    int activationCount() const { return m_activations; }

    const LoginState &login() const { return m_login; }
    // The financial right of the user that is in; none until a login.
    bool financialRight() const { return m_login.financialRight; }
    void setFinancialRight(bool held) { m_login.financialRight = held; }

    // The Esc binding of "&Fechar": on from a login, off while the search
    // box is open.
    void setCloseOnEscape(bool on) override { m_keys.setCloseBinding(on); }
    bool closeOnEscape() const { return m_keys.closeBinding(); }
    // The button Esc presses now, if any: the open panel's cancel button,
    // else "&Fechar" while its binding is on.
    QPushButton *cancelButton() const { return m_keys.escapeButton(); }
    KeyRouter &keys() { return m_keys; }

    PainelComponentes *PainelComponentes_ = nullptr;
    PainelLogin *PainelLogin_ = nullptr;
    // The panels that the record panel hides until their screens open them.
    pnlTabelaComp *pnlTabelaComp_ = nullptr;
    PainelDCB *PainelDCB_ = nullptr;
    Panel9 *Panel9_ = nullptr;
    SearchHitList *PainelPesqComp_ = nullptr;
    SearchHitList *PainelPesqSino_ = nullptr;
    PainelSinonimos *PainelSinonimos_ = nullptr;
    PainelIncompat *PainelIncompat_ = nullptr;
    PickList *PainelOpCompIncom_ = nullptr;
    PainelItens *PainelItens_ = nullptr;
    PickList *PainelOpCompItens_ = nullptr;
    PainelFichaTecnica *PainelFichaTecnica_ = nullptr;
    PainelEspecificacoes *PainelEspecificacoes_ = nullptr;
    pnl_UltimaCompra *pnl_UltimaCompra_ = nullptr;
    QTimer *Timer1 = nullptr;
    QMenu *PopupMenu1 = nullptr; // "Ajuda"
    QTimer *Timer3 = nullptr;

    // PanelHost
    bool recordPanelVisible() const override;
    void prepareDescriptionForInsert() override;
    void prepareDescriptionForEdit() override;
    void focusDescription() override;
    void showMessage(const QString &text) override;
    void busy(bool on) override;
    void setRecordNavigatorEnabled(bool enabled) override;
    QList<QWidget *> switchedControls() const override;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void runActivationSteps();
    QList<QWidget *> recordFieldControls() const;
    // Stores what is pending; a change the server refused is kept on
    // screen unless the user agrees to drop it. False: stay open.
    bool mayClose();

    SuiteConfig m_config;
    bool m_configMissing = false;
    TDM *m_dm = nullptr;
    TDM2 *m_dm2 = nullptr;
    std::unique_ptr<VehicleRules> m_rules;
    KeyRouter m_keys;
    bool m_activated = false;
    LoginState m_login;
    int m_activations = 0;
};

} // namespace cadv

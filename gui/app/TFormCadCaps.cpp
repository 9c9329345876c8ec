/*
 * Main window of the vehicle registry. The constructor reads the suite configuration; attach()
 * then builds the panels over the two data modules and wires keys, help and login; the first
 * activation opens the vehicles, paints the configured colour and either takes over a recent login
 * or shows the login panel. Lock helpers move the record fields and main buttons between the login
 * and the working state. Closing settles a pending insert or edit first, asking before it discards
 * one, then closes the datasets. Until attach() runs, activation and closing skip every data step.
 */
#include "gui/app/TFormCadCaps.h"

#include "core/data/CachedDataset.h"
#include "gui/controls/DBComboBox.h"
#include "gui/controls/DBEdit.h"
#include "gui/controls/DBNavigator.h"
#include "gui/base/ErrorReport.h"
#include "gui/base/Messages.h"
#include "gui/kit/LookupCombo.h"
#include "gui/kit/PanelKit.h"
#include "gui/kit/SubPanel.h"
#include "gui/lists/PainelSinonimos.h"
#include "gui/lists/Panel9.h"
#include "gui/lists/PainelIncompat.h"
#include "gui/lists/PainelItens.h"
#include "gui/lists/PainelFichaTecnica.h"
#include "gui/lists/pnl_UltimaCompra.h"
#include "gui/lists/PainelEspecificacoes.h"
#include "gui/lists/SearchHitList.h"
#include "core/suite/SuitePaths.h"
#include "core/data/TDM.h"
#include "gui/login/PainelLogin.h"
#include "core/suite/SharedLoginFiles.h"
#include "core/rules/WorkstationClaim.h"
#include "gui/registry/PainelComponentes.h"
#include "gui/registry/PainelDCB.h"
#include "gui/registry/pnlTabelaComp.h"
#include "gui/kit/ContextHelp.h"
#include "gui/manual/TForm2.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QKeyEvent>
#include <QTimer>

namespace cadv {

// A value whose high byte is 0xFF names a palette role by its low byte; any other value holds red
// in the low byte, green in the next and blue in the third, its high byte ignored: 0x00FF8000
// gives red 0, green 128, blue 255.
QColor colourFromValue(qint32 value)
{
    const auto v = static_cast<quint32>(value);
    if ((v & 0xFF000000u) == 0xFF000000u) {
        const QPalette pal = QApplication::palette();
        switch (v & 0xFFu) {
        case 15: // button face
            return pal.color(QPalette::Button);
        case 24: // tooltip background
            return pal.color(QPalette::ToolTipBase);
        case 23: // tooltip text
            return pal.color(QPalette::ToolTipText);
        case 5: // window
            return pal.color(QPalette::Base);
        case 8: // window text
            return pal.color(QPalette::WindowText);
        // Any role number not listed takes the window background.
        default:
            return pal.color(QPalette::Window);
        }
    }
    return QColor(static_cast<int>(v & 0xFFu), static_cast<int>((v >> 8) & 0xFFu), static_cast<int>((v >> 16) & 0xFFu));
}

using kit::paint;

TFormCadCaps::TFormCadCaps(const QString &configPath, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormCadCaps"));
    setWindowTitle(initialCaption());
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(8);
    setFont(f);
    // Button face until the first activation paints the configured screen colour.
    paint(this, colourFromValue(SuiteConfig::ButtonFace));
    resize(800, 600);
    // With no primary screen the window keeps its default position.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    const QString path = configPath.isEmpty() ? paths::programDirectory() + SuiteConfig::fileName() : configPath;
    std::optional<SuiteConfig::ReadError> error;
    // Only a missing file is remembered, and runProgram quits on it; a read error is reported here
    // but does not stop the construction.
    m_configMissing = m_config.readFile(path, &error) == SuiteConfig::FileStatus::Missing;
    if (error)
        reportError(error->typeName, error->message);

    // Both timers stay stopped until attach() starts them, every 3 s and 2 s.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setInterval(2000);
}

TFormCadCaps::~TFormCadCaps() = default;

void TFormCadCaps::attach(TDM *dm, TDM2 *dm2)
{
    m_dm = dm;
    m_dm2 = dm2;
    // The record panel comes first and stays hidden: the sub-panels below take it and its buttons
    // as arguments, and the first activation shows it.
    PainelComponentes *p = PainelComponentes_ = new PainelComponentes(&dm->Componentes, this);
    p->financialRight = [this] { return m_login.financialRight; };
    p->setGeometry(rect());
    p->hide();
    // The panels of the window, each over the datasets it shows; their
    // openers, keys, locks and help come from their declarations.
    const QList<SubPanel *> panels = {
        pnlTabelaComp_ = new pnlTabelaComp(&dm->Componentes, this, p),
        PainelDCB_ = new PainelDCB(&dm2->DCB, &dm->Componentes, p, this, p),
        Panel9_ = new Panel9({dm->Componentes, dm->CompNome, dm->SinoNome}, this, p->BotPesqcomp, p),
        PainelSinonimos_ = new PainelSinonimos({dm->Sinonimos, dm->Componentes, dm->SQLQuery1}, this, p),
        PainelIncompat_ = new PainelIncompat(&dm->Incompat, &dm->Componentes, &dm->CompNome, this, p),
        PainelItens_ = new PainelItens(&dm->ItensAss, &dm->Componentes, &dm->CompNome, this, p),
        PainelFichaTecnica_ = new PainelFichaTecnica(&dm->Componentes, this, p),
        PainelEspecificacoes_ = new PainelEspecificacoes(&dm->Ensaios, &dm->Componentes, this, Timer1, Timer3, p),
        pnl_UltimaCompra_ = new pnl_UltimaCompra(
            &dm->CDS_SQLDataSet1,
            {p->botgradecomp, p->botsinonimos, p->BotIncompat, p->BitBtnUltimaCompra, p->BotItens, p->BotFichaTec},
            p->BitBtnUltimaCompra, p->DBEdit1, p),
        PainelLogin_ = new PainelLogin(this),
    };
    // These come out of panels built just above, so they must follow the list.
    PainelPesqComp_ = Panel9_->PainelPesqComp;
    PainelPesqSino_ = Panel9_->PainelPesqSino;
    PainelOpCompIncom_ = PainelIncompat_->pickList();
    PainelOpCompItens_ = PainelItens_->pickList();

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    connect(PopupMenu1->addAction(QStringLiteral("Ajuda")), &QAction::triggered, this,
            guard([] { help::openManual(); }));
    // The record panel's declaration goes in first, then each sub-panel's in list order, all into
    // the same key router and help menu.
    kit::compose(p->declaration(), m_keys, p, PopupMenu1);
    for (SubPanel *panel : panels)
        kit::compose(panel->declaration(), m_keys, p, PopupMenu1);
    // The opener reads m_dm when the manual is asked for, so the data module must outlive the
    // window.
    help::setManualOpener([this] { TForm2::openManual(&m_dm->Tutorial, &m_dm->SQLQueryTutorial, this); });

    // The sheet keeps the vehicle in edit state; the user may still move on.
    p->DBNavigator1->setMovesWhileChanging(true);
    connect(PainelLogin_->BotCancSenha, &QPushButton::clicked, this, guard([this] {
        PainelLogin_->hide();
        close();
    }));
    // Enter in the login panel as well as its button.
    connect(PainelLogin_, &PainelLogin::loginRequested, this, guard([this] { checkLoginPanel(); }));
    // Run by the first activation, which takes the time only then.
    loginStep = [this] { takeOverOrOfferLogin(QDateTime::currentDateTime()); };
    connect(p->BotFecharComp, &QPushButton::clicked, this, guard([this] { close(); }));
    m_keys.setCloseButton(p->BotFecharComp);

    m_rules = std::make_unique<VehicleRules>(dm->Componentes, dm->SQLQuery1, this);

    // The QC panel listens to both: Timer1 re-reads its list, Timer3 gives
    // back its colour.
    Timer1->start();
    Timer3->start();
}

// ---------------------------------------------------------------- switches

void TFormCadCaps::mainButtonLock()
{
    for (QPushButton *b : PainelComponentes_->mainButtons())
        b->setEnabled(false);
}

void TFormCadCaps::mainButtonUnlock()
{
    for (QPushButton *b : PainelComponentes_->mainButtons())
        b->setEnabled(true);
}

QList<QWidget *> TFormCadCaps::recordFieldControls() const
{
    return PainelComponentes_->lockedWithRecord(Panel9_->NomeComponente);
}

void TFormCadCaps::recordFieldLock()
{
    const QList<QWidget *> fields = recordFieldControls();
    // The first control stays usable and the rest are locked; first() needs a non-empty list. The
    // synonyms button works the other way round from the fields.
    fields.first()->setEnabled(true);
    for (qsizetype i = 1; i < fields.size(); ++i)
        fields[i]->setEnabled(false);
    PainelComponentes_->botsinonimos->setEnabled(true);
}

void TFormCadCaps::recordFieldUnlock()
{
    for (QWidget *w : recordFieldControls())
        w->setEnabled(true);
    PainelComponentes_->botsinonimos->setEnabled(false);
}

// ---------------------------------------------------------------- vehicle screen

bool TFormCadCaps::recordPanelVisible() const
{
    return PainelComponentes_ && PainelComponentes_->isVisible();
}

void TFormCadCaps::prepareDescriptionForInsert()
{
    DBEdit *d = PainelComponentes_->DBEdit1;
    if (d->isEnabled() && d->isVisible()) {
        d->setFocus();
        d->setReadOnlyField(false);
    }
}

void TFormCadCaps::prepareDescriptionForEdit()
{
    DBEdit *d = PainelComponentes_->DBEdit1;
    if (d->isEnabled() && d->isVisible()) {
        d->setReadOnlyField(false);
        d->setFocus();
    }
}

void TFormCadCaps::focusDescription()
{
    DBEdit *d = PainelComponentes_->DBEdit1;
    if (d->isEnabled() && d->isVisible())
        d->setFocus();
}

void TFormCadCaps::setRecordNavigatorEnabled(bool enabled)
{
    PainelComponentes_->DBNavigator1->setEnabled(enabled);
}

QList<QWidget *> TFormCadCaps::switchedControls() const
{
    QList<QWidget *> controls = recordFieldControls();
    for (QPushButton *b : PainelComponentes_->mainButtons())
        controls << b;
    controls << PainelComponentes_->DBNavigator1;
    return controls;
}

void TFormCadCaps::showMessage(const QString &text)
{
    // What leaving the description had to say comes first.
    if (PainelDCB_)
        PainelDCB_->tellPendingNotice();
    // Blocks until the user dismisses the box.
    Messages::instance().show(Messages::Kind::Information, text);
}

void TFormCadCaps::busy(bool on)
{
    // The override cursor stacks: every busy(true) needs its own busy(false), or the wait cursor
    // stays.
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------------- activation and closing

bool TFormCadCaps::event(QEvent *e)
{
    // The base class handles the event first; its result is returned unchanged.
    const bool result = QWidget::event(e);
    // Modal boxes and dialogs give the focus back without a new activation:
    // the steps run when the window first receives it.
    if (e->type() == QEvent::WindowActivate && !m_activated && m_dm) {
        // Set before the steps so no activation during them starts them again; a failure clears it
        // and the next activation retries them all.
        m_activated = true;
        runActivationSteps();
    }
    return result;
}

void TFormCadCaps::runActivationSteps()
{
    ++m_activations;
    try {
        m_dm->Componentes.open();
        const QColor colour = colourFromValue(screenColour());
        paint(PainelComponentes_, colour);
        paint(this, colour);
        PainelComponentes_->show();
        // The fields and the main buttons stay locked until the login step unlocks them.
        recordFieldLock();
        fillFromDataset(m_dm->Unidades, QStringLiteral("UNIDADE"),
                        {PainelComponentes_->DBCBUnid, PainelComponentes_->DBCBUnidVenda});
        mainButtonLock();
        if (loginStep)
            loginStep();
    } catch (const std::exception &e) {
        // The window stays as far as the steps got.
        m_activated = false;
        reportError(e);
    }
}

void TFormCadCaps::takeOverOrOfferLogin(const QDateTime &now)
{
    const SharedLoginFiles files;
    // The stored name is kept even when the login is not recent, and whether or not its rights are
    // taken over.
    const RecentLoginAnswer answer = files.recentLogin(m_config.autoLogoffMinutes(), now);
    bool loginNeeded = true;
    if (answer.login) {
        m_login.currentUser = answer.login->storedUser;
        m_login.plainUserName = answer.login->plainName;
    }
    // A non-empty text from takeOverRights leaves the login needed.
    if (answer.recent && answer.login)
        loginNeeded = takeOverRights(m_dm->Usuarios, answer.login->storedUser, answer.login->plainName, m_login).isEmpty();

    // The skip marker bypasses the login whatever the files say; either way the activity is
    // stamped with the same moment.
    if (skipLoginMarkerPresent() || !loginNeeded) {
        files.stampActivity(now);
        PainelLogin_->hide();
        PainelLogin_->EditNome->clear();
        m_keys.setCloseBinding(true);
        PainelComponentes_->DBNavigator1->setEnabled(true);
        PainelComponentes_->DBEdit1->setEnabled(true);
        PainelComponentes_->DBEdit1->setFocus();
        mainButtonUnlock();
        return;
    }
    // Offered name: the system user, cut to the 60 characters a stored user holds.
    m_login.currentUser = operatingSystemUserName().left(60);
    PainelLogin_->EditNome->setText(m_login.currentUser);
    PainelLogin_->setGeometry(152, 109, 331, 130);
    PainelLogin_->show();
    PainelLogin_->raise();
    if (PainelLogin_->EditNome->isEnabled() && PainelLogin_->EditNome->isVisible())
        PainelLogin_->EditNome->setFocus();
    PainelComponentes_->DBNavigator1->setEnabled(false);
    PainelComponentes_->DBEdit1->setEnabled(false);
    PainelComponentes_->hide();
}

void TFormCadCaps::checkLoginPanel()
{
    const LoginResult result =
        checkLogin(m_dm->Usuarios, PainelLogin_->EditNome->text(), PainelLogin_->EditSenhaU->text(), m_login);
    // Refused: the message is shown and the field it names takes the focus, leaving the panel up
    // for another try.
    if (result.outcome != LoginResult::Outcome::In) {
        showMessage(result.message);
        (result.focus == LoginResult::Focus::Password ? PainelLogin_->EditSenhaU : PainelLogin_->EditNome)->setFocus();
        return;
    }
    PainelComponentes_->show();
    PainelLogin_->hide();
    PainelLogin_->EditNome->clear();
    PainelLogin_->EditSenhaU->clear();
    // Working state comes before the workstation claim, so its messages appear over the record
    // panel.
    enterWorkingState();

    const WorkstationClaimResult claim = claimWorkstation(m_dm->Estacoes, m_login.currentUser, QDateTime::currentDateTime());
    if (!claim.message.isEmpty())
        showMessage(claim.message);
    if (claim.claimed())
        setWindowTitle(claim.caption);
    // Without a work area the window closes even after a good login, and only once the message has
    // been read.
    if (claim.databaseName.isEmpty()) {
        showMessage(QStringLiteral("Não foi identificada uma área de trabalho para o usuáro ") + m_login.currentUser);
        close();
    }
}

void TFormCadCaps::enterWorkingState()
{
    PainelComponentes_->show();
    PainelLogin_->hide();
    m_keys.setCloseBinding(true);
    PainelComponentes_->DBNavigator1->setEnabled(true);
    PainelComponentes_->DBEdit1->setEnabled(true);
    PainelComponentes_->DBEdit1->setFocus();
    mainButtonUnlock();
}

void TFormCadCaps::keyPressEvent(QKeyEvent *event)
{
    // Enter and Esc that no control and no panel used.
    if (m_keys.route(event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

namespace {

bool changing(const CachedDataset &d)
{
    return d.state() == DatasetState::Insert || d.state() == DatasetState::Edit;
}

} // namespace

bool TFormCadCaps::mayClose()
{
    CachedDataset &vehicles = m_dm->Componentes;
    // Only an insert or edit in progress needs settling; browsing closes at once.
    if (!changing(vehicles))
        return true;
    // As the before-close rule would: post and store it; a refusal is told
    // there and leaves the values on screen.
    try {
        // A refused post is told, not thrown, and leaves the dataset still changing, which the
        // next check catches.
        vehicles.post();
    } catch (const std::exception &e) {
        tellFailure(e);
    }
    if (!changing(vehicles))
        return true;
    const QString question =
        QStringLiteral("As alterações do veículo \"%1\" (código %2) não foram gravadas.\n"
                       "Deseja descartá-las e fechar o cadastro?")
            .arg(vehicles.text(QStringLiteral("COMPONENTE")).trimmed(), vehicles.text(QStringLiteral("CODIGO")));
    // Answering no keeps the window and the values open.
    if (!Messages::instance().ask(question))
        return false;
    vehicles.cancel();
    return true;
}

void TFormCadCaps::closeEvent(QCloseEvent *event)
{
    // A window whose pending change could not be settled stays open with it.
    bool may = true;
    // guarded() gives false when mayClose threw, and the close is refused then too; a window never
    // attached closes directly.
    if (m_dm && !(guarded([&] { may = mayClose(); }) && may)) {
        event->ignore();
        return;
    }
    if (m_dm) {
        // The vehicles' before-close rule stores what is pending first.
        try {
            // Vehicles first, since their before-close rule stores what is pending; a throw skips
            // the remaining closes but the window still closes.
            m_dm->Componentes.close();
            m_dm2->DCB.close();
            m_dm2->CotDolar.close();
        } catch (const std::exception &e) {
            reportError(e);
        }
    }
    event->accept();
}

} // namespace cadv

#include "gui/registry/PainelDCB.h"

#include "core/data/CachedDataset.h"
#include "core/rules/DcbLookup.h"
#include "gui/base/ErrorReport.h"
#include "gui/base/Messages.h"
#include "gui/controls/DBEdit.h"
#include "gui/controls/DBGrid.h"
#include "gui/controls/DBNavigator.h"
#include "gui/kit/PanelHost.h"
#include "gui/registry/PainelComponentes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <utility>

namespace cadv {

const QString PainelDCB::EmptyDescriptionMessage = QStringLiteral("Favor digitar a Descrição do Produto.");
const QString PainelDCB::SaveFailedMessage =
    QStringLiteral("Não foi possível salvar Código DCB no Cadastro de DM.Componentes.");

namespace {

const kit::ListPanelSpec kSpec{
    .name = "PainelDCB",
    .title = "Descrição Padrão e Código DCB",
    .geometry = {12, 68, 760, 471},
    .gridName = "DBGrid1",
    .gridGeometry = {10, 67, 738, 346},
    .columns = {{"DESCRICAO", "Descrição", 324, "", true},
                {"DCB", "", 0, "", true},
                {"GRUPO", "Grupo", 70},
                {"UNIDADE", "Unidade", 54},
                {"DOSEMIN", "Dose Mín.", 62},
                {"DOSEMAX", "Dose Máx.", 62},
                {"FC", "Fat. Corr.", 56}},
    // Typing is allowed, but the list is closed without saving.
    .editable = true,
    .buttons = {{"BitBtn1", "&Voltar", {562, 32, 185, 29}, kit::kRed, true},
                {"BitBtn4", "Usar Código &DCB", {164, 423, 446, 32}, kit::kNavy, true}},
    .cancelButton = "BitBtn1",
    // The locks are the panel's own: see open() and close().
    .lock = {.mainButtons = false},
};

bool changing(const CachedDataset &d)
{
    return d.state() == DatasetState::Insert || d.state() == DatasetState::Edit;
}

// Runs a step once the next mouse release has reached its control and done
// what it does there (a button's click included), then goes.
class AfterMouseRelease : public QObject {
public:
    AfterMouseRelease(std::function<void()> step, QObject *parent) : QObject(parent), m_step(std::move(step))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // At the control, past the window's choice of it.
        if (event->type() == QEvent::MouseButtonRelease && watched->isWidgetType() && m_step) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, parent(), std::exchange(m_step, {}));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_step;
};

} // namespace

PainelDCB::PainelDCB(CachedDataset *dcb, CachedDataset *vehicles, PainelComponentes *record, PanelHost *host,
                     QWidget *parent)
    : ListPanel(kSpec, dcb, host, parent),
      DBGrid1(grid()),
      BitBtn1(button("BitBtn1")),
      BitBtn4(button("BitBtn4")),
      m_vehicles(vehicles),
      m_record(record)
{
    kit::paint(this, QApplication::palette().color(QPalette::ToolTipBase));
    titleBar()->setFont(kit::makeFont("Arial", 13, true));
    EditDescr = new QLineEdit(body());
    EditDescr->setObjectName(QStringLiteral("EditDescr"));
    EditDescr->setGeometry(12, 33, 340, 25);
    EditDescr->setFont(kit::makeFont("Arial", 15));
    EditDescr->installEventFilter(this);
    DBGrid1->installEventFilter(this);
    QWidget::setTabOrder(EditDescr, DBGrid1);

    connect(EditDescr, &QLineEdit::textChanged, this, &PainelDCB::positionByName);
    connect(BitBtn1, &QPushButton::clicked, this, guard([this] { close(); }));
    connect(BitBtn4, &QPushButton::clicked, this, guard([this] { useCode(); }));
    if (m_record) {
        m_watchedLabel = m_record->descriptionLabel;
        m_watchedDescription = m_record->DBEdit1;
        m_record->descriptionLabel->installEventFilter(this);
        m_record->DBEdit1->installEventFilter(this);
        connect(m_record->DBEdit1, &DBEdit::exited, this, guard([this] { descriptionLeft(); }));
    }
}

bool PainelDCB::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditDescr && event->type() == QEvent::KeyPress && kit::isEnter(static_cast<QKeyEvent *>(event))) {
        DBGrid1->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // Seen before the field's own leave rules, which run the description's.
    if (watched == m_watchedDescription && event->type() == QEvent::FocusOut)
        m_leftByMouse = static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason;
    if (watched == DBGrid1 && event->type() == QEvent::FocusIn)
        BitBtn4->setEnabled(true);
    if (watched == m_watchedLabel && event->type() == QEvent::MouseButtonDblClick) {
        open();
        return true;
    }
    return ListPanel::eventFilter(watched, event);
}

void PainelDCB::open()
{
    CachedDataset &dcb = *dataset();
    try {
        dcb.open();
    } catch (const std::exception &e) {
        reportError(e);
        return;
    }
    setGeometry(12, 68, 760, 471);
    show();
    raise();
    host()->recordFieldLock();
    host()->mainButtonLock();
    // Two changes, so that the list moves even when the description is the
    // text already there.
    EditDescr->setText(QStringLiteral(" "));
    EditDescr->setFocus(Qt::OtherFocusReason);
    EditDescr->setText(m_record ? m_record->DBEdit1->text() : m_vehicles->text(QStringLiteral("COMPONENTE")));
    BitBtn4->setEnabled(false);
}

kit::PanelDeclaration PainelDCB::declaration()
{
    kit::PanelDeclaration d = ListPanel::declaration();
    d.locks = {.mainButtons = true, .recordFields = true};
    return d;
}

void PainelDCB::positionByName(const QString &text)
{
    CachedDataset &dcb = *dataset();
    if (!dcb.isOpen())
        return;
    try {
        dcb.findNearest(text);
    } catch (const std::exception &e) {
        tellFailure(e);
    }
}

void PainelDCB::close()
{
    host()->recordFieldUnlock();
    // A vehicle still being changed (a refused save, or an edit begun before
    // the list was opened) keeps the main buttons locked until it is posted
    // or cancelled.
    if (!changing(*m_vehicles))
        host()->mainButtonUnlock();
    hide();
    CachedDataset &dcb = *dataset();
    try {
        // What was typed into the list is never stored.
        if (changing(dcb))
            dcb.cancel();
        dcb.close();
    } catch (const std::exception &e) {
        reportError(e);
    }
}

void PainelDCB::useCode()
{
    CachedDataset &dcb = *dataset();
    // With no entry chosen there is no code to give: the vehicle keeps its own.
    if (!dcb.isOpen() || dcb.currentIndex() < 0) {
        close();
        return;
    }
    const QString code = dcb.text(QStringLiteral("DCB"));
    try {
        if (!changing(*m_vehicles))
            m_vehicles->edit();
        m_vehicles->setValue(QStringLiteral("DCB"), code);
        // A refusal of the server is told by the vehicle's own rule and the
        // change stays on screen.
        m_vehicles->post();
    } catch (const std::exception &) {
        Messages::instance().show(Messages::Kind::Error, SaveFailedMessage);
    }
    close();
}

void PainelDCB::descriptionLeft()
{
    if (!m_record || !m_vehicles->isOpen())
        return;
    if (m_record->DBEdit50->text().trimmed().isEmpty())
        return;
    if (m_record->DBEdit1->text().trimmed().isEmpty()) {
        // A box that comes up while the button is held takes the release
        // that ends the click, and the click (the navigator's post, say) is
        // lost. Left by a click, the message waits until the click is over,
        // or until another message comes first.
        if (m_leftByMouse) {
            m_emptyNoticePending = true;
            new AfterMouseRelease([this] { tellPendingNotice(); }, this);
        } else {
            tellEmptyDescription();
        }
        return;
    }
    if (!m_vehicles->text(QStringLiteral("DCB")).trimmed().isEmpty())
        return;
    try {
        fillCodeFromDescription();
    } catch (const std::exception &e) {
        tellFailure(e);
    }
}

void PainelDCB::tellPendingNotice()
{
    if (std::exchange(m_emptyNoticePending, false))
        tellEmptyDescription();
}

void PainelDCB::tellEmptyDescription()
{
    Messages::instance().show(Messages::Kind::Warning, EmptyDescriptionMessage);
    DBEdit *description = m_record->DBEdit1;
    // Once the focus change or the click under way is over, or it would
    // leave again.
    QTimer::singleShot(0, description, [this, description] {
        description->setFocus(Qt::OtherFocusReason);
        // Unless the change was dropped meanwhile (a post of the blank row).
        if (changing(*m_vehicles))
            description->setReadOnlyField(false);
    });
}

void PainelDCB::fillCodeFromDescription()
{
    const QString code = exactDcbCode(*dataset()->connection(), m_vehicles->text(QStringLiteral("COMPONENTE")));
    if (code.isEmpty())
        return;
    // The vehicle is stored at once, an insert or edit of the user's own
    // included. Its edit and post switch the record panel's controls and
    // move the focus: a vehicle that was only being shown leaves the screen
    // as the user had it, an open panel (the search box, the table) with
    // what it had switched, and the focus where the user sent it.
    const bool wasChanging = changing(*m_vehicles);
    const QPointer<QWidget> wentTo = QApplication::focusWidget();
    QList<std::pair<QPointer<QWidget>, bool>> controls;
    for (QWidget *w : host()->switchedControls())
        controls.append({w, w->isEnabled()});
    if (!wasChanging)
        m_vehicles->edit();
    m_vehicles->setValue(QStringLiteral("DCB"), code);
    m_vehicles->post();
    if (changing(*m_vehicles))
        return; // refused: told, and left on screen to correct or cancel
    if (!wasChanging) {
        for (const auto &[w, enabled] : controls) {
            if (w)
                w->setEnabled(enabled);
        }
    }
    if (wentTo && wentTo->isVisible() && wentTo->isEnabled()) {
        if (wentTo != QApplication::focusWidget())
            wentTo->setFocus(Qt::OtherFocusReason);
    } else if (wasChanging) {
        // The field the user went on to is locked with the stored record.
        host()->focusDescription();
    }
}

} // namespace cadv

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
    connect(BitBtn1, &QPushButton::clicked, this, &PainelDCB::close);
    connect(BitBtn4, &QPushButton::clicked, this, &PainelDCB::useCode);
    if (m_record) {
        m_record->descriptionLabel->installEventFilter(this);
        connect(m_record->DBEdit1, &DBEdit::exited, this, &PainelDCB::descriptionLeft);
    }
}

bool PainelDCB::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditDescr && event->type() == QEvent::KeyPress && kit::isEnter(static_cast<QKeyEvent *>(event))) {
        DBGrid1->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (watched == DBGrid1 && event->type() == QEvent::FocusIn)
        BitBtn4->setEnabled(true);
    if (m_record && watched == m_record->descriptionLabel && event->type() == QEvent::MouseButtonDblClick) {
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
    DBEdit *description = m_record->DBEdit1;
    if (description->text().trimmed().isEmpty()) {
        Messages::instance().show(Messages::Kind::Warning, EmptyDescriptionMessage);
        // Once the focus change under way is over, or it would leave again.
        QTimer::singleShot(0, description, [this, description] {
            description->setFocus(Qt::OtherFocusReason);
            // Unless the change was dropped meanwhile (a post of the blank row).
            if (changing(*m_vehicles))
                description->setReadOnlyField(false);
        });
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

void PainelDCB::fillCodeFromDescription()
{
    const QString code = exactDcbCode(*dataset()->connection(), m_vehicles->text(QStringLiteral("COMPONENTE")));
    if (code.isEmpty())
        return;
    // An insert or edit of the user's own takes the code with it when the
    // user stores it: it is not posted from here.
    if (changing(*m_vehicles)) {
        m_vehicles->setValue(QStringLiteral("DCB"), code);
        return;
    }
    // The edit and post of the vehicle's rules switch the record panel's
    // buttons and focus; the screen goes back to where the user had gone,
    // with what an open panel had locked.
    const QPointer<QWidget> wentTo = QApplication::focusWidget();
    QList<std::pair<QPointer<QPushButton>, bool>> buttons;
    for (QPushButton *b : m_record->mainButtons())
        buttons.append({b, b->isEnabled()});
    const bool navigator = m_record->DBNavigator1->isEnabled();
    m_vehicles->edit();
    m_vehicles->setValue(QStringLiteral("DCB"), code);
    m_vehicles->post();
    if (changing(*m_vehicles))
        return; // refused: told, and left on screen to correct or cancel
    for (const auto &[b, enabled] : buttons) {
        if (b)
            b->setEnabled(enabled);
    }
    m_record->DBNavigator1->setEnabled(navigator);
    if (wentTo && wentTo != QApplication::focusWidget() && wentTo->isVisible() && wentTo->isEnabled())
        wentTo->setFocus(Qt::OtherFocusReason);
}

} // namespace cadv

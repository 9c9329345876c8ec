/*
 * Shows the quality-control tests of the current vehicle in a grid and keeps them current. open
 * reads the tests for the vehicle's CODIGO, shows the panel and starts the poll timer. close stops
 * the timer and closes the dataset, so later ticks find it closed. Each tick re-reads the list and
 * reports failures on a warning line above the grid instead of in a box. A right-click saves the
 * row's keys, and the menu item deletes that test.
 */
#include "gui/lists/PainelEspecificacoes.h"

#include "core/data/CachedDataset.h"
#include "core/rules/QualityControl.h"
#include "core/suite/SuitePaths.h"
#include "gui/base/ErrorReport.h"
#include "gui/base/Messages.h"
#include "gui/controls/DBEdit.h"
#include "gui/controls/DBGrid.h"
#include "gui/controls/DBNavigator.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace cadv {

const QColor PainelEspecificacoes::Cream(255, 251, 240);
const QString PainelEspecificacoes::MissingProgramMessage =
    QStringLiteral("Atenção: \"Vantrelo.exe\" não encontrado, favor entrar em contato com a ORQ Sistemas");

namespace {

// The two column widths, 180 and 498, add up to 678, which fits inside the 713-wide grid.
const kit::ListPanelSpec kSpec{
    .name = "PainelEspecificacoes",
    .title = "Especificações para Controle de Qualidade",
    .geometry = {15, 78, 745, 447},
    .gridName = "DBGrid2",
    .gridGeometry = {16, 88, 713, 345},
    .columns = {{"ENSAIO", "Ensaio", 180}, {"ESPECIFICACAO", "Especificação", 498}},
    .buttons = {{"BitBtn8", "Adicionar", {551, 43, 100, 34}, kit::kNavy, true, 16},
                {"BitBtn7", "Voltar", {660, 43, 74, 34}, kit::kRed, true, 16}},
    .opener = "BitBtn6",
    .lock = {.mainButtons = true},
};

} // namespace

PainelEspecificacoes::PainelEspecificacoes(CachedDataset *tests, CachedDataset *vehicles, PanelHost *host,
                                           QTimer *poll, QTimer *colour, QWidget *parent)
    : ListPanel(kSpec, tests, host, parent), m_vehicles(vehicles), m_poll(poll),
      m_programDirectory(paths::programDirectory())
{
    // A sunken frame replaces the raised one that SubPanel sets.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The title is inset 5 and 4 pixels and is 31 high, in place of the default 26-pixel strip.
    setTitleGeometry({5, 4, 736, 31});
    kit::paint(this, Cream);
    // The spec names are looked up in the widgets that ListPanel built from kSpec.
    DBGrid2 = grid();
    BitBtn8 = button("BitBtn8");
    BitBtn7 = button("BitBtn7");

    vehicleField = new DBEdit(body());
    vehicleField->setObjectName(QStringLiteral("DBEditEnsaiosVeiculo"));
    vehicleField->bind(vehicles, QStringLiteral("COMPONENTE"));
    vehicleField->setReadOnlyField(true);
    // The field only displays the vehicle's COMPONENTE: it is read-only and Tab skips it.
    vehicleField->setFocusPolicy(Qt::NoFocus);
    vehicleField->setFrame(false);
    vehicleField->setGeometry(48, 51, 489, 20);
    vehicleField->setFont(kit::makeFont("Arial", 16, true));
    kit::colourText(vehicleField, kit::kNavy);

    // Bound to no dataset: its one button stays disabled.
    refreshNavigator = new DBNavigator(body());
    refreshNavigator->setObjectName(QStringLiteral("DBNavigatorEnsaios"));
    refreshNavigator->setVisibleButtons({DBNavigator::Button::Refresh});
    refreshNavigator->setGeometry(16, 48, 25, 25);

    pollWarning = new QLabel(body());
    pollWarning->setObjectName(QStringLiteral("AvisoEnsaios"));
    // Between the vehicle's line and the list, left of the buttons.
    pollWarning->setGeometry(16, 73, 529, WarningHeight);
    pollWarning->setFont(kit::makeFont("Arial", 12, true));
    kit::colourText(pollWarning, kit::kRed);

    testMenu = new QMenu(this);
    testMenu->setObjectName(QStringLiteral("PopupEnsaios"));
    QAction *remove = testMenu->addAction(QStringLiteral("Excluir este ensaio"));
    connect(remove, &QAction::triggered, this, guard([this] { deleteChosenTest(); }));
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid2, &QWidget::customContextMenuRequested, this,
            guard([this](const QPoint &pos) { showTestMenu(pos); }));

    connect(BitBtn8, &QPushButton::clicked, this, guard([this] { addTests(); }));
    connect(BitBtn7, &QPushButton::clicked, this, guard([this] { close(); }));
    // Either timer may be null; the panel then neither polls nor gets its cream colour back.
    if (poll)
        connect(poll, &QTimer::timeout, this, guard([this] { this->poll(); }));
    if (colour)
        connect(colour, &QTimer::timeout, this, guard([this] { restoreColour(); }));
    // The list follows the vehicle while the panel is open.
    vehicles->afterScroll.add(this, [this](CachedDataset &) {
        // Scrolls while the panel is hidden are ignored, because open reads the list again anyway.
        if (isVisible())
            reopenForCurrentVehicle();
    });
}

void PainelEspecificacoes::reopenForCurrentVehicle()
{
    // A failure here is shown on the warning line, not in a box, because it can happen on every
    // vehicle scroll.
    warn({});
    try {
        qualityControl::openTests(*dataset(), m_vehicles->text(QStringLiteral("CODIGO")));
    } catch (const std::exception &e) {
        warn(QStringLiteral("Os ensaios não puderam ser lidos: %1.").arg(kit::queryFailureReason(e)));
    }
}

void PainelEspecificacoes::open()
{
    try {
        qualityControl::openTests(*dataset(), m_vehicles->text(QStringLiteral("CODIGO")));
    } catch (const std::exception &e) {
        Messages::instance().show(Messages::Kind::Error,
                                  QStringLiteral("Não foi possível mostrar os ensaios de \"%1\": %2.")
                                      .arg(m_vehicles->text(QStringLiteral("COMPONENTE")).trimmed(),
                                           kit::queryFailureReason(e)));
        // If the first read fails the panel stays closed and the poll is not started.
        return;
    }
    // Clears any warning left over from the last time the panel was open.
    warn({});
    ListPanel::open();
    if (m_poll)
        m_poll->start();
}

void PainelEspecificacoes::close()
{
    if (m_poll)
        m_poll->stop();
    ListPanel::close();
    // Once the dataset is closed, poll returns early even if a tick is already queued.
    dataset()->close();
}

void PainelEspecificacoes::addTests()
{
    // The panel takes the button colour while the program runs; the colour timer's tick paints it
    // cream again.
    kit::paint(this, QApplication::palette().color(QPalette::Button));
    const QString program = qualityControl::programPath(m_programDirectory);
    // An empty path means the program was not found, so the user gets an information message, not
    // an error.
    if (program.isEmpty()) {
        Messages::instance().show(Messages::Kind::Information, MissingProgramMessage);
        return;
    }
    // The tests it adds appear with a later tick of the poll.
    if (!qualityControl::startProgram(program, m_vehicles->text(QStringLiteral("CODIGO")))) {
        Messages::instance().show(Messages::Kind::Error,
                                  QStringLiteral("Atenção: não foi possível iniciar o programa \"%1\". Verifique se "
                                                 "ele pode ser executado nesta estação.")
                                      .arg(program));
    }
}

void PainelEspecificacoes::warn(const QString &text)
{
    // A warning longer than a line wraps; the list steps down for its extra
    // lines and takes the room back when the warning clears.
    pollWarning->setText(text);
    kit::fitText(pollWarning, WarningHeight, kSpec.gridGeometry.bottom() - 100);
    // Only the grid's top moves, so the grid shrinks: a warning fitted to 30 pixels moves its top
    // from 88 to 103 and cuts its height from 345 to 330.
    DBGrid2->setGeometry(kSpec.gridGeometry.adjusted(0, pollWarning->height() - WarningHeight, 0, 0));
}

void PainelEspecificacoes::poll()
{
    CachedDataset &tests = *dataset();
    // A closed list, after close or a failed open, is skipped on this tick.
    if (!tests.isOpen())
        return;
    try {
        tests.refresh();
        // A read that succeeds clears a warning from an earlier failed tick.
        warn({});
    } catch (const std::exception &e) {
        // Told once, where the list is; the next tick tries again.
        warn(
            QStringLiteral("A lista de ensaios não está sendo atualizada: %1.").arg(kit::queryFailureReason(e)));
    }
}

void PainelEspecificacoes::restoreColour()
{
    kit::paint(this, Cream);
}

void PainelEspecificacoes::showTestMenu(const QPoint &pos)
{
    // The keys are read now: a poll while the menu is open may insert rows
    // above this one, and the delete must take the test the user pointed at.
    CachedDataset &tests = *dataset();
    int row = DBGrid2->indexAt(pos).row();
    // A click below the last row gives row -1, so the dataset's current row is used instead.
    if (row < 0)
        row = tests.isOpen() ? tests.currentIndex() : -1;
    // Opening the menu outside any row of an open list leaves its only item disabled.
    m_chosen = tests.isOpen() && row >= 0 && row < tests.recordCount();
    if (m_chosen) {
        m_chosenComponent = valueToString(tests.valueAt(row, tests.fieldIndexOrThrow(QStringLiteral("CODIGOCOMP"))));
        // The specification key is kept as a raw Value and handed to deleteTest unchanged.
        m_chosenSpecification = tests.valueAt(row, tests.fieldIndexOrThrow(QStringLiteral("CODIGOESPEC")));
        m_chosenName = valueToString(tests.valueAt(row, tests.fieldIndexOrThrow(QStringLiteral("ENSAIO"))));
    }
    testMenu->actions().constFirst()->setEnabled(m_chosen);
    // The click position is in viewport coordinates, the same ones indexAt used above.
    testMenu->popup(DBGrid2->viewport()->mapToGlobal(pos));
}

void PainelEspecificacoes::deleteChosenTest()
{
    // An empty list has nothing to delete.
    if (!m_chosen)
        return;
    // Cleared first, so the same saved keys are never used for a second delete.
    m_chosen = false;
    CachedDataset &tests = *dataset();
    try {
        qualityControl::deleteTest(*tests.connection(), m_chosenComponent, m_chosenSpecification);
    } catch (const std::exception &e) {
        Messages::instance().show(Messages::Kind::Error,
                                  QStringLiteral("Não foi possível excluir o ensaio \"%1\": %2.")
                                      .arg(m_chosenName, kit::queryFailureReason(e)));
        // When the delete fails the list is not refreshed and the row stays shown.
        return;
    }
    try {
        tests.refresh();
    } catch (const std::exception &) {
        // The next tick of the poll reads the list again.
    }
}

} // namespace cadv

#include "gui/lists/PainelItens.h"

#include "core/data/CachedDataset.h"
#include "gui/base/ErrorReport.h"
#include "gui/controls/DBGrid.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QPushButton>

namespace cadv {

namespace {

const kit::ListPanelSpec kSpec{
    .name = "PainelItens",
    .title = "Itens Associados",
    .geometry = {72, 136, 633, 361},
    .gridName = "GradeItens",
    .gridGeometry = {8, 34, 490, 318},
    .columns = {{"SUBSTANCIA", "Substância", 260},
                {"QUANTIDADE", " % ", 80, "#,##0.00"},
                {.field = "APLICARSOBRE", .title = "Aplicar sobre", .width = 110, .choices = {"Tudo", "Componente"}}},
    .editable = true,
    .alternatingRows = true,
    .buttons = {{"BotFechaItens", "&OK", {508, 318, 115, 31}, kit::kNavy, true}},
    .cancelButton = "BotFechaItens",
    .gridHelp = {"ITENS ASSOCIADOS - Preenchimento dos campos", help::On::MouseMove | help::On::Enter},
    .opener = "BotItens",
    .lock = {.mainButtons = true, .focusDescriptionOnClose = true},
};

const kit::PickListSpec kPick{
    .name = "PainelOpCompItens",
    .geometry = {144, 88, 414, 314},
    .gridName = "GradeOpCompItens",
    .gridGeometry = {8, 34, 398, 234},
    .enterName = "BotEnterOpItens",
    .escName = "BotEscOpItens",
    .columns = {{"COMPONENTE", "", 358}},
};

const SubstanceListRules kRules{
    .vehicleColumn = "CODIGOCOMP",
    .codeColumn = "CODIGODOITEMASS",
    .unitColumn = "UNIDADE",
    // Only this vehicle's rows: other workstations may be typing theirs.
    .cleanUp = "delete from ItensAss where (Substancia is null or Unidade is null) "
               "and CodigoComp = cast(? as varchar(20))",
    .widths = kItemWidths,
    .refuseItself = false,
    .columnAfterChoice = 1,
    .postOnClose = true,
    .okName = "BotFechaItens",
    .rowName = "o item associado",
};

} // namespace

QString PainelItens::helpSubject()
{
    return QString::fromUtf8(kSpec.gridHelp.subject);
}

PainelItens::PainelItens(CachedDataset *items, CachedDataset *vehicles, CachedDataset *components, PanelHost *host,
                         QWidget *parent)
    : SubstanceListPanel(kSpec, kPick, kRules, items, vehicles, components, host, parent),
      BotFechaItens(okButton())
{
    // Leaving the substance column along its row (Tab, the arrows) resolves
    // the name as Enter does; a move to another row posts the row as typed.
    auto watchColumns = [this] {
        connect(grid()->selectionModel(), &QItemSelectionModel::currentChanged, this,
                guard([this](const QModelIndex &current, const QModelIndex &previous) {
                    if (m_walking || !isVisible() || !previous.isValid() || previous.column() != 0
                        || current.column() == 0 || current.row() != previous.row())
                        return;
                    // The entry acts on the substance column; the moves it
                    // makes itself are no new leaving.
                    m_walking = true;
                    grid()->setCurrentIndex(previous);
                    runEntry();
                    if (!pickList()->isVisible())
                        focusColumn(current.column());
                    m_walking = false;
                }));
    };
    watchColumns();
    // In place of the list's own handler of "&OK", the only one it gave this panel.
    disconnect(BotFechaItens, &QPushButton::clicked, this, nullptr);
    connect(BotFechaItens, &QPushButton::clicked, this, guard([this] { confirm(); }));
}

void PainelItens::confirm()
{
    CachedDataset *items = dataset();
    if (!grid()->submitEditor())
        return; // the refused value stays in its cell, told
    const auto editing = [items] {
        return items->isOpen()
            && (items->state() == DatasetState::Insert || items->state() == DatasetState::Edit);
    };
    // Leaving the substance column runs the entry, so a name still waiting
    // for it is in that column. Posted as typed, it would have no unit and
    // the closing clean-up would delete it.
    if (editing() && grid()->currentIndex().column() == 0
        && !items->text(QStringLiteral("SUBSTANCIA")).isEmpty()) {
        runEntry();
        if (pickList()->isVisible() || editing())
            return;
    }
    closePanel();
}

void PainelItens::afterEnter(int column)
{
    // A name that is still to be entered keeps its column: the next Enter
    // enters it, where a move on would leave it to be posted without a unit.
    if (pickList()->isVisible() || entryWaits())
        return;
    m_walking = true;
    focusColumn(column < 0 ? 0 : (column + 1) % 3);
    m_walking = false;
}

} // namespace cadv

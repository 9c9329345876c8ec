/*
 * Sets up the incompatible-substances panel using three constant specs given to
 * SubstanceListPanel: the editable one-column grid, its nearest-options pick list and the row
 * rules. The constructor adds nothing of its own; it only exposes the base panel's OK button as
 * BotFechInc.
 */
#include "gui/lists/PainelIncompat.h"

namespace cadv {

namespace {

const kit::ListPanelSpec kSpec{
    .name = "PainelIncompat",
    .title = "Substâncias Incompatíveis",
    .geometry = {72, 136, 625, 361},
    .gridName = "GradeIncompat",
    .gridGeometry = {8, 34, 480, 318},
    .columns = {{"SUBSTANCIA", "Substância", 440}},
    .editable = true,
    .alternatingRows = true,
    .buttons = {{"BotFechInc", "&OK", {500, 318, 115, 31}, kit::kNavy, true}},
    .cancelButton = "BotFechInc",
    .texts = {{"DicaIncompat", "Digite o nome da\nsubstância e tecle\n<enter>.", {500, 40, 115, 80}}},
    .opener = "BotIncompat",
    .lock = {.mainButtons = true, .focusDescriptionOnClose = true},
};

// The single column is 350 wide inside a 390-wide grid and has no header text.
const kit::PickListSpec kPick{
    .name = "PainelOpCompIncom",
    .geometry = {158, 88, 406, 321},
    .gridName = "GradeOpCompIncom",
    .gridGeometry = {8, 34, 390, 240},
    .enterName = "BotOpIncom",
    .escName = "BotEscOpIncom",
    .columns = {{"COMPONENTE", "", 350}},
};

// There is no unit column, so the clean-up deletes only this vehicle's rows that have no
// substance.
const SubstanceListRules kRules{
    .vehicleColumn = "CODIGO",
    .codeColumn = "CODIGODOINCOMPAT",
    .unitColumn = nullptr,
    // Only this vehicle's rows: other workstations may be typing theirs.
    .cleanUp = "delete from Incompat where Substancia is null and Codigo = cast(? as varchar(20))",
    .widths = kIncompatWidths,
    .refuseItself = true,
    .columnAfterChoice = 0,
    .postOnClose = false,
    .okName = "BotFechInc",
    .rowName = "a incompatibilidade",
};

} // namespace

// BotFechInc is the button that okButton returns, the one okName names in kRules.
PainelIncompat::PainelIncompat(CachedDataset *incompat, CachedDataset *vehicles, CachedDataset *components,
                               PanelHost *host, QWidget *parent)
    : SubstanceListPanel(kSpec, kPick, kRules, incompat, vehicles, components, host, parent),
      BotFechInc(okButton())
{
}

} // namespace cadv

#include "gui/lists/PainelSinonimos.h"

#include <QPushButton>

namespace cadv {

namespace {

const kit::ListPanelSpec kSpec{
    .name = "PainelSinonimos",
    .title = "Sinônimos",
    .geometry = {55, 130, 439, 235},
    .gridName = "GradeSinonimos",
    .gridGeometry = {8, 34, 300, 190},
    .columns = {{"APELIDO"}},
    .editable = true,
    .buttons = {{"BotFechSinon", "&Fechar", {318, 190, 110, 31}, kit::kRed, true}},
    .texts = {{"DicaSinonimos", "Tecle <enter>\napós digitar\no nome do\nsinônimo.", {318, 40, 110, 80}}},
    .lock = {.mainButtons = true},
};

} // namespace

PainelSinonimos::PainelSinonimos(CachedDataset *synonyms, PanelHost *host, QWidget *parent)
    : ListPanel(kSpec, synonyms, host, parent), BotFechSinon(button("BotFechSinon"))
{
}

} // namespace cadv

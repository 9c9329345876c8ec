/*
 * A list of search hits is one of two fixed specs, chosen by Kind. Its Enter and Esc buttons both
 * call leave, with and without a choice. leave makes the chosen row's vehicle current only when
 * there is a row to choose. It then always closes the hits dataset and the panel, and emits left
 * so the search box can move the focus on.
 */
#include "gui/lists/SearchHitList.h"

#include "core/rules/VehicleSearch.h"
#include "gui/base/ErrorReport.h"
#include "gui/controls/DBGrid.h"

#include <QPushButton>

namespace cadv {

namespace {

// Both specs show the same hint text.
const char *const kHint = "Tecle  ENTER  para confirmar ou   ESC   para cancelar";

// CODIGO is the first column here; leave reads it to find the chosen vehicle.
const kit::ListPanelSpec kDescriptions{
    .name = "PainelPesqComp",
    .title = "Opções mais próximas",
    .geometry = {13, 72, 548, 464},
    .gridName = "GradeCompNomes",
    .gridGeometry = {13, 37, 521, 377},
    .columns = {{"CODIGO", "", 80}, {"COMPONENTE", "", 300}, {"GRUPO", "", 55}, {"UNID", "", 50}},
    .wholeRows = true,
    .buttons = {{"AceitaComp", "Enter", {394, 426, 64, 26}, Qt::black, true, 11},
                {"AbandonaPesqComp", "Esc", {466, 426, 64, 26}, Qt::black, true, 11}},
    .defaultButton = "AceitaComp",
    .cancelButton = "AbandonaPesqComp",
    .texts = {{"DicaPesqComp", kHint, {13, 428, 370, 22}}},
    .gridHelp = {"OPÇÕES MAIS PRÓXIMAS", help::On::MouseMove},
    .lock = {.mainButtons = true},
};

// The grid shows only APELIDO, but leave still reads CODIGO, so the synonym hits dataset must
// carry that field.
const kit::ListPanelSpec kSynonyms{
    .name = "PainelPesqSino",
    .title = "Sinônimos mais próximos",
    .geometry = {107, 80, 366, 321},
    .gridName = "GradeSinoNomes",
    .gridGeometry = {5, 34, 356, 233},
    .columns = {{"APELIDO", "Sinônimo", 320}},
    .wholeRows = true,
    .buttons = {{"BitBtn10", "Enter", {220, 290, 64, 24}, Qt::black, true, 11},
                {"BitBtn11", "Esc", {292, 290, 64, 24}, Qt::black, true, 11}},
    .defaultButton = "BitBtn10",
    .cancelButton = "BitBtn11",
    .texts = {{"DicaPesqSino", kHint, {5, 270, 356, 18}, kit::kNavy, 11}},
    .gridHelp = {"OPÇÕES MAIS PRÓXIMAS", help::On::MouseMove},
    .lock = {.mainButtons = true},
};

} // namespace

SearchHitList::SearchHitList(Kind kind, CachedDataset *hits, CachedDataset *vehicles, PanelHost *host,
                             QWidget *parent)
    : ListPanel(kind == Kind::Descriptions ? kDescriptions : kSynonyms, hits, host, parent), m_vehicles(vehicles)
{
    // Each button click goes through guard, so an exception thrown by leave does not escape the Qt
    // slot.
    connect(enterButton(), &QPushButton::clicked, this, guard([this] { leave(true); }));
    connect(escButton(), &QPushButton::clicked, this, guard([this] { leave(false); }));
}

void SearchHitList::leave(bool choose)
{
    CachedDataset *hits = dataset();
    try {
        // Enter on a closed or empty list does nothing extra and behaves exactly like Esc.
        if (choose && hits && hits->isOpen() && !hits->isEmpty())
            VehicleSearch::makeCurrent(*m_vehicles, hits->text(QStringLiteral("CODIGO")));
    } catch (const std::exception &e) {
        tellFailure(e);
    }
    if (hits)
        hits->close();
    close();
    Q_EMIT left();
}

} // namespace cadv

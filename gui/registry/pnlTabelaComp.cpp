#include "gui/registry/pnlTabelaComp.h"

#include "gui/controls/DBGrid.h"

#include <QHeaderView>
#include <QPushButton>

namespace cadv {

namespace {

const kit::ListPanelSpec kSpec{
    .name = "pnlTabelaComp",
    .title = "Tabela de Veículos",
    .geometry = {5, 79, 769, 483},
    .gridName = "GradeComponentes",
    .gridGeometry = {9, 35, 753, 414},
    .columns = {{"COMPONENTE"},
                {"CODIGO", "Código", 64},
                {"CUSTOUNITR", "", 64, "#,##0.0000"},
                {"MULTIPLICADOR", "", 64, "#,##0.0000"},
                {"UNID", "", 64},
                {"DIVISORUNID", "", 64, "#,###,##0"},
                {"PRECOR", "", 64, "#,##0.000"},
                {"FORNECEDOR", "", 64},
                {"LOTE", "", 64},
                {"VALIDADE", "", 64},
                {"USOCONTINUO", "", 64},
                {"FATORCORRECAO", "", 64, "#,##0.0000"},
                {"DENSIDADE", "", 64, "#,##0.0000"},
                {"USAEXCIPIENTE", "", 64},
                {"LISTA", "", 64},
                {"DCB", "", 64},
                {"DOSAGEMMIN", "", 64, "#,##0.0000"},
                {"DOSAGEMMAX", "", 64, "#,##0.0000"}},
    .editable = false,
    .wholeRows = true,
    .alternatingRows = true,
    .buttons = {{"BitBtn13", "&Fechar Tabela de Componentes", {9, 451, 750, 25}, kit::kMaroon, true}},
    .lock = {.mainButtons = true, .recordFields = true, .navigator = true, .focusDescriptionOnClose = true},
};

} // namespace

pnlTabelaComp::pnlTabelaComp(CachedDataset *vehicles, PanelHost *host, QWidget *parent)
    : ListPanel(kSpec, vehicles, host, parent), GradeComponentes(grid()), BitBtn13(button("BitBtn13"))
{
    // Browsing only: no key and no click starts an edit here.
    GradeComponentes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GradeComponentes->setConfirmDelete(true);
    GradeComponentes->setTabKeyNavigation(true);
    GradeComponentes->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    GradeComponentes->verticalHeader()->setVisible(true);
    connect(BitBtn13, &QPushButton::clicked, this, &ListPanel::close);
}

} // namespace cadv

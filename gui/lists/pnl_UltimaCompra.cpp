/*
 * The purchase history panel lists the last purchases of a description typed elsewhere.
 * showPurchases disables a given set of outside buttons, opens the purchases dataset through
 * lastPurchases, sizes the supplier and telephone labels from it, then opens the panel.
 * hidePurchases undoes this: it re-enables the buttons, resets the caller's caption, closes the
 * panel and then the dataset. declaration makes the caller button open the panel with the
 * description field's current text. The grid shades every even record grey.
 */
#include "gui/lists/pnl_UltimaCompra.h"

#include "core/rules/LastPurchases.h"
#include "gui/base/ErrorReport.h"
#include "gui/base/Messages.h"
#include "gui/controls/DBGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace cadv {

const QColor pnl_UltimaCompra::EvenRowColour(212, 212, 212);

namespace {

// There is no host and the main buttons are not locked. The panel disables its own m_buttons list
// instead. TEL is loaded but hidden.
const kit::ListPanelSpec kSpec{
    .name = "pnl_UltimaCompra",
    .title = "Ultimas Compras",
    .geometry = {252, 105, 525, 375},
    .gridName = "DBGridUltimaCompra",
    .gridGeometry = {3, 27, 520, 296},
    .columns = {{"Loja", "Local", 70},
                {"Nota Fiscal", "Nota Fiscal", 60},
                {"Fornecedor", "Fornecedor", 80},
                {.field = "TEL", .hidden = true},
                {"Data", "Data", 60},
                {"Qde", "Qde", 60},
                {.field = "Unid", .title = "Unid", .width = 30, .alignment = Qt::AlignRight},
                {.field = "Preco Unit", .title = "Preco Unit", .width = 60, .alignment = Qt::AlignRight},
                {.field = "Total", .title = "Total", .width = 60, .alignment = Qt::AlignRight}},
    .buttons = {{"BitBtnOcultarUltCompra", "Ocultar - Ultimas Compras", {354, 341, 167, 30}, kit::kMaroon, false, 11}},
    .texts = {{"lblFornecUltimaCompra", "Fornecedor: ", {2, 336, 73, 16}, kit::kMaroon},
              {"lblTelUltimaCompra", "Telefone....: ", {2, 357, 47, 16}, kit::kMaroon}},
    .lock = {.mainButtons = false},
};

// Each label is resized to its text, so a long supplier name widens the label instead of wrapping.
void setGrowing(QLabel *label, const QString &text)
{
    // On one line, as wide as the text: the two labels sit one under the other.
    label->setWordWrap(false);
    label->setText(text);
    label->adjustSize();
}

} // namespace

pnl_UltimaCompra::pnl_UltimaCompra(CachedDataset *purchases, QList<QPushButton *> buttons, QPushButton *caller,
                                   QLineEdit *description, QWidget *parent)
    : ListPanel(kSpec, purchases, nullptr, parent), m_buttons(std::move(buttons)), m_caller(caller),
      m_description(description)
{
    setFrameStyle(QFrame::NoFrame);
    setTitleGeometry({2, 3, 522, 26});
    // The labels and the button are built from the spec, so they are looked up by name here.
    lblFornecUltimaCompra = findChild<QLabel *>(QStringLiteral("lblFornecUltimaCompra"));
    lblTelUltimaCompra = findChild<QLabel *>(QStringLiteral("lblTelUltimaCompra"));
    BitBtnOcultarUltCompra = button("BitBtnOcultarUltCompra");
    connect(BitBtnOcultarUltCompra, &QPushButton::clicked, this, guard([this] { hidePurchases(); }));
    // Rows are shaded by dataset record number, not view row. Example: records 0, 2 and 4 turn
    // grey, while 1 and 3 keep the default. Selected cells keep the selection colours.
    grid()->setCellColorRule([](const QModelIndex &index, const QStyleOptionViewItem &option) -> CellColors {
        const int record = index.data(DatasetModel::RecordNumberRole).toInt();
        if (record % 2 != 0 || (option.state & QStyle::State_Selected))
            return {};
        return {EvenRowColour, {}};
    });
}

void pnl_UltimaCompra::enableButtons(bool on)
{
    for (QPushButton *b : m_buttons)
        b->setEnabled(on);
}

void pnl_UltimaCompra::showPurchases(const QString &description)
{
    // The outside buttons are disabled before the query, so they cannot be used while it runs.
    enableButtons(false);
    try {
        lastPurchases::open(*dataset(), description);
    } catch (const std::exception &e) {
        // Nothing half-shown: the list closed, the buttons back.
        dataset()->close();
        enableButtons(true);
        Messages::instance().show(Messages::Kind::Error,
                                  QStringLiteral("Não foi possível mostrar as últimas compras de \"%1\": %2.")
                                      .arg(description.trimmed(), kit::queryFailureReason(e)));
        return;
    }
    // The labels are filled only after the dataset opens successfully, from the purchases it
    // returned.
    setGrowing(lblFornecUltimaCompra, lastPurchases::supplierLabel(*dataset()));
    setGrowing(lblTelUltimaCompra, lastPurchases::telephoneLabel(*dataset()));
    open();
}

kit::PanelDeclaration pnl_UltimaCompra::declaration()
{
    kit::PanelDeclaration d = ListPanel::declaration();
    // Without a caller or description field, the base declaration is returned unchanged, with no
    // opener.
    if (m_caller && m_description) {
        d.opener = m_caller->objectName();
        d.open = [this] { showPurchases(m_description->text()); };
    }
    return d;
}

void pnl_UltimaCompra::hidePurchases()
{
    enableButtons(true);
    if (m_caller)
        m_caller->setText(QStringLiteral("Ultima Compra"));
    close();
    // The panel closes before its dataset, so the grid is no longer shown when the data goes away.
    dataset()->close();
}

} // namespace cadv

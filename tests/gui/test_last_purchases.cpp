/*
 * Tests the last-purchases panel opened from the components panel. prepare() gives the shown
 * component a description of its own and writes suppliers, invoices and purchase rows for it; each
 * test then clicks BitBtnUltimaCompra and reads the grid through cell() by displayed field name.
 * The tests check which purchases are listed and in what order, the supplier labels under the
 * grid, column layout, row painting, the buttons disabled while the panel is up, and that a
 * failing query changes nothing. Each test builds its own test::Window between env.init() and
 * env.cleanup().
 */
#include "core/rules/LastPurchases.h"
#include "gui/controls/DBEdit.h"
#include "gui/controls/DBGrid.h"
#include "gui/lists/pnl_UltimaCompra.h"
#include "tests/support/WindowFixture.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

using namespace cadv;

namespace {

// The description the shown component is given. A purchase with a null item uses it. The first
// test expects purchases whose item differs only in letter case to be listed, and one without the
// accent to be left out.
const QString kItem = QStringLiteral("Creme d'aloè");

// One purchase to insert. When invoiced is false, the NFISCAL row is skipped, and the first test
// expects such a purchase to be missing from the list.
struct Purchase {
    const char *date;
    const char *invoice;
    const char *supplier;
    const char *item; // null: the vehicle's description
    double price;
    bool invoiced = true;
};

// The vehicle shown gets a description of its own and these purchases.
void prepare(test::Window &w, std::initializer_list<Purchase> purchases)
{
    // Two suppliers with telephones, T1 and T2. A purchase naming any other supplier has no
    // FORNECED row to take a telephone from.
    w.run(QStringLiteral("insert into FORNECED (CODIGO, NOMEFANTASIA, TEL) values ('T1', 'DROGAS LIMA', '(11) 5555-0101')"));
    w.run(QStringLiteral("insert into FORNECED (CODIGO, NOMEFANTASIA, TEL) values ('T2', 'Quimica Sul', '(51) 3333-0202')"));
    // The code of the component at the cursor. refresh() re-reads the new description, and
    // locate() returns the cursor to that code so the panel opens for this component.
    const QString code = w.dm.Componentes.text(QStringLiteral("CODIGO"));
    w.run(QStringLiteral("update COMPONEN set COMPONENTE = ? where CODIGO = ?"), {kItem, code});
    w.dm.Componentes.refresh();
    w.dm.Componentes.locate(QStringLiteral("CODIGO"), code);
    // Numbers the purchases from 1 in the order given (++item), so each COMPRAS row gets its own
    // ITEM.
    int item = 0;
    for (const Purchase &p : purchases) {
        // Dates are read day first. For example, "10/01/2026" is the tenth of January, which
        // orders these rows in the first test.
        const QDateTime date = QDateTime::fromString(QString::fromLatin1(p.date), QStringLiteral("dd/MM/yyyy"));
        const QString invoice = QString::fromLatin1(p.invoice);
        const QString supplier = QString::fromUtf8(p.supplier);
        if (p.invoiced)
            w.run(QStringLiteral("insert into NFISCAL (DATA, NOTAFISCAL, FORNECEDOR) values (?, ?, ?)"),
                  {date, invoice, supplier});
        // Every purchase is 2 kg in the same laboratory, with SALDO twice the unit price. For
        // example, a price of 3.5 gives a SALDO of 7.
        w.run(QStringLiteral("insert into COMPRAS (NOTAFISCAL, FORNECEDOR, DATA, ITEM, COMPONENTE, LABORATORIO, "
                             "QUANTIDADE, UNIDADE, PRECOUNITR, SALDO) values (?, ?, ?, ?, ?, 'Matriz', 2, 'kg', ?, ?)"),
              {invoice, supplier, date, qint64(++item), p.item ? QString::fromUtf8(p.item) : kItem, p.price,
               p.price * 2});
    }
}

// Finds the column by its display field rather than by position, so a reordered grid still reads
// the right cell. It returns a text naming the missing column, so a failed QCOMPARE shows what was
// asked for.
QString cell(DBGrid *grid, int row, const char *column)
{
    const auto *model = grid->datasetModel();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->displayColumn(c).field == QLatin1String(column))
            return model->index(row, c).data().toString();
    }
    return QStringLiteral("<no column %1>").arg(QLatin1String(column));
}

} // namespace

class LastPurchasesTest : public QObject {
    Q_OBJECT
    test::PanelTestEnvironment env;
    // Refers to env's recorder, so the messages the panel shows or reports land in messages.shown
    // and messages.reports.
    test::RecordingMessages &messages = env.messages;

private Q_SLOTS:
    void init() { env.init(); }
    void cleanup() { env.cleanup(); }

    // Of five purchases, invoice 400 has no NFISCAL row and 500 is another item. That leaves 300,
    // 200 and 100, listed newest date first. The labels under the grid follow the newest row, 300,
    // whose supplier matches T1 in everything but letter case.
    void newestFirstWithTheNewestSupplierUnderTheList()
    {
        test::Window w;
        QVERIFY(w.ready());
        prepare(w, {
                       {"10/01/2026", "100", "Quimica Sul", nullptr, 3.5},
                       {"05/03/2026", "300", "Drogas Lima", "CREME D'ALOÈ", 1.23456},
                       {"20/02/2026", "200", "Sem Cadastro", "creme D'aloè", 2},
                       {"01/04/2026", "400", "Quimica Sul", nullptr, 9, false}, // no invoice
                       {"02/04/2026", "500", "Quimica Sul", "Creme d'aloe", 9},  // another item
                   });
        PainelComponentes *p = w.panel();
        pnl_UltimaCompra *panel = w.form->pnl_UltimaCompra_;
        QCOMPARE(p->DBEdit1->text(), kItem);
        QTest::mouseClick(p->BitBtnUltimaCompra, Qt::LeftButton);
        // An empty shown list means the panel's query ran without error; the join keeps it visible
        // if it didn't.
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join(QLatin1Char('\n'))));
        QVERIFY(panel->isVisible());
        // The panel opens at a fixed position and size inside the window.
        QCOMPARE(panel->geometry(), QRect(252, 105, 525, 375));

        DBGrid *grid = panel->grid();
        QCOMPARE(grid->datasetModel()->rowCount(), 3);
        QCOMPARE(cell(grid, 0, "Nota Fiscal"), QStringLiteral("300"));
        QCOMPARE(cell(grid, 1, "Nota Fiscal"), QStringLiteral("200"));
        QCOMPARE(cell(grid, 2, "Nota Fiscal"), QStringLiteral("100"));
        // The supplier's trade name differs in case; a supplier without a row has no telephone.
        QCOMPARE(cell(grid, 0, "TEL"), QStringLiteral("(11) 5555-0101"));
        // Invoice 200's supplier has no FORNECED row, yet the purchase is still listed, with an
        // empty telephone.
        QCOMPARE(cell(grid, 1, "TEL"), QString());
        QCOMPARE(cell(grid, 2, "TEL"), QStringLiteral("(51) 3333-0202"));
        QCOMPARE(panel->lblFornecUltimaCompra->text(), QStringLiteral("Fornecedor: Drogas Lima"));
        QCOMPARE(panel->lblTelUltimaCompra->text(), QStringLiteral("Telefone....: (11) 5555-0101"));

        // 1.23456 rounded by the server, on the right.
        QCOMPARE(cell(grid, 0, "Preco Unit"), QStringLiteral("1.23"));
        // Column 7 is read by position. The header check just below confirms it is the price
        // column before the alignment check uses it.
        const QModelIndex price = grid->datasetModel()->index(0, 7);
        QCOMPARE(grid->datasetModel()->headerData(7, Qt::Horizontal).toString(), QStringLiteral("Preco Unit"));
        QVERIFY(Qt::Alignment(price.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight);
        QCOMPARE(grid->datasetModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Local"));
        QVERIFY(grid->isColumnHidden(3));
        // Expected widths per column. The -1 marks column 3, hidden above, which the loop skips.
        const int widths[] = {70, 60, 80, -1, 60, 60, 30, 60, 60};
        for (int c = 0; c < 9; ++c) {
            if (widths[c] > 0)
                QCOMPARE(grid->columnWidth(c), widths[c]);
        }

        // Six buttons off while shown; the others stay.
        for (QPushButton *b : {p->botgradecomp, p->botsinonimos, p->BotIncompat, p->BitBtnUltimaCompra, p->BotItens,
                               p->BotFichaTec})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        // These three buttons are not among the six disabled above and stay usable while the panel
        // is shown.
        QVERIFY(p->BotFecharComp->isEnabled());
        QVERIFY(p->BotPesqcomp->isEnabled());
        QVERIFY(p->BitBtn6->isEnabled());

        // Hiding the panel closes CDS_SQLDataSet1 and enables every one of mainButtons() again,
        // including the six turned off.
        QTest::mouseClick(panel->BitBtnOcultarUltCompra, Qt::LeftButton);
        QVERIFY(!panel->isVisible());
        QVERIFY(!w.dm.CDS_SQLDataSet1.isOpen());
        for (QPushButton *b : p->mainButtons())
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    }

    // The only purchase is of another item, so the grid is empty and each label keeps only its
    // fixed prefix.
    void noPurchaseShowsTheFixedTextsOnly()
    {
        test::Window w;
        QVERIFY(w.ready());
        prepare(w, {{"10/01/2026", "100", "Quimica Sul", "Outro item", 3.5}});
        QTest::mouseClick(w.panel()->BitBtnUltimaCompra, Qt::LeftButton);
        pnl_UltimaCompra *panel = w.form->pnl_UltimaCompra_;
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->grid()->datasetModel()->rowCount(), 0);
        QCOMPARE(panel->lblFornecUltimaCompra->text(), QStringLiteral("Fornecedor: "));
        QCOMPARE(panel->lblTelUltimaCompra->text(), QStringLiteral("Telefone....: "));
        QVERIFY(messages.shown.isEmpty());
    }

    // Rows are counted from zero, so of three rows only row 1, the second, is painted grey.
    void evenRowsArePaintedGreyUnlessSelected()
    {
        test::Window w;
        QVERIFY(w.ready());
        prepare(w, {{"10/01/2026", "100", "Quimica Sul", nullptr, 1},
                    {"11/01/2026", "101", "Quimica Sul", nullptr, 1},
                    {"12/01/2026", "102", "Quimica Sul", nullptr, 1}});
        QTest::mouseClick(w.panel()->BitBtnUltimaCompra, Qt::LeftButton);
        DBGrid *grid = w.form->pnl_UltimaCompra_->grid();
        QCOMPARE(grid->datasetModel()->rowCount(), 3);
        // Grabs the viewport and samples one pixel just inside the cell's top-right corner.
        auto colourAt = [grid](int row, int column) {
            const QRect r = grid->visualRect(grid->datasetModel()->index(row, column));
            const QImage image = grid->viewport()->grab().toImage();
            return QColor(image.pixel(r.right() - 2, r.top() + 2));
        };
        const QColor grey = pnl_UltimaCompra::EvenRowColour;
        // The current index is put on row 0 so that row 1 is sampled unselected.
        grid->setCurrentIndex(grid->datasetModel()->index(0, 0));
        QCOMPARE(colourAt(1, 0), grey);
        QCOMPARE(colourAt(1, 2), grey);
        QVERIFY(colourAt(0, 2) != grey);
        QVERIFY(colourAt(2, 2) != grey);
        // The selected cell of an even row keeps the grid's selection colours.
        grid->setCurrentIndex(grid->datasetModel()->index(1, 2));
        // Only the selected cell loses the grey; column 0 of the same row keeps it.
        QVERIFY(colourAt(1, 2) != grey);
        QCOMPARE(colourAt(1, 0), grey);
    }

    // The statement fails: told in Portuguese, the buttons back, nothing shown.
    void aFailingStatementLeavesTheScreenAsItWas()
    {
        test::Window w;
        QVERIFY(w.ready());
        // Without NFISCAL, the panel's statement fails on the server.
        w.run(QStringLiteral("drop table NFISCAL"));
        PainelComponentes *p = w.panel();
        QTest::mouseClick(p->BitBtnUltimaCompra, Qt::LeftButton);
        // Exactly one shown message and no report: the failure is told to the user as a plain
        // message and does not go to the general error report.
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown.first().startsWith(QStringLiteral("Não foi possível mostrar as últimas compras")),
                 qPrintable(messages.shown.first()));
        QVERIFY(messages.reports.isEmpty());
        QVERIFY(!w.form->pnl_UltimaCompra_->isVisible());
        // After the failure, the dataset is closed, the panel stays hidden and every main button
        // is enabled, as before the click.
        QVERIFY(!w.dm.CDS_SQLDataSet1.isOpen());
        for (QPushButton *b : p->mainButtons())
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    }
};

QTEST_MAIN(LastPurchasesTest)
#include "test_last_purchases.moc"

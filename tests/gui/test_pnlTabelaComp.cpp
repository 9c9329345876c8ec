/*
 * Tests for pnlTabelaComp, the components table panel shown inside the main window that the Window
 * fixture builds. Each test makes its own Window, sometimes with a function that changes the
 * seeded rows first. The test then opens the panel with the botgradecomp button and drives its
 * grid with keys and clicks. The checks cover column titles and widths, the price display format,
 * and the main window's buttons and navigator being locked while the panel is shown. They also
 * cover alternating row colours, Ctrl+Delete with its confirmation, and the related Sinonimos,
 * Incompat and ItensAss datasets reloading only when the current component row really changes.
 */
#include "gui/controls/DBEdit.h"
#include "gui/controls/DBGrid.h"
#include "gui/registry/pnlTabelaComp.h"
#include "tests/support/WindowFixture.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QtTest>

using namespace cadv;
using namespace cadv::test;

class TableViewTest : public QObject {
    Q_OBJECT
    RecordingMessages messages;
    // Temporary folder handed to the recorder at the start of each test.
    QTemporaryDir suite;

    // The cell is clipped to the grabbed image so a partly visible cell still yields a pixel
    // inside it.
    static QColor pixelIn(const QImage &image, const QRect &cell)
    {
        // Right end of the cell: away from the text and the grid lines.
        const QRect shown = cell.intersected(image.rect());
        return image.pixelColor(shown.right() - 4, shown.center().y());
    }

    // The window with the table open and its grid focused.
    static pnlTabelaComp *openTable(Window &w)
    {
        // Returns null when the window never activates or the panel stays hidden, so tests fail on
        // QVERIFY(table) instead of dereferencing.
        if (!QTest::qWaitForWindowActive(w.form.get()))
            return nullptr;
        // Clicking this button is what shows the panel.
        QTest::mouseClick(w.panel()->botgradecomp, Qt::LeftButton);
        pnlTabelaComp *table = w.form->pnlTabelaComp_;
        if (!table->isVisible())
            return nullptr;
        table->GradeComponentes->setFocus();
        return table;
    }

    // Reads CODIGO of a row straight from the dataset by index, without moving its current row.
    static QString codeAt(Window &w, int row)
    {
        return valueToString(w.dm.Componentes.valueAt(row, w.dm.Componentes.fieldIndex(QStringLiteral("CODIGO"))));
    }

private Q_SLOTS:
    void init() { messages.begin(suite); }
    void cleanup() { Messages::install(nullptr); }

    void opensWithItsColumnsAndHoldsTheWindow()
    {
        Window w;
        pnlTabelaComp *table = openTable(w);
        QVERIFY(table);
        QCOMPARE(table->geometry(), QRect(5, 79, 769, 483));
        QCOMPARE(table->GradeComponentes->geometry(), QRect(9, 35, 753, 414));
        QCOMPARE(table->BitBtn13->text(), QStringLiteral("&Fechar Tabela de Componentes"));

        // Only CODIGO has a display title ("Código"); every other column shows its field name.
        const QStringList titles = {"COMPONENTE", "Código", "CUSTOUNITR", "MULTIPLICADOR", "UNID", "DIVISORUNID",
                                    "PRECOR", "FORNECEDOR", "LOTE", "VALIDADE", "USOCONTINUO", "FATORCORRECAO",
                                    "DENSIDADE", "USAEXCIPIENTE", "LISTA", "DCB", "DOSAGEMMIN", "DOSAGEMMAX"};
        QAbstractItemModel *model = table->GradeComponentes->model();
        QCOMPARE(model->columnCount(), static_cast<int>(titles.size()));
        for (int c = 0; c < model->columnCount(); ++c) {
            QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), titles[c]);
            // Every column but the first is 64 pixels wide.
            if (c > 0)
                QCOMPARE(table->GradeComponentes->columnWidth(c), 64);
        }
        const int digit = table->GradeComponentes->fontMetrics().horizontalAdvance(QLatin1Char('0'));
        // The first column is at least 70 digit widths, measured in the grid's own font.
        QVERIFY(table->GradeComponentes->columnWidth(0) >= 70 * digit);
        // The grid holds only the components of group 'VEI'.
        QCOMPARE(model->rowCount(), w.server(QStringLiteral("select count(*) from COMPONEN where GRUPO = 'VEI'")).toInt());

        // Display formats: the sale price with three decimals, Brazilian separators.
        w.dm.Componentes.locate(QStringLiteral("CODIGO"), QStringLiteral("000010"));
        const int row = w.dm.Componentes.currentIndex();
        const QString price = model->index(row, 6).data().toString();
        // Digits with dot grouping, a comma, then exactly three decimals, e.g. "1.234,500".
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9.]+,[0-9]{3}$")).match(price).hasMatch(), qPrintable(price));

        // Browsing only, with the window held.
        QVERIFY(w.mainButtonsDisabled());
        QVERIFY(w.panel()->botsinonimos->isEnabled()); // the record-field lock comes second
        QVERIFY(!w.panel()->DBNavigator1->isEnabled());
        QVERIFY(!w.panel()->DBEdit50->isEnabled());
        // F2, Insert and typing must not put the dataset into edit or insert: the grid only
        // browses.
        QTest::keyClick(table->GradeComponentes, Qt::Key_F2);
        QTest::keyClick(table->GradeComponentes, Qt::Key_Insert);
        QTest::keyClicks(table->GradeComponentes, QStringLiteral("xy"));
        QCOMPARE(w.dm.Componentes.state(), DatasetState::Browse);
    }

    void pickingARowAndClosingShowsThatVehicle()
    {
        Window w;
        pnlTabelaComp *table = openTable(w);
        QVERIFY(table);
        QTest::keyClick(table->GradeComponentes, Qt::Key_Down);
        QTest::keyClick(table->GradeComponentes, Qt::Key_Down);
        // Two Downs from row 0 reach row 2. The check is polled because the dataset may follow the
        // grid's row later, as the key-repeat test shows.
        QTRY_COMPARE(w.dm.Componentes.currentIndex(), 2);
        const QString code = codeAt(w, 2);
        // The related lists belong to the vehicle picked.
        QCOMPARE(valueToString(w.dm.Sinonimos.params().at(0)), code);

        QTest::mouseClick(table->BitBtn13, Qt::LeftButton);
        QVERIFY(!table->isVisible());
        // Closing the panel leaves the main window on the picked vehicle.
        QCOMPARE(w.panel()->DBEdit50->text(), code);
        // Focus lands on DBEdit1 with its text selected.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.panel()->DBEdit1));
        QVERIFY(w.panel()->DBEdit1->isReadOnly());
        QVERIFY(w.panel()->DBEdit1->hasSelectedText());
        QVERIFY(w.mainButtonsEnabled());
        QVERIFY(w.panel()->DBNavigator1->isEnabled());
        QVERIFY(!w.panel()->DBEdit50->isEnabled()); // the record stays locked
        QCOMPARE(w.dm.Componentes.state(), DatasetState::Browse);
    }

    void theNavigatorCannotBeUsedWhileTheTableIsShown()
    {
        Window w;
        pnlTabelaComp *table = openTable(w);
        QVERIFY(table);
        const int before = w.dm.Componentes.currentIndex();
        // The navigator is disabled while the panel shows, so neither click moves or edits the
        // dataset.
        QTest::mouseClick(w.nav("nbNext"), Qt::LeftButton);
        QTest::mouseClick(w.nav("nbEdit"), Qt::LeftButton);
        QCOMPARE(w.dm.Componentes.currentIndex(), before);
        QCOMPARE(w.dm.Componentes.state(), DatasetState::Browse);
    }

    void evenRowsArePaintedOnTheTooltipColours()
    {
        // Leaves exactly three 'VEI' rows, so the grid has rows 0, 1 and 2.
        Window w([](fb::Attachment &att) {
            att.executeCommitted(QStringLiteral(
                "delete from COMPONEN where GRUPO = 'VEI' and CODIGO not in ('000001', '000004', '000007')"));
        });
        pnlTabelaComp *table = openTable(w);
        QVERIFY(table);
        DBGrid *grid = table->GradeComponentes;
        QCOMPARE(grid->model()->rowCount(), 3);
        QPalette palette = grid->palette();
        // Distinct palette colours so each row's fill can be told apart in the grab.
        const QColor base(250, 250, 250), tipBase(255, 255, 225), tipText(40, 0, 0);
        palette.setColor(QPalette::Base, base);
        palette.setColor(QPalette::ToolTipBase, tipBase);
        palette.setColor(QPalette::ToolTipText, tipText);
        grid->setPalette(palette);
        // The code column: the current cell's focus frame is in the first.
        auto cell = [grid](int row) { return grid->visualRect(grid->model()->index(row, 1)); };
        QSignalSpy scrolls(&w.dm.Componentes, &CachedDataset::currentChanged);

        // Second row not current.
        QImage image = grid->viewport()->grab().toImage();
        // With row 0 current, the second row is painted on the tooltip base and the third on the
        // plain base.
        QCOMPARE(pixelIn(image, cell(1)), tipBase);
        QCOMPARE(pixelIn(image, cell(2)), base);
        // The current first row is not painted with the tooltip colour.
        QVERIFY(pixelIn(image, cell(0)) != tipBase);
        // Painting reads the rows by number: the current row stays.
        QCOMPARE(w.dm.Componentes.currentIndex(), 0);
        QCOMPARE(scrolls.count(), 0);

        // Second row current.
        QTest::keyClick(grid, Qt::Key_Down);
        QTRY_COMPARE(w.dm.Componentes.currentIndex(), 1);
        image = grid->viewport()->grab().toImage();
        // Once current, the second row's fill changes from the plain tooltip base to another
        // colour, and the other two rows show the plain base.
        QCOMPARE(pixelIn(image, cell(1)), QColor(255, 255, 151));
        QCOMPARE(pixelIn(image, cell(0)), base);
        QCOMPARE(pixelIn(image, cell(2)), base);
        QCOMPARE(w.dm.Componentes.currentIndex(), 1);
    }

    void ctrlDeleteAsksAndDeletesTheVehicleWithItsLists()
    {
        Window w([](fb::Attachment &att) {
            // Adds a synonym for component 000004 so deleting it has a list row to remove as well.
            att.executeCommitted(QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Base X', '000004', 'VEI')"));
        });
        pnlTabelaComp *table = openTable(w);
        QVERIFY(table);
        QVERIFY(w.dm.Componentes.locate(QStringLiteral("CODIGO"), QStringLiteral("000004")));
        const auto vehicle = QStringLiteral("select count(*) from COMPONEN where CODIGO = '000004'");
        const auto lists = QStringLiteral("select count(*) from SINONIMO where CODIGO = '000004'");

        // Answering no leaves both the row and the current position unchanged.
        messages.answer = false;
        QTest::keyClick(table->GradeComponentes, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(messages.asked, QStringList{QStringLiteral("Excluir o registro?")});
        QCOMPARE(w.server(vehicle), QStringLiteral("1"));
        QCOMPARE(w.dm.Componentes.text(QStringLiteral("CODIGO")), QStringLiteral("000004"));

        messages.answer = true;
        // Answering yes deletes the component and its synonym rows. No error is shown, and the
        // panel stays open.
        QTest::keyClick(table->GradeComponentes, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(messages.asked.size(), 2);
        QCOMPARE(w.server(vehicle), QStringLiteral("0"));
        QCOMPARE(w.server(lists), QStringLiteral("0"));
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(table->isVisible());
    }

    void ctrlDeleteOnAnEmptyTableDoesNothing()
    {
        // Removes every 'VEI' row so the grid opens empty.
        Window w([](fb::Attachment &att) { att.executeCommitted(QStringLiteral("delete from COMPONEN where GRUPO = 'VEI'")); });
        pnlTabelaComp *table = openTable(w);
        QVERIFY(table);
        QTest::keyClick(table->GradeComponentes, Qt::Key_Delete, Qt::ControlModifier);
        // With no row, Ctrl+Delete does not even ask.
        QVERIFY(messages.asked.isEmpty());
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(messages.reports.isEmpty());
    }

    void theListsReloadOnlyWhenTheCurrentRowChanges()
    {
        Window w;
        pnlTabelaComp *table = openTable(w);
        QVERIFY(table);
        DBGrid *grid = table->GradeComponentes;
        // Counts resets of the synonyms dataset, which happen when it is loaded again for another
        // component.
        QSignalSpy reloads(&w.dm.Sinonimos, &CachedDataset::reset);

        // Up on the first row, a click on the current row, Tab across columns.
        QTest::keyClick(grid, Qt::Key_Up);
        QTest::keyClick(grid, Qt::Key_Tab);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 1)).center());
        QTest::qWait(50);
        QCOMPARE(w.dm.Componentes.currentIndex(), 0);
        QCOMPARE(reloads.count(), 0);

        QTest::keyClick(grid, Qt::Key_Down);
        QTRY_COMPARE(w.dm.Componentes.currentIndex(), 1);
        QTRY_VERIFY(reloads.count() > 0);
        QCOMPARE(valueToString(w.dm.Sinonimos.params().at(0)), codeAt(w, 1));
        // How many resets one real move causes; the held-key move below must cause the same
        // number.
        const int oneStep = reloads.count();

        // The key held down: one reload, for the row where it stops.
        reloads.clear();
        for (int i = 0; i < 6; ++i) {
            // The last argument marks the press as auto-repeat, like a key held down.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(grid, &press);
            QCoreApplication::processEvents();
        }
        // Six repeated Downs from row 1 move the grid to row 7, but the dataset stays on row 1
        // until the key is released.
        QCOMPARE(grid->currentIndex().row(), 7);
        QCOMPARE(w.dm.Componentes.currentIndex(), 1);
        QCOMPARE(reloads.count(), 0);
        // Painting follows the grid's row meanwhile, without moving the dataset.
        grid->viewport()->grab();
        QCOMPARE(w.dm.Componentes.currentIndex(), 1);
        QTest::keyRelease(grid, Qt::Key_Down);
        // On release the dataset jumps straight to row 7 with one move's worth of reloads.
        QCOMPARE(w.dm.Componentes.currentIndex(), 7);
        QCOMPARE(reloads.count(), oneStep);
        QCOMPARE(valueToString(w.dm.Sinonimos.params().at(0)), codeAt(w, 7));
        // All three related datasets take the code of the row where the key stopped.
        QCOMPARE(valueToString(w.dm.Incompat.params().at(0)), codeAt(w, 7));
        QCOMPARE(valueToString(w.dm.ItensAss.params().at(0)), codeAt(w, 7));

        // Held again and left to settle; Ctrl+Delete then acts on the row shown.
        for (int i = 0; i < 2; ++i) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(grid, &press);
        }
        messages.answer = false;
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        // Two more repeats take the grid to row 9 with no release. Ctrl+Delete first brings the
        // dataset to the row shown; answering no keeps the row.
        QCOMPARE(w.dm.Componentes.currentIndex(), 9);
    }
};

QTEST_MAIN(TableViewTest)
#include "test_pnlTabelaComp.moc"

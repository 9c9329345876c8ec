/*
 * Tests DatasetModel, the Qt item model that shows a CachedDataset's cached rows. It shows text in
 * display formats with comma decimals and dot grouping, and turns edits of the current row into
 * dataset values. Refusals leave a message in lastError, and read-only columns and models refuse
 * edits. The model follows the dataset as it moves, inserts, posts, closes and is destroyed. The
 * fixture stores three vehicles out of code order and opens a dataset ordered by description, so
 * rows 0, 1 and 2 are Creme base 000001, Gel base 000002 and Locao base 000003.
 */
#include "core/data/CachedDataset.h"
#include "core/data/ConnectionSetup.h"
#include "core/data/DatasetModel.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>

using namespace cadv;

namespace {

// Three vehicles, in the order of their descriptions: Creme, Gel, Locao.
class DatasetModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        connection.setDatabase(db.path());
        const QString insert = QStringLiteral(
            "insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, MULTIPLICADOR, TEMPOMANIP, ESTOQUECRITICO, VALIDADE) "
            "values (?, ?, 'VEI', ?, ?, ?, ?)");
        auto &att = db.attachment();
        // Decimal{123456785000, 8} is 1234.56785 and Decimal{250000000, 8} is 2.5, while
        // std::monostate stores NULL.
        att.executeCommitted(insert, {QStringLiteral("000002"), QStringLiteral("Gel base"), Decimal{123456785000, 8},
                                      qint64{15}, 1234.5, QDateTime(QDate(2025, 3, 1), QTime(0, 0))});
        att.executeCommitted(insert, {QStringLiteral("000001"), QStringLiteral("Creme base"), Decimal{250000000, 8},
                                      std::monostate{}, std::monostate{}, QDateTime(QDate(2025, 3, 1), QTime(8, 30))});
        att.executeCommitted(insert, {QStringLiteral("000003"), QStringLiteral("Locao base"), std::monostate{},
                                      std::monostate{}, 0.00005, std::monostate{}});
        dataset = std::make_unique<CachedDataset>(
            QStringLiteral("Componentes"), &connection,
            QStringLiteral("select CODIGO, COMPONENTE, MULTIPLICADOR, TEMPOMANIP, ESTOQUECRITICO, VALIDADE "
                           "from COMPONEN where GRUPO = 'VEI' order by COMPONENTE"),
            TableDeclaration(QStringLiteral("COMPONEN"), {QStringLiteral("CODIGO")}, {QStringLiteral("COMPONENTE")}), RowFinding::KeyOnly);
        dataset->open();
    }

    // There are six display columns, in the order of Col, each given a name, a title, a format and
    // whether it may be edited. An empty title shows the field name, and CODIGO alone is not
    // editable.
    std::unique_ptr<DatasetModel> model(DatasetModel::Access access = DatasetModel::Access::ReadWrite)
    {
        return std::make_unique<DatasetModel>(
            dataset.get(),
            std::vector<DisplayColumn>{
                {QStringLiteral("COMPONENTE"), {}, {}, true, 0},
                {QStringLiteral("CODIGO"), QStringLiteral("Código"), {}, false, 0},
                {QStringLiteral("MULTIPLICADOR"), QStringLiteral("Multiplicador"), QStringLiteral("#,##0.0000"), true, 0},
                {QStringLiteral("TEMPOMANIP"), {}, {}, true, 0},
                {QStringLiteral("ESTOQUECRITICO"), QStringLiteral("Estoque Mín."), QStringLiteral("#,###,##0.0000"),
                 true, 0},
                {QStringLiteral("VALIDADE"), {}, {}, true, 0},
            },
            access);
    }

    // Returns the text of one cell in the given role, which is empty for NULL.
    static QString shown(const DatasetModel &m, int row, int column, int role = Qt::DisplayRole)
    {
        return m.data(m.index(row, column), role).toString();
    }

    test::ScratchDatabase db;
    DatabaseConnection connection{QStringLiteral("MiroDados")};
    std::unique_ptr<CachedDataset> dataset;
};

// Column indexes in the order model() lists its display columns.
enum Col { Componente, Codigo, Multiplicador, TempoManip, EstoqueCritico, Validade };

} // namespace

TEST_F(DatasetModelTest, ShowsTheCacheInDisplayFormats)
{
    auto m = model();
    ASSERT_EQ(m->rowCount(), 3);
    ASSERT_EQ(m->columnCount(), 6);
    EXPECT_EQ(m->headerData(Componente, Qt::Horizontal).toString(), QStringLiteral("COMPONENTE"));
    EXPECT_EQ(m->headerData(Codigo, Qt::Horizontal).toString(), QStringLiteral("Código"));
    EXPECT_EQ(m->headerData(Multiplicador, Qt::Horizontal).toString(), QStringLiteral("Multiplicador"));

    // Row 1 is "Gel base": NUMERIC(18,8) 1234.56785 rounds half away from zero, exactly.
    EXPECT_EQ(shown(*m, 1, Componente), QStringLiteral("Gel base"));
    // #,##0.0000 keeps four places, so 1234.5678|5 becomes 1.234,5679, while the edit role shows
    // the full value without grouping.
    EXPECT_EQ(shown(*m, 1, Multiplicador), QStringLiteral("1.234,5679"));
    EXPECT_EQ(shown(*m, 1, Multiplicador, Qt::EditRole), QStringLiteral("1234,56785"));
    EXPECT_EQ(shown(*m, 1, TempoManip), QStringLiteral("15"));
    EXPECT_EQ(shown(*m, 1, EstoqueCritico), QStringLiteral("1.234,5000"));
    EXPECT_EQ(shown(*m, 1, Validade), QStringLiteral("01/03/2025"));
    // Creme's 2.5 is padded to four places when shown but edited as 2,5.
    EXPECT_EQ(shown(*m, 0, Multiplicador), QStringLiteral("2,5000"));
    EXPECT_EQ(shown(*m, 0, Multiplicador, Qt::EditRole), QStringLiteral("2,5"));
    // A midnight time is left out, so only the 08:30 validity shows a time.
    EXPECT_EQ(shown(*m, 0, Validade), QStringLiteral("01/03/2025 08:30:00"));
    // 0.00005 shown to four places becomes 0,0001.
    EXPECT_EQ(shown(*m, 2, EstoqueCritico), QStringLiteral("0,0001"));
    for (int c : {Multiplicador, TempoManip, Validade})
        EXPECT_EQ(shown(*m, 2, c), QString()) << "NULL in column " << c;

    // Numbers align right, while text columns give no alignment and leave the view's default.
    EXPECT_EQ(m->data(m->index(1, Multiplicador), Qt::TextAlignmentRole).toInt(),
              static_cast<int>(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(m->data(m->index(1, Componente), Qt::TextAlignmentRole).isValid());
    // The width is 70, the limit that a 71-character description breaks in the refusal test.
    EXPECT_EQ(m->widthInChars(Componente), 70);
    // Record numbers count from 1, so row 2 is record 3.
    EXPECT_EQ(m->data(m->index(2, Codigo), DatasetModel::RecordNumberRole).toInt(), 3);
}

TEST_F(DatasetModelTest, AnEditGoesIntoTheCurrentRowThroughTheDataset)
{
    auto m = model();
    int changedRows = 0;
    QObject::connect(m.get(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex &from, const QModelIndex &) { changedRows += from.row() == 0; });

    // Typing in a cell of the current row starts an edit; 1.234,5 reads as 1234.5, which is
    // Decimal{123450000000, 8} with eight places.
    EXPECT_TRUE(m->setData(m->index(0, Multiplicador), QStringLiteral("1.234,5")));
    EXPECT_TRUE(m->lastError().isEmpty());
    EXPECT_EQ(dataset->state(), DatasetState::Edit);
    EXPECT_TRUE(dataset->value(QStringLiteral("MULTIPLICADOR")) == Value(Decimal{123450000000, 8}));
    EXPECT_EQ(shown(*m, 0, Multiplicador), QStringLiteral("1.234,5000"));
    EXPECT_GE(changedRows, 1);

    // Surrounding blanks are trimmed, a comma is the decimal point, and a date becomes a midnight
    // wall-clock value.
    EXPECT_TRUE(m->setData(m->index(0, TempoManip), QStringLiteral(" 20 ")));
    EXPECT_TRUE(m->setData(m->index(0, EstoqueCritico), QStringLiteral("0,1")));
    EXPECT_TRUE(m->setData(m->index(0, Validade), QStringLiteral("31/12/2026")));
    EXPECT_TRUE(m->setData(m->index(0, Componente), QStringLiteral("Creme base II")));
    EXPECT_TRUE(dataset->value(QStringLiteral("TEMPOMANIP")) == Value(qint64{20}));
    EXPECT_TRUE(dataset->value(QStringLiteral("ESTOQUECRITICO")) == Value(0.1));
    EXPECT_TRUE(dataset->value(QStringLiteral("VALIDADE")) == Value(wallClock(QDate(2026, 12, 31), QTime(0, 0))));
    // Clearing a number stores NULL, not zero.
    EXPECT_TRUE(m->setData(m->index(0, Multiplicador), QStringLiteral("")));
    EXPECT_TRUE(isNull(dataset->value(QStringLiteral("MULTIPLICADOR"))));

    // post leaves the change in the dataset, and applyUpdates sends it, after which the server
    // holds TEMPOMANIP 20.
    dataset->post();
    dataset->applyUpdates(0);
    EXPECT_EQ(test::scalar(db.attachment(), QStringLiteral("select TEMPOMANIP from COMPONEN where CODIGO = '000001'")),
              QStringLiteral("20"));
}

TEST_F(DatasetModelTest, BadTextIsRefusedWithAMessageAndChangesNothing)
{
    auto m = model();
    struct Case {
        int column;
        const char *typed;
        const char *message;
    };
    // Titled columns name their title in the message and untitled ones their field name. The dot
    // groups thousands, so 2.5 is not read as two and a half, and 99999999999 has eleven integer
    // digits, one more than NUMERIC(18,8) leaves.
    const std::vector<Case> cases = {
        {Multiplicador, "abc", "Valor inválido para Multiplicador: \"abc\". Digite um número, como 1.234,56."},
        {Multiplicador, "2.5", "Valor inválido para Multiplicador: \"2.5\". Digite um número, como 1.234,56."},
        {Multiplicador, "99999999999", "Valor fora do limite para Multiplicador: \"99999999999\"."},
        {TempoManip, "2,5", "Valor inválido para TEMPOMANIP: \"2,5\". Digite um número inteiro."},
        {TempoManip, "25E-1", "Valor inválido para TEMPOMANIP: \"25E-1\". Digite um número inteiro."},
        {TempoManip, "3000000000", "Valor fora do limite para TEMPOMANIP: \"3000000000\"."},
        {EstoqueCritico, "1,2,3", "Valor inválido para Estoque Mín.: \"1,2,3\". Digite um número, como 1.234,56."},
        {Validade, "31/02/2025", "Valor inválido para VALIDADE: \"31/02/2025\". Digite uma data como 31/12/2024."},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(m->setData(m->index(0, c.column), QString::fromUtf8(c.typed))) << c.typed;
        EXPECT_EQ(m->lastError(), QString::fromUtf8(c.message));
        // Bad text never starts an edit, so the dataset stays in Browse.
        EXPECT_EQ(dataset->state(), DatasetState::Browse) << "bad text started an edit: " << c.typed;
    }
    EXPECT_EQ(shown(*m, 0, Multiplicador), QStringLiteral("2,5000"));

    // What the dataset itself refuses comes back the same way.
    EXPECT_FALSE(m->setData(m->index(0, Componente), QString(71, QLatin1Char('x'))));
    EXPECT_TRUE(m->lastError().contains(QStringLiteral("Descrição"))) << m->lastError().toStdString();
    EXPECT_EQ(shown(*m, 0, Componente), QStringLiteral("Creme base"));
}

TEST_F(DatasetModelTest, ReadOnlyColumnsModelsAndOtherRowsRefuseEdits)
{
    auto m = model();
    // CODIGO is read-only through its display column, so no editor is offered and setData explains
    // why.
    EXPECT_FALSE(m->flags(m->index(0, Codigo)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->flags(m->index(0, Multiplicador)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->setData(m->index(0, Codigo), QStringLiteral("999999")));
    EXPECT_EQ(m->lastError(), QStringLiteral("O campo Código não pode ser alterado."));
    // Only the current row, 0, may be edited, so row 1 is refused before any edit starts.
    EXPECT_FALSE(m->setData(m->index(1, Multiplicador), QStringLiteral("3")));
    EXPECT_EQ(m->lastError(), QStringLiteral("Só o registro atual pode ser alterado."));
    EXPECT_EQ(dataset->state(), DatasetState::Browse);

    // A read-only model makes every column read-only and leaves the value at 2.5.
    auto readOnly = model(DatasetModel::Access::ReadOnly);
    for (int c = 0; c < readOnly->columnCount(); ++c)
        EXPECT_FALSE(readOnly->flags(readOnly->index(0, c)) & Qt::ItemIsEditable) << c;
    EXPECT_FALSE(readOnly->setData(readOnly->index(0, Multiplicador), QStringLiteral("3")));
    EXPECT_EQ(dataset->state(), DatasetState::Browse);
    EXPECT_TRUE(dataset->value(QStringLiteral("MULTIPLICADOR")) == Value(Decimal{250000000, 8}));
}

TEST_F(DatasetModelTest, FollowsTheDataset)
{
    auto m = model();
    int resets = 0;
    QObject::connect(m.get(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    std::vector<int> repainted; // rows told that their current-row mark changed
    QObject::connect(m.get(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex &from, const QModelIndex &, const QList<int> &roles) {
                         if (roles.contains(DatasetModel::IsCurrentRowRole))
                             repainted.push_back(from.row());
                     });
    // Tells whether a row is marked as current, read through IsCurrentRowRole.
    auto current = [&](int row) { return m->data(m->index(row, 0), DatasetModel::IsCurrentRowRole).toBool(); };
    EXPECT_TRUE(current(0));

    dataset->next();
    EXPECT_FALSE(current(0));
    EXPECT_TRUE(current(1));
    // Moving repaints only the mark of the row left and of the row reached.
    EXPECT_EQ(repainted, (std::vector<int>{0, 1}));

    // A new row takes its place in the order when it is posted.
    dataset->insert();
    EXPECT_EQ(m->rowCount(), 4);
    dataset->setValue(QStringLiteral("CODIGO"), QStringLiteral("000004"));
    dataset->setValue(QStringLiteral("COMPONENTE"), QStringLiteral("Xarope base"));
    EXPECT_EQ(shown(*m, 1, Componente), QStringLiteral("Xarope base"));
    // post sorts the new row by description after Locao base, to row 3, where it stays current;
    // the model was reset at least twice along the way.
    dataset->post();
    EXPECT_EQ(shown(*m, 3, Componente), QStringLiteral("Xarope base"));
    EXPECT_TRUE(current(3));
    EXPECT_EQ(shown(*m, 1, Componente), QStringLiteral("Gel base"));
    EXPECT_GE(resets, 2);

    dataset->close();
    EXPECT_EQ(m->rowCount(), 0);
    // close empties the model, and open reads the server again.
    dataset->open();
    EXPECT_EQ(m->rowCount(), 3); // the insert was never applied

    // All columns of the dataset, titled by their names, when none are chosen.
    DatasetModel all(dataset.get());
    EXPECT_EQ(all.columnCount(), 6);
    EXPECT_EQ(all.headerData(2, Qt::Horizontal).toString(), QStringLiteral("MULTIPLICADOR"));

    // After the dataset is destroyed, both models show no rows and no columns.
    dataset.reset();
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_EQ(all.columnCount(), 0);
}

// Speed of the last-purchases panel's list through a real server with
// 100,000 purchase lines of 2,000 items from 2,000 suppliers, each figure
// beside a baseline measured in the same run: the purchase lines of the same
// item alone, by the item's index, without the invoice join and the
// telephone, fetched into raw values.
//
// CADV_BENCH_PURCHASES holds the connection ("127.0.0.1/3052:/tmp/p.fdb") of a
// database with the schema; the rows are added on the first run. Set up by
// `scripts/bench.sh purchases`.
#include "core/data/CachedDataset.h"
#include "core/data/ConnectionSetup.h"
#include "core/data/TDM.h"
#include "core/firebird/Firebird.h"
#include "core/rules/LastPurchases.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>

using namespace cadv;

namespace {

constexpr int kLines = 100000;
constexpr int kSuppliers = 2000;
constexpr int kItems = 2000;

QString g_database;

QString itemName(int i)
{
    return QStringLiteral("Creme base número %1").arg(i);
}

QString supplierName(int i)
{
    return QStringLiteral("Fornecedor %1 Ltda").arg(i);
}

qint64 count(fb::Attachment &att, const QString &sql)
{
    auto tr = att.startTransaction();
    fb::Statement st(*tr, sql);
    auto rs = st.open();
    return rs->next() ? valueToString(rs->value(0)).toLongLong() : 0;
}

// Every supplier named in upper case in the purchases and in mixed case in
// FORNECED, as the telephone lookup meets them; one invoice per line.
void fill(fb::Attachment &att)
{
    if (count(att, QStringLiteral("select count(*) from COMPRAS")) >= kLines)
        return;
    std::fprintf(stderr, "bench: adding %d suppliers and %d purchase lines\n", kSuppliers, kLines);
    auto tr = att.startTransaction();
    {
        fb::Statement st(*tr, QStringLiteral("insert into FORNECED (CODIGO, NOMEFANTASIA, TEL) values (?, ?, ?)"));
        for (int s = 0; s < kSuppliers; ++s) {
            st.bindAll({QString::number(s), supplierName(s), QStringLiteral("(11) 5555-%1").arg(s, 4, 10, QLatin1Char('0'))});
            st.execute();
        }
    }
    fb::Statement invoice(*tr, QStringLiteral("insert into NFISCAL (DATA, NOTAFISCAL, FORNECEDOR) values (?, ?, ?)"));
    fb::Statement line(*tr, QStringLiteral("insert into COMPRAS (NOTAFISCAL, FORNECEDOR, DATA, ITEM, COMPONENTE, "
                                           "LABORATORIO, QUANTIDADE, UNIDADE, PRECOUNITR, SALDO) "
                                           "values (?, ?, ?, 1, ?, 'Matriz', 2, 'kg', 1.23456, 2.46912)"));
    const QDateTime start(QDate(2020, 1, 1), QTime(0, 0));
    for (int i = 0; i < kLines; ++i) {
        const QString number = QString::number(i);
        const QString supplier = supplierName(i % kSuppliers).toUpper();
        const QDateTime date = start.addSecs(qint64(i) * 1800);
        invoice.bindAll({date, number, supplier});
        invoice.execute();
        line.bindAll({number, supplier, date, itemName((i * 7) % kItems)});
        line.execute();
    }
    tr->commit();
}

struct Fixture {
    Fixture() : dm(std::make_unique<TDM>())
    {
        dm->sqlcon1.setDatabase(g_database);
        dm->sqlcon1.open();
        fill(dm->sqlcon1.attachment());
    }
    std::unique_ptr<TDM> dm;
};

// The item's lines by its index, fetched as values.
void BM_BaselineItemLines(benchmark::State &state)
{
    Fixture f;
    fb::Attachment &att = f.dm->sqlcon1.attachment();
    const QString item = itemName(1000).toUpper();
    qint64 rows = 0;
    for (auto _ : state) {
        auto tr = att.startTransaction();
        fb::Statement st(*tr, QStringLiteral("select LABORATORIO, NOTAFISCAL, FORNECEDOR, DATA, QUANTIDADE, UNIDADE, "
                                             "PRECOUNITR, SALDO from COMPRAS where UPPER(COMPONENTE) = ?"));
        st.bindAll({item});
        auto rs = st.open();
        rows = 0;
        while (rs->next()) {
            for (int c = 0; c < 8; ++c)
                benchmark::DoNotOptimize(rs->value(c));
            ++rows;
        }
        tr->commit();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// What "Ultima Compra" waits for: the panel's statement into its dataset.
// The description as the record panel shows it; the server upper-cases both sides.
void openRepeatedly(benchmark::State &state, CachedDataset &ds)
{
    const QString description = itemName(1000);
    for (auto _ : state) {
        lastPurchases::open(ds, description);
        state.PauseTiming();
        ds.close();
        state.ResumeTiming();
    }
    lastPurchases::open(ds, description);
    state.counters["rows"] = ds.recordCount();
    ds.close();
}

void BM_LastPurchasesOpen(benchmark::State &state)
{
    Fixture f;
    openRepeatedly(state, f.dm->CDS_SQLDataSet1);
}

// The same without the index on the supplier's upper-cased trade name, as a
// database made before it was added: each line reads every supplier.
void BM_LastPurchasesOpenWithoutSupplierIndex(benchmark::State &state)
{
    Fixture f;
    fb::Attachment &att = f.dm->sqlcon1.attachment();
    att.executeCommitted(QStringLiteral("alter index IX_FORNECED_NOMEFANTASIA_UPPER inactive"));
    openRepeatedly(state, f.dm->CDS_SQLDataSet1);
    att.executeCommitted(QStringLiteral("alter index IX_FORNECED_NOMEFANTASIA_UPPER active"));
}

BENCHMARK(BM_BaselineItemLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LastPurchasesOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LastPurchasesOpenWithoutSupplierIndex)->Unit(benchmark::kMillisecond);

// Prints each figure as a ratio to the baseline, after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.error_occurred)
                continue;
            const double ms = r.GetAdjustedRealTime();
            if (r.benchmark_name().starts_with("BM_Baseline"))
                m_baseline = ms;
            else if (m_baseline > 0)
                m_ratios.push_back({r.benchmark_name(), ms, ms / m_baseline});
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nbaseline (item lines alone): %.3f ms\n", m_baseline);
        for (const auto &[name, ms, ratio] : m_ratios)
            std::printf("%s: %.3f ms, %.2f x baseline\n", name.c_str(), ms, ratio);
    }

private:
    double m_baseline = 0;
    std::vector<std::tuple<std::string, double, double>> m_ratios;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    g_database = qEnvironmentVariable("CADV_BENCH_PURCHASES");
    if (g_database.isEmpty()) {
        std::fputs("CADV_BENCH_PURCHASES is not set (see scripts/bench.sh purchases)\n", stderr);
        return 64;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

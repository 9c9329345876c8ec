// Speed of the vehicle search through a real server, beside its baseline
// measured in the same run: the same prefix query, bound the same way, run
// and fetched through the client layer without a cache (decoding nothing).
//
// CADV_BENCH_DATABASES holds "N=connection" pairs separated by ";", as for
// cadbench; scripts/bench.sh sets it up (BENCH_PROGRAM=cadbench_search).
#include "core/data/TDM.h"
#include "core/firebird/Firebird.h"
#include "core/rules/VehicleSearch.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>
#include <map>

using namespace cadv;

namespace {

std::map<int, QString> g_databases;

// The texts searched, as typed: one hit (made current), several hits (the
// description list), none (both lists asked, nothing found).
struct Case {
    const char *name;
    const char *typed;
};
const Case kCases[] = {
    {"one", "GEL DE CARBOPOL 000004"},
    {"several", "gel de carbopol 0001"},
    {"none", "zz nada"},
};

struct Fixture {
    // With `vehicles`, as on screen: a single hit is made current, which
    // reloads its three related lists.
    explicit Fixture(int rows, bool vehicles = true) : dm(std::make_unique<TDM>())
    {
        dm->sqlcon1.setDatabase(g_databases.at(rows));
        dm->sqlcon1.open();
        if (vehicles)
            dm->Componentes.open();
    }
    std::unique_ptr<TDM> dm;
};

qint64 rawPrefixQuery(fb::Attachment &att, const QString &sql, const QString &text, bool preparedOnce)
{
    auto tr = att.startTransaction(preparedOnce ? fb::Attachment::Access::ReadOnly : fb::Attachment::Access::ReadWrite);
    qint64 rows = 0;
    {
        std::unique_ptr<fb::Statement> own;
        fb::Statement &stmt = preparedOnce ? att.prepared(*tr, sql) : *(own = std::make_unique<fb::Statement>(*tr, sql));
        stmt.bindAll({text});
        auto rs = stmt.open();
        while (rs->next())
            ++rows;
    }
    tr->commit();
    return rows;
}

// Prepared on every search in a default transaction, as a plain client
// does; or prepared once and read in a read-only transaction, the least a
// client can do.
void BM_BaselinePrefixQuery(benchmark::State &state, const Case &c, bool preparedOnce)
{
    Fixture f(static_cast<int>(state.range(0)));
    fb::Attachment &att = f.dm->sqlcon1.attachment();
    VehicleSearch probe({f.dm->Componentes, f.dm->CompNome, f.dm->SinoNome});
    probe.run(QString::fromUtf8(c.typed)); // only for its normalized text and outcome
    const QString text = probe.normalizedText();
    const bool synonymsToo = probe.run(text) == VehicleSearch::Outcome::None;
    for (auto _ : state) {
        qint64 rows = rawPrefixQuery(att, VehicleSearch::DescriptionsSql, text, preparedOnce);
        if (synonymsToo)
            rows += rawPrefixQuery(att, VehicleSearch::SynonymsSql, text, preparedOnce);
        benchmark::DoNotOptimize(rows);
    }
}

void BM_Search(benchmark::State &state, const Case &c, bool vehicles)
{
    Fixture f(static_cast<int>(state.range(0)), vehicles);
    VehicleSearch search({f.dm->Componentes, f.dm->CompNome, f.dm->SinoNome});
    const QString typed = QString::fromUtf8(c.typed);
    int hits = 0;
    for (auto _ : state) {
        search.run(typed);
        hits = f.dm->CompNome.isOpen() ? f.dm->CompNome.recordCount() : 0;
    }
    state.counters["hits"] = hits;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (const QString &pair : qEnvironmentVariable("CADV_BENCH_DATABASES").split(QLatin1Char(';'), Qt::SkipEmptyParts))
        g_databases[pair.section(QLatin1Char('='), 0, 0).toInt()] = pair.section(QLatin1Char('='), 1);
    if (g_databases.empty()) {
        std::fprintf(stderr, "CADV_BENCH_DATABASES não definido: use scripts/bench.sh\n");
        return 2;
    }
    for (const Case &c : kCases) {
        for (const auto &[rows, db] : g_databases) {
            benchmark::RegisterBenchmark((std::string("BM_BaselinePrefixQuery/") + c.name).c_str(),
                                         BM_BaselinePrefixQuery, c, false)
                ->Arg(rows)->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark((std::string("BM_BaselinePreparedPrefixQuery/") + c.name).c_str(),
                                         BM_BaselinePrefixQuery, c, true)
                ->Arg(rows)->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark((std::string("BM_Search/") + c.name).c_str(), BM_Search, c, true)
                ->Arg(rows)->Unit(benchmark::kMicrosecond);
            // The search alone: nothing to make current, no lists reloaded.
            benchmark::RegisterBenchmark((std::string("BM_SearchOnly/") + c.name).c_str(), BM_Search, c, false)
                ->Arg(rows)->Unit(benchmark::kMicrosecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nSearch / raw prefix query (same run; \"alone\": no vehicle made current; \"prep\": the raw\n"
                "query prepared once)\n%8s %10s %10s %10s %10s %7s %10s %7s %9s\n",
                "rows", "text", "raw us", "prep us", "search us", "ratio", "alone us", "ratio", "vs prep");
    for (const auto &[rows, db] : g_databases) {
        for (const Case &c : kCases) {
            const std::string suffix = std::string("/") + c.name + "/" + std::to_string(rows);
            const double raw = reporter.times["BM_BaselinePrefixQuery" + suffix];
            const double prepared = reporter.times["BM_BaselinePreparedPrefixQuery" + suffix];
            const double search = reporter.times["BM_Search" + suffix];
            const double alone = reporter.times["BM_SearchOnly" + suffix];
            std::printf("%8d %10s %10.1f %10.1f %10.1f %7.2f %10.1f %7.2f %9.2f\n", rows, c.name, raw, prepared, search,
                        raw > 0 ? search / raw : 0.0, alone, raw > 0 ? alone / raw : 0.0,
                        prepared > 0 ? alone / prepared : 0.0);
        }
    }
    benchmark::Shutdown();
    return 0;
}

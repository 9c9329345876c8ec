// Speed of the vehicle dataset through a real server, each figure beside a
// baseline measured in the same run: a plain fetch of the same select into
// raw buffers (with the blob contents, and without them as the cache opens),
// and the same single UPDATE committed alone.
//
// CADV_BENCH_DATABASES holds "N=connection" pairs separated by ";", e.g.
// "1000=127.0.0.1/3052:/tmp/b/1000.fdb;10000=...". Set up by scripts/bench.sh.
#include "core/data/CachedDataset.h"
#include "core/data/ConnectionSetup.h"
#include "core/firebird/Firebird.h"
#include "core/data/TDM.h"
#include "bench/RawFetch.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>
#include <map>

using namespace cadv;
using cadv::bench::RawFetch;
using cadv::bench::rawFetch;

namespace {

std::map<int, QString> g_databases;

QString databaseFor(int rows)
{
    return g_databases.at(rows);
}

struct Fixture {
    explicit Fixture(int rows) : dm(std::make_unique<TDM>())
    {
        dm->sqlcon1.setDatabase(databaseFor(rows));
        dm->sqlcon1.open();
    }
    std::unique_ptr<TDM> dm;
};

void BM_BaselineFetch(benchmark::State &state, bool readBlobs)
{
    Fixture f(static_cast<int>(state.range(0)));
    RawFetch last;
    for (auto _ : state)
        benchmark::DoNotOptimize(last = rawFetch(f.dm->sqlcon1.attachment(), readBlobs));
    state.counters["rows"] = static_cast<double>(last.rows);
    state.counters["raw_bytes_per_row"] = static_cast<double>(last.bytes) / static_cast<double>(last.rows);
}

void BM_Open(benchmark::State &state)
{
    Fixture f(static_cast<int>(state.range(0)));
    auto &ds = f.dm->Componentes;
    for (auto _ : state) {
        ds.open();
        state.PauseTiming();
        ds.close();
        state.ResumeTiming();
    }
    ds.open();
    const RawFetch raw = rawFetch(f.dm->sqlcon1.attachment(), false);
    state.counters["rows"] = ds.recordCount();
    state.counters["cache_bytes_per_row"] = static_cast<double>(ds.cacheBytes()) / ds.recordCount();
    state.counters["cache_vs_raw"] = static_cast<double>(ds.cacheBytes()) / static_cast<double>(raw.bytes);
}

void BM_BaselineUpdate(benchmark::State &state)
{
    Fixture f(static_cast<int>(state.range(0)));
    auto &att = f.dm->sqlcon1.attachment();
    double v = 0;
    for (auto _ : state)
        att.executeCommitted(QStringLiteral("update COMPONEN set ESTOQUECRITICO = ? where CODIGO = ?"),
                             {v += 1, QStringLiteral("000001")});
}

void BM_Save(benchmark::State &state)
{
    Fixture f(static_cast<int>(state.range(0)));
    auto &ds = f.dm->Componentes;
    ds.open();
    ds.moveTo(ds.recordCount() / 2);
    double v = 0;
    for (auto _ : state) {
        ds.edit();
        ds.setValue(QStringLiteral("ESTOQUECRITICO"), v += 1);
        ds.post(); // the save rule applies and refreshes
    }
}

void BM_KeyLookup(benchmark::State &state)
{
    Fixture f(static_cast<int>(state.range(0)));
    auto &ds = f.dm->Componentes;
    ds.open();
    std::vector<QString> keys;
    for (int i = 0; i < 256; ++i) {
        ds.moveTo(QRandomGenerator::global()->bounded(ds.recordCount()));
        keys.push_back(ds.text(QStringLiteral("COMPONENTE")));
    }
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ds.findKey({keys[i++ % keys.size()]}));
}

void BM_NearestMatch(benchmark::State &state)
{
    Fixture f(static_cast<int>(state.range(0)));
    auto &ds = f.dm->Componentes;
    ds.open();
    const QStringList prefixes = {QStringLiteral("Gel"), QStringLiteral("Locao h"), QStringLiteral("Xarope s"),
                                  QStringLiteral("Creme nao ionico 0123"), QStringLiteral("Zz")};
    size_t i = 0;
    for (auto _ : state)
        ds.findNearest(prefixes[static_cast<qsizetype>(i++ % 5)]);
}

// One step to the next vehicle with its three related lists reloaded, as
// every step did before a held key was merged into one move; wraps at the end.
void BM_StepWithLists(benchmark::State &state)
{
    Fixture f(static_cast<int>(state.range(0)));
    auto &ds = f.dm->Componentes;
    ds.open();
    for (auto _ : state) {
        if (ds.currentIndex() + 1 >= ds.recordCount())
            ds.first();
        else
            ds.next();
    }
    state.counters["rows"] = ds.recordCount();
}

const QStringList kListSelects = {
    QStringLiteral("select SUBSTANCIA, CODIGO, CODIGODOINCOMPAT from INCOMPAT where CODIGO = cast(? as varchar(20))"),
    QStringLiteral("select SUBSTANCIA, CODIGOCOMP, QUANTIDADE, UNIDADE, APLICARSOBRE, CODIGODOITEMASS from ITENSASS "
                   "where CODIGOCOMP = cast(? as varchar(20))"),
    QStringLiteral("select APELIDO, CODIGO, GRUPO from SINONIMO where CODIGO = cast(? as varchar(20))")};

// Baselines: the three list selects of one step run raw, each fetched and
// committed in a transaction of its own, with no cache; prepared on every
// step in default transactions (as a plain client does), or prepared once
// and read in read-only transactions (the least a client can do).
void BM_BaselineListSelects(benchmark::State &state, bool preparedOnce)
{
    Fixture f(static_cast<int>(state.range(0)));
    auto &att = f.dm->sqlcon1.attachment();
    int code = 0;
    for (auto _ : state) {
        const QString key = QStringLiteral("%1").arg(++code % 5000 + 1, 6, 10, QLatin1Char('0'));
        for (const QString &sql : kListSelects) {
            auto tr = att.startTransaction(preparedOnce ? fb::Attachment::Access::ReadOnly
                                                        : fb::Attachment::Access::ReadWrite);
            {
                std::unique_ptr<fb::Statement> own;
                fb::Statement &stmt = preparedOnce ? att.prepared(*tr, sql) : *(own = std::make_unique<fb::Statement>(*tr, sql));
                stmt.bindAll({key});
                auto rs = stmt.open();
                while (rs->next())
                    benchmark::DoNotOptimize(rs->value(0));
            }
            tr->commit();
        }
    }
}

// A held key through every vehicle, merged: the lists reload once, where it stops.
void BM_HeldKeyThroughAll(benchmark::State &state)
{
    Fixture f(static_cast<int>(state.range(0)));
    auto &ds = f.dm->Componentes;
    ds.open();
    for (auto _ : state) {
        ds.moveTo(ds.currentIndex() == 0 ? ds.recordCount() - 1 : 0);
    }
}

void sizes(benchmark::internal::Benchmark *b)
{
    for (const auto &[rows, db] : g_databases)
        b->Arg(rows);
    b->Unit(benchmark::kMillisecond);
}

// Keeps every run's time so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            // With repetitions the median stands for the figure: one quiet or
            // busy repetition on a shared machine moves a ratio by a tenth.
            if (r.run_type == Run::RT_Iteration && !r.error_occurred && !medians.count(r.run_name.str()))
                times[r.run_name.str()] = r.GetAdjustedRealTime(); // in the run's own unit
            else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                times[r.run_name.str()] = medians[r.run_name.str()] = r.GetAdjustedRealTime();
            for (const auto &[name, counter] : r.counters)
                counters[r.benchmark_name() + "/" + name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
    std::map<std::string, double> medians;
    std::map<std::string, double> counters;
};

} // namespace


int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString pairs = qEnvironmentVariable("CADV_BENCH_DATABASES");
    for (const QString &pair : pairs.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        g_databases[pair.left(eq).toInt()] = pair.mid(eq + 1);
    }
    if (g_databases.empty()) {
        std::fprintf(stderr, "CADV_BENCH_DATABASES não definido: use scripts/bench.sh\n");
        return 2;
    }
    // Registered here: the sizes are known only once the databases are.
    benchmark::RegisterBenchmark("BM_BaselineFetch", BM_BaselineFetch, true)->Apply(sizes);
    benchmark::RegisterBenchmark("BM_BaselineFetchNoBlobs", BM_BaselineFetch, false)->Apply(sizes);
    benchmark::RegisterBenchmark("BM_Open", BM_Open)->Apply(sizes);
    benchmark::RegisterBenchmark("BM_BaselineUpdate", BM_BaselineUpdate)->Apply(sizes);
    benchmark::RegisterBenchmark("BM_Save", BM_Save)->Apply(sizes);
    benchmark::RegisterBenchmark("BM_KeyLookup", BM_KeyLookup)->Apply(sizes)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_NearestMatch", BM_NearestMatch)->Apply(sizes)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_BaselineListSelects", BM_BaselineListSelects, false)->Apply(sizes)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_BaselineListSelectsPrepared", BM_BaselineListSelects, true)->Apply(sizes)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_StepWithLists", BM_StepWithLists)->Apply(sizes)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_HeldKeyThroughAll", BM_HeldKeyThroughAll)->Apply(sizes)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto t = [&](const char *name, int rows) {
        const auto it = reporter.times.find(std::string(name) + "/" + std::to_string(rows));
        return it == reporter.times.end() ? 0.0 : it->second;
    };
    std::printf("\nRatios (same run; \"no blobs\": the fetch reads no blob contents, as the cache opens)\n"
                "%8s %14s %23s %26s %34s %14s %14s %12s\n",
                "rows", "open/fetch", "open/fetch no blobs", "save/(update+fetch)", "save/(update+fetch no blobs)",
                "lookup ms", "nearest ms", "cache/raw");
    for (const auto &[rows, db] : g_databases) {
        const double fetch = t("BM_BaselineFetch", rows);
        const double bare = t("BM_BaselineFetchNoBlobs", rows);
        const double update = t("BM_BaselineUpdate", rows);
        const double open = t("BM_Open", rows);
        const double save = t("BM_Save", rows);
        // Lookups run in microseconds, the rest in milliseconds.
        const double lookupMs = t("BM_KeyLookup", rows) / 1e3;
        const double nearestMs = t("BM_NearestMatch", rows) / 1e3;
        const double memory = reporter.counters["BM_Open/" + std::to_string(rows) + "/cache_vs_raw"];
        std::printf("%8d %14.2f %23.2f %26.2f %34.2f %14.4f %14.4f %12.2f\n", rows, fetch > 0 ? open / fetch : 0.0,
                    bare > 0 ? open / bare : 0.0, (fetch + update) > 0 ? save / (fetch + update) : 0.0,
                    (bare + update) > 0 ? save / (bare + update) : 0.0, lookupMs, nearestMs, memory);
    }
    std::printf("\nStepping through every vehicle with the arrow key held (same run)\n%8s %16s %20s %20s %22s %18s\n",
                "rows", "step/raw lists", "step/raw prepared", "each step reloads s", "merged (one reload) ms",
                "raw lists ms/step");
    for (const auto &[rows, db] : g_databases) {
        const double raw = t("BM_BaselineListSelects", rows);
        const double rawPrepared = t("BM_BaselineListSelectsPrepared", rows);
        const double step = t("BM_StepWithLists", rows);
        const double held = t("BM_HeldKeyThroughAll", rows);
        std::printf("%8d %16.2f %20.2f %20.2f %22.2f %18.3f\n", rows, raw > 0 ? step / raw : 0.0,
                    rawPrepared > 0 ? step / rawPrepared : 0.0, step * rows / 1e6, held / 1e3, raw / 1e3);
    }
    benchmark::Shutdown();
    return 0;
}

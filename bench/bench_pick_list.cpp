// The "Opções mais próximas" list over a large component table: the first
// load of the components when a list panel opens (the baseline: a plain
// fetch of the same rows through the cache) and each later opening at a
// typed name, which resolves the name on the server and then finds the
// nearest description by binary search in the rows already loaded.
//
// CADV_BENCH_PICKLIST_DATABASE names the database (set by scripts/bench.sh picklist).
#include "core/data/CachedDataset.h"
#include "core/data/TDM.h"
#include "core/rules/SubstanceEntry.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>
#include <map>

using namespace cadv;

namespace {

QString g_database;
std::map<std::string, double> g_times;

void openComponents(CachedDataset &list)
{
    list.close();
    list.setSql(QString::fromLatin1(kNearestComponentsSql));
    list.open();
}

void BM_PickListFirstLoad(benchmark::State &state)
{
    TDM dm;
    dm.sqlcon1.setDatabase(g_database);
    for (auto _ : state)
        openComponents(dm.CompNome);
    state.counters["rows"] = dm.CompNome.recordCount();
}

void BM_PickListOpenAt(benchmark::State &state)
{
    TDM dm;
    dm.sqlcon1.setDatabase(g_database);
    openComponents(dm.CompNome);
    SubstanceLookup lookup(dm.sqlcon1);
    const int rows = dm.CompNome.recordCount();
    const int column = dm.CompNome.fieldIndex(QStringLiteral("COMPONENTE"));
    QRandomGenerator random(12);
    for (auto _ : state) {
        // A description cut short: no component has it, the list opens near it.
        const QString name =
            valueToString(dm.CompNome.valueAt(random.bounded(rows), column)).chopped(1).toUpper();
        const SubstanceEntry e = lookup.resolve(name, kIncompatWidths, QStringLiteral("Veiculo"));
        if (e.outcome == SubstanceEntry::Outcome::NotFound)
            dm.CompNome.findNearest(e.name);
        benchmark::DoNotOptimize(dm.CompNome.currentIndex());
    }
    state.counters["rows"] = rows;
}

class Recorder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                g_times[r.benchmark_name()] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    g_database = qEnvironmentVariable("CADV_BENCH_PICKLIST_DATABASE");
    if (g_database.isEmpty()) {
        std::fprintf(stderr, "CADV_BENCH_PICKLIST_DATABASE não definido: use scripts/bench.sh picklist\n");
        return 2;
    }
    benchmark::RegisterBenchmark("BM_PickListFirstLoad", BM_PickListFirstLoad)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PickListOpenAt", BM_PickListOpenAt)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    Recorder reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double load = g_times["BM_PickListFirstLoad"];
    const double openAt = g_times["BM_PickListOpenAt"];
    std::printf("\nPick list (same run): first load %.1f ms, opening at a name %.2f ms, ratio %.4f\n", load, openAt,
                load > 0 ? openAt / load : 0.0);
    benchmark::Shutdown();
    return 0;
}

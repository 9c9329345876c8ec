// Speed of closing the synonyms panel: the walk that checks every synonym of
// the vehicle, normalizes it and gives it the vehicles' group, with 500 and
// 3,000 synonyms stored as typed. Each figure is beside a baseline measured
// in the same run: as many single-row UPDATEs of SINONIMO, each committed
// alone. The validation of each row by itself (what Enter does, a save and a
// re-read of the list per row) is measured at 500 only.
//
// CADV_BENCH_SYNONYMS holds the connection ("127.0.0.1/3052:/tmp/s.fdb") of a
// database with vehicles. Set up by `scripts/bench.sh synonyms`.
#include "core/data/TDM.h"
#include "core/firebird/Firebird.h"
#include "core/rules/SynonymRules.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>
#include <map>

using namespace cadv;

namespace {

QString g_database;

QString typedSynonym(int i)
{
    return QStringLiteral("sinônimo DE TESTE %1").arg(i, 5, 10, QLatin1Char('0'));
}

struct Fixture {
    Fixture() : dm(std::make_unique<TDM>()), rules({dm->Sinonimos, dm->Componentes, dm->SQLQuery1}, [](const QString &) {})
    {
        dm->sqlcon1.setDatabase(g_database);
        dm->sqlcon1.open();
        dm->Componentes.open();
        code = dm->Componentes.text(QStringLiteral("CODIGO"));
    }
    fb::Attachment &att() { return dm->sqlcon1.attachment(); }

    // The vehicle's synonyms as typed and left before they were checked:
    // not normalized, without group.
    void storeTyped(int count)
    {
        dm->Sinonimos.close();
        auto tr = att().startTransaction();
        {
            fb::Statement clear(*tr, QStringLiteral("delete from SINONIMO where CODIGO = ?"));
            clear.bindAll({code});
            clear.execute();
            fb::Statement add(*tr, QStringLiteral("insert into SINONIMO (APELIDO, CODIGO) values (?, ?)"));
            for (int i = 0; i < count; ++i) {
                add.bindAll({typedSynonym(i), code});
                add.execute();
            }
        }
        tr->commit();
        dm->Sinonimos.followMaster();
    }
    void checkStored(benchmark::State &state, int count)
    {
        auto tr = att().startTransaction();
        fb::Statement st(*tr, QStringLiteral("select count(*) from SINONIMO where CODIGO = ? and GRUPO = 'VEI' "
                                             "and APELIDO starting with 'Sinonimo de teste '"));
        st.bindAll({code});
        auto rs = st.open();
        const int stored = rs->next() ? valueToString(rs->value(0)).toInt() : -1;
        if (stored != count)
            state.SkipWithError("the synonyms were not all stored normalized with the group");
    }

    std::unique_ptr<TDM> dm;
    SynonymRules rules;
    QString code;
};

// Each round starts from the synonyms as typed, opened as the panel opens them.
template <class Work>
void rounds(benchmark::State &state, Work &&work)
{
    Fixture f;
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        f.storeTyped(count);
        state.ResumeTiming();
        work(f, count);
        f.dm->Sinonimos.close();
    }
    f.checkStored(state, count);
}

void BM_BaselineSingleUpdates(benchmark::State &state)
{
    rounds(state, [](Fixture &f, int count) {
        for (int i = 0; i < count; ++i) {
            f.att().executeCommitted(QStringLiteral("update SINONIMO set APELIDO = ?, CODIGO = ?, GRUPO = 'VEI' "
                                                    "where APELIDO = ?"),
                                     {SynonymRules::normalizedSynonym(typedSynonym(i)), f.code, typedSynonym(i)});
        }
    });
}

void BM_ClosingWalk(benchmark::State &state)
{
    rounds(state, [](Fixture &f, int) { f.rules.closingWalk(); });
}

// Enter on every row in turn: each row saved by itself and the list re-read.
void BM_ValidateEachRow(benchmark::State &state)
{
    rounds(state, [](Fixture &f, int count) {
        CachedDataset &syn = f.dm->Sinonimos;
        for (int i = 0; i < count; ++i) {
            syn.locate(QStringLiteral("APELIDO"), typedSynonym(i));
            f.rules.validate();
            syn.cancel();
        }
    });
}

BENCHMARK(BM_BaselineSingleUpdates)->Arg(500)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ClosingWalk)->Arg(500)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ValidateEachRow)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);

// Prints each figure as a ratio to the baseline of the same size.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.error_occurred)
                continue;
            const std::string name = r.benchmark_name();
            const std::string size = name.substr(name.find('/') + 1, name.find('/', name.find('/') + 1) -
                                                                         name.find('/') - 1);
            const double ms = r.GetAdjustedRealTime();
            if (name.starts_with("BM_Baseline"))
                m_baselines[size] = ms;
            else
                m_figures.push_back({name, size, ms});
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n");
        for (const auto &[size, ms] : m_baselines)
            std::printf("baseline (%s single UPDATEs, each committed): %.1f ms\n", size.c_str(), ms);
        for (const auto &[name, size, ms] : m_figures) {
            const auto base = m_baselines.find(size);
            if (base != m_baselines.end())
                std::printf("%s: %.1f ms, %.2f x baseline\n", name.c_str(), ms, ms / base->second);
        }
    }

private:
    std::map<std::string, double> m_baselines;
    std::vector<std::tuple<std::string, std::string, double>> m_figures;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    g_database = qEnvironmentVariable("CADV_BENCH_SYNONYMS");
    if (g_database.isEmpty()) {
        std::fputs("CADV_BENCH_SYNONYMS is not set (see scripts/bench.sh synonyms)\n", stderr);
        return 64;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

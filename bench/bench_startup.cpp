// Start-up through a real server: from the start of the process to the
// record field ready for typing after the login (skipped by the SaltaCad.db
// marker in the current folder), and the resident memory at that moment.
// Beside it, in the same run: a process that shows an empty Qt window and
// fetches the same select once into raw buffers (RawFetch), whose time is
// the baseline and whose memory, with twice the fetched bytes, is the
// memory's.
//
// Each start is a new process (this program again, as a child), so the
// loading of the libraries and of the client counts, as it does for a user.
// The database is the central one named by the MIROVANT.INI given.
//
//   cadbench_startup --ini MIROVANT.INI --vehicles N [benchmark flags]
//   (scripts/bench.sh startup, which lays out the databases)
#include "bench/RawFetch.h"
#include "core/data/ConnectionSetup.h"
#include "core/data/TDM.h"
#include "core/suite/SuiteConfig.h"
#include "gui/app/CadApplication.h"
#include "gui/app/Startup.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

using namespace cadv;

namespace {

// ---------------------------------------------------------------- the child

qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return 0;
}

// Tells the parent once the event loop has nothing left to do (what was
// posted before, painting included, is done), then leaves at once: the
// closing is not part of the start.
void reportWhenIdle(qint64 rawBytes)
{
    QTimer::singleShot(0, qApp, [rawBytes] {
        std::printf("ready %lld %lld\n", static_cast<long long>(residentBytes()), static_cast<long long>(rawBytes));
        std::fflush(stdout);
        std::_Exit(0);
    });
}

// The program as installed (CadApplication, runProgram), watched from inside
// until the record field has the focus with the login panel gone.
int runProgramChild(int &argc, char **argv, const QString &ini)
{
    CadApplication app(argc, argv);
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&watch] {
        auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (!field || field->objectName() != QLatin1String("DBEdit1") || !field->isEnabled() || !field->isVisible())
            return;
        watch.stop();
        reportWhenIdle(0);
    });
    watch.start();
    StartupOptions options;
    options.configPath = ini;
    return runProgram(options);
}

// The least a window over that select can cost: a shown empty window and
// one raw fetch through the same client library and server.
int runBaselineChild(int &argc, char **argv, const QString &ini)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(800, 600);
    window.show();
    SuiteConfig config;
    std::optional<SuiteConfig::ReadError> error;
    if (config.readFile(ini, &error) != SuiteConfig::FileStatus::Read || error) {
        std::fprintf(stderr, "bench: %s cannot be read\n", qPrintable(ini));
        return 1;
    }
    fb::ConnectParams params;
    params.database = centralDatabasePath(config.centralServerAddress());
    auto attachment = fb::Attachment::attach(fb::Client::load(), params);
    const bench::RawFetch raw = bench::rawFetch(*attachment);
    reportWhenIdle(raw.bytes);
    return QApplication::exec();
}

// ---------------------------------------------------------------- the parent

QString g_ini;
QString g_self;
int g_vehicles = 0;

struct Start {
    double seconds = 0;
    qint64 resident = 0;
    qint64 rawBytes = 0;
};

Start startChild(const char *mode)
{
    // The skip-login marker is looked for in the current folder.
    QTemporaryDir work;
    QFile marker(work.filePath(QStringLiteral("SaltaCad.db")));
    marker.open(QIODevice::WriteOnly);
    marker.close();

    QProcess child;
    child.setWorkingDirectory(work.path());
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(g_self, {QStringLiteral("--child"), QString::fromLatin1(mode), QStringLiteral("--ini"), g_ini});
    QByteArray out;
    while (!out.contains('\n') && child.waitForReadyRead(60000))
        out += child.readAllStandardOutput();
    Start start;
    start.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    child.waitForFinished(10000);
    const QList<QByteArray> fields = out.trimmed().split(' ');
    if (fields.size() != 3 || fields[0] != "ready") {
        std::fprintf(stderr, "bench: the %s process did not get ready (%s)\n", mode, out.constData());
        std::exit(1);
    }
    start.resident = fields[1].toLongLong();
    start.rawBytes = fields[2].toLongLong();
    return start;
}

struct Figures {
    std::vector<double> seconds;
    std::vector<qint64> resident;
    qint64 rawBytes = 0;
};
Figures g_program;
Figures g_baseline;

template <typename T>
T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void measure(benchmark::State &state, const char *mode, Figures &figures)
{
    for (auto _ : state) {
        const Start start = startChild(mode);
        state.SetIterationTime(start.seconds);
        figures.seconds.push_back(start.seconds);
        figures.resident.push_back(start.resident);
        figures.rawBytes = std::max(figures.rawBytes, start.rawBytes);
    }
    state.counters["vehicles"] = g_vehicles;
    state.counters["resident_MB"] = static_cast<double>(median(figures.resident)) / 1e6;
}

void BM_BaselineStartup(benchmark::State &state) { measure(state, "baseline", g_baseline); }
void BM_ProgramStartup(benchmark::State &state) { measure(state, "program", g_program); }

// Alternating the two would be fairer to the disk cache, but each runs a
// warm-up start first, which already puts the files in it.
BENCHMARK(BM_BaselineStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_ProgramStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

void printVerdict()
{
    if (g_program.seconds.empty() || g_baseline.seconds.empty())
        return;
    const double program = median(g_program.seconds);
    const double baseline = median(g_baseline.seconds);
    const double programMb = static_cast<double>(median(g_program.resident)) / 1e6;
    const double windowMb = static_cast<double>(median(g_baseline.resident)) / 1e6;
    const double rawMb = static_cast<double>(g_baseline.rawBytes) / 1e6;
    const double memoryLimit = 2 * rawMb + windowMb;
    std::printf("\nstart-up with %d vehicles: program %.3f s, baseline %.3f s, ratio %.2f (target <= 1.5%s)\n",
                g_vehicles, program, baseline, program / baseline,
                g_vehicles == 10000 ? (program < 1.0 ? ", and under 1 s: met" : ", and under 1 s: missed") : "");
    std::printf("resident memory: program %.1f MB; empty window with its fetch %.1f MB, raw bytes %.1f MB; "
                "limit 2 x raw + window = %.1f MB, ratio %.2f\n",
                programMb, windowMb, rawMb, memoryLimit, programMb / memoryLimit);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<char *> rest{argv[0]};
    QString child;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "--child" && i + 1 < argc)
            child = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--ini" && i + 1 < argc)
            g_ini = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--vehicles" && i + 1 < argc)
            g_vehicles = std::atoi(argv[++i]);
        else
            rest.push_back(argv[i]);
    }
    if (g_ini.isEmpty()) {
        std::fprintf(stderr, "uso: cadbench_startup --ini MIROVANT.INI --vehicles N [opções do benchmark]\n");
        return 64;
    }
    if (child == QLatin1String("program"))
        return runProgramChild(argc, argv, g_ini);
    if (child == QLatin1String("baseline"))
        return runBaselineChild(argc, argv, g_ini);

    g_self = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath();
    startChild("baseline"); // warm-up: files into the disk cache, server pages into its cache
    startChild("program");
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printVerdict();
    return 0;
}

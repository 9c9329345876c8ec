// A load run: many workstations, each with the vehicle datasets and rules of
// its own (one attachment each, no screen), inserting and editing vehicles
// against one server for a bounded time. Reports saves per second, the
// slowest save and the accounting of every save: stored, or told with its
// reason; none lost, no code twice, nothing stored twice.
//
//   cadload DATABASE [--workstations N] [--seconds S] [--vehicles V]
//
// DATABASE is "address:path" of a database to create (it must not exist).
// Run by `bash scripts/bench.sh load`; not part of the tests.
#include "core/data/TDM.h"
#include "core/rules/DatabaseCreator.h"
#include "core/rules/VehicleRules.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

using namespace cadv;

namespace {

struct StoredInsert {
    QString code;
    QString description;
};

struct Tally {
    int saves = 0;
    int inserts = 0;
    int stored = 0;
    int storedUnderNextCode = 0;
    int told = 0;
    int unaccounted = 0; // neither stored nor told: lost work
    int errors = 0;      // raised to the action instead of told
    qint64 slowestNs = 0;
    qint64 slowestPlainNs = 0; // stored as typed, without a second code
    QMap<QString, int> reasons;
    std::vector<StoredInsert> storedInserts;
    QStringList toldInserts; // descriptions that must not be on the server
    QStringList errorTexts;
};

// "Não foi possível gravar o veículo "X" (código C): REASON.\n\n..." → REASON
QString reasonOf(const QString &message)
{
    const qsizetype start = message.indexOf(QStringLiteral("): "));
    if (start < 0)
        return message.left(80);
    const qsizetype end = message.indexOf(QLatin1Char('.'), start);
    return message.mid(start + 3, end < 0 ? -1 : end - start - 3);
}

void workstation(int id, const QString &database, qint64 deadlineMs, const QElapsedTimer &clock, Tally &tally)
{
    TDM dm;
    dm.sqlcon1.setDatabase(database);
    HeadlessVehicleScreen screen;
    VehicleRules rules(dm, &screen);
    CachedDataset &v = dm.Componentes;
    auto *random = QRandomGenerator::global();
    int n = 0;
    try {
        v.open();
    } catch (const Error &e) {
        tally.errorTexts << e.message();
        ++tally.errors;
        return;
    }
    while (clock.elapsed() < deadlineMs) {
        screen.messages.clear();
        const bool inserting = v.recordCount() == 0 || random->bounded(2) == 0;
        QElapsedTimer save;
        try {
            if (inserting) {
                v.insert();
                v.setValue(QStringLiteral("COMPONENTE"), QStringLiteral("Carga %1 %2").arg(id).arg(++n));
            } else {
                v.moveTo(random->bounded(v.recordCount()));
                v.edit();
                v.setValue(QStringLiteral("CUSTOUNITR"), Decimal{random->bounded(1, 100000), 2});
            }
            save.start();
            v.post();
        } catch (const Error &e) {
            ++tally.saves;
            ++tally.errors;
            if (tally.errorTexts.size() < 5)
                tally.errorTexts << e.message();
            if (v.state() == DatasetState::Insert || v.state() == DatasetState::Edit)
                v.cancel();
            continue;
        }
        const qint64 took = save.nsecsElapsed();
        tally.slowestNs = std::max(tally.slowestNs, took);
        ++tally.saves;
        tally.inserts += inserting ? 1 : 0;
        const bool stillOnScreen = v.state() == DatasetState::Insert || v.state() == DatasetState::Edit;
        if (!stillOnScreen) {
            ++tally.stored;
            if (!screen.messages.isEmpty())
                ++tally.storedUnderNextCode; // the only message a stored save gets
            else
                tally.slowestPlainNs = std::max(tally.slowestPlainNs, took);
            if (inserting)
                tally.storedInserts.push_back({v.text(QStringLiteral("CODIGO")), v.text(QStringLiteral("COMPONENTE"))});
        } else if (!screen.messages.isEmpty()) {
            ++tally.told;
            ++tally.reasons[reasonOf(screen.messages.last())];
            if (inserting)
                tally.toldInserts << v.text(QStringLiteral("COMPONENTE"));
            v.cancel(); // the clerk gives up on it
        } else {
            ++tally.unaccounted;
            v.cancel();
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    auto option = [&](const QString &name, int fallback) {
        const qsizetype i = args.indexOf(name);
        if (i < 0 || i + 1 >= args.size())
            return fallback;
        const int value = args[i + 1].toInt();
        args.remove(i, 2);
        return value > 0 ? value : fallback;
    };
    const int workstations = option(QStringLiteral("--workstations"), 20);
    const int seconds = option(QStringLiteral("--seconds"), 60);
    const int vehicles = option(QStringLiteral("--vehicles"), 0);
    if (args.size() != 1) {
        std::fprintf(stderr, "uso: cadload BANCO [--workstations N] [--seconds S] [--vehicles V]\n");
        return 64;
    }
    const QString database = args[0];
    auto client = fb::Client::load();
    {
        auto att = createCentralDatabase(client, database, DemoData::Demo);
        if (vehicles > 0)
            addLargeData(*att, LargeDataSize{vehicles, 0});
    }

    std::vector<Tally> tallies(static_cast<size_t>(workstations));
    QElapsedTimer clock;
    clock.start();
    const qint64 deadline = seconds * 1000LL;
    std::vector<std::thread> threads;
    for (int i = 0; i < workstations; ++i)
        threads.emplace_back(workstation, i + 1, database, deadline, std::cref(clock), std::ref(tallies[static_cast<size_t>(i)]));
    for (auto &t : threads)
        t.join();
    const double elapsed = clock.elapsed() / 1000.0;

    Tally total;
    for (const Tally &t : tallies) {
        total.saves += t.saves;
        total.inserts += t.inserts;
        total.stored += t.stored;
        total.storedUnderNextCode += t.storedUnderNextCode;
        total.told += t.told;
        total.unaccounted += t.unaccounted;
        total.errors += t.errors;
        total.slowestNs = std::max(total.slowestNs, t.slowestNs);
        total.slowestPlainNs = std::max(total.slowestPlainNs, t.slowestPlainNs);
        for (auto it = t.reasons.begin(); it != t.reasons.end(); ++it)
            total.reasons[it.key()] += it.value();
        total.storedInserts.insert(total.storedInserts.end(), t.storedInserts.begin(), t.storedInserts.end());
        total.toldInserts += t.toldInserts;
        total.errorTexts += t.errorTexts;
    }

    // Check against the server what each workstation believes.
    fb::ConnectParams params;
    params.database = database;
    auto att = fb::Attachment::attach(client, params);
    auto scalar = [&](const QString &sql, const std::vector<Value> &values) {
        auto tr = att->startTransaction();
        fb::Statement stmt(*tr, sql);
        stmt.bindAll(values);
        auto rs = stmt.open();
        return rs->next() ? valueToString(rs->value(0)) : QString();
    };
    int missing = 0, toldButStored = 0;
    for (const StoredInsert &s : total.storedInserts) {
        if (scalar(QStringLiteral("select count(*) from COMPONEN where CODIGO = ? and COMPONENTE = ?"),
                   {s.code, s.description}) != QStringLiteral("1"))
            ++missing;
    }
    for (const QString &d : total.toldInserts) {
        if (scalar(QStringLiteral("select count(*) from COMPONEN where COMPONENTE = ?"), {d}) != QStringLiteral("0"))
            ++toldButStored;
    }
    const QString twice = scalar(QStringLiteral("select count(*) from (select COMPONENTE from COMPONEN where COMPONENTE "
                                                "starting with 'Carga' group by COMPONENTE having count(*) > 1)"),
                                 {});
    const QString duplicateCodes = scalar(QStringLiteral("select count(*) from (select CODIGO from COMPONEN group by "
                                                         "CODIGO having count(*) > 1)"),
                                          {});
    const QString loadRows =
        scalar(QStringLiteral("select count(*) from COMPONEN where COMPONENTE starting with 'Carga'"), {});

    std::printf("load run: %d workstations, %.1f s\n", workstations, elapsed);
    std::printf("saves: %d (%d inserts, %d edits), %.1f saves/s, slowest %.0f ms\n", total.saves, total.inserts,
                total.saves - total.inserts, total.saves / elapsed, total.slowestNs / 1e6);
    std::printf("slowest save stored as typed (no second code): %.0f ms\n", total.slowestPlainNs / 1e6);
    std::printf("stored: %d (of them %d new vehicles under the next code, told so)\n", total.stored,
                total.storedUnderNextCode);
    std::printf("told and kept on screen: %d\n", total.told);
    for (auto it = total.reasons.begin(); it != total.reasons.end(); ++it)
        std::printf("  %5d  %s\n", it.value(), qPrintable(it.key()));
    std::printf("raised instead of told: %d\n", total.errors);
    for (const QString &e : total.errorTexts)
        std::printf("  %s\n", qPrintable(e));
    std::printf("neither stored nor told: %d\n", total.unaccounted);
    std::printf("new vehicles on the server: %s, believed stored: %zu, missing: %d, told but stored: %d\n",
                qPrintable(loadRows), total.storedInserts.size(), missing, toldButStored);
    std::printf("codes twice: %s, descriptions stored twice: %s\n", qPrintable(duplicateCodes), qPrintable(twice));
    const bool sound = total.unaccounted == 0 && total.errors == 0 && missing == 0 && toldButStored == 0 &&
                       duplicateCodes == QStringLiteral("0") && twice == QStringLiteral("0") &&
                       loadRows.toInt() == static_cast<int>(total.storedInserts.size());
    std::printf("accounting: %s\n", sound ? "every save stored or told, none lost" : "FAULTS ABOVE");
    return sound ? 0 : 1;
}

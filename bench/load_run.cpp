// A load run: many workstations, each with the vehicle datasets and rules of
// its own (one attachment each, no screen), inserting and editing vehicles
// and adding and removing their synonyms, incompatibilities and items
// against one server for a bounded time. Reports saves per second, the
// slowest save and the accounting of every save: stored, or told with its
// reason; none lost, no code twice, nothing stored twice, no list row under
// a vehicle its workstation did not mean.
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

// A list row a workstation stored, with the vehicle it was typed for.
struct ListRow {
    int list = 0; // index into kLists
    QString key;
    QString vehicle;
};

struct ListDecl {
    const char *table;
    const char *keyColumn;
    const char *codeColumn;
    CachedDataset TDM::*dataset;
};

const ListDecl kLists[] = {
    {"SINONIMO", "APELIDO", "CODIGO", &TDM::Sinonimos},
    {"INCOMPAT", "SUBSTANCIA", "CODIGO", &TDM::Incompat},
    {"ITENSASS", "SUBSTANCIA", "CODIGOCOMP", &TDM::ItensAss},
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
    // List work: rows believed stored (and still there), rows believed
    // removed, rows told as refused; and list saves neither stored nor told.
    int listSaves = 0;
    int listTold = 0;
    int listUnaccounted = 0;
    int listWrongVehicle = 0; // the list showed another vehicle than the one moved to
    std::vector<ListRow> listStored;
    std::vector<ListRow> listRemoved;
};

// A row of a vehicle's list is added, or one this workstation added is
// removed, the way the list panels do it: the vehicle is made current, the
// row takes the code of the vehicle on screen, and each change is saved at
// once.
void listWork(int id, int n, TDM &dm, QRandomGenerator *random, Tally &tally)
{
    CachedDataset &v = dm.Componentes;
    const bool removing = !tally.listStored.empty() && random->bounded(2) == 0;
    const size_t victim = removing ? random->bounded(static_cast<quint32>(tally.listStored.size())) : 0;
    const int which = removing ? tally.listStored[victim].list : random->bounded(3);
    if (removing) {
        if (!v.locate(QStringLiteral("CODIGO"), tally.listStored[victim].vehicle)) {
            ++tally.listUnaccounted; // our vehicle is gone from the list of vehicles
            return;
        }
    } else {
        v.moveTo(random->bounded(v.recordCount()));
    }
    const QString meant = v.text(QStringLiteral("CODIGO"));
    const ListDecl &decl = kLists[which];
    CachedDataset &list = dm.*decl.dataset;
    const QString codeColumn = QString::fromLatin1(decl.codeColumn);
    const QString keyColumn = QString::fromLatin1(decl.keyColumn);
    for (int i = 0; i < list.recordCount(); ++i) {
        list.moveTo(i);
        if (list.text(codeColumn) != meant)
            ++tally.listWrongVehicle;
    }
    ++tally.listSaves;
    if (removing) {
        const ListRow row = tally.listStored[victim];
        if (!list.locate(keyColumn, row.key)) {
            ++tally.listUnaccounted; // stored, yet not in its vehicle's list
            return;
        }
        list.remove();
        if (list.locate(keyColumn, row.key)) {
            ++tally.listTold; // refused and brought back
            return;
        }
        tally.listRemoved.push_back(row);
        tally.listStored.erase(tally.listStored.begin() + static_cast<std::ptrdiff_t>(victim));
        return;
    }
    const QString key = QStringLiteral("Carga %1 %2").arg(id).arg(n);
    list.insert();
    list.setValue(keyColumn, key);
    list.setValue(codeColumn, v.text(QStringLiteral("CODIGO")));
    if (which == 0)
        list.setValue(QStringLiteral("GRUPO"), QStringLiteral("VEI"));
    list.post();
    if (list.state() == DatasetState::Insert || list.state() == DatasetState::Edit) {
        ++tally.listTold;
        list.cancel();
        return;
    }
    if (!list.locate(keyColumn, key)) {
        ++tally.listUnaccounted;
        return;
    }
    tally.listStored.push_back({which, key, meant});
}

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
    VehicleRules rules(dm.Componentes, dm.SQLQuery1, &screen);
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
        if (v.recordCount() > 0 && random->bounded(3) == 0) {
            try {
                listWork(id, ++n, dm, random, tally);
            } catch (const Error &e) {
                ++tally.listSaves;
                ++tally.errors;
                if (tally.errorTexts.size() < 5)
                    tally.errorTexts << e.message();
                for (const ListDecl &decl : kLists) {
                    CachedDataset &list = dm.*decl.dataset;
                    if (list.state() == DatasetState::Insert || list.state() == DatasetState::Edit)
                        list.cancel();
                }
            }
            continue;
        }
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
        total.listSaves += t.listSaves;
        total.listTold += t.listTold;
        total.listUnaccounted += t.listUnaccounted;
        total.listWrongVehicle += t.listWrongVehicle;
        total.listStored.insert(total.listStored.end(), t.listStored.begin(), t.listStored.end());
        total.listRemoved.insert(total.listRemoved.end(), t.listRemoved.begin(), t.listRemoved.end());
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

    // Every list row: there once, under the vehicle it was typed for; every
    // removed one gone; no row of the run that nobody believes stored.
    int listMissing = 0, listUnderOther = 0, listStillThere = 0, listExtra = 0;
    for (const ListRow &r : total.listStored) {
        const ListDecl &decl = kLists[r.list];
        const QString where = QStringLiteral(" from %1 where %2 = ?").arg(QLatin1String(decl.table), QLatin1String(decl.keyColumn));
        if (scalar(QStringLiteral("select count(*)") + where, {r.key}) != QStringLiteral("1"))
            ++listMissing;
        else if (scalar(QStringLiteral("select %1").arg(QLatin1String(decl.codeColumn)) + where, {r.key}) != r.vehicle)
            ++listUnderOther;
    }
    for (const ListRow &r : total.listRemoved) {
        const ListDecl &decl = kLists[r.list];
        if (scalar(QStringLiteral("select count(*) from %1 where %2 = ?").arg(QLatin1String(decl.table), QLatin1String(decl.keyColumn)),
                   {r.key}) != QStringLiteral("0"))
            ++listStillThere;
    }
    int listRowsOnServer = 0;
    for (const ListDecl &decl : kLists) {
        listRowsOnServer += scalar(QStringLiteral("select count(*) from %1 where %2 starting with 'Carga '")
                                       .arg(QLatin1String(decl.table), QLatin1String(decl.keyColumn)),
                                   {})
                                .toInt();
    }
    listExtra = listRowsOnServer - static_cast<int>(total.listStored.size());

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
    std::printf("list saves: %d (%zu rows stored and kept, %zu removed, %d told and given up, %d neither stored nor told)\n",
                total.listSaves, total.listStored.size(), total.listRemoved.size(), total.listTold, total.listUnaccounted);
    std::printf("list rows on the server: %d; missing: %d, under another vehicle: %d, removed but there: %d, "
                "there but not believed stored: %d; rows of another vehicle shown in a list: %d\n",
                listRowsOnServer, listMissing, listUnderOther, listStillThere, listExtra, total.listWrongVehicle);
    const bool listsSound = total.listUnaccounted == 0 && listMissing == 0 && listUnderOther == 0 &&
                            listStillThere == 0 && listExtra == 0 && total.listWrongVehicle == 0;
    const bool sound = listsSound && total.unaccounted == 0 && total.errors == 0 && missing == 0 && toldButStored == 0 &&
                       duplicateCodes == QStringLiteral("0") && twice == QStringLiteral("0") &&
                       loadRows.toInt() == static_cast<int>(total.storedInserts.size());
    std::printf("accounting: %s\n", sound ? "every save stored or told, none lost" : "FAULTS ABOVE");
    return sound ? 0 : 1;
}

// A workstation that keeps saving vehicles with their lists until it is
// killed. The killed-client test ends it at random moments and then checks
// that every save it made is in the database whole or not at all.
//
//   killed_client_saver DATABASE SEED
//
// Prints "pronto" once the vehicles are open, then "ok N" after each save.
#include "core/data/TDM.h"
#include "core/rules/VehicleRules.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <cstdio>

using namespace cadv;

namespace {

const QString kPrefix = QStringLiteral("Morte ");

bool onOwnVehicle(const CachedDataset &v)
{
    return v.currentIndex() >= 0 && v.text(QStringLiteral("COMPONENTE")).startsWith(kPrefix);
}

// The three stock figures always change together, so a row holding two
// different ones would be half of a save.
void setStock(CachedDataset &v, int n)
{
    for (const char *column : {"QDEESTOQUE", "ESTOQUECRITICO", "ESTOQUEMAXIMO"})
        v.setValue(QString::fromLatin1(column), static_cast<double>(n));
}

void addListRow(CachedDataset &list, const QString &column, const QString &text, const QString &codeColumn,
                const QString &code)
{
    list.insert();
    list.setValue(column, text);
    list.setValue(codeColumn, code);
    list.post();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "uso: killed_client_saver BANCO SEMENTE\n");
        return 64;
    }
    const QString database = QString::fromLocal8Bit(argv[1]);
    const int seed = QByteArray(argv[2]).toInt();

    TDM dm;
    dm.sqlcon1.setDatabase(database);
    HeadlessVehicleScreen screen;
    VehicleRules rules(dm.Componentes, dm.SQLQuery1, &screen);
    CachedDataset &v = dm.Componentes;
    v.open();
    std::printf("pronto\n");
    std::fflush(stdout);

    QRandomGenerator random(static_cast<quint32>(seed));
    for (int n = 1;; ++n) {
        try {
            if (v.recordCount() > 0)
                v.moveTo(random.bounded(v.recordCount()));
            const QString code = v.text(QStringLiteral("CODIGO"));
            switch (random.bounded(6)) {
            case 0:
            case 1:
                v.insert();
                v.setValue(QStringLiteral("COMPONENTE"), kPrefix + QStringLiteral("%1 %2").arg(seed).arg(n));
                setStock(v, n);
                v.post();
                break;
            case 2:
                if (!onOwnVehicle(v))
                    continue;
                v.edit();
                setStock(v, n);
                v.post();
                break;
            case 3:
                if (!onOwnVehicle(v))
                    continue;
                for (const char *suffix : {"a", "b", "c"})
                    addListRow(dm.Sinonimos, QStringLiteral("APELIDO"),
                               QStringLiteral("Apelido %1 %2 %3").arg(seed).arg(n).arg(QLatin1String(suffix)),
                               QStringLiteral("CODIGO"), code);
                break;
            case 4:
                if (!onOwnVehicle(v))
                    continue;
                addListRow(dm.Incompat, QStringLiteral("SUBSTANCIA"), QStringLiteral("Subst %1 %2").arg(seed).arg(n),
                           QStringLiteral("CODIGO"), code);
                addListRow(dm.ItensAss, QStringLiteral("SUBSTANCIA"), QStringLiteral("Item %1 %2").arg(seed).arg(n),
                           QStringLiteral("CODIGOCOMP"), code);
                break;
            case 5:
                if (!onOwnVehicle(v))
                    continue;
                v.remove(); // its lists go in the same transaction
                break;
            }
            std::printf("ok %d\n", n);
            std::fflush(stdout);
        } catch (const Error &e) {
            // A refused save is the server's word, not a torn one: give it up
            // as a clerk would and go on.
            for (CachedDataset *ds : {&v, &dm.Sinonimos, &dm.Incompat, &dm.ItensAss}) {
                if (ds->state() == DatasetState::Insert || ds->state() == DatasetState::Edit)
                    ds->cancel();
            }
            std::fprintf(stderr, "recusado: %s\n", qPrintable(e.message()));
        }
    }
}

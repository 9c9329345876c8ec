// A stand-in for the suite's QC program, for tests and the demo only: never
// installed as the real one. Started with a component code, it links to that
// code every QC requirement it does not have yet, as the real program's
// user would by adding tests, and ends.
//
// The database is CADV_QC_DATABASE when set (a file, or address:path), else
// the central database named by the MIROVANT.INI beside this program.

#include "core/data/CachedDataset.h"
#include "core/data/ConnectionSetup.h"
#include "core/suite/SuiteConfig.h"
#include "core/suite/SuitePaths.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2 || args[1].isEmpty()) {
        std::fputs("uso: Vantrelo CODIGO\n", stderr);
        return 64;
    }
    try {
        cadv::DatabaseConnection connection(QStringLiteral("MiroDados"));
        const QString database = qEnvironmentVariable("CADV_QC_DATABASE");
        if (!database.isEmpty()) {
            connection.setDatabase(database);
        } else {
            cadv::SuiteConfig config;
            std::optional<cadv::SuiteConfig::ReadError> error;
            config.readFile(cadv::paths::programDirectory() + cadv::SuiteConfig::fileName(), &error);
            connection.prepareCentral(config.centralServerAddress(),
                                      cadv::paths::inSuiteFolder(QStringLiteral("CaminhoGDS.txt")));
        }
        cadv::executeDirect(connection,
                            QStringLiteral("insert into ENSAIOS (CODIGOCOMP, CODIGOESPEC) select cast(? as varchar(10)), "
                                           "E.CODIGOESPEC from ESPECIFICACOES E where not exists (select 1 from "
                                           "ENSAIOS A where A.CODIGOCOMP = cast(? as varchar(10)) and "
                                           "A.CODIGOESPEC = E.CODIGOESPEC)"),
                            {args[1], args[1]});
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Vantrelo: %s\n", e.what());
        return 1;
    }
    return 0;
}

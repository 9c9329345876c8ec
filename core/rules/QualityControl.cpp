/*
 * Handles the quality-control tests of a vehicle: the statement that lists them, opening that
 * list, deleting one test, and locating and starting the separate QC program. The vehicle code is
 * bound through a cast to TDM::VehicleCodeParameter, so a code is compared as that type.
 */
#include "core/rules/QualityControl.h"

#include "core/data/CachedDataset.h"
#include "core/data/TDM.h"

#include <QFileInfo>
#include <QProcess>

namespace cadv::qualityControl {

QString testsSql()
{
    return QStringLiteral("select A.CODIGOCOMP, A.CODIGOESPEC, B.ENSAIO, B.ESPECIFICACAO from ENSAIOS A, "
                          "ESPECIFICACOES B WHERE (A.CODIGOCOMP = cast(? as %1)) AND (A.CODIGOESPEC=B.CODIGOESPEC) "
                          "ORDER BY B.ENSAIO")
        .arg(TDM::VehicleCodeParameter);
}

void openTests(CachedDataset &tests, const QString &code)
{
    tests.close();
    tests.setSql(testsSql(), {code});
    tests.open();
}

// Returns the count that executeDirect reports for the delete.
quint64 deleteTest(DatabaseConnection &connection, const QString &componentCode, const Value &specificationCode)
{
    return executeDirect(connection,
                         QStringLiteral("delete from ENSAIOS where CODIGOCOMP = cast(? as %1) and CODIGOESPEC = ?")
                             .arg(TDM::VehicleCodeParameter),
                         {componentCode, specificationCode});
}

QString programPath(const QString &programDirectory)
{
    // The name with ".exe" is tried first, so it wins when both files exist.
    for (const char *name : {"Vantrelo.exe", "Vantrelo"}) {
        const QString path = programDirectory + QString::fromLatin1(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

bool startProgram(const QString &program, const QString &code)
{
    // The program runs in its own folder.
    return QProcess::startDetached(program, {code}, QFileInfo(program).absolutePath());
}

} // namespace cadv::qualityControl

/*
 * Builds the data modules' connections under their names, the manual's one over its local database
 * path, and points the central connections at the server; only TDM2 also opens its connection.
 */
#include "data/TDM.h"

namespace cadv {

TDM::TDM()
    : sqlcon1(QStringLiteral("MiroDados")), SQLConnection1(QStringLiteral("IBConnection"), tutorialDatabasePath())
{
}

void TDM::prepare(const QString &serverAddress, const QString &clientLibraryPathFile)
{
    sqlcon1.prepareCentral(serverAddress, clientLibraryPathFile);
}

TDM2::TDM2() : SQLConnection1(QStringLiteral("MiroDados")) {}

void TDM2::prepareAndOpen(const QString &serverAddress, const QString &clientLibraryPathFile)
{
    SQLConnection1.prepareCentral(serverAddress, clientLibraryPathFile);
    SQLConnection1.open();
}

} // namespace cadv

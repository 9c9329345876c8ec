#include "core/suite/SuitePaths.h"

#include <QCoreApplication>
#include <QDir>

namespace cadv::paths {

QString suiteFolder()
{
    const QString env = qEnvironmentVariable("MIROVANT_DIR");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    return QDir::home().filePath(QStringLiteral("mirovant"));
}

QString programDirectory()
{
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString inSuiteFolder(const QString &fileName)
{
    return QDir(suiteFolder()).filePath(fileName);
}

} // namespace cadv::paths

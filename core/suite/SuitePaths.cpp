#include "core/suite/SuitePaths.h"

#include <QCoreApplication>
#include <QDir>

namespace cadv::paths {

Platform currentPlatform()
{
#ifdef Q_OS_WIN
    return Platform::Windows;
#else
    return Platform::Other;
#endif
}

QString suiteFolderFor(Platform platform, const QString &mirovantDir, const QString &home)
{
    if (!mirovantDir.isEmpty()) {
        QString dir = mirovantDir;
        // A Windows user writes the folder with backslashes; Qt's paths use '/'.
        if (platform == Platform::Windows)
            dir.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return QDir::cleanPath(dir);
    }
    // Every program of the suite on a Windows workstation looks in the same
    // fixed folder, whoever is logged on.
    if (platform == Platform::Windows)
        return QStringLiteral("C:/mirovant");
    return QDir(home).filePath(QStringLiteral("mirovant"));
}

QString suiteFolder()
{
    return suiteFolderFor(currentPlatform(), qEnvironmentVariable("MIROVANT_DIR"), QDir::homePath());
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

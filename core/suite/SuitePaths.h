#pragma once

#include <QString>

namespace cadv::paths {

enum class Platform { Windows, Other };

// The platform this program was built for.
Platform currentPlatform();

// The suite's shared folder, which holds CaminhoGDS.txt, LOGON.LLF,
// ULTATIV.LLF, Tutorial.ini and TUTORIAL.BD: `mirovantDir` (the value of
// MIROVANT_DIR, empty when unset) when given, else the suite's fixed folder
// C:/mirovant on Windows and `home`/mirovant elsewhere.
QString suiteFolderFor(Platform platform, const QString &mirovantDir, const QString &home);

// suiteFolderFor() for this platform, environment and user.
QString suiteFolder();

// Directory of the running executable, with its trailing separator.
QString programDirectory();

QString inSuiteFolder(const QString &fileName);

} // namespace cadv::paths

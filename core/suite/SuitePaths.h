#pragma once

#include <QString>

namespace cadv::paths {

// The suite's shared folder: MIROVANT_DIR when set, else ~/mirovant.
// Holds CaminhoGDS.txt, LOGON.LLF, ULTATIV.LLF, Tutorial.ini and TUTORIAL.BD.
QString suiteFolder();

// Directory of the running executable, with its trailing separator.
QString programDirectory();

QString inSuiteFolder(const QString &fileName);

} // namespace cadv::paths

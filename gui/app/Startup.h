#pragma once

#include <QString>

namespace cadv {

struct StartupOptions {
    QString configPath;          // empty: MIROVANT.INI next to the executable
    QString clientLibraryPathFile; // empty: CaminhoGDS.txt in the suite's folder
};

// Creates the main window and the data modules in their order, opens the
// second connection and runs the program until the main window closes.
// Returns the exit status.
int runProgram(const StartupOptions &options = {});

} // namespace cadv

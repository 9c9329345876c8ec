#include "gui/app/Startup.h"

#include "gui/base/ErrorReport.h"
#include "gui/base/Messages.h"
#include "core/suite/SuitePaths.h"
#include "gui/app/TFormCadCaps.h"
#include "gui/app/TerminationSignals.h"
#include "core/data/ConnectionSetup.h"
#include "core/data/TDM.h"
#include "gui/manual/TForm2.h"

#include <QApplication>
#include <memory>

namespace cadv {

int runProgram(const StartupOptions &options)
{
    auto form = std::make_unique<TFormCadCaps>(options.configPath);
    if (form->configMissing()) {
        Messages::instance().show(Messages::Kind::Information, SuiteConfig::missingFileMessage());
        return 1;
    }
    const QString address = form->config().centralServerAddress();
    const QString pathFile = options.clientLibraryPathFile.isEmpty()
                                 ? paths::inSuiteFolder(QString::fromLatin1(kClientLibraryPathFile))
                                 : options.clientLibraryPathFile;

    TDM dm;
    try {
        dm.prepare(address, pathFile);
    } catch (const InputError &e) {
        reportError(e);
    }

    TForm2 hiddenManual;

    TDM2 dm2;
    try {
        dm2.prepareAndOpen(address, pathFile);
    } catch (const InputError &e) {
        // The path file could not be read: the second connection keeps its
        // design values and is not opened now.
        reportError(e);
    } catch (const Error &e) {
        Messages::instance().show(Messages::Kind::Error, connectionFailureMessage(address, e.typeName(), e.message()));
        return 1;
    }

    form->attach(&dm, &dm2);
    TerminationSignals endOfSession(form.get());
    form->show();
    // Without a window manager (a bare X server) nobody else hands it the focus.
    form->activateWindow();
    return QApplication::exec();
}

} // namespace cadv

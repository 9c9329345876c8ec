#include "gui/app/CadApplication.h"

#include "gui/base/ErrorReport.h"
#include "gui/kit/PanelKit.h"

#include <QDir>
#include <QDebug>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <atomic>

namespace cadv {

CadApplication::CadApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    kit::installFontStandIns();
    // Qt's own texts (context menus, standard buttons) in the users' language;
    // without the package the English ones stay.
    auto *translator = new QTranslator(this);
    if (translator->load(QLocale(QStringLiteral("pt_BR")), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
}

RuntimeFolder::RuntimeFolder()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    // Made for this user alone (mode 0700), as Qt requires of the folder.
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/cadveiculos-runtime-XXXXXX"));
    if (m_dir->isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir->path()));
#endif
}

namespace {

std::atomic<int> netCatches{0};

} // namespace

int CadApplication::errorsPastHandlers()
{
    return netCatches;
}

bool CadApplication::notify(QObject *receiver, QEvent *event)
{
    // Read now: the receiver may be gone by the time an error arrives here.
    const int type = event ? static_cast<int>(event->type()) : -1;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ++netCatches;
        // For a developer reading the output; the user gets the report.
        qCritical("An error crossed Qt's event dispatch (event type %d): the handler that raised it must catch it",
                  type);
        guarded([] { throw; }); // told as any handler tells it
    }
    return false;
}

} // namespace cadv

#include "gui/app/CadApplication.h"

#include "gui/base/ErrorReport.h"
#include "gui/kit/PanelKit.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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

bool CadApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        reportError(e);
    } catch (...) {
        reportError(QStringLiteral("UnknownError"), QStringLiteral("Erro desconhecido."));
    }
    return false;
}

} // namespace cadv

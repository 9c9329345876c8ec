#include "gui/app/CadApplication.h"

#include "gui/base/ErrorReport.h"

namespace cadv {

CadApplication::CadApplication(int &argc, char **argv) : QApplication(argc, argv) {}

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

/*
 * Turns a failed QFileDevice into a reason in Portuguese, with read or write wording chosen by the
 * access requested. A folder, a permissions error and exhausted resources each get their own text,
 * and anything else a generic one.
 */
#include "core/suite/FileProblem.h"

#include <QFileDevice>
#include <QFileInfo>

namespace cadv {

QString fileFailureReason(const QFileDevice &file, FileAccess access)
{
    // A folder is named as such whatever error the device recorded.
    if (QFileInfo(file.fileName()).isDir())
        return QStringLiteral("é uma pasta, não um arquivo");
    const bool reading = access == FileAccess::Read;
    switch (file.error()) {
    case QFileDevice::PermissionsError:
        return reading ? QStringLiteral("sem permissão de leitura") : QStringLiteral("sem permissão de gravação");
    case QFileDevice::ResourceError:
        return QStringLiteral("recursos do sistema esgotados");
    default:
        break;
    }
    if (reading)
        return QStringLiteral("erro de leitura");
    // A refused open says no more than that; these are the usual causes.
    return QStringLiteral("a pasta não existe, está somente para leitura ou o disco está cheio");
}

} // namespace cadv

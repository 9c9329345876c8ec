#include "gui/base/ErrorReport.h"

#include "gui/base/Messages.h"
#include "core/suite/SuitePaths.h"
#include "core/base/Error.h"
#include "core/data/FieldInput.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTextStream>
#include <execinfo.h>
#include <typeinfo>

namespace cadv {

namespace {

QString stackTrace()
{
    void *frames[64];
    const int count = backtrace(frames, 64);
    char **symbols = backtrace_symbols(frames, count);
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QString::fromLocal8Bit(symbols ? symbols[i] : "?");
    free(symbols);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void tellFailure(const std::exception &error)
{
    if (isInputError(error))
        Messages::instance().show(Messages::Kind::Error, static_cast<const Error &>(error).message());
    else
        reportError(error);
}

QString errorReportFile()
{
    return paths::inSuiteFolder(QStringLiteral("cadveiculos-erros.log"));
}

void reportError(const QString &typeName, const QString &message, const QString &cause)
{
    QString details = QStringLiteral("Data: %1\nSistema: %2\nPilha de chamadas:\n%3")
                          .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                               QSysInfo::prettyProductName(), stackTrace());
    if (!cause.isEmpty())
        details.prepend(QStringLiteral("Causa: %1\n").arg(cause));
    // The report file must never be the cause of a second failure.
    QDir().mkpath(paths::suiteFolder());
    QFile file(errorReportFile());
    if (file.open(QIODevice::Append | QIODevice::Text)) {
        QTextStream out(&file);
        out.setEncoding(QStringConverter::Utf8);
        out << "==== " << typeName << ": " << message << '\n' << details << "\n\n";
    }
    Messages::instance().errorReport(typeName, message, details);
}

void reportError(const std::exception &error)
{
    if (auto e = dynamic_cast<const Error *>(&error)) {
        reportError(e->typeName(), e->message());
        return;
    }
    reportError(QString::fromLatin1(typeid(error).name()), QString::fromLocal8Bit(error.what()));
}

} // namespace cadv

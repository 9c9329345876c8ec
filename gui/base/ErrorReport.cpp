/*
 * Tells failures to the user and records them. tellFailure sorts an error into a plain message for
 * bad input, silence for one already told, or the general report, and guarded runs an action and
 * hands any error it throws to tellFailure. The report appends a dated entry with a call stack to
 * a file in the suite's folder, then shows the same entry through Messages.
 */
#include "gui/base/ErrorReport.h"

#include "gui/base/Messages.h"
#include "core/suite/SuitePaths.h"
#include "core/base/Error.h"
#include "core/base/Platform.h"
#include "core/data/FieldInput.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTextStream>
#include <typeinfo>

namespace cadv {

namespace {

void writeReport(const QString &typeName, const QString &message, const QString &stackTitle,
                 const platform::CallStack &stack, const QString &cause = {})
{
    // The details hold the date, the system's name and the stack frames one per line; a cause,
    // when given, goes above them.
    QString details = QStringLiteral("Data: %1\nSistema: %2\n%3:\n%4")
                          .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                               QSysInfo::prettyProductName(), stackTitle, stack.describe().join(QLatin1Char('\n')));
    if (!cause.isEmpty())
        details.prepend(QStringLiteral("Causa: %1\n").arg(cause));
    // The report file must never be the cause of a second failure.
    QDir().mkpath(paths::suiteFolder());
    QFile file(errorReportFile());
    // A file that cannot be opened is skipped; the dialog below is still shown.
    if (file.open(QIODevice::Append | QIODevice::Text)) {
        QTextStream out(&file);
        out.setEncoding(QStringConverter::Utf8);
        out << "==== " << typeName << ": " << message << '\n' << details << "\n\n";
    }
    Messages::instance().errorReport(typeName, message, details);
}

// Where an error of a library (not one of ours) was raised is not known;
// the stack where it reached the report is the next best.
const QString kReportedAt = QStringLiteral("Pilha de chamadas (onde o erro foi relatado)");

} // namespace

void tellFailure(const std::exception &error)
{
    // An error already told ends here with no message at all.
    if (dynamic_cast<const AlreadyTold *>(&error))
        return;
    if (isInputError(error))
        Messages::instance().show(Messages::Kind::Error, static_cast<const Error &>(error).message());
    else
        reportError(error);
}

bool guarded(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const std::exception &e) {
        tellFailure(e);
    } catch (...) {
        // A thrown value that is not a std::exception has no type or message to read, so a fixed
        // one is reported.
        reportError(QStringLiteral("UnknownError"), QStringLiteral("Erro desconhecido."));
    }
    return false;
}

QString errorReportFile()
{
    return paths::inSuiteFolder(QStringLiteral("cadveiculos-erros.log"));
}

void reportError(const QString &typeName, const QString &message, const QString &cause)
{
    writeReport(typeName, message, kReportedAt, platform::CallStack::capture(), cause);
}

void reportError(const std::exception &error)
{
    // Our own Error may carry the stack where it was raised; without one, the stack captured here
    // stands in.
    if (auto e = dynamic_cast<const Error *>(&error)) {
        if (e->stack().isEmpty())
            reportError(e->typeName(), e->message());
        else
            writeReport(e->typeName(), e->message(), QStringLiteral("Pilha de chamadas (onde o erro ocorreu)"), e->stack());
        return;
    }
    // Other standard errors are reported with the compiler's type name and what() read as local
    // 8-bit text.
    reportError(QString::fromLatin1(typeid(error).name()), QString::fromLocal8Bit(error.what()));
}

} // namespace cadv

#include "core/base/Error.h"
#include "gui/base/ErrorReport.h"
#include "tests/support/RecordingMessages.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

using namespace cadv;

namespace {

int g_raiseLine = 0;

[[gnu::noinline]] void convertTheCode()
{
    g_raiseLine = __LINE__ + 1;
    throw ConvertError(QStringLiteral("\"12x\" não é um número inteiro válido."));
}

QString reportFileText()
{
    QFile file(errorReportFile());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The general report, in its box and in its file, shows where the error was
// raised: a developer reading it finds the function and the line.
class ErrorReportTest : public QObject {
    Q_OBJECT
private:
    test::RecordingMessages messages;
    QTemporaryDir suite;

private Q_SLOTS:
    void init() { messages.begin(suite); }
    void cleanup()
    {
        Messages::install(nullptr);
        QFile::remove(errorReportFile());
    }

    void theReportNamesTheFunctionAndLineThatRaisedTheError()
    {
        try {
            convertTheCode();
        } catch (const std::exception &e) {
            reportError(e);
        }
        QCOMPARE(messages.reports,
                 QStringList{QStringLiteral("ConvertError: \"12x\" não é um número inteiro válido.")});
        const QString text = reportFileText();
        QVERIFY2(text.contains(QStringLiteral("Pilha de chamadas (onde o erro ocorreu):")), qPrintable(text));
        const QString raise = QStringLiteral("convertTheCode() em ");
        QVERIFY2(text.contains(raise), qPrintable(text));
        const QString line = text.mid(text.indexOf(raise)).section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(line.endsWith(QStringLiteral("test_error_report.cpp:%1").arg(g_raiseLine)), qPrintable(line));
    }

    // Of an error of a library the raise is not known: the stack is the
    // report's own, and says so.
    void aForeignErrorShowsWhereItWasReported()
    {
        try {
            throw std::runtime_error("falha da biblioteca");
        } catch (const std::exception &e) {
            reportError(e);
        }
        const QString text = reportFileText();
        QVERIFY2(text.contains(QStringLiteral("Pilha de chamadas (onde o erro foi relatado):")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("aForeignErrorShowsWhereItWasReported")), qPrintable(text));
    }
};

QTEST_MAIN(ErrorReportTest)
#include "test_error_report.moc"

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

    // A handler made with guard() gets the signal's arguments and tells what
    // it raised where it stops: the user's own mistake plainly, anything else
    // in the report. Nothing goes on to the sender.
    void aGuardedHandlerTellsItsErrorAndStops()
    {
        QObject sender;
        QStringList ran;
        QObject::connect(&sender, &QObject::objectNameChanged, &sender, guard([&](const QString &name) {
            ran << name;
            if (name == QLatin1String("convert"))
                throw ConvertError(QStringLiteral("\"12x\" não é um número inteiro válido."));
            if (name == QLatin1String("library"))
                throw std::runtime_error("falha da biblioteca");
            if (name == QLatin1String("other"))
                throw 42;
        }));
        for (const char *name : {"plain", "convert", "library", "other"})
            sender.setObjectName(QString::fromLatin1(name));
        QCOMPARE(ran, (QStringList{"plain", "convert", "library", "other"}));
        QCOMPARE(messages.shown, QStringList{QStringLiteral("\"12x\" não é um número inteiro válido.")});
        QCOMPARE(messages.reports.size(), 2);
        QVERIFY2(messages.reports[0].endsWith(QStringLiteral("falha da biblioteca")), qPrintable(messages.reports[0]));
        QCOMPARE(messages.reports[1], QStringLiteral("UnknownError: Erro desconhecido."));
        QVERIFY(guarded([] {}));
        QVERIFY(!guarded([] { throw 1; }));
    }
};

QTEST_MAIN(ErrorReportTest)
#include "test_error_report.moc"

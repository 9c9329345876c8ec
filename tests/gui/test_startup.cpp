/*
 * Runs the program's startup through runProgram with StartupOptions that point at a temporary
 * MIROVANT.INI, then checks the exit code, the boxes kept by test::RecordingMessages and, when
 * startup succeeds, the main window. writeIni builds the configuration file that a run reads. A
 * missing file and an unreachable server each end with code 1 and a single message. A reachable
 * server with a central database leads to a visible TFormCadCaps and code 0. colourFromValue is
 * also checked on its own.
 */
#include "gui/base/Messages.h"
#include "gui/app/Startup.h"
#include "gui/app/TFormCadCaps.h"
#include "core/data/ConnectionSetup.h"
#include "core/rules/DatabaseCreator.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace cadv;

namespace {

// Answers every box and remembers what it said.
QString writeIni(const QTemporaryDir &dir, const QByteArray &address)
{
    const QString path = dir.filePath(QStringLiteral("MIROVANT.INI"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("CONFIGURACAO DA ESTACAO\r\n"
            "IP DO SERVIDOR CENTRAL.........................: " + address + "\r\n"
            "COR DE FUNDO DAS TELAS.........................: 12632256\r\n");
    return path;
}

} // namespace

// Each private slot is one test, and QtTest runs init before every test and cleanup after it.
class StartupTest : public QObject {
    Q_OBJECT
private:
    test::RecordingMessages messages;
    QTemporaryDir suite;

private Q_SLOTS:
    void init()
    {
        messages.confirmationsShown = true;
        messages.reportsShown = true;
        // Both flags are set before begin, which receives the temporary directory that lasts for
        // the whole suite.
        messages.begin(suite);
    }
    // Taking the recorder out after each test keeps a later test from writing into a recorder it
    // did not set up.
    void cleanup() { Messages::install(nullptr); }

    void missingConfigurationEndsBeforeAnyWindow()
    {
        QTemporaryDir dir;
        StartupOptions options;
        // The path names a file in a fresh, empty directory, so the file does not exist.
        options.configPath = dir.filePath(QStringLiteral("MIROVANT.INI"));
        QCOMPARE(runProgram(options), 1);
        QCOMPARE(messages.shown,
                 QStringList{QStringLiteral(
                     "Arquivo MIROVANT.INI não encontrado. Execute o programa Zelquor.exe para criá-lo.")});
        // Either no top-level widget was made or none became active, so the run stopped before it
        // showed a window.
        QVERIFY(QApplication::topLevelWidgets().isEmpty() || !QApplication::activeWindow());
    }

    void unreachableServerShowsTheFailureMessageAndEnds()
    {
        QTemporaryDir dir;
        StartupOptions options;
        options.configPath = writeIni(dir, "127.0.0.1/3059");
        // The client library path file also sits in the empty temporary directory.
        options.clientLibraryPathFile = dir.filePath(QStringLiteral("CaminhoGDS.txt"));
        QCOMPARE(runProgram(options), 1);
        QCOMPARE(messages.shown.size(), 1);
        const QString text = messages.shown.first();
        // Only the fixed start of the text is compared, because the part after "Erro: " comes from
        // the database error; the size check below only requires that part to be non-empty.
        const QString head = QStringLiteral("Não foi possível fazer a conexão com o servidor.\r\n"
                                            "Certique que o \"Ip: 127.0.0.1/3059\" informado  no arquivo de "
                                            "configuração MIROVANT.INI está correto.\r\r\nClasse: DatabaseError\rErro: ");
        QVERIFY2(text.startsWith(head), qPrintable(text));
        QVERIFY(text.size() > head.size());
    }

    void startsIntoTheMainWindowThroughTheServer()
    {
        fb::ConnectParams params;
        params.database = centralDatabasePath(test::serverAddress());
        // Attaching to the central database on the test server serves as a probe. A DatabaseError
        // means the database does not exist yet, so it is created with the demo data and later
        // runs find it.
        try {
            fb::Attachment::attach(test::client(), params);
        } catch (const fb::DatabaseError &) {
            createCentralDatabase(test::client(), params.database, DemoData::Demo);
        }

        QTemporaryDir dir;
        StartupOptions options;
        options.configPath = writeIni(dir, test::serverAddress().toLatin1());
        options.clientLibraryPathFile = dir.filePath(QStringLiteral("CaminhoGDS.txt"));
        QString title;
        QSize size;
        // With a zero timeout the lambda runs once the program's event loop starts. It records the
        // title and size of the visible TFormCadCaps and closes it, so the run can end and return
        // 0.
        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *form = qobject_cast<TFormCadCaps *>(w); form && form->isVisible()) {
                    title = form->windowTitle();
                    size = form->size();
                    form->close();
                }
            }
        });
        QCOMPARE(runProgram(options), 0);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join(QLatin1Char('\n'))));
        // The two leading spaces are part of the expected title.
        QCOMPARE(title, QStringLiteral("  Cadastro de Veículos"));
        QCOMPARE(size, QSize(800, 600));
    }

    void colourValuesBecomeColours()
    {
        // 12632256 is 0xC0C0C0, which gives grey 192,192,192. Since 0x0000FF gives pure red, the
        // lowest byte is read as red.
        QCOMPARE(colourFromValue(12632256), QColor(192, 192, 192));
        QCOMPARE(colourFromValue(0x0000FF), QColor(255, 0, 0));
        // A value with the high byte set to 0xFF is not turned into a colour from its bytes; it
        // falls back to the palette's button colour.
        QCOMPARE(colourFromValue(static_cast<qint32>(0xFF00000Fu)), QApplication::palette().color(QPalette::Button));
    }
};

QTEST_MAIN(StartupTest)
#include "test_startup.moc"

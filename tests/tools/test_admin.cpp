/*
 * Runs the admin commands through `admin::run` as a script would, holding what each writes to
 * `out` and `err` as text. The exit status and both texts are checked together: 0 for success, 1
 * for a failure, 2 for text that cannot be encoded, 64 for wrong usage. The last case creates real
 * central and manual databases in a temporary folder, adds a user, and reads the rows back through
 * the test client.
 */
#include "core/rules/DatabaseCreator.h"
#include "tests/support/TestDatabase.h"
#include "tools/AdminCommands.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cadv;

namespace {

struct AdminRun {
    int status;
    QString out;
    QString err;
};

AdminRun runAdmin(const QStringList &args)
{
    QString out, err;
    int status = 0;
    {
        QTextStream o(&out), e(&err);
        status = admin::run(args, o, e);
    }
    return {status, out, err};
}

// Config labels must match to the last dot, so they are written out once and converted here.
QString label(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

TEST(Admin, EncodeAndNormalize)
{
    EXPECT_EQ(runAdmin({"encode", "abc"}).out, QStringLiteral("BLBDAL\n"));
    EXPECT_EQ(runAdmin({"encode", ""}).out, QStringLiteral("\n"));
    // The expected result has a capital first letter, accents removed and the rest lower case,
    // whatever the input's case.
    EXPECT_EQ(runAdmin({"normalize", "creme NÃO iônico"}).out, QStringLiteral("Creme nao ionico\n"));

    // U+4E2D cannot be written in Windows-1252, so both commands must fail with status 2, print
    // nothing on `out`, and name the character in the message.
    for (const char *command : {"encode", "normalize"}) {
        const AdminRun r = runAdmin({QString::fromLatin1(command), QStringLiteral("gel \u4E2D")});
        EXPECT_EQ(r.status, 2) << command;
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(QStringLiteral("\u4E2D"))) << r.err.toStdString();
    }
    // No text at all is a usage error (64), and so is an unknown command.
    EXPECT_EQ(runAdmin({"encode"}).status, 64);
    EXPECT_EQ(runAdmin({"frobnicate"}).status, 64);
}

// The file lists TEMPO before IP, but the expected output has IP first, with its value trimmed.
// The heading line prints nothing, and the bad colour stops the run before LOG DE ATIVIDADES.
TEST(Admin, ConfigPrintsWhatTheLinesSetAndStopsAtABadColour)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MIROVANT.INI"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CONFIGURACOES DA ESTACAO\r\n"
            "TEMPO PARA LOGOFF AUTOMATICO...................: 15\r\n"
            "IP DO SERVIDOR CENTRAL.........................:   192.168.0.10  \r\n"
            "COR DE FUNDO DAS TELAS.........................: azul\r\n"
            "LOG DE ATIVIDADES..............................: SIM\r\n");
    f.close();
    const AdminRun r = runAdmin({QStringLiteral("config"), path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, label("IP DO SERVIDOR CENTRAL.........................:") + QStringLiteral(" 192.168.0.10\n") +
                         label("TEMPO PARA LOGOFF AUTOMATICO...................:") + QStringLiteral(" 15\n"));
    EXPECT_TRUE(r.err.contains(QStringLiteral("azul"))) << r.err.toStdString();

    // A missing file gives status 1, and the message names MIROVANT.INI even though the file asked
    // for is nada.ini.
    const AdminRun missing = runAdmin({QStringLiteral("config"), dir.filePath(QStringLiteral("nada.ini"))});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("MIROVANT.INI não encontrado")));
}

TEST(Admin, CreateDbThenAddUserFindsTheRowByItsEncodedName)
{
    QTemporaryDir dir;
    const QString central = dir.filePath(QStringLiteral("central.fdb"));
    const QString manual = dir.filePath(QStringLiteral("manual/TUTORIAL.BD"));
    // The manual's `manual/` folder does not exist yet, so create-db must make it.
    AdminRun r = runAdmin({QStringLiteral("create-db"), central, QStringLiteral("--manual"), manual});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(manual));

    // A second create-db on an existing file fails with status 1; `--no-manual` keeps the manual
    // file out of it.
    r = runAdmin({QStringLiteral("create-db"), central, QStringLiteral("--no-manual")});
    EXPECT_EQ(r.status, 1) << "created over an existing database";

    // The quotes in the name and password check that they pass into the database as plain text.
    r = runAdmin({QStringLiteral("add-user"), QStringLiteral("o'neil"), QStringLiteral("s'nh"), QStringLiteral("--login"),
               QStringLiteral("--financial"), QStringLiteral("--database"), central});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();

    // Empty and blank names are refused with 64 before any database is opened, so the count below
    // stays 1.
    for (const char *empty : {"", "   "}) {
        r = runAdmin({QStringLiteral("add-user"), QString::fromLatin1(empty), QStringLiteral("123"),
                      QStringLiteral("--login"), QStringLiteral("--database"), central});
        EXPECT_EQ(r.status, 64) << "name '" << empty << "'";
        EXPECT_TRUE(r.err.contains(QStringLiteral("nome do usuário"))) << r.err.toStdString();
    }

    fb::ConnectParams params;
    params.database = central;
    auto att = fb::Attachment::attach(test::client(), params);
    EXPECT_EQ(test::scalar(*att, QStringLiteral("select count(*) from USUARIOS")), QStringLiteral("1"));
    // The row is found under the encoding of the upper-case name, and the password is stored
    // encoded in upper case too.
    EXPECT_EQ(test::scalar(*att, QStringLiteral("select SENHA from USUARIOS where USUARIO = ?"),
                           {encodedLoginText(QStringLiteral("O'NEIL"))}),
              encodedLoginText(QStringLiteral("S'NH")));

    params.database = manual;
    auto manualAtt = fb::Attachment::attach(test::client(), params);
    // Without `--demo`, the manual database gets its schema but no rows.
    EXPECT_EQ(test::scalar(*manualAtt, QStringLiteral("select count(*) from TUTORIAL")), QStringLiteral("0"));
}

/*
 * Implements the command-line admin tool: `run` looks at the first argument and hands the rest to
 * one subcommand. Each subcommand first removes the options it knows with `takeOption` and
 * `takeFlag`; whatever is left is taken as positional arguments and checked by count. Results go
 * to `out` and messages to `err`. An `Error` that escapes a subcommand is turned into an exit
 * status in `run`, after `out` is flushed so earlier output comes first. When no database is
 * named, it comes from the MIROVANT.INI beside the program, read by `readConfig`.
 */
#include "tools/AdminCommands.h"

#include "core/suite/SuiteConfig.h"
#include "core/suite/SuitePaths.h"
#include "core/data/ConnectionSetup.h"
#include "core/rules/DatabaseCreator.h"
#include "core/text/DescriptionNormalization.h"
#include "core/base/Error.h"
#include "core/firebird/Firebird.h"
#include "core/text/Win1252.h"
#include "core/text/LoginEncoding.h"
#include "core/rules/Rights.h"

#include <QDir>
#include <QFileInfo>

namespace cadv::admin {

namespace {

// These are the exit statuses; 64 marks wrong usage, and any other failure is 1 or 2.
enum Status { Ok = 0, Failed = 1, BadText = 2, Usage = 64 };

const char kUsage[] =
    "Uso: cadveiculos-admin COMANDO [ARGUMENTOS]\n"
    "  encode TEXTO                 codificação de login do texto\n"
    "  normalize TEXTO              forma normalizada de uma descrição\n"
    "  config ARQUIVO               configurações que as linhas do arquivo definem\n"
    "  create-db [BANCO] [--manual ARQUIVO | --no-manual] [--no-central] [--demo]\n"
    "            [--vehicles N] [--components M]\n"
    "                               cria o banco central (e o do manual) vazio, com os dados de\n"
    "                               demonstração ou com N veículos e M componentes\n"
    "  add-user NOME SENHA [--login] [--takeover] [--financial] [--database BANCO]\n"
    "                               inclui ou altera um usuário com exatamente esses direitos\n"
    "  check [ARQUIVO.INI]          mostra a biblioteca cliente e o banco e testa a conexão\n"
    "BANCO: caminho de arquivo (motor embutido) ou endereço:caminho no servidor; por omissão,\n"
    "o banco central indicado no MIROVANT.INI ao lado do programa.\n";

// Takes "--name VALUE" out of args; nullopt when absent.
std::optional<QString> takeOption(QStringList &args, const QString &name, bool *missingValue)
{
    // Only the first occurrence is taken. If the name is the last argument, it is still removed,
    // so it is not left behind as a positional argument. `*missingValue` is only ever set, never
    // cleared, so one flag can collect this across several calls. Whatever follows the name
    // becomes the value, even another option.
    const qsizetype i = args.indexOf(name);
    if (i < 0)
        return std::nullopt;
    if (i + 1 >= args.size()) {
        *missingValue = true;
        args.removeAt(i);
        return std::nullopt;
    }
    QString value = args.at(i + 1);
    args.remove(i, 2);
    return value;
}

bool takeFlag(QStringList &args, const QString &name)
{
    // Every repeat of the flag is removed, so `--demo --demo` counts as one.
    return args.removeAll(name) > 0;
}

// Reads MIROVANT.INI as the program does; nullopt (with a message) when it
// is missing.
std::optional<SuiteConfig> readConfig(const QString &path, QTextStream &err)
{
    SuiteConfig config;
    std::optional<SuiteConfig::ReadError> error;
    // Only a missing file stops the read. A read error is printed, but the values read so far are
    // still returned.
    if (config.readFile(path, &error) == SuiteConfig::FileStatus::Missing) {
        err << SuiteConfig::missingFileMessage() << " (" << QDir::toNativeSeparators(path) << ")\n";
        return std::nullopt;
    }
    if (error)
        err << error->typeName << ": " << error->message << '\n';
    return config;
}

QString defaultIniPath()
{
    return paths::programDirectory() + SuiteConfig::fileName();
}

std::optional<QString> defaultCentralDatabase(QTextStream &err)
{
    auto config = readConfig(defaultIniPath(), err);
    if (!config)
        return std::nullopt;
    return centralDatabasePath(config->centralServerAddress());
}

int encode(const QStringList &args, QTextStream &out, QTextStream &err, bool normalize)
{
    if (args.size() != 1) {
        err << kUsage;
        return Usage;
    }
    // The text must fit Windows-1252 for both commands. On failure, the throwing `encode` is
    // called only to get its message for the argument.
    auto bytes = win1252::tryEncode(args.first());
    if (!bytes) {
        try {
            win1252::encode(args.first(), QStringLiteral("argumento"));
        } catch (const Error &e) {
            err << e.message() << '\n';
        }
        return BadText;
    }
    // `normalize` works on the original text; only `encode` uses the bytes.
    if (normalize)
        out << normalizeDescription(args.first()) << '\n';
    else
        out << QString::fromLatin1(loginEncode(*bytes)) << '\n';
    return Ok;
}

int config(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 1) {
        err << kUsage;
        return Usage;
    }
    SuiteConfig config;
    std::optional<SuiteConfig::ReadError> error;
    if (config.readFile(args.first(), &error) == SuiteConfig::FileStatus::Missing) {
        err << SuiteConfig::missingFileMessage() << '\n';
        return Failed;
    }
    // Values that were set are printed even when a later line failed, and `out` is flushed first
    // so they appear before the error.
    for (const QString &line : config.describeSetValues())
        out << line << '\n';
    if (error) {
        out.flush();
        err << error->typeName << ": " << error->message << '\n';
        return Failed;
    }
    return Ok;
}

int createDb(QStringList args, QTextStream &out, QTextStream &err)
{
    bool missing = false;
    const auto manual = takeOption(args, QStringLiteral("--manual"), &missing);
    const bool noManual = takeFlag(args, QStringLiteral("--no-manual"));
    const bool noCentral = takeFlag(args, QStringLiteral("--no-central"));
    const bool demo = takeFlag(args, QStringLiteral("--demo"));
    const auto vehicles = takeOption(args, QStringLiteral("--vehicles"), &missing);
    const auto components = takeOption(args, QStringLiteral("--components"), &missing);
    // At most one positional argument (the database) may remain, and one that still starts with
    // `--` is an unknown option. `missing` gathers the results of all three `takeOption` calls.
    if (missing || args.size() > 1 || (args.size() == 1 && args.first().startsWith(QLatin1String("--")))) {
        err << kUsage;
        return Usage;
    }
    LargeDataSize large;
    bool okV = true, okC = true;
    if (vehicles)
        large.vehicles = vehicles->toInt(&okV);
    if (components)
        large.components = components->toInt(&okC);
    // `toInt` fails on "abc" or "1.5", and "-3" parses but is negative; every one of these is a
    // usage error.
    if (!okV || !okC || large.vehicles < 0 || large.components < 0) {
        err << "Quantidade inválida em --vehicles ou --components: use um número inteiro não negativo.\n";
        return Usage;
    }

    auto client = fb::Client::load();
    if (!noCentral) {
        QString database;
        if (!args.isEmpty()) {
            database = args.first();
        } else if (auto d = defaultCentralDatabase(err)) {
            database = *d;
        } else {
            return Failed;
        }
        auto att = createCentralDatabase(client, database, demo ? DemoData::Demo : DemoData::None);
        out << "Banco central criado: " << database << '\n';
        // The line saying the database exists is flushed before the bulk insert, which may throw.
        out.flush();
        // Either count alone is enough; for example, `--vehicles 10` adds 10 vehicles and no extra
        // components.
        if (large.vehicles + large.components > 0) {
            addLargeData(*att, large);
            out << "Dados volumosos: " << large.vehicles << " veículos, " << large.components
                << " outros componentes\n";
        }
    }
    // `--no-manual` wins over `--manual`, which is then ignored.
    if (!noManual) {
        const QString manualPath = manual.value_or(tutorialDatabasePath());
        // Missing parent folders of the manual file are created first.
        QDir().mkpath(QFileInfo(manualPath).absolutePath());
        createManualDatabase(client, manualPath, demo ? DemoData::Demo : DemoData::None);
        out << "Banco do manual criado: " << manualPath << '\n';
    }
    return Ok;
}

int addUser(QStringList args, QTextStream &out, QTextStream &err)
{
    bool missing = false;
    auto database = takeOption(args, QStringLiteral("--database"), &missing);
    std::vector<int> granted;
    // `granted` holds only the rights given as flags, in the order they are checked here.
    if (takeFlag(args, QStringLiteral("--login")))
        granted.push_back(rights::Login);
    if (takeFlag(args, QStringLiteral("--takeover")))
        granted.push_back(rights::TakeOver);
    if (takeFlag(args, QStringLiteral("--financial")))
        granted.push_back(rights::Financial);
    // Once the options are removed, exactly NAME and PASSWORD must remain.
    if (missing || args.size() != 2) {
        err << kUsage;
        return Usage;
    }
    // Nobody can log in with a name of nothing; the row would only be found
    // by whoever leaves the name field empty.
    if (args.at(0).trimmed().isEmpty()) {
        err << "O nome do usuário não pode ficar vazio.\n";
        return Usage;
    }
    if (!database) {
        database = defaultCentralDatabase(err);
        if (!database)
            return Failed;
    }
    fb::ConnectParams params;
    params.database = *database;
    auto att = fb::Attachment::attach(fb::Client::load(), params);
    addOrUpdateUser(*att, args.at(0), args.at(1), granted);
    out << "Usuário " << upperAsciiOnly(args.at(0)) << " gravado como " << encodedLoginText(args.at(0)) << '\n';
    return Ok;
}

int check(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() > 1) {
        err << kUsage;
        return Usage;
    }
    const QString iniPath = args.isEmpty() ? defaultIniPath() : args.first();
    auto config = readConfig(iniPath, err);
    if (!config)
        return Failed;
    const QString pathFile = paths::inSuiteFolder(QString::fromLatin1(kClientLibraryPathFile));
    DatabaseConnection connection(QStringLiteral("MiroDados"));
    // A failure while preparing is reported but does not stop the check: the library and database
    // are still shown, and the open below decides the status.
    try {
        connection.prepareCentral(config->centralServerAddress(), pathFile);
    } catch (const Error &e) {
        err << e.typeName() << ": " << e.message() << '\n';
    }
    const ClientLibrary &lib = connection.clientLibrary();
    out << "Biblioteca cliente: " << lib.configured << " (carregada: "
        << (lib.loadPath.isEmpty() ? fb::Client::defaultLibraryName() : lib.loadPath) << ")\n";
    out << "Banco de dados: " << connection.database() << '\n';
    // Output is flushed before opening, which may block or fail.
    out.flush();
    try {
        connection.open();
    } catch (const Error &e) {
        // A connection failure is written to `out` with the rest of the report and gives status 1.
        out << connectionFailureMessage(config->centralServerAddress(), e.typeName(), e.message()) << '\n';
        return Failed;
    }
    out << "Conexão: OK\n";
    return Ok;
}

} // namespace

int run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.isEmpty()) {
        err << kUsage;
        return Usage;
    }
    const QString command = arguments.first();
    // Subcommands get the arguments without the command name.
    const QStringList args = arguments.mid(1);
    try {
        if (command == QLatin1String("encode"))
            return encode(args, out, err, false);
        if (command == QLatin1String("normalize"))
            return encode(args, out, err, true);
        if (command == QLatin1String("config"))
            return config(args, out, err);
        if (command == QLatin1String("create-db"))
            return createDb(args, out, err);
        if (command == QLatin1String("add-user"))
            return addUser(args, out, err);
        if (command == QLatin1String("check"))
            return check(args, out, err);
    } catch (const BadTextError &e) {
        out.flush();
        err << e.message() << '\n';
        return BadText;
    } catch (const Error &e) {
        out.flush();
        err << e.typeName() << ": " << e.message() << '\n';
        return Failed;
    }
    // An unknown command is reached only after no branch above has returned.
    err << "Comando desconhecido: " << command << '\n' << kUsage;
    return Usage;
}

} // namespace cadv::admin

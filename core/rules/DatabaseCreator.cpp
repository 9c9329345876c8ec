/*
 * Creates the suite's Firebird databases from SQL scripts compiled into the program as Qt
 * resources, and fills them with sample content. createCentralDatabase runs the central schema
 * and, for a demo, a data script plus three users written through addOrUpdateUser.
 * createManualDatabase builds the tutorial database and inserts the pages from demoManualPages.
 * addLargeData appends many COMPONEN rows in batched transactions. encodedLoginText gives the
 * stored form of names and passwords that addOrUpdateUser writes.
 */
#include "core/rules/DatabaseCreator.h"

#include "core/data/SqlScript.h"
#include "core/text/Win1252.h"
#include "core/text/LoginEncoding.h"
#include "core/rules/Rights.h"
#include "core/rules/DemoManual.h"

#include <QFile>
#include <algorithm>

// Kept outside the namespace because Q_INIT_RESOURCE cannot be used inside one; the functions in
// the namespace call this wrapper instead.
static void initDatabaseScripts()
{
    Q_INIT_RESOURCE(dbscripts);
}

namespace cadv {

namespace {

// Reads a script from the ":/db/" resource folder as UTF-8, registering the resource first. Throws
// Error naming the script when it cannot be opened.
QString resourceText(const QString &name)
{
    initDatabaseScripts();
    QFile f(QStringLiteral(":/db/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Script de banco de dados %1 ausente do programa.").arg(name));
    return QString::fromUtf8(f.readAll());
}

// Only the database is set; every other connection field keeps its default.
fb::ConnectParams paramsFor(const QString &database)
{
    fb::ConnectParams p;
    p.database = database;
    return p;
}

// Descriptions of the large data set: vehicle kinds a pharmacy keeps, each
// with a running number so that every description differs.
const char *const kVehicleKinds[] = {
    "Creme nao ionico", "Creme anionico", "Gel de natrosol", "Gel de carbopol", "Locao cremosa",
    "Locao hidratante", "Xarope simples", "Xarope dietetico", "Pomada base", "Solucao hidroalcoolica",
    "Shampoo base", "Sabonete liquido base", "Serum base", "Emulsao oleo em agua", "Base para batom",
};
const char *const kComponentKinds[] = {
    "Acido glicolico", "Hidroquinona", "Minoxidil", "Ureia", "Acido salicilico", "Cafeina",
    "Metilparabeno", "Propilenoglicol", "Pantenol", "Alantoina", "Niacinamida", "Acido hialuronico",
};
// Group of each non-vehicle row, picked by n % 5: three of every five are MP, then EXC, then REV.
// For example, n = 3 gives EXC.
const char *const kOtherGroups[] = {"MP", "MP", "MP", "EXC", "REV"};

} // namespace

// The text is passed through upperAsciiOnly, converted to Windows-1252 (the label names the field
// in any conversion error), then run through loginEncode. Latin-1 turns each resulting byte into
// one character, which is the form stored in USUARIOS.
QString encodedLoginText(const QString &text)
{
    return QString::fromLatin1(loginEncode(win1252::encode(upperAsciiOnly(text), QStringLiteral("usuário ou senha"))));
}

// The attachment stays open and is returned to the caller. In the demo, FARMACEUTICA gets the
// login, take-over and financial rights, and BALCAO gets login only. VISITANTE gets no rights, so
// checkLogin refuses it.
std::unique_ptr<fb::Attachment> createCentralDatabase(std::shared_ptr<fb::Client> client, const QString &database,
                                                      DemoData demo)
{
    auto att = fb::Attachment::create(std::move(client), paramsFor(database));
    runSchemaScript(*att, resourceText(QStringLiteral("central-schema.sql")));
    if (demo == DemoData::Demo) {
        runDataScript(*att, resourceText(QStringLiteral("demo-data.sql")));
        addOrUpdateUser(*att, QStringLiteral("FARMACEUTICA"), QStringLiteral("123"),
                        {rights::Login, rights::TakeOver, rights::Financial});
        addOrUpdateUser(*att, QStringLiteral("BALCAO"), QStringLiteral("456"), {rights::Login});
        addOrUpdateUser(*att, QStringLiteral("VISITANTE"), QStringLiteral("789"), {});
    }
    return att;
}

// Each demo page is inserted and committed on its own, always as page 1. Line ends become "\r\n".
// The attachment is released when the function returns.
void createManualDatabase(std::shared_ptr<fb::Client> client, const QString &path, DemoData demo)
{
    auto att = fb::Attachment::create(std::move(client), paramsFor(path));
    runSchemaScript(*att, resourceText(QStringLiteral("tutorial-schema.sql")));
    if (demo == DemoData::Demo) {
        const QString sql = QStringLiteral("insert into TUTORIAL (ASSUNTO, PAGINA, TEXTO) values (?, ?, ?)");
        for (const DemoManualPage &page : demoManualPages())
            att->executeCommitted(sql, {QString::fromUtf8(page.subject), qint64(1),
                                        QString::fromUtf8(page.text).replace(QLatin1Char('\n'),
                                                                             QStringLiteral("\r\n"))});
    }
}

void addLargeData(fb::Attachment &att, const LargeDataSize &size, const std::function<void(int)> &progress)
{
    qint64 next = 1;
    {
        auto tr = att.startTransaction();
        fb::Statement codes(*tr, QStringLiteral("select CODIGO from COMPONEN"));
        auto rs = codes.open();
        while (rs->next()) {
            bool ok = false;
            const qint64 v = valueToString(rs->value(0)).toLongLong(&ok);
            if (ok)
                next = std::max(next, v + 1);
        }
    }

    const QString insert = QStringLiteral(
        "insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID, UNID_VENDA, CONTROLADA, CUSTOUNITR, "
        "MULTIPLICADOR, DIVISORUNID, PRECOR, ESTOQUECRITICO, ESTOQUEMAXIMO, FATORCORRECAO, DENSIDADE, "
        "USAEXCIPIENTE, USOCONTINUO, GRUPOF, USAR_FORMPRECO, FATORDILUICAO, FICHATECNICA) "
        "values (?, ?, ?, ?, ?, 'Não', ?, ?, ?, ?, ?, ?, 1, ?, 'S', 'N', 'N', 'S', 1, ?)");
    const int total = size.vehicles + size.components;
    int done = 0;
    auto tr = att.startTransaction();
    auto stmt = std::make_unique<fb::Statement>(*tr, insert);
    for (int i = 0; i < total; ++i) {
        const bool vehicle = i < size.vehicles;
        const int n = vehicle ? i : i - size.vehicles;
        // Vehicles and components share one run of consecutive codes after the greatest stored
        // one. With next = 1201, row 0 gets "001201". Codes wider than six digits are not cut.
        const qint64 code = next + i;
        // Each kind name cycles with n and gets the running number n + 1 in six digits. Vehicle n
        // = 15 gives "Creme nao ionico 000016".
        const QString description =
            QStringLiteral("%1 %2")
                .arg(QString::fromUtf8(vehicle ? kVehicleKinds[n % std::size(kVehicleKinds)]
                                               : kComponentKinds[n % std::size(kComponentKinds)]))
                .arg(n + 1, 6, 10, QLatin1Char('0'));
        // For code 1, this gives 1000000 + 7919 = 1007919, which is 0,01007919.
        const qint64 costUnits = 1000000 + (code * 7919) % 90000000; // 0,01 .. 0,91 with 8 decimals
        const Decimal cost{costUnits, 8};
        const Decimal multiplier{30000, 4}; // 3,0000
        // Every third row (i % 3 == 0) has divisor 1000. The price is cost × 3 ÷ divisor, matching
        // the multiplier of 3, truncated at 8 decimals. For code 1 with i = 0: 1007919 × 3 / 1000
        // = 3023, so the price is 0,00003023.
        const qint64 divisor = (i % 3 == 0) ? 1000 : 1;
        const Decimal price = Decimal{costUnits * 3 / divisor, 8};
        // The technical sheet stays a default Value except for every tenth vehicle (n = 0, 10, 20,
        // …).
        Value sheet;
        if (vehicle && n % 10 == 0) {
            sheet = QStringLiteral("Ficha técnica de %1.\r\nAspecto: homogêneo.\r\npH: 5,5 a 6,5.\r\n"
                                   "Conservar em local fresco e ao abrigo da luz.")
                        .arg(description);
        }
        // Values are bound in placeholder order: the stock limits run 100..149 and 1000..1499, and
        // the density runs 1,0000..1,0499, all varying with i.
        stmt->bindAll({QStringLiteral("%1").arg(code, 6, 10, QLatin1Char('0')), description,
                       QString::fromLatin1(vehicle ? "VEI" : kOtherGroups[n % std::size(kOtherGroups)]),
                       QStringLiteral("g"), QStringLiteral("mg"), cost, multiplier, divisor, price,
                       double(100 + i % 50), double(1000 + i % 500), Decimal{10000 + i % 500, 4}, sheet});
        stmt->execute();
        ++done;
        // Every 5000 rows the work is committed and progress is reported. The statement belongs to
        // the transaction, so it is released before the commit and rebuilt on the new transaction.
        if (done % 5000 == 0) {
            stmt.reset();
            tr->commit();
            if (progress)
                progress(done);
            tr = att.startTransaction();
            stmt = std::make_unique<fb::Statement>(*tr, insert);
        }
    }
    // The final commit covers the rows after the last batch. Progress is reported again with the
    // total, even when that total was just reported.
    stmt.reset();
    tr->commit();
    if (progress)
        progress(done);
}

void addOrUpdateUser(fb::Attachment &att, const QString &name, const QString &password, const std::vector<int> &rights)
{
    const QString plain = upperAsciiOnly(name);
    // The grant is keyed to the first character of the upper-cased name, the same character
    // rights::holds checks. An empty name stores an empty rights text.
    const QString access = plain.isEmpty() ? QString() : rights::grant(plain[0], rights);
    // Bound one by one so that a name too long for the column is named in the message.
    auto tr = att.startTransaction();
    {
        // "matching (USUARIO)" replaces the row of an existing encoded name instead of adding a
        // second one.
        fb::Statement stmt(*tr, QStringLiteral("update or insert into USUARIOS (USUARIO, SENHA, ACESSO) "
                                               "values (?, ?, ?) matching (USUARIO)"));
        stmt.bind(0, encodedLoginText(name), QStringLiteral("USUARIO (nome codificado)"));
        stmt.bind(1, encodedLoginText(password), QStringLiteral("SENHA (senha codificada)"));
        stmt.bind(2, access, QStringLiteral("ACESSO"));
        stmt.execute();
    }
    tr->commit();
}

} // namespace cadv

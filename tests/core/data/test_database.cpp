/*
 * Checks the database layer against a fresh scratch database made for each test. It covers column
 * descriptions and values coming back exactly as stored, and text a column cannot take being
 * refused before it is sent. It also covers server errors keeping their code and SQL state, the
 * demo data and its users, and the adding of users and of large data. Reads go through a
 * transaction from startTransaction and an fb::Statement that is bound and then opened for a
 * result set. Single commands use executeCommitted, and scalar returns one value as text.
 */
#include "core/rules/DatabaseCreator.h"
#include "core/base/Error.h"
#include "core/rules/Rights.h"
#include "core/data/DisplayFormat.h"
#include "tests/support/LocalZone.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace cadv;
using cadv::test::scalar;

TEST(Database, SchemaKeepsTypesValuesAndTextExactly)
{
    test::ScratchDatabase db;
    auto &att = db.attachment();
    // The bound parameters carry a quote, a CRLF and accented letters untouched.
    // Decimal{123456712345678, 8} is 123456712345678 / 10^8, which reads back below as
    // 1234567.12345678.
    att.executeCommitted(
        QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, CUSTOUNITR, QDEESTOQUE, FICHATECNICA, "
                       "CONTROLADA) values (?, ?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("000001"), QStringLiteral("Creme d'agua"), QStringLiteral("VEI"),
         Decimal{123456712345678, 8}, 2.5, QStringLiteral("Aspecto: branco, homogêneo.\r\npH 5,5"),
         QStringLiteral("Não")});

    auto tr = att.startTransaction();
    fb::Statement stmt(*tr, QStringLiteral("select CODIGO, COMPONENTE, CUSTOUNITR, QDEESTOQUE, FICHATECNICA, "
                                           "CONTROLADA from COMPONEN where COMPONENTE = ?"));
    stmt.bindAll({QStringLiteral("Creme d'agua")});
    // Output descriptions are read after prepare and before open: length 20 for CODIGO, scale -8
    // for the eight decimal places, and sub-type 1 for the text blob FICHATECNICA.
    const auto &cols = stmt.outputs();
    EXPECT_EQ(cols[0].length, 20);
    EXPECT_EQ(cols[2].scale, -8);
    EXPECT_EQ(cols[4].subType, 1);
    auto rs = stmt.open();
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(std::get<QString>(rs->value(0)), QStringLiteral("000001")); // no trailing blanks
    EXPECT_EQ(std::get<Decimal>(rs->value(2)).toString(), QStringLiteral("1234567.12345678"));
    EXPECT_EQ(std::get<double>(rs->value(3)), 2.5);
    EXPECT_EQ(std::get<QString>(rs->value(4)), QStringLiteral("Aspecto: branco, homogêneo.\r\npH 5,5"));
    EXPECT_EQ(std::get<QString>(rs->value(5)), QStringLiteral("Não"));
    // Only one component carries this description.
    EXPECT_FALSE(rs->next());
}

TEST(Database, DatesOfADaylightSavingDayComeBackAsStored)
{
    // The zone is set to Brazil's through test::LocalZone. On 4 November 2018 that zone's clock
    // change skipped local midnight, so 00:00 and 00:30 do not exist there, and a round trip
    // through local time would shift them.
    const test::LocalZone brazil(test::kBrazil);
    test::ScratchDatabase db;
    auto tr = db.attachment().startTransaction();
    fb::Statement stmt(*tr, QStringLiteral("select cast('2018-11-04' as date), cast('2018-11-04 00:30:00' as "
                                           "timestamp), cast(? as timestamp), cast(? as timestamp) "
                                           "from RDB$DATABASE"));
    // One timestamp goes in as a wall-clock QDateTime and the other as ISO text cast by the
    // server, so both ways in are checked.
    stmt.bindAll({wallClock(QDate(2018, 11, 4), QTime(0, 0)), QStringLiteral("2018-11-04T00:30:00")});
    auto rs = stmt.open();
    ASSERT_TRUE(rs->next());
    // A timestamp at midnight is shown as its date alone, so the first bound value reads
    // 04/11/2018 and only the 00:30 values show a time.
    EXPECT_EQ(displayText(rs->value(0)), QStringLiteral("04/11/2018"));
    EXPECT_EQ(displayText(rs->value(1)), QStringLiteral("04/11/2018 00:30:00"));
    EXPECT_EQ(displayText(rs->value(2)), QStringLiteral("04/11/2018"));
    EXPECT_EQ(displayText(rs->value(3)), QStringLiteral("04/11/2018 00:30:00"));
}

TEST(Database, BadTextIsRefusedBeforeAnythingIsSent)
{
    test::ScratchDatabase db;
    auto &att = db.attachment();
    // UNIDADE is four characters wide, so the five-letter litro overflows it.
    const QString insert = QStringLiteral("insert into UNIDADES (UNIDADE) values (?)");
    {
        auto tr = att.startTransaction();
        fb::Statement stmt(*tr, insert);
        try {
            // bind is given the column name so that the BadTextError can say which field was at
            // fault.
            stmt.bind(0, QStringLiteral("litro"), QStringLiteral("UNIDADE"));
            FAIL() << "five characters went into a four-character column";
        } catch (const BadTextError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("UNIDADE"))) << e.message().toStdString();
        }
    }
    // executeCommitted refuses in the same way, and µ€中 is refused even though it is only three
    // characters long.
    EXPECT_THROW(att.executeCommitted(insert, {QStringLiteral("litro")}), BadTextError);
    EXPECT_THROW(att.executeCommitted(insert, {QStringLiteral("µ€中")}), BadTextError);
    // The table is still empty, so none of the refused inserts reached the server.
    EXPECT_EQ(scalar(att, QStringLiteral("select count(*) from UNIDADES")), QStringLiteral("0"));
}

TEST(Database, ServerErrorsCarryCodeAndState)
{
    test::ScratchDatabase db;
    auto &att = db.attachment();
    // The first 'g' commits, and the same key a second time breaks the table's unique key.
    att.executeCommitted(QStringLiteral("insert into UNIDADES (UNIDADE) values ('g')"));
    try {
        att.executeCommitted(QStringLiteral("insert into UNIDADES (UNIDADE) values ('g')"));
        FAIL() << "duplicate key accepted";
    } catch (const fb::DatabaseError &e) {
        EXPECT_EQ(e.gdsCode(), 335544665); // unique key violation
        // 23000 is the standard SQLSTATE class for an integrity constraint violation.
        EXPECT_EQ(e.sqlState(), QStringLiteral("23000"));
        EXPECT_FALSE(e.message().isEmpty());
    }
}

TEST(Database, DemoDataAndUsers)
{
    // DemoData::Demo fills the scratch database with the demo components and users.
    test::ScratchDatabase db(DemoData::Demo);
    auto &att = db.attachment();
    const int vehicles = scalar(att, QStringLiteral("select count(*) from COMPONEN where GRUPO = 'VEI'")).toInt();
    // GRUPO 'VEI' marks a vehicle, and the demo holds at least 35 of them.
    EXPECT_GE(vehicles, 35);
    // The greatest code of the table belongs to a component that is not a vehicle.
    EXPECT_NE(scalar(att, QStringLiteral("select GRUPO from COMPONEN where CODIGO = (select max(CODIGO) from COMPONEN)")),
              QStringLiteral("VEI"));
    EXPECT_GT(scalar(att, QStringLiteral("select count(*) from UNIDADES")).toInt(), 4);

    // Each demo user is paired with the rights expected of it; VISITANTE holds none, not even
    // Login.
    const struct {
        const char *name;
        bool login, takeOver, financial;
    } users[] = {{"FARMACEUTICA", true, true, true}, {"BALCAO", true, false, false}, {"VISITANTE", false, false, false}};
    for (const auto &u : users) {
        const QString name = QString::fromLatin1(u.name);
        // USUARIO holds the encoded form of the name, so the lookup encodes it first.
        const QString access = scalar(att, QStringLiteral("select ACESSO from USUARIOS where USUARIO = ?"),
                                      {encodedLoginText(name)});
        // Without this check a missing user would read as holding no rights, and VISITANTE would
        // pass by accident.
        ASSERT_FALSE(access.isEmpty()) << u.name;
        // rights::holds is given the user name along with the access text.
        EXPECT_EQ(rights::holds(access, rights::Login, name), u.login) << u.name;
        EXPECT_EQ(rights::holds(access, rights::TakeOver, name), u.takeOver) << u.name;
        EXPECT_EQ(rights::holds(access, rights::Financial, name), u.financial) << u.name;
    }
}

TEST(Database, AddUserStoresTheEncodedFormsAndUpdatesInPlace)
{
    test::ScratchDatabase db;
    auto &att = db.attachment();
    // d'avila and D'AVILA name the same user, so the second call updates the row made by the
    // first.
    addOrUpdateUser(att, QStringLiteral("d'avila"), QStringLiteral("a'b"), {rights::Login});
    addOrUpdateUser(att, QStringLiteral("D'AVILA"), QStringLiteral("x"), {rights::Login, rights::Financial});
    // There is one row because names are matched in upper case; the second call replaced the
    // password and the rights.
    EXPECT_EQ(scalar(att, QStringLiteral("select count(*) from USUARIOS")), QStringLiteral("1"));
    const QString stored = encodedLoginText(QStringLiteral("D'AVILA"));
    // D'AVILA has seven characters and encodes to 14, two per character.
    EXPECT_EQ(stored.size(), 14);
    // The new password x is stored as the encoded form of X, upper-cased like the name.
    EXPECT_EQ(scalar(att, QStringLiteral("select SENHA from USUARIOS where USUARIO = ?"), {stored}),
              encodedLoginText(QStringLiteral("X")));
    const QString access = scalar(att, QStringLiteral("select ACESSO from USUARIOS where USUARIO = ?"), {stored});
    // The rights are the second call's: Financial is added, and TakeOver, never given, stays
    // absent.
    EXPECT_TRUE(rights::holds(access, rights::Financial, QStringLiteral("D'AVILA")));
    EXPECT_FALSE(rights::holds(access, rights::TakeOver, QStringLiteral("D'AVILA")));

    // Sixteen characters encode to 32 letters: more than the column holds.
    EXPECT_THROW(addOrUpdateUser(att, QStringLiteral("ABCDEFGHIJKLMNOP"), QString(), {}), BadTextError);
}

TEST(Database, LargeDataContinuesTheCodeRange)
{
    test::ScratchDatabase db(DemoData::Demo);
    auto &att = db.attachment();
    const QString before = scalar(att, QStringLiteral("select max(CODIGO) from COMPONEN"));
    // The 70 new rows counted below are 50 + 20.
    addLargeData(att, {50, 20});
    // Codes above the old maximum can only belong to rows added by addLargeData, since none
    // existed above it before.
    EXPECT_EQ(scalar(att, QStringLiteral("select count(*) from COMPONEN where CODIGO > ?"), {before}),
              QStringLiteral("70"));
    // Five of the added rows are vehicles with a technical sheet.
    EXPECT_EQ(scalar(att, QStringLiteral("select count(*) from COMPONEN where CODIGO > ? and GRUPO = 'VEI' "
                                         "and FICHATECNICA is not null"),
                     {before}),
              QStringLiteral("5"));
}

// Columns made for rows held in memory must look to the rest of the program
// exactly like the ones the engine describes.
TEST(Database, ColumnKindsAreTheEnginesAndMemoryColumnsMatchThem)
{
    using fb::ColumnKind;
    test::ScratchDatabase db;
    auto tr = db.attachment().startTransaction();
    // One expression of each kind is read from rdb$database, which holds a single row.
    fb::Statement stmt(*tr, QStringLiteral(
        "select cast('a' as varchar(5)), cast('a' as char(3)), cast('a' as blob sub_type text), "
        "cast(1 as smallint), cast(1 as integer), cast(1 as bigint), cast(1 as numeric(4,2)), "
        "cast(1 as numeric(9,3)), cast(1 as numeric(18,8)), cast(1 as double precision), "
        "current_date, current_time, current_timestamp, true from rdb$database"));
    // The expected descriptions follow the select order and are built by Column::of with an empty
    // name, since only kind, length, scale and sub-type are compared.
    const fb::Column expected[] = {
        fb::Column::of({}, ColumnKind::Text, 5),     fb::Column::of({}, ColumnKind::Text, 3),
        fb::Column::of({}, ColumnKind::TextBlob),    fb::Column::of({}, ColumnKind::SmallInt),
        fb::Column::of({}, ColumnKind::Integer),     fb::Column::of({}, ColumnKind::BigInt),
        fb::Column::of({}, ColumnKind::Numeric, 4, 2), fb::Column::of({}, ColumnKind::Numeric, 9, 3),
        fb::Column::of({}, ColumnKind::Numeric, 18, 8), fb::Column::of({}, ColumnKind::Double),
        fb::Column::of({}, ColumnKind::Date),        fb::Column::of({}, ColumnKind::Time),
        fb::Column::of({}, ColumnKind::Timestamp),   fb::Column::of({}, ColumnKind::Boolean),
    };
    const auto &cols = stmt.outputs();
    // The ASSERT stops the test before the loop could index past expected.
    ASSERT_EQ(cols.size(), std::size(expected));
    for (size_t i = 0; i < cols.size(); ++i) {
        EXPECT_EQ(cols[i].kind, expected[i].kind) << i;
        EXPECT_EQ(cols[i].scale, expected[i].scale) << i;
        EXPECT_EQ(cols[i].subType, expected[i].subType) << i;
        if (cols[i].kind != ColumnKind::TextBlob) { // a BLOB's length is its id's
            EXPECT_EQ(cols[i].length, expected[i].length) << i;
        }
    }
}

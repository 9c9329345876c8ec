/*
 * Checks how text or values become a column's value. valueFromTyped reads what a user typed into a
 * field and refuses bad input with a Portuguese message that names the title it was given.
 * convertToColumn converts values handed to the dataset. Each Column's kind, length, precision and
 * scale set the limits checked. isInputError tells these refusals, which the user can correct,
 * apart from other errors.
 */
#include "core/data/FieldInput.h"
#include "core/data/DisplayFormat.h"
#include "tests/support/LocalZone.h"

#include <gtest/gtest.h>

using namespace cadv;
using fb::Column;
using fb::ColumnKind;

namespace {

// Text of at most 10 characters, counted as characters.
const Column Descricao = Column::of(QStringLiteral("COMPONENTE"), ColumnKind::Text, 10);
const Column Ficha = Column::of(QStringLiteral("FICHATECNICA"), ColumnKind::TextBlob);
const Column Tempo = Column::of(QStringLiteral("TEMPOMANIP"), ColumnKind::Integer);
// The cases expect 327,67, which is 32767 units, to be accepted and 327,68 to be refused.
const Column Pequeno = Column::of(QStringLiteral("PESO"), ColumnKind::Numeric, 4, 2); // 16 bits
// At scale 8, "1.234,5" becomes 123450000000 units, and "99999999999,5" is out of range.
const Column Custo = Column::of(QStringLiteral("CUSTOUNITR"), ColumnKind::Numeric, 18, 8);
const Column Estoque = Column::of(QStringLiteral("ESTOQUECRITICO"), ColumnKind::Double);
const Column Validade = Column::of(QStringLiteral("VALIDADE"), ColumnKind::Date);

QString str(const char *s) { return QString::fromUtf8(s); }

} // namespace

TEST(FieldInput, TypedTextBecomesTheColumnsValueOrTheUsersMessage)
{
    struct Case {
        const Column *column;
        const char *typed;
        Value value;         // when accepted
        const char *message; // when refused
    };
    const Value none = std::monostate{};
    // Empty or blank text gives null. Each message names the title passed in ("Descrição"), not
    // the column name. Text must fit the column's length and Windows-1252, while the text blob
    // takes text longer than ten characters. A double refuses more than 15 significant digits, not
    // counting leading and trailing zeros, so 1e20 written with groups is accepted.
    const Case cases[] = {
        {&Descricao, "", none, nullptr},
        {&Descricao, "Gel base", str("Gel base"), nullptr},
        {&Descricao, "Gel base 12", {}, "O texto de Descrição tem 11 caracteres, mas cabem no máximo 10: nada foi gravado."},
        {&Descricao, "Gel \u2603", {},
         "O texto de Descrição contém o caractere \"\u2603\" (U+2603), que não pode ser gravado: use somente caracteres "
         "do padrão Windows-1252."},
        {&Ficha, "Uma ficha bem mais longa que dez", str("Uma ficha bem mais longa que dez"), nullptr},
        {&Tempo, " 20 ", Value(qint64{20}), nullptr},
        {&Tempo, "  ", none, nullptr},
        {&Tempo, "2,5", {}, "Valor inválido para Descrição: \"2,5\". Digite um número inteiro."},
        {&Tempo, "3000000000", {}, "Valor fora do limite para Descrição: \"3000000000\"."},
        {&Pequeno, "327,67", Value(Decimal{32767, 2}), nullptr},
        {&Pequeno, "327,68", {}, "Valor fora do limite para Descrição: \"327,68\"."},
        {&Custo, "1.234,5", Value(Decimal{123450000000, 8}), nullptr},
        {&Custo, "12,3,4", {}, "Valor inválido para Descrição: \"12,3,4\". Digite um número, como 1.234,56."},
        {&Custo, "99999999999,5", {}, "Valor fora do limite para Descrição: \"99999999999,5\"."},
        {&Estoque, "0,1", Value(0.1), nullptr},
        {&Estoque, "1,2,3", {}, "Valor inválido para Descrição: \"1,2,3\". Digite um número, como 1.234,56."},
        // A double keeps about 16 digits: more would store another number.
        {&Estoque, "1.234,56", Value(1234.56), nullptr},
        {&Estoque, "100.000.000.000.000.000.000", Value(1e20), nullptr},
        {&Estoque, "1,5E+300", Value(1.5e300), nullptr},
        {&Estoque, "12345678901234567890", {},
         "Valor com algarismos demais para Descrição: \"12345678901234567890\". Digite no máximo 15 algarismos, fora "
         "os zeros do início e do fim."},
        {&Validade, "31/12/2026", Value(wallClock(QDate(2026, 12, 31), QTime(0, 0))), nullptr},
        {&Validade, "31/02/2025", {}, "Valor inválido para Descrição: \"31/02/2025\". Digite uma data como 31/12/2024."},
    };
    // Accepted text must give the expected value. Refused text must throw an Error with the exact
    // message that isInputError counts as input. ADD_FAILURE reports text that was taken when it
    // should not have been.
    for (const Case &c : cases) {
        const QString typed = str(c.typed);
        if (!c.message) {
            EXPECT_EQ(valueFromTyped(*c.column, typed, str("Descrição")), c.value) << c.typed;
            continue;
        }
        try {
            valueFromTyped(*c.column, typed, str("Descrição"));
            ADD_FAILURE() << "accepted: " << c.typed;
        } catch (const Error &e) {
            EXPECT_EQ(e.message().toStdString(), c.message);
            EXPECT_TRUE(isInputError(e)) << c.typed;
        }
    }
}

// Whatever a double shows while its field is edited is taken back as typed.
TEST(FieldInput, ADoublesEditTextIsAcceptedAgain)
{
    // The values include a sum with rounding noise, the smallest subnormal and 2^63. Each one's
    // edit text, typed back, must give the same double.
    for (const double v : {0.1, 0.30000000000000004, 1234.56, 1e20, 1.5e300, 5e-324, -2.5e-7, 12345678901234567.0,
                           9223372036854775808.0}) {
        const QString shown = editText(Value(v));
        EXPECT_EQ(valueFromTyped(Estoque, shown, str("Estoque")), Value(v)) << shown.toStdString();
    }
}

TEST(FieldInput, ValuesGivenToTheDatasetAreConvertedNamingTheColumn)
{
    // convertToColumn fits the value to the column. qint64 3 becomes 3.00000000 for Custo,
    // Decimal{70, 1} becomes the integer 7, and a number becomes text for a text column. Given
    // text reads a point as the decimal point, so "2.5" is 2,5, unlike typed text. Blank text
    // gives null.
    EXPECT_EQ(convertToColumn(Custo, Value(qint64{3})), Value(Decimal{300000000, 8}));
    EXPECT_EQ(convertToColumn(Custo, str("2.5")), Value(Decimal{250000000, 8}));
    EXPECT_EQ(convertToColumn(Tempo, Value(Decimal{70, 1})), Value(qint64{7}));
    EXPECT_EQ(convertToColumn(Estoque, str("0.25")), Value(0.25));
    EXPECT_EQ(convertToColumn(Validade, str("31/12/2026")), Value(wallClock(QDate(2026, 12, 31), QTime(0, 0))));
    EXPECT_EQ(convertToColumn(Descricao, Value(qint64{12})), Value(str("12")));
    EXPECT_EQ(convertToColumn(Tempo, str(" ")), Value(std::monostate{}));

    const struct {
        const Column *column;
        Value given;
        const char *message;
    } refused[] = {
        {&Custo, str("abc"), "'abc' não é um valor válido para CUSTOUNITR."},
        {&Validade, str("ontem"), "'ontem' não é uma data válida para VALIDADE."},
        {&Descricao, str("Creme base 2"), "O texto de Descrição tem 12 caracteres, mas cabem no máximo 10: nada foi gravado."},
    };
    // Refusals of convertToColumn quote the given text and name the column, CUSTOUNITR or
    // VALIDADE. The length refusal instead names the field as Descrição.
    for (const auto &r : refused) {
        try {
            convertToColumn(*r.column, r.given);
            ADD_FAILURE() << "accepted: " << r.message;
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), str(r.message));
            EXPECT_TRUE(isInputError(e));
        }
    }
}

TEST(FieldInput, TextsTypedIntoListsAreRefusedNamingTheFieldAsShown)
{
    // Grid cells and the rules that store what was typed hand their text to
    // the dataset, which refuses it by the column: the user sees the title.
    const struct {
        Column column;
        QString given;
        const char *message;
    } refused[] = {
        {Column::of(QStringLiteral("APELIDO"), ColumnKind::Text, 40), QString(41, QLatin1Char('a')),
         "O texto de Sinônimo tem 41 caracteres, mas cabem no máximo 40: nada foi gravado."},
        {Column::of(QStringLiteral("SUBSTANCIA"), ColumnKind::Text, 40), str("Gel \u2603"),
         "O texto de Substância contém o caractere \"\u2603\" (U+2603), que não pode ser gravado: use somente "
         "caracteres do padrão Windows-1252."},
        {Column::of(QStringLiteral("TEXTO"), ColumnKind::TextBlob), str("\u2603"),
         "O texto de Texto da página contém o caractere \"\u2603\" (U+2603), que não pode ser gravado: use somente "
         "caracteres do padrão Windows-1252."},
    };
    // Each message must show the field's title, such as Sinônimo for APELIDO, not the column name.
    // It must also count as input the user can correct.
    for (const auto &r : refused) {
        try {
            convertToColumn(r.column, r.given);
            ADD_FAILURE() << "accepted: " << r.message;
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), str(r.message));
            EXPECT_TRUE(isInputError(e));
        }
    }
}

TEST(FieldInput, DatesOfADaylightSavingDayAreTakenAsTyped)
{
    const test::LocalZone brazil(test::kBrazil);
    // Under the zone set for this scope, a typed date keeps its day when shown again.
    const Value typed = valueFromTyped(Validade, str("04/11/2018"), str("Validade"));
    EXPECT_EQ(displayText(typed), str("04/11/2018"));
    for (const char *given : {"2018-11-04", "2018-11-04T00:30:00", "04/11/2018 00:30:00"}) {
        const Value v = convertToColumn(Validade, str(given));
        ASSERT_TRUE(std::holds_alternative<QDateTime>(v)) << given;
        EXPECT_EQ(std::get<QDateTime>(v).date(), QDate(2018, 11, 4)) << given;
        // mid(11) skips the "dd/MM/yyyy " part, leaving the time. The time must be 00:30:00 only
        // when the given text carried one, that is when it is longer than ten characters.
        EXPECT_EQ(displayText(v).mid(11), QString::fromLatin1(given).size() > 10 ? str("00:30:00") : QString()) << given;
    }
}

TEST(FieldInput, OnlyRefusedInputIsTheUsersToCorrect)
{
    // ConvertError and BadTextError count as the user's to correct. A plain Error, an InputError
    // and a std::runtime_error do not.
    EXPECT_TRUE(isInputError(ConvertError(QStringLiteral("x"))));
    EXPECT_TRUE(isInputError(BadTextError(QStringLiteral("x"))));
    EXPECT_FALSE(isInputError(Error(QStringLiteral("x"))));
    EXPECT_FALSE(isInputError(InputError(QStringLiteral("arquivo ilegível"))));
    EXPECT_FALSE(isInputError(std::runtime_error("x")));
}

/*
 * Tests loginEncode and the rights text. loginEncode treats the input bytes as one bit string,
 * rotates it left by three bits and writes each resulting byte, last first, as two letters: 'A'
 * plus the high nibble and 'A' plus the low nibble. In the rights text, a character at a 1-based
 * position is tested against the first character of a name to decide whether that right is held,
 * and grant builds such a text for a given set of positions.
 */
#include "core/text/Win1252.h"
#include "core/text/LoginEncoding.h"
#include "core/rules/Rights.h"

#include <gtest/gtest.h>

using namespace cadv;

TEST(LoginEncoding, KnownValues)
{
    // Worked case: "abc" is 01100001 01100010 01100011; rotated left by three it becomes 00001011
    // 00010011 00011011, the bytes 0B 13 1B, written last first as BL, BD, AL.
    const struct {
        QByteArray in;
        QByteArray out;
    } cases[] = {
        {"abc", "BLBDAL"},
        {"ABC", "BKBCAK"},
        {"a", "AL"},
        {"", ""},
        {QByteArray(1, '\0'), "AA"},
        {"\xFF", "PP"},
        // 0x80 = 10000000 rotated by three within its byte: 00000100
        {"\x80", "AE"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(loginEncode(c.in), c.out) << c.in.toHex().constData();
}

TEST(LoginEncoding, OnlyLengthMod32CharactersTakePart)
{
    QByteArray text;
    for (int i = 0; i < 70; ++i)
        text.append(static_cast<char>('A' + i % 26));
    for (int n = 1; n <= 31; ++n)
        EXPECT_EQ(loginEncode(text.left(n)).size(), 2 * n);
    // Only the first (length mod 32) characters are encoded: 32 gives empty, 33 matches 1, and 70
    // matches 6 because 70 mod 32 is 6.
    EXPECT_EQ(loginEncode(text.left(32)), QByteArray());
    EXPECT_EQ(loginEncode(text.left(33)), loginEncode(text.left(1)));
    EXPECT_EQ(loginEncode(text.left(70)), loginEncode(text.left(6)));
}

TEST(LoginEncoding, MatchesTheBitDescriptionForEveryLength)
{
    // Read the bytes as one number, rotate left by three, write little-end first.
    QByteArray text("Farmac\xEAutica 2026");
    // Builds the expected output independently, bit by bit, for every prefix of a text that
    // includes an accented byte, covering lengths the table above does not.
    for (int n = 1; n <= text.size(); ++n) {
        const QByteArray in = text.left(n);
        QByteArray bits;
        for (char c : in)
            for (int b = 7; b >= 0; --b)
                bits.append((static_cast<unsigned char>(c) >> b) & 1 ? '1' : '0');
        bits = bits.mid(3) + bits.left(3);
        QByteArray expected;
        for (int i = n - 1; i >= 0; --i) {
            const int v = bits.mid(i * 8, 8).toInt(nullptr, 2);
            expected.append(static_cast<char>('A' + (v >> 4)));
            expected.append(static_cast<char>('A' + (v & 15)));
        }
        EXPECT_EQ(loginEncode(in), expected) << n;
    }
}

TEST(Rights, PositionsAreTestedAgainstTheNameInitial)
{
    // For "M" (77): "P" (80) at position 2 grants login, "f" (102) at 24 the financial right.
    QString text(30, QLatin1Char('0'));
    // Index 1 is position 2 and index 23 is position 24, because positions count from one.
    text[1] = QLatin1Char('P');
    text[23] = QLatin1Char('f');
    EXPECT_TRUE(rights::holds(text, rights::Login, QStringLiteral("MARIA")));
    EXPECT_TRUE(rights::holds(text, rights::Financial, QStringLiteral("MARIA")));
    EXPECT_FALSE(rights::holds(text, rights::TakeOver, QStringLiteral("MARIA")));
    EXPECT_FALSE(rights::holds(text, rights::Login, QStringLiteral("JOSE")));
    // An empty name has no initial, so it grants nothing.
    EXPECT_FALSE(rights::holds(text, rights::Login, QString()));
    // A text shorter than the requested position grants nothing instead of failing.
    EXPECT_FALSE(rights::holds(QStringLiteral("0P"), rights::Financial, QStringLiteral("MARIA")));
}

TEST(Rights, GrantGivesExactlyTheNamedRights)
{
    for (const QString &name : {QStringLiteral("MARIA"), QStringLiteral("ÉDSON"), QStringLiteral("/X"),
                               QStringLiteral("\u00FFZ")}) {
        const std::vector<std::vector<int>> sets = {{}, {2}, {7}, {24}, {2, 24}, {2, 7, 24}};
        for (const auto &set : sets) {
            // grant uses only the name's first character. Every position from 1 to 30 is then
            // checked, so no right outside the set is granted, and the text must also encode in
            // Windows-1252.
            const QString text = rights::grant(name[0], set);
            for (int p = 1; p <= 30; ++p) {
                const bool want = std::find(set.begin(), set.end(), p) != set.end();
                EXPECT_EQ(rights::holds(text, p, name), want) << name.toStdString() << " position " << p;
            }
            EXPECT_TRUE(win1252::tryEncode(text).has_value());
        }
    }
}

/*
 * Tests the Windows-1252 conversion. Decoding and then encoding returns all 256 bytes unchanged. A
 * character outside the code page makes tryEncode return nothing and report the character's index.
 * encode then throws a BadTextError whose message names both the field and the character.
 */
#include "core/base/Error.h"
#include "core/text/Win1252.h"

#include <gtest/gtest.h>

using namespace cadv;

TEST(Win1252, EveryByteRoundTrips)
{
    QByteArray all(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<char>(i);
    const auto back = win1252::tryEncode(win1252::decode(all));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, all);
}

TEST(Win1252, MapsTheHighPunctuationAndAccents)
{
    EXPECT_EQ(win1252::decode("\x80\x96\xC3\xE7"), QStringLiteral("€–Ãç"));
    EXPECT_EQ(win1252::tryEncode(QStringLiteral("Não ç €")).value(), QByteArray("N\xE3o \xE7 \x80"));
}

TEST(Win1252, RefusesCharactersItCannotHoldNamingThem)
{
    qsizetype bad = -1;
    EXPECT_FALSE(win1252::tryEncode(QStringLiteral("Creme \u4E2D"), &bad).has_value());
    // Index 6 is the first character after "Creme ", the one the code page cannot hold.
    EXPECT_EQ(bad, 6);
    try {
        win1252::encode(QStringLiteral("Gel 😀"), QStringLiteral("COMPONENTE"));
        FAIL() << "no error";
    } catch (const BadTextError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("COMPONENTE")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("😀")));
    }
}

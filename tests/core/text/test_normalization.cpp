/*
 * Tests normalizeDescription. The cases show that common Portuguese accented letters become plain
 * letters while other characters stay exactly as they are. The rest of the text is lowercased,
 * with a capital first letter unless that letter carried an accent. A single letter standing after
 * "vitamina " is capitalized, and the length never changes.
 */
#include "core/text/DescriptionNormalization.h"

#include <gtest/gtest.h>

using cadv::normalizeDescription;

TEST(DescriptionNormalization, Cases)
{
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"VASELINA SÓLIDA", "Vaselina solida"},
        {"creme NÃO iônico", "Creme nao ionico"},
        {"ÓLEO MINERAL", "oleo mineral"},
        {"oleo mineral", "Oleo mineral"},
        {"CAFÈ", "CafÈ"},
        {"vitamina c", "Vitamina C"},
        {"VITAMINA C", "Vitamina C"},
        {"vitamina b12 oleosa", "Vitamina B12 oleosa"},
        {"vitaminas", "Vitaminas"},
        {"vitamina", "Vitamina"},
        {"vitaminas do complexo b", "Vitaminas do complexo b"},
        {"vitamina  c", "Vitamina  c"},
        {"vitaminaXc", "VitaminaxC"},
        {"vitamina á", "Vitamina a"},
        {"123 gel", "123 gel"},
        {"", ""},
        {"Creme d'AGUA", "Creme d'agua"},
        {"ÀÁÂÃÇÉÊÍÑÓÔÕÚÛÜ àáâãçéêíñóôõúûü", "aaaaceeinooouuu aaaaceeinooouuu"},
        {"ÄÅÆÈËÌÎÏÐÒÖØÙÝÞß äèîòùý", "ÄÅÆÈËÌÎÏÐÒÖØÙÝÞß äèîòùý"},
    };
    for (const auto &c : cases) {
        const QString in = QString::fromUtf8(c.in);
        const QString out = normalizeDescription(in);
        EXPECT_EQ(out, QString::fromUtf8(c.out)) << c.in;
        // Equal sizes show that each character maps to exactly one character, with nothing removed
        // or expanded.
        EXPECT_EQ(out.size(), in.size()) << c.in;
    }
}

TEST(DescriptionNormalization, IsStableOnItsOwnOutput)
{
    // Applying the function to its own output must give the same string back.
    for (const char *s : {"Gel de natrosol", "Vitamina C creme", "Locao cremosa 5%"}) {
        const QString once = normalizeDescription(QString::fromUtf8(s));
        EXPECT_EQ(normalizeDescription(once), once) << s;
    }
}

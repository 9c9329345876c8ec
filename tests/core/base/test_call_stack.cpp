#include "core/base/Error.h"
#include "core/base/Platform.h"

#include <gtest/gtest.h>

using namespace cadv;

namespace {

int g_raiseLine = 0;

// Kept out of line so that it is a frame of its own, as a real raise is.
[[gnu::noinline]] void readTheFileThatFails()
{
    g_raiseLine = __LINE__ + 1;
    throw InputError(QStringLiteral("O arquivo não pôde ser lido."));
}

[[gnu::noinline]] InputError caughtFarAway()
{
    try {
        readTheFileThatFails();
    } catch (const InputError &e) {
        return e;
    }
    return InputError(QString());
}

qsizetype indexOf(const QStringList &lines, const QString &text)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(text))
            return i;
    }
    return -1;
}

} // namespace

// The stack an error carries is the one where it was raised: the raising
// function with its file and line comes before its callers, even once the
// error has been caught, copied and carried elsewhere.
TEST(CallStack, AnErrorCarriesTheFunctionFileAndLineWhereItWasRaised)
{
    const InputError error = caughtFarAway();
    const QStringList lines = error.stack().describe();
    const QString text = lines.join(QLatin1Char('\n'));
    const qsizetype raised = indexOf(lines, QStringLiteral("readTheFileThatFails()"));
    ASSERT_GE(raised, 0) << qPrintable(text);
    EXPECT_TRUE(lines[raised].contains(QStringLiteral("test_call_stack.cpp:%1").arg(g_raiseLine))) << qPrintable(text);
    const qsizetype caller = indexOf(lines, QStringLiteral("caughtFarAway()"));
    EXPECT_GT(caller, raised) << qPrintable(text);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("#0 "))) << qPrintable(text);
}

TEST(CallStack, ATakenStackStartsAtItsTaker)
{
    const QStringList lines = platform::CallStack::capture().describe();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().contains(QStringLiteral("ATakenStackStartsAtItsTaker"))) << qPrintable(lines.join('\n'));
}

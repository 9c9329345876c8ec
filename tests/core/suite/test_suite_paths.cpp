/*
 * Checks how the suite folder is chosen. On Windows it is a fixed drive folder unless MIROVANT_DIR
 * is set, and elsewhere a folder under the home directory unless the variable is set. In both
 * cases the result uses forward slashes, has no trailing separator and has ".." resolved. A table
 * of cases drives one parameterized test through the pure suiteFolderFor. A second test sets the
 * real variable to check that suiteFolder and inSuiteFolder read it at call time.
 */
#include "core/suite/SuitePaths.h"

#include <gtest/gtest.h>
#include <ostream>

using cadv::paths::Platform;
using cadv::paths::suiteFolderFor;

namespace {

struct FolderCase {
    const char *name;
    Platform platform;
    const char *mirovantDir; // "" when the variable is not set
    const char *home;
    const char *expected;
};

const FolderCase kCases[] = {
    // The workstation's fixed folder, not the user's profile.
    {"WindowsFixedFolder", Platform::Windows, "", "C:/Users/ana", "C:/mirovant"},
    {"WindowsVariableWithBackslashes", Platform::Windows, "D:\\dados\\suite\\", "C:/Users/ana", "D:/dados/suite"},
    {"WindowsVariableWithSlashes", Platform::Windows, "E:/Mirovant", "C:/Users/ana", "E:/Mirovant"},
    {"OtherHomeFolder", Platform::Other, "", "/home/ana", "/home/ana/mirovant"},
    {"OtherVariable", Platform::Other, "/srv/suite/", "/home/ana", "/srv/suite"},
    {"OtherVariableCleaned", Platform::Other, "/srv/a/../suite", "/home/ana", "/srv/suite"},
};

// Lets failure messages and test listings name a case by its name field rather than dumping the
// struct's bytes.
void PrintTo(const FolderCase &c, std::ostream *os)
{
    *os << c.name;
}

class SuiteFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(SuiteFolder, FollowsThePlatformAndTheVariable)
{
    const FolderCase &c = GetParam();
    EXPECT_EQ(suiteFolderFor(c.platform, QString::fromUtf8(c.mirovantDir), QString::fromUtf8(c.home)),
              QString::fromUtf8(c.expected));
}

// Test names come from the name field, so each must be unique and contain only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SuiteFolder, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FolderCase> &info) { return std::string(info.param.name); });

// The running program reads MIROVANT_DIR each time it asks.
TEST(SuiteFolderHere, ReadsTheVariableOfThisProcess)
{
    // A null array means the variable was unset, which differs from set but empty; the branch
    // below restores whichever held, so later tests see the same environment. The checks are
    // EXPECT, not ASSERT, so a failure still reaches the restore.
    const QByteArray saved = qgetenv("MIROVANT_DIR");
    qputenv("MIROVANT_DIR", "/tmp/outra-pasta/");
    EXPECT_EQ(cadv::paths::suiteFolder(), QStringLiteral("/tmp/outra-pasta"));
    EXPECT_EQ(cadv::paths::inSuiteFolder(QStringLiteral("LOGON.LLF")), QStringLiteral("/tmp/outra-pasta/LOGON.LLF"));
    if (saved.isNull())
        qunsetenv("MIROVANT_DIR");
    else
        qputenv("MIROVANT_DIR", saved);
}

} // namespace

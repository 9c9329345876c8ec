#pragma once

// main() for a Qt Test program that runs under the program's own application
// object. Its notify() has a last net for errors that a handler let through
// Qt's event dispatch; no test may reach it, so an error caught there fails
// the program (the QCRITICAL line above the totals names the test function).

#include "gui/app/CadApplication.h"

#include <QtTest>
#include <cstdio>

namespace cadv::test {

template <class TestClass>
int runUnderCadApplication(int argc, char **argv)
{
    CadApplication app(argc, argv);
    TestClass test;
    const int failed = QTest::qExec(&test, argc, argv);
    const int escaped = CadApplication::errorsPastHandlers();
    if (escaped > 0)
        std::fprintf(stderr, "FAIL!  : %d error(s) crossed Qt's event dispatch to CadApplication::notify\n", escaped);
    return failed + escaped;
}

} // namespace cadv::test

#define CADV_TEST_MAIN(TestClass)                                                                                  \
    int main(int argc, char **argv)                                                                                \
    {                                                                                                              \
        return cadv::test::runUnderCadApplication<TestClass>(argc, argv);                                          \
    }

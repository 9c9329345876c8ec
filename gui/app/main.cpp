/*
 * The runtime folder and the application live until runProgram returns its result.
 */
#include "gui/app/CadApplication.h"
#include "gui/app/Startup.h"

int main(int argc, char *argv[])
{
    cadv::RuntimeFolder runtime;
    cadv::CadApplication app(argc, argv);
    return cadv::runProgram();
}

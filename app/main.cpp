/*
 * Builds the application object first so it exists while runProgram runs.
 */
#include "app/CadApplication.h"
#include "app/Startup.h"

int main(int argc, char *argv[])
{
    cadv::CadApplication app(argc, argv);
    return cadv::runProgram();
}

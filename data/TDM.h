#pragma once

#include "data/ConnectionSetup.h"

namespace cadv {

// Data module of the vehicle registry: the vehicle connection to the central
// database and the manual's connection.
class TDM {
public:
    TDM();

    // Points the vehicle connection at the central database without
    // connecting. Throws InputError when the client-library path file cannot
    // be read; the connection then keeps its design values.
    void prepare(const QString &serverAddress, const QString &clientLibraryPathFile);

    DatabaseConnection sqlcon1;       // "MiroDados"
    DatabaseConnection SQLConnection1; // "IBConnection": the manual's pages
};

// Second data module: its own connection to the central database, opened
// at start-up, for suppliers, manufacturers, dollar rate, lists and DCB.
class TDM2 {
public:
    TDM2();

    // Throws InputError when the path file cannot be read (the connection is
    // then not opened) and the connection's error when it cannot connect.
    void prepareAndOpen(const QString &serverAddress, const QString &clientLibraryPathFile);

    DatabaseConnection SQLConnection1; // "MiroDados"
};

} // namespace cadv

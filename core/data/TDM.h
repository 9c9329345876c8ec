#pragma once

#include "core/data/CachedDataset.h"
#include "core/data/ConnectionSetup.h"

namespace cadv {

// Data module of the vehicle registry: the vehicle connection to the central
// database with the datasets of the vehicles, their lists, users,
// workstations, and the manual's connection with its pages.
class TDM {
public:
    TDM();
    TDM(const TDM &) = delete;
    TDM &operator=(const TDM &) = delete;

    // Points the vehicle connection at the central database without
    // connecting. Throws InputError when the client-library path file cannot
    // be read; the connection then keeps its design values.
    void prepare(const QString &serverAddress, const QString &clientLibraryPathFile);

    DatabaseConnection sqlcon1;        // "MiroDados"
    DatabaseConnection SQLConnection1; // "IBConnection": the manual's pages

    CachedDataset Componentes;
    CachedDataset CompNome;
    CachedDataset Incompat;
    CachedDataset ItensAss;
    CachedDataset Sinonimos;
    CachedDataset SinoNome;
    CachedDataset Unidades;
    CachedDataset CorCap;
    CachedDataset Usuarios;
    CachedDataset Estacoes;
    CachedDataset Ensaios;
    CachedDataset CDS_SQLDataSet1;
    CachedDataset Tutorial;
    PlainQuery SQLQuery1;
    PlainQuery SQLQueryTutorial;

    static const QString ComponentesSql;
    // The columns of ESTACOES, as every select of the workstations lists them.
    static const QString EstacoesColumns;
    // A vehicle code bound as a parameter: as wide as the widest code, so that
    // the narrower list columns compare against it whole.
    static const QString VehicleCodeParameter;
};

// Second data module: its own connection to the central database, opened
// at start-up, for suppliers, manufacturers, dollar rate, lists and DCB.
class TDM2 {
public:
    TDM2();
    TDM2(const TDM2 &) = delete;
    TDM2 &operator=(const TDM2 &) = delete;

    // Throws InputError when the path file cannot be read (the connection is
    // then not opened) and the connection's error when it cannot connect.
    void prepareAndOpen(const QString &serverAddress, const QString &clientLibraryPathFile);

    DatabaseConnection SQLConnection1; // "MiroDados"

    CachedDataset Forneced;
    CachedDataset Fabric;
    CachedDataset CotDolar;
    CachedDataset Listas;
    CachedDataset DCB;

    static const QString DcbSql;
};

} // namespace cadv

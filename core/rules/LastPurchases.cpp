/*
 * Lists the purchases of an item for the last-purchases panel and derives the two labels beneath
 * it. open replaces the dataset's statement and reopens it with the description bound.
 * supplierLabel and telephoneLabel then read the first row, which is the newest purchase because
 * the query orders by date descending.
 */
#include "core/rules/LastPurchases.h"

#include "core/data/CachedDataset.h"

namespace cadv::lastPurchases {

// A description as wide as COMPONEN.COMPONENTE and COMPRAS.COMPONENTE.
const QString Sql = QStringLiteral(
    "Select CP.LABORATORIO \"Loja\", CP.NOTAFISCAL \"Nota Fiscal\", CP.FORNECEDOR \"Fornecedor\", "
    "(Select First 1 forneced.tel from forneced where upper(forneced.nomefantasia) = upper(CP.fornecedor)) Tel, "
    "CP.DATA \"Data\", CP.QUANTIDADE \"Qde\", CP.UNIDADE \"Unid\", "
    "cast(cast(CP.PRECOUNITR as numeric(15,2)) as Varchar(15)) \"Preco Unit\", "
    "cast(cast(CP.SALDO as numeric(15,2)) as Varchar(15)) \"Total\" "
    "from COMPRAS CP, NFISCAL NF where NF.DATA=CP.DATA AND NF.NOTAFISCAL=CP.NOTAFISCAL AND "
    "NF.FORNECEDOR=CP.FORNECEDOR AND UPPER(CP.COMPONENTE) = UPPER(cast(? as varchar(70))) order by CP.Data desc");

// Closing first lets the statement and its parameter be replaced on a dataset that may already be
// open.
void open(CachedDataset &ds, const QString &description)
{
    ds.close();
    ds.setSql(Sql, {description});
    ds.open();
}

namespace {

// The column value of the first row, or an empty text when the dataset is closed or has no rows.
// Throws when the column is missing.
QString newest(const CachedDataset &ds, const QString &column)
{
    if (!ds.isOpen() || ds.isEmpty())
        return {};
    return valueToString(ds.valueAt(0, ds.fieldIndexOrThrow(column)));
}

} // namespace

QString supplierLabel(const CachedDataset &ds)
{
    return QStringLiteral("Fornecedor: ") + newest(ds, QStringLiteral("Fornecedor"));
}

// Reads "TEL": the subquery column has no quoted alias, so the server reports it upper-cased.
QString telephoneLabel(const CachedDataset &ds)
{
    return QStringLiteral("Telefone....: ") + newest(ds, QStringLiteral("TEL"));
}

} // namespace cadv::lastPurchases

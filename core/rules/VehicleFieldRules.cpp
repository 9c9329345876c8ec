#include "core/rules/VehicleFieldRules.h"

#include "core/data/CachedDataset.h"
#include "core/data/DisplayFormat.h"

namespace cadv {

const QString MinimumCostMessage =
    QStringLiteral("Atenção: O Valor Unitário não pode ser menor que \"R$ 0.0001\",\r\nFavor Corrigir!");

const QString FinancialAccessDeniedMessage = QStringLiteral(
    "Acesso negado. Você precisa ter permissão de acesso ao módulo financeiro para acessar este campo.");

std::optional<QString> pairedSaleUnit(const QString &stockUnit, const QString &saleUnit)
{
    // The litre is written both ways; every other symbol is matched as
    // written, so "ML", "G" or "KG" pair with nothing.
    const auto isLitre = [](const QString &u) { return u.compare(u"L", Qt::CaseInsensitive) == 0; };

    if (stockUnit == u"ml" || isLitre(stockUnit)) {
        if (saleUnit == u"mg" || saleUnit.isEmpty())
            return QStringLiteral("ml");
        return std::nullopt;
    }
    if (stockUnit == u"g" || stockUnit == u"kg") {
        if (saleUnit == u"ml" || isLitre(saleUnit) || saleUnit.isEmpty())
            return QStringLiteral("mg");
    }
    return std::nullopt;
}

void recomputePrice(CachedDataset &vehicles)
{
    if (vehicles.state() != DatasetState::Edit && vehicles.state() != DatasetState::Insert)
        vehicles.edit();

    const double divisor = valueToDouble(vehicles.value(QStringLiteral("DIVISORUNID")));
    if (divisor == 0.0)
        return;
    const double cost = valueToDouble(vehicles.value(QStringLiteral("CUSTOUNITR")));
    const double multiplier = valueToDouble(vehicles.value(QStringLiteral("MULTIPLICADOR")));

    // Extended precision for the product and the quotient, one rounding to
    // double at the end, so that 12 × 2,5 ÷ 10 comes out as exactly 3.
    const long double price =
        static_cast<long double>(cost) * static_cast<long double>(multiplier) / static_cast<long double>(divisor);
    vehicles.setValue(QStringLiteral("PRECOR"), static_cast<double>(price));
}

bool unitCostAllowed(const QString &typedText)
{
    // Read the way the field itself stores the text, thousands included:
    // otherwise "-1.000" would slip past the check and be stored as -1000.
    // A text the field cannot store either is let through.
    const double cost = parseDouble(typedText).value_or(MinimumUnitCost);
    return cost >= MinimumUnitCost;
}

QString correctionFactorOnLeave(const QString &text)
{
    if (text.isEmpty() || text == u"0")
        return QStringLiteral("1");
    return text;
}

QString densityOnLeave(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("1");
    return text;
}

} // namespace cadv

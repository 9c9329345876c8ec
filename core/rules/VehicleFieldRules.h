#pragma once

#include <QString>
#include <optional>

namespace cadv {

class CachedDataset;

// The rules the vehicle record panel runs when its fields are left, kept
// apart from the widgets so that they can be checked on their own.

// Leaving the stock unit: a volume stock unit ("ml", or "L" in any case)
// takes the sale unit "ml", a mass stock unit ("g", "kg") takes "mg", but
// only over an empty sale unit or one of the other kind. The new sale unit,
// or nullopt when the sale unit stays as it is.
std::optional<QString> pairedSaleUnit(const QString &stockUnit, const QString &saleUnit);

// PRECOR := CUSTOUNITR × MULTIPLICADOR ÷ DIVISORUNID on the current row,
// which is put into edit state first. A divisor of 0 or empty leaves the
// price as it was. A price beyond what the column holds throws the
// dataset's ConvertError and leaves the price as it was.
void recomputePrice(CachedDataset &vehicles);

// The smallest unit cost accepted.
inline constexpr double MinimumUnitCost = 0.0001;

// Whether the unit cost typed into its field may stand. The text is read as
// the field reads it ("," decimal point, "." thousands); a text that is not a
// number is let through, as the price is then recomputed from what the
// column holds.
bool unitCostAllowed(const QString &typedText);

extern const QString MinimumCostMessage;
extern const QString FinancialAccessDeniedMessage;

// What the correction factor's field shows once it is left: a factor of
// nothing or of a bare "0" becomes "1".
QString correctionFactorOnLeave(const QString &text);

// What the density's field shows once it is left: an empty one becomes "1";
// a density of 0 is a real value and stays.
QString densityOnLeave(const QString &text);

} // namespace cadv

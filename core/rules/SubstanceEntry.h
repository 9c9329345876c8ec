#pragma once

#include <QString>

namespace cadv {

class DatabaseConnection;

// How far each list cuts the texts of an entry: the typed name once
// normalized, a synonym's component code (0: not cut) and the resolved name.
struct SubstanceWidths {
    int typed;
    int synonymCode;
    int resolved;
};

// The lists store the resolved name in SUBSTANCIA, 40 characters wide.
inline constexpr int kSubstanceColumnWidth = 40;
inline constexpr SubstanceWidths kIncompatWidths{60, 0, 50};
inline constexpr SubstanceWidths kItemWidths{40, 40, 50};

// The nearest options: every component but packaging, by description.
inline constexpr const char *kNearestComponentsSql =
    "select CODIGO, COMPONENTE, GRUPO, UNID from COMPONEN where GRUPO <> 'REV' order by COMPONENTE";

// What a typed substance name came to.
struct SubstanceEntry {
    enum class Outcome {
        Discard,  // empty or led by a blank: the row goes
        Found,    // a component has exactly this description
        NotFound, // open the nearest options at `name`
        Itself,   // the vehicle's own description, where that is refused
        TooLong,  // a component's description that does not fit SUBSTANCIA
    };
    Outcome outcome = Outcome::Discard;
    QString typed;     // the normalized name, cut
    QString name;      // the resolved name
    QString code;      // of the component found
    QString unit;      // of the component found; empty when it has none
    QString dataError; // a synonym whose component is missing: tell it first
};

// Resolves a typed substance name through the synonyms to the exact
// description of a component. Every value is bound, cast to the width the
// entry allows, so a long name or an apostrophe reaches the server as text.
class SubstanceLookup {
public:
    explicit SubstanceLookup(DatabaseConnection &connection) : m_connection(connection) {}

    // `vehicleName`: the vehicle's own description when it may not be its
    // own entry; a null text allows it.
    SubstanceEntry resolve(const QString &typed, const SubstanceWidths &widths, const QString &vehicleName = {});

private:
    DatabaseConnection &m_connection;
};

// A name chosen in the nearest options, checked as a typed one is after its lookup.
SubstanceEntry::Outcome checkChosen(const QString &name, const QString &vehicleName);

QString itselfMessage();
QString danglingSynonymMessage(const QString &code, const QString &normalizedName);
QString tooLongMessage(const QString &name);

} // namespace cadv

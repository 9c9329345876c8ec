#pragma once

#include "core/data/CachedDataset.h"

#include <QString>

namespace cadv {

// Finding a vehicle by the beginning of its description, then of one of its
// synonyms. The typed text is bound as a parameter and compared with
// STARTING WITH: a quote cannot break the statement, "%" and "_" are plain
// characters, and the server walks the index of the description (or of the
// synonym) instead of reading the whole table.
class VehicleSearch {
public:
    enum class Outcome {
        OneHit,          // the vehicle is current already
        DescriptionList, // CompNome holds the hits, in description order
        SynonymList,     // SinoNome holds the hits, in synonym order
        None,            // nothing starts with the text; both lists closed
    };

    static const QString DescriptionsSql;
    static const QString SynonymsSql;
    static const int DescriptionWidth = 70; // COMPONEN.COMPONENTE
    static const int SynonymWidth = 40;     // SINONIMO.APELIDO

    // The vehicles and the two lists of hits (`CompNome`, `SinoNome`).
    struct Datasets {
        CachedDataset &vehicles;
        CachedDataset &descriptions;
        CachedDataset &synonyms;
    };

    explicit VehicleSearch(const Datasets &datasets) : m_data(datasets) {}

    // Runs the search on the normalized form of `typed` (see normalizedText()).
    Outcome run(const QString &typed);
    // The text the last search used.
    const QString &normalizedText() const { return m_text; }
    // What the user is told when nothing starts with the text.
    QString noHitMessage() const;

    // Makes current the vehicle whose code is exactly `code`; when there is
    // none, the current vehicle stays. Answers whether it moved there.
    static bool makeCurrent(CachedDataset &vehicles, const QString &code);

private:
    // Reopens `list` on the rows starting with the text; a text wider than
    // the column cannot start any of them and is not sent.
    static int reopen(CachedDataset &list, const QString &sql, const QString &text, int width);

    Datasets m_data;
    QString m_text;
};

} // namespace cadv

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tovan::app {
class Prompter;
}
namespace tovan::store {
class Database;
}

namespace tovan::records {

// The species reference list (Species.DB) and the morphs of each common name (morph.DB): the
// search of the reference window and the edits of the species list editor, including carrying a
// renamed common name or species into the morphs and, when the keeper agrees, into the animals.
class SpeciesLists {
public:
    // One Species.DB row as the windows show and edit it; numbers as text ("" when empty).
    struct Species {
        qint64 rowid = -1;
        QString commonName;
        QString species;
        QString incubationDays;
        QString nextClutchNo;
        QString clutchPrefix;
        QString hatchling;
    };

    static QString renameQuestion(const QString& oldCommon, const QString& oldSpecies, const QString& newCommon,
                                  const QString& newSpecies);
    // A number field holding text that is not a whole number; caption as the editor shows it.
    static QString notWholeNumberMessage(const QString& caption);

    explicit SpeciesLists(store::Database& db) : m_db(db) {}

    // Rows whose common name begins with the text, letter case ignored; all for "". Ordered by
    // common name.
    QList<Species> search(const QString& commonNameStart) const;
    // Rows whose common name is exactly the text (the editor opened from the morph look-up).
    QList<Species> withCommonName(const QString& commonName) const;
    std::optional<Species> row(qint64 rowid) const;

    // A new row; returns it with its rowid. Number fields that are not whole numbers are refused
    // with a message and nothing is stored (nothing returned). Too long a text throws StoreError.
    std::optional<Species> add(const Species& values, app::Prompter& prompter);
    // Stores an edited row. When its common name or species changed, the morphs of the old common
    // name (with their genes) move to the new one and the keeper is asked whether the animals
    // follow; all in one transaction, so a refused value leaves every table as it was. False when
    // refused. asRead is the row as shown before editing: counters not typed over keep what is
    // stored now.
    bool update(const Species& asRead, const Species& edited, app::Prompter& prompter);
    // Deletes the row without a question; its morphs stay as they are.
    void remove(qint64 rowid);

    // Morph names of a common name, ordered by morph.
    QStringList morphs(const QString& commonName) const;
    // Adds a morph with the next code of the shared code series; returns the code, nothing when
    // the name is empty.
    std::optional<QString> addMorph(const QString& commonName, const QString& morph);
    // Deletes one row with this common name and morph (its genes with the last such row); false
    // when there is none.
    bool removeMorph(const QString& commonName, const QString& morph);

private:
    QList<Species> read(const QString& where, const QVariantList& params) const;
    bool checkNumbers(const Species& values, app::Prompter& prompter) const;
    static QVariantList fieldValues(const Species& values);

    store::Database& m_db;
};

} // namespace tovan::records

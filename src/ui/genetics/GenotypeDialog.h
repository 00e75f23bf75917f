#pragma once

#include "genetics/GeneSet.h"
#include "genetics/MorphText.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app
namespace tovan::records {
class AnimalRecord;
}

namespace tovan::ui {

// The genotype editor of the General tab ("Genotype..."): the current animal's morph read as
// traits (each shown, super, het with its chance, or possible), changed here and written back
// into the Morph field as the program writes morphs, so the keeper's free text keeps working.
// "What the Clutches Proved" works out its possible hets from its recorded clutches and offers
// the morph they give. At most one.
class GenotypeDialog : public QWidget {
    Q_OBJECT

public:
    static GenotypeDialog* showOnce(app::Session& session, app::Prompter& prompter,
                                    records::AnimalRecord& record, QWidget* parent);
    static GenotypeDialog* current() { return s_open.data(); }
    ~GenotypeDialog() override;

    // The traits as the table holds them, and their text.
    genetics::Genotype genotype() const;
    QString morphText() const;

public slots:
    // The record's morph read again.
    void readRecord();
    void addTrait();
    void removeTrait();
    void write();
    void proveFromClutches();

signals:
    // Write this into the record's Morph field.
    void morphChosen(const QString& morph);
    // The proof's morph was stored: the record is to be read again.
    void morphStored();

private:
    GenotypeDialog(app::Session& session, app::Prompter& prompter, records::AnimalRecord& record,
                   QWidget* parent);
    void showTraits(const genetics::Genotype& genotype);
    void addRow(const genetics::Trait& trait);
    void updateText();

    static QPointer<GenotypeDialog> s_open;
    app::Session& m_session;
    app::Prompter& m_prompter;
    records::AnimalRecord& m_record;
    genetics::GeneSet m_genes;
    QList<bool> m_listed; // by row: the trait is in the morph list
    bool m_quiet = false;
    QLabel* m_animal = nullptr;
    QTableWidget* m_traits = nullptr;
    QComboBox* m_newTrait = nullptr;
    QLineEdit* m_text = nullptr;
    QLabel* m_notes = nullptr;
    QPlainTextEdit* m_proof = nullptr;
};

} // namespace tovan::ui

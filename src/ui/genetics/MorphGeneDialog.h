#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace tovan::app {
class Prompter;
}
namespace tovan::store {
class Database;
}

namespace tovan::ui {

// The genes of one morph of the species list ("Genes..." under the morph list): inheritance, the
// super form's name and whether it hatches, the sex chromosome, the allele group and the names
// of its combinations. OK stores them as `tovan-cli genetics gene` does; a refusal is said and the
// dialog stays. "No Genes" takes them away.
class MorphGeneDialog : public QDialog {
    Q_OBJECT

public:
    MorphGeneDialog(store::Database& db, app::Prompter& prompter, const QString& commonName,
                    const QString& morph, QWidget* parent = nullptr);

    void accept() override;
    void clearGenes();

private:
    void updateEnabled();

    store::Database& m_db;
    app::Prompter& m_prompter;
    QString m_commonName;
    QString m_morph;
    QComboBox* m_inheritance = nullptr;
    QLineEdit* m_super = nullptr;
    QCheckBox* m_lethal = nullptr;
    QComboBox* m_sexLinked = nullptr;
    QLineEdit* m_locus = nullptr;
    QLineEdit* m_combinations = nullptr;
};

} // namespace tovan::ui

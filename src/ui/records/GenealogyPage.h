#pragma once

#include <QWidget>

namespace tovan::ui {

class FieldBinder;

// The "Genealogy" tab: parents, both grandparent lines, microchip and origin.
class GenealogyPage : public QWidget {
    Q_OBJECT

public:
    GenealogyPage(FieldBinder& binder, QWidget* parent = nullptr);
};

} // namespace tovan::ui

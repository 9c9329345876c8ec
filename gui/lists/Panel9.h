#pragma once

#include "gui/kit/SubPanel.h"

class QLineEdit;

namespace cadv {

// The search box: the text the vehicles are searched by.
class Panel9 : public SubPanel {
    Q_OBJECT
public:
    explicit Panel9(QWidget *parent);

    QLineEdit *NomeComponente = nullptr;
};

} // namespace cadv

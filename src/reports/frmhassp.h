#pragma once

#include "core/openrequest.h"

#include <QDialog>

class QPushButton;

namespace reports {

// "Документы по ХАССП": nine buttons; seven make one HACCP document each, one makes all of
// them, and "Перечень тех. оборудования" opens the equipment reference book and closes.
class frmHASSP : public QDialog {
    Q_OBJECT
public:
    explicit frmHASSP(QWidget* parent = nullptr);

    void Command1_Click(int index);
    QPushButton* button(int index) const;

    // The text with each CR LF pair one CR.
    static QString УбратьКвадратики(const QString& text);

private:
    int twips(int value) const;
};

} // namespace reports

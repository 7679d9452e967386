#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;

namespace exchange {

// "Параметры экспорта в 1С": the period and the kinds of documents of an export to the
// accounting program, kept in the settings store ("PeriodS", "PeriodPo", "Ch1(0)" to
// "Ch1(5)" of section "Settings"). Without stock keeping only "Меню-требование" can be
// chosen. OK stores the choice, logs "Экспорт в 1С" and sets ChangedFlag to -1; Cancel
// stores nothing. The storage list is left for the export itself to fill.
class Frm1c : public QDialog {
public:
    explicit Frm1c(QWidget* parent = nullptr);

    QDateEdit* DTPicker1;
    QDateEdit* DTPicker2;
    std::array<QCheckBox*, 6> Ch1{};
    QComboBox* Cm;
    QPushButton* Ok;
    QPushButton* Cancel;
    QPushButton* HelpButton; // "Комманда2"

    void Ok_Click();

private:
    void load();
};

} // namespace exchange

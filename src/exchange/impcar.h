#pragma once

#include "cardimportparameters.h"
#include "xmlaccess.h"

#include "db/database.h"

#include <QDialog>

#include <optional>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

namespace exchange {

// "Параметры импорта": the header of one technological card about to be imported from an
// XML package, confirmed or corrected by the user, with the outputs per type of eaters of
// the program taken from a type of eaters of the XML. OK checks the entries and hands them
// back in cardImportParameters() with ChangedFlag -1; Cancel and Esc hand back nothing.
// Controls carry their names as objectName; a row of the tab k is "Cmm1(k)", "Text1(k)",
// "Text4(k)", "Text5(k)".
class ImpCar : public QDialog {
public:
    explicit ImpCar(QWidget* parent = nullptr);

    QGroupBox* Frame1;
    QLineEdit* Text3;  // card name
    QLineEdit* Text2;  // card number
    QLineEdit* Text6;  // recipe number
    QComboBox* Combo1; // recipe collection
    QComboBox* Combo4; // dish category
    QComboBox* Combo2; // kind of culinary processing
    QLabel* Label5;
    QLabel* Label10;
    QLabel* Label6;
    QTabBar* TabStrip1;
    QGroupBox* Frame2;
    std::vector<QComboBox*> Cmm1;
    std::vector<QLineEdit*> Text1;
    std::vector<QLineEdit*> Text4;
    std::vector<QLineEdit*> Text5;
    QPushButton* Ok;
    QPushButton* Cancel;

    // A tab for one type of eaters of the program (its id is the tab's data) with its row.
    int addEaterTab(const QString& caption, std::int64_t typeEatingId);

    void Ok_Click();
    void Cancel_Click();
    void TabStrip1_Click();
    void MoveToNextField(int k);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int twips(int value) const;
    void watchKeys(QWidget* widget);
    void newRowLabel(QComboBox* combo, QLabel* label, const QString& text);
    void xmlTypeChosen(int row);
    bool refuse(const QString& text, QWidget* focus);
};

// Fills the dialog for one recipe element of a collection file: the card's name and
// numbers, the three lists from the database (an entry for the recipe's own name that the
// database lacks, item data 0, chosen), one tab per type of eaters of the database, and in
// each row the XML's types of eaters with their outputs (xmlEaterOutputs()), the one of
// the tab's short name chosen. Sets ChangedFlag to 0 and clears the parameter set.
void PrepareCardImportDialog(ImpCar& dialog, db::Database& database, const pugi::xml_node& recipe);

// Shows the dialog, prepared for the recipe, modally over the parent: the header confirmed
// with OK, or nothing when it was closed otherwise.
std::optional<CardImportParameters> AskCardHeader(QWidget* parent, db::Database& database,
                                                  const pugi::xml_node& recipe);

} // namespace exchange

#pragma once

#include "core/openrequest.h"
#include "db/database.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace menureq {

// What the menu-requirement editor hands the product replacement: the line (product, meal or
// dish category, dish, type of eater with its count), its stock and need texts, the working
// copy, how the day menu groups its dishes, the store of the balances, the day menu with its
// date and the expense document of its posted requirement (-1 none).
struct ReplacementInputs {
    std::int64_t ReplacedProductId = 0;
    std::int64_t ReplacedMealId = 0;
    std::int64_t ReplacedCardId = 0;
    std::int64_t ReplacedEaterTypeId = 0;
    long long ReplacedEaterCount = 0;
    QString ReplacedStockText;
    QString ReplacedNeedText;
    std::int64_t LineDraftId = 0;
    int MenuTypeKind = 0;
    std::int64_t RequirementStoreId = 0;
    std::int64_t RequirementDayMenuId = 0;
    QDate ReplacedDayMenuDate;
    std::int64_t RequirementExpenseId = -1;
};

// The replacement's inputs from the editor's request and the shared values it set.
ReplacementInputs ReplacementInputsFrom(const core::OpenRequest& request);

// What the dialog shows, as texts the way its controls hold them (numbers with the decimal
// comma), with the tags the handlers compare against.
struct ReplacementView {
    QString caption;
    QString productName, dishName, mealCaption, mealName, eaterTypeName, eaterCount;
    QString stock, needBrutto, needNetto, unitName;
    QString needNettoText; // the netto need found at load
    bool option1Enabled = false, option2Enabled = false, option3Enabled = false;
    int selectedOption = 0;       // 1 recipe variants, 2 the replacement book, 3 stock; 0 none
    bool option3Recorded = false; // the stock source's recorded state
    struct Candidate {
        QString name;
        std::int64_t productId = 0;
    };
    std::vector<Candidate> candidates;
    int selected = -1;
    QString comboTag;
    QString text1, text3, text4, text5, tag1, tag3, tag4, tag5;
    QString substituteStock = QStringLiteral("0"); // Label18
    QString substituteUnit;
    bool partial = false;
    QString text2, text6;
    QString label21 = QStringLiteral("0"), label30 = QStringLiteral("0");
};

// The product replacement of one line of a menu-requirement's working copy, without its
// window: the handlers of the dialog "Замена продукта" on its state. The change flag is the
// editor's LineChangedFlag; OK writes the replacement in one transaction and names the
// substitute in pendingProductId.
class ProductReplacement {
public:
    ProductReplacement(db::Database& database, ReplacementInputs inputs, int& lineChangedFlag);

    const ReplacementView& view() const { return m_view; }
    ReplacementView& edit() { return m_view; } // the boxes the user types into
    const ReplacementInputs& inputs() const { return m_in; }
    std::optional<std::int64_t> pendingProductId() const { return m_pendingProductId; }

    void Form_Load();
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    // The user picks a candidate.
    void selectCandidate(int index);
    void Combo1_Click();
    void Check1_Click(bool checked);
    // false after "Здесь можно вводить только цифры!": the box takes the focus back with its
    // text selected.
    bool Text2_LostFocus();
    bool Text6_LostFocus();
    bool Text3_LostFocus();
    bool Text5_LostFocus();
    void MarkChanged();
    // true when the dialog closes.
    bool Cancel_Click();
    void Ok_Click();

private:
    struct Line {
        std::int64_t id = 0;
        double kol = 0, kolN = 0, kolv = 0, kolNv = 0, output = 0;
        std::int64_t typeId = 0;
    };
    struct Unit {
        std::int64_t factor = 0;
        QString name;
    };
    std::vector<Line> lineRows(std::int64_t productId, bool withMeal) const;
    std::optional<Unit> unitOf(std::int64_t productId) const;
    std::optional<long long> eaters(std::int64_t typeId, bool withMeal) const;
    std::optional<std::int64_t> substitute() const;
    int digitsOf(std::int64_t productId) const;
    db::RowSet variantRows(bool ofLastLine) const;
    void fillCandidates(const db::RowSet& rows, const QString& idColumn);
    void fromVariants(std::int64_t sub, int digits);
    void fromReplacementBook(std::int64_t sub, std::int64_t factor, int digits);
    void fromStock(std::int64_t factor, int digits);
    void totalsFromPortions(std::int64_t factor, int digits);
    void substituteStock(std::int64_t sub);
    bool replacedBox(bool brutto);
    bool substituteBox(bool brutto);
    void writeFull(std::int64_t sub);
    void writePartial(std::int64_t sub);
    bool digitsOnly();

    db::Database& m_db;
    ReplacementInputs m_in;
    int& m_changed;
    ReplacementView m_view;
    bool m_cascade = false;
    long long m_dishEaterCount = 0;
    std::optional<std::int64_t> m_pendingProductId;
};

// "Замена продукта": the dialog over ProductReplacement, opened modally by the editor's
// "Заменить" through the window registry (class "Form1"). It hands back LineChangedFlag and,
// after OK, PendingProductId through the shared values.
class Form1 : public QDialog, public core::OpenedWindow {
public:
    explicit Form1(const core::OpenRequest& request, QWidget* parent = nullptr);
    ProductReplacement& model() { return m_model; }
    // Puts the model's state into the controls.
    void showState();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void boxLeft(QLineEdit* box, bool (ProductReplacement::*handler)());
    void takeTexts();

    db::Database& m_database;
    ProductReplacement m_model;
    bool m_syncing = false;
    QLabel* m_label[34] = {};
    QRadioButton *m_option1 = nullptr, *m_option2 = nullptr, *m_option3 = nullptr;
    QComboBox* m_combo = nullptr;
    QCheckBox* m_check = nullptr;
    QLineEdit *m_text1 = nullptr, *m_text2 = nullptr, *m_text3 = nullptr, *m_text4 = nullptr,
              *m_text5 = nullptr, *m_text6 = nullptr;
};

} // namespace menureq

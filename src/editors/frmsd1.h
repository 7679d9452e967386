#pragma once

#include "editorstate.h"
#include "fieldevents.h"
#include "fieldgeometry.h"
#include "saverun.h"

#include "core/openrequest.h"
#include "db/rowset.h"

#include <QDate>
#include <QDialog>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace editors {

class FieldCombo;

// The one-record editor: adds, edits or copies one row of almost every reference book,
// stock line, menu-requirement line and settings record, from the layout of its mode. In
// mode 40 it is the find dialog of the list window the main window's find command
// remembered; in modes 39 and 58 the print options of technological cards.
//
// A caller fills the request and shows the window modally (the find dialog modeless); a
// row that vanished meanwhile is reported while loading and the window is never shown.
// After the window closed the caller refreshes its lists when ChangedFlag is -1.
class frmSD1 : public QDialog,
               public core::OpenedWindow,
               public RecordEditorState,
               private FieldEvents {
    Q_OBJECT
public:
    explicit frmSD1(const core::OpenRequest& request, QWidget* parent = nullptr);
    ~frmSD1() override;

    // False when loading stopped (the row was not found): the window will not show.
    bool isLoaded() const { return m_loaded; }
    int mode() const { return EditorMode; }
    const EditorGeometry& geometryTwips() const { return m_geometry; }

    // The controls of the fields, by field number; nullptr where the field has none of
    // that kind.
    QLineEdit* Text1(int field) const;
    FieldCombo* Cm1(int field) const;
    QCheckBox* Ch1(int field) const;
    QDateTimeEdit* DT1(int field) const;
    QPlainTextEdit* Text2(int field) const;
    FieldCombo* Cm2(int field) const;
    QLineEdit* Text3(int field) const;
    QSpinBox* UpDn1(int field) const;
    QRadioButton* Option1(int field) const;
    QLabel* Label1(int field) const;
    QFrame* Frame1() const { return m_frame; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }
    QPushButton* HelpButton() const { return m_help; }
    // The control of a field found by the array its kind uses, as the key handling does.
    QWidget* FieldControlByKind(int field) const;
    // The value a control was loaded with.
    static QString Tag(const QWidget* control);
    static void SetTag(QWidget* control, const QString& tag);

    // Commands and reactions, as the window's events run them.
    OkResult Ok_Click();
    void Cancel_Click();
    void Form_Activate();
    void focusFirstField();
    std::vector<QWidget*> fieldsInTabOrder() const;
    void MarkModified();
    void FocusNextField(int field);
    void Комманда2_Click();

    void Cm1_Click(int index);
    void Cm1_Change(int index);
    void Cm1_KeyDown(int index, int keyCode, int shift);
    void Cm1_LostFocus(int index);
    void Cm2_Click(int index);
    void Cm2_Change(int index);
    void Ch1_Click(int index);
    void Option1_Click(int index);
    void Text1_Change(int index);
    void Text1_KeyDown(int index, int keyCode, int shift);
    void Text1_GotFocus(int index);
    void Text1_LostFocus(int index);
    void Text2_Change(int index);
    void Text2_GotFocus(int index);
    void Text2_KeyDown(int index, int keyCode, int shift);
    void Text3_Change(int index);
    void Text3_GotFocus(int index);
    void DT1_Change(int index);
    void DT1_LostFocus(int index);
    // Turns field 3 of a recipe line into its product, nested-dish or comment field.
    void Коммент();
    // Enables the main-line list of a variant or comment line and fills it.
    void ОснПродукт(bool fromCommentBox);

    int exec() override;
    void setVisible(bool visible) override;

protected:
    // The checks and the writing of the row and what follows it, without the window's
    // part (closing, the search).
    virtual OkResult SaveRecord();

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool fieldKeyDown(const QString& array, int index, int keyCode, int shift) override;
    void fieldGotFocus(QWidget* control, const QString& array, int index) override;
    void fieldLostFocus(const QString& array, int index) override;
    bool fieldsClosing() const override { return m_unloading; }
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;

private:
    // Loading (frmsd1_load.cpp).
    void Form_Load();
    void loadFailed();
    void buildField(int i, const FieldPlace& place);
    QWidget* makeControl(int i, int kind);
    void placeControl(QWidget* control, const TwipRect& rect);
    void buildLabel(int i, const FieldPlace& place);
    void loadTextField(int i);
    void loadTextOfNewRow(int i, QLineEdit* edit);
    void loadTextOfStoredRow(int i, QLineEdit* edit);
    void loadMemo(int i);
    void loadDate(int i, bool time);
    void loadSpin(int i);
    void loadCheckBox(int i);
    void loadOption(int i);
    void setOption(int field, bool on);
    void finishLoading();
    void placeWindow();
    void setCaption();
    void perModeDefaults();
    void newProductDefaults();
    void exactOrInterval();
    // The exact value or the interval of modes 55 and 59: the fields of each are enabled,
    // the option of the other is cleared.
    void enableExactOrInterval(bool byInterval);
    void planMenuChoices();
    void printOptionsFromSettings();

    // List fields (frmsd1_lists.cpp).
    void loadListField(int i);
    void fillListField(int i, FieldCombo* box);
    void selectStoredValue(int i, FieldCombo* box);
    void afterListSelection(int i, FieldCombo* box);
    void loadFreeListField(int i);
    void RebuildPlanDishLists();
    bool selectPosition(int field, int position, bool setTag = true);
    bool selectItemData(int field, std::int64_t id, bool setTag = true);
    bool selectText(int field, const QString& text, bool setTag = true);
    std::optional<std::int64_t> chosenId(int field) const;

    // Reactions to a chosen list item (frmsd1_reactions.cpp), each run when its mode and
    // field are those of the event, in the order the handler lists them.
    enum class Reaction {
        Brand,
        PlannedPrice,
        ProductUnit,
        ChangeMark,
        BatchUnitAndStore,
        BatchUnit,
        RecipeCard,
        CategoryMemory,
        GroupingAndDays,
        Grouping,
        RebuildPlanLists,
        PlanDishes,
        DayMenuDishes,
        LastBatchUnit,
        Norm,
        Eaters,
        Expiry,
        Complete,
        Backspace,
        TypedText,
    };
    void react(int index, std::initializer_list<Reaction> reactions);
    void equipmentBrand();
    void plannedPrice();
    void unitOfProduct();
    void restartSearch();
    void markIfMoved(int index);
    void batchUnitAndStore(bool withStore);
    void recipeLineCard();
    void rememberCategory();
    bool groupingOfMenuType(bool refillDays, int index);
    void UnitOfLastBatch();
    void GroupNorm();
    void RecalcExpiryDate();
    void LoadEaterCount();
    void RefillDishList();
    void ShowBatchUnit();
    void ShowBatchStore();
    void selectTypedText(int index);
    // The entry and text a list field was loaded or last left with.
    void settleChoice(int index);
    bool choiceSettled(int index) const;
    void mainLineNumbering();

    // Numbers, sums and menu-requirement quantities (frmsd1_numbers.cpp).
    void CalcVatSums(bool fromSum);
    void recalcRequirementLine(int field);
    void ConfirmFieldRecalc(int target, int changed, int digits, int eaters, double koef);
    void RecalcMenuReqQuantities(int target, int changed, const std::vector<double>& shares);
    void buildRequirementShares();
    void okIfFocused();
    void rejectNumber(int index, int valueType);

    // Closing (frmsd1_close.cpp).
    void unload(int result);
    // A new menu type's mark is gone once its editor closes, saved or not.
    void forgetNewMenuType();
    // The search of the find dialog (frmsd1_save.cpp).
    void runSearch();
    bool askToSave(bool closing);

    // Helpers.
    QString text(int field) const;
    void setText(int field, const QString& value);
    bool hasRow() const { return !EditedRow.isEmpty(); }
    // Whether the record read holds the column: a field the layout shows without a column of
    // its own (a unit shown, a line's sum, a batch's store) is filled by a rule of its own.
    bool rowHolds(const QString& column) const;
    const db::Value& rowValue(const QString& column) const;
    int px(int twips) const;

    std::vector<QWidget*> m_controls;
    std::vector<QLabel*> m_labels;
    std::vector<QSpinBox*> m_upDowns;
    QFrame* m_frame = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
    EditorGeometry m_geometry;
    struct SettledChoice {
        int position = -1;
        QString text;
    };
    std::map<int, SettledChoice> m_settledChoices;
    bool m_loaded = false;
    bool m_unloading = false;
    bool m_shownOnce = false;
    // A click on OK that follows an OK already run by the field it left.
    bool m_skipNextOkClick = false;
};

} // namespace editors

#pragma once

#include "cardgeometry.h"
#include "cardinputs.h"
#include "fieldevents.h"
#include "fieldlayout.h"
#include "numberentry.h"

#include "core/childwindowcommands.h"
#include "core/openrequest.h"
#include "db/rowset.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace editors {

class FieldCombo;

// Shows a dialog that the card window opens (the record editor, the text editor) modally and
// returns when it has closed; tests replace it to work the dialog as a user would.
using DialogRunner = std::function<void(QDialog&)>;
DialogRunner& CardDialogRunner();

// What sets the card window's and the product window's fields apart.
struct CardFormRules {
    int lastRowOfColumn = CardLastRowOfColumn;
    int compositionPage = CardCompositionPage;
    // The composition labels of vitamins end with ", мг".
    bool vitaminUnit = true;
    // The list preselected from the opener for a new record.
    int presetList = 1;
    // The lists a new record shows with their first entry chosen.
    std::vector<int> firstEntryLists;
    // A new record shows 0 in every number field, or only in the field of this column.
    bool zeroInNumberFields = false;
    QString zeroColumn;
};

// The boxes of a composition frame page by page, with their labels and paging buttons.
struct BoxPages {
    std::vector<QLineEdit*> boxes;
    std::vector<QLabel*> labels;
    QPushButton* previous = nullptr;
    QPushButton* next = nullptr;
    CompositionGeometry geometry;
    int page = 0;

    int count() const { return static_cast<int>(boxes.size()); }
    QLineEdit* box(int i) const;
    // Hides every box and label, then shows those of the page.
    void showPage(int page);
    // Turns the page ("<" forward false, ">" true) and shows it; false when it stays.
    bool turn(bool forward);
};

// The window of one technological card or one product, built from its field table: the
// general fields in columns of rows, the composition boxes page by page, the change mark in
// the title, Enter through the fields, completion in the lists and the checks of a box when
// it is left. The two windows add their own frames, commands and rules.
class CardForm : public QDialog,
                 public core::OpenedWindow,
                 public core::ChildWindowCommands,
                 protected FieldEvents {
    Q_OBJECT
public:
    ~CardForm() override;

    // False when the record was not found: the window is never shown.
    bool isLoaded() const { return m_loaded; }
    const FieldLayout& fields() const { return m_fields; }
    const FieldLayout& composition() const { return m_entries; }
    // The record has changes in this window (the title's mark says whether they are saved).
    bool isChanged() const { return Changed; }
    // What the window hands back to its opener.
    const core::WindowResult& handedBack() const { return core::OpenedWindow::result(); }

    // The controls of the general fields by index; nullptr where the field has none.
    QLineEdit* Text1(int field) const;
    FieldCombo* Cm1(int field) const;
    QPlainTextEdit* Text2(int field) const;
    QLabel* Label1(int field) const;
    // The control of a field by its kind: the label of a heading.
    QWidget* FieldControl(int field) const;
    QLineEdit* TextH(int entry) const { return m_amounts.box(entry); }
    QLabel* LabelH(int entry) const;
    QPushButton* Cmd1(int index) const;
    QFrame* Frame1() const { return m_fieldsFrame; }
    QGroupBox* Frame3() const { return m_compositionFrame; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }
    int compositionPage() const { return m_amounts.page; }

    void MarkModified();
    void Cmd1_Click(int index);
    // Moves the focus on from a field: list 0 the general fields, 1 the composition boxes,
    // 2 the card's loss boxes. A box that cannot take the focus keeps it where it was.
    void FocusNextField(int index, int list);

    // What entering or leaving a box of the general fields or the composition does, and Enter
    // in a composition box.
    virtual void Text1_GotFocus(int index);
    virtual void Text1_LostFocus(int index) = 0;
    virtual void TextH_LostFocus(int index) = 0;
    virtual void TextH_Enter(int index) = 0;
    virtual void Cm1_LostFocus(int index);

    int exec() override;

protected:
    CardForm(const core::OpenRequest& request, CardFormRules rules, QWidget* parent);

    // The general fields into Frame1, filled from the stored row (none for a new record).
    void buildFields(FieldLayout table, const std::optional<db::Row>& row, std::int64_t preset);
    // The composition boxes into Frame3, from the entries and the shown values.
    void buildComposition(FieldLayout entries, const std::vector<QString>& values, int firstTab);
    BoxPages buildBoxes(QWidget* frame, const QString& boxArray, const QString& labelArray,
                        const QString& buttonArray, const std::vector<QString>& captions,
                        int firstTab);
    // Puts texts into the boxes and their tags without marking the record changed.
    void fillBoxes(BoxPages& pages, const std::vector<QString>& values);
    void placeIn(QWidget* control, const TwipRect& rect) const;
    int px(int twips) const;
    QPushButton* makeButton(const char* name, const QString& caption);
    // Chains the tab order through the widgets given.
    void chainTabOrder(const std::vector<QWidget*>& order);
    // Watches a control's keys and focus through the window; array and index name it.
    void watch(QWidget* control, const QString& array, int index);
    // Gives a control the focus, its text selected; a hidden or disabled one keeps it where it
    // was.
    static bool focusBox(QWidget* control);

    // The window's own keys before the control's; true when the key is used up. Enter moves
    // on from a general field; Ctrl+Enter takes a name typed into a list and saves; Esc.
    bool formKeyDown(int keyCode, int shift, const QString& array, int index);
    virtual void saveAndClose() = 0;
    virtual void escape() = 0;
    // The next composition box (list 1) or loss box (list 2) after index.
    virtual void focusNextAmount(int next) = 0;
    virtual void focusNextLoss(int next) { (void)next; }

    // The change rule: a box whose text now differs from its tag marks the record changed.
    void changeRule(QWidget* control);
    // A refused number: its message, the text kept and the focus back with it selected.
    void refuseBox(QLineEdit* box, const QString& message);
    // What leaving a box found: its text put back, a refusal or the note of a negative number.
    void applyLeaveCheck(QLineEdit* box, const LeaveCheck& check);
    // The message of a record that vanished since its list was shown.
    static void ShowVanishedRecord(bool copy);
    // Ends the closing procedure: the window closes, or stays open with what was typed.
    void finishClose(QCloseEvent* event, bool closes);

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool fieldKeyDown(const QString& array, int index, int keyCode, int shift) override;
    void fieldGotFocus(QWidget* control, const QString& array, int index) override;
    void fieldLostFocus(const QString& array, int index) override;
    bool fieldsClosing() const override { return m_closing; }

    // The boxes as the checks and saves read them.
    CardInputs& inputs();
    virtual QString lossText(int entry) const;
    virtual QString weightText() const;
    virtual void focusOwnBox(const CardFocus& where);

    CardFormRules m_rules;
    FieldLayout m_fields;
    FieldLayout m_entries;
    CardFieldGeometry m_fieldGeometry;
    BoxPages m_amounts;
    std::vector<QWidget*> m_controls;
    std::vector<QLabel*> m_labels;
    QFrame* m_fieldsFrame = nullptr;
    QGroupBox* m_compositionFrame = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    bool Loading = false;
    bool Changed = false;
    bool m_loaded = false;
    bool m_closing = false;
    bool m_shown = false;

private:
    void buildField(int i, const std::optional<db::Row>& row, std::int64_t preset);
    void buildList(int i, FieldCombo* box, const std::optional<db::Row>& row, std::int64_t preset);
    void buildLabel(int i);
    void connectChanges(QWidget* control, int i);
    class Inputs;
    std::unique_ptr<Inputs> m_inputs;
};

} // namespace editors

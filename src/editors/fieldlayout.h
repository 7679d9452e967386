#pragma once

#include <QString>

#include <optional>
#include <vector>

// The field layout of the record editor: which fields a mode shows, in which order, with
// which control and rules. Every layout is data (layouttables.cpp); the few that depend on
// the row or the settings choose among named variations of that data.
namespace editors {

// The control a field gets.
enum FieldKind {
    KindText = 0,     // one-line text box Text1
    KindList = 1,     // editable choice box Cm1, filled from a numbered list
    KindCheck = 2,    // check box Ch1
    KindDate = 3,     // date picker DT1
    KindMemo = 4,     // multi-line text box Text2, two rows high
    KindPassword = 5, // no control of its own, only the label
    KindTime = 6,     // time picker DT1
    KindFreeList = 7, // choice box Cm2 whose value is its text
    KindSpin = 8,     // text box Text3 with an up-down button UpDn1
    KindHeading = 10, // a bold label across the row
    KindOption = 11,  // option button Option1
};

// What a field's text holds, for the number checks when it is left.
enum FieldValueType { TypeText = 0, TypeWhole = 1, TypeDecimal = 2 };

// What the OK command asks of a field.
enum FieldMark { MarkOptional = 0, MarkRequired = 1, MarkUnique = 2 };

// One field, its eight values in the order the layout tables give them.
struct FieldRow {
    QString caption;
    int kind = KindText;
    QString column; // the column the field shows and writes; empty for none
    int width = 2;  // in width units of the mode
    int length = 0; // text length (0 no limit), or the list number of a list field
    int locked = 0;
    int type = TypeText;
    int mark = MarkOptional;

    bool operator==(const FieldRow&) const = default;
};

// The eight parallel arrays of a layout, indexed by field number from 0.
struct FieldLayout {
    std::vector<QString> FieldCaptions;
    std::vector<int> FieldWidths;
    std::vector<int> FieldKinds;
    std::vector<QString> FieldNames;
    std::vector<int> FieldLengths;
    std::vector<int> FieldLocked;
    std::vector<int> FieldTypes;
    std::vector<int> FieldMarks;

    int count() const { return static_cast<int>(FieldCaptions.size()); }
    // The last field number, -1 for a layout without fields.
    int last() const { return count() - 1; }
    bool has(int field) const { return field >= 0 && field < count(); }
    void append(const FieldRow& row);
    FieldRow row(int field) const;
    void clear() { *this = FieldLayout{}; }
    // The first field whose caption equals the text, letter case ignored; 0 when none.
    int FieldIndexByCaption(const QString& caption) const;
    // The same, nothing when no field has the caption.
    std::optional<int> FieldWithCaption(const QString& caption) const;
};

// What the layouts that vary read, gathered before the layout is built.
struct LayoutContext {
    long long RecordId = 0;
    int CopyFlag = 0;
    // 1 when the menu type in work groups its dishes by category, another value by meal.
    int MenuTypeStatus = 0;
    // The kind of the recipe line edited (mode 4) and whether it is a variant.
    bool IsCommentLine = false;
    bool IsCardLine = false;
    bool IsVariantLine = false;
    // The settings row's edition of the rules (mode 7 drops the meal time at 4).
    int NewSanpin = 0;
    // The main currency's short name in the price captions.
    QString Currency;
    // The product's unit in the captions of a menu-requirement line (mode 46).
    QString Unit;
    // Mode 19: the whole batch layout with the delivery date and time.
    bool BatchLayoutA = false;
    // Mode 36: the role list is read-only for a working user who is no administrator.
    bool RoleLocked = false;
    // One field per vitamin (modes 12 and 38), in the vitamin table's order.
    std::vector<FieldRow> Vitamins;
};

// The layout of a mode; a mode without one (the fryer-fat books among them) has no field.
FieldLayout BuildFieldLayout(int mode, const LayoutContext& context);

// Whether a batch of mode 19 shows the whole layout: only in the stock remainders, for a
// new, a copied batch or an opening balance.
bool UsesBatchLayoutA(long long recordId, int copyFlag, bool openingBalance,
                      bool fromRemaindersList);

// The fields of the vitamin texts the calculation engine prepares for an editor form
// (texts 1, 2, 4, 5, 7, 8, 9 and 10: caption, width, kind, column, length, mark, locked,
// type), one per "/"-separated entry.
std::vector<FieldRow> VitaminFieldRows(const std::vector<QString>& texts);

} // namespace editors

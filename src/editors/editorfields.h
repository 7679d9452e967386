#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace editors {

// What the OK command reads of the record editor's field controls and does to them, by
// field number, so that its checks and writes need no window: the editor answers from its
// controls, FieldTable from values set by code (a hidden editor, a test).
class EditorFields {
public:
    virtual ~EditorFields() = default;

    // The text a text box, memo, spin or choice box shows; "" for a field without one.
    virtual QString text(int field) const = 0;
    // The position of a choice box's chosen entry; -1 for none, and for other fields.
    virtual int listIndex(int field) const = 0;
    virtual int listCount(int field) const = 0;
    virtual QString itemText(int field, int position) const = 0;
    virtual std::int64_t itemData(int field, int position) const = 0;
    // A check box: 0 clear, 1 ticked, 2 grey; an option button: 1 when selected; 0 for a
    // field without either.
    virtual int checkValue(int field) const = 0;
    // A date or time picker's value; invalid for a field without one.
    virtual QDateTime moment(int field) const = 0;

    // What the checks and rules change.
    virtual void setText(int field, const QString& text) = 0;
    virtual void insertItem(int field, int position, const QString& text, std::int64_t data) = 0;
    virtual void setItemText(int field, int position, const QString& text) = 0;
    virtual void choose(int field, int position) = 0;
    // Chooses the first entry that begins with the typed text, letter case ignored, while
    // the program's completion is on; nothing when none does.
    virtual void completeTyped(int field) = 0;
    // Gives the field's control the focus, with its whole text selected when asked; a field
    // that cannot take it is passed over.
    virtual void focus(int field, bool selectAll = false) = 0;

    // The item data of the chosen entry, nothing when none is chosen.
    std::optional<std::int64_t> chosenId(int field) const;
    // The text of the chosen entry in the list, "" when none is chosen.
    QString entryText(int field) const;
    bool ticked(int field) const { return checkValue(field) != 0; }
};

// Field values held in memory: the editor's fields without its window.
class FieldTable : public EditorFields {
public:
    struct Field {
        QString text;
        std::vector<std::pair<QString, std::int64_t>> items;
        int index = -1;
        int check = 0;
        QDateTime moment;
    };

    // Builders: a text, a list with the entry of this id chosen (none for an id not in
    // it), a check or option value, a picker's value.
    FieldTable& text(int field, const QString& value);
    FieldTable& list(int field, std::vector<std::pair<QString, std::int64_t>> items,
                     std::optional<std::int64_t> chosen = std::nullopt);
    FieldTable& check(int field, int value);
    FieldTable& moment(int field, const QDateTime& value);

    QString text(int field) const override;
    int listIndex(int field) const override;
    int listCount(int field) const override;
    QString itemText(int field, int position) const override;
    std::int64_t itemData(int field, int position) const override;
    int checkValue(int field) const override;
    QDateTime moment(int field) const override;
    void setText(int field, const QString& text) override;
    void insertItem(int field, int position, const QString& text, std::int64_t data) override;
    void setItemText(int field, int position, const QString& text) override;
    void choose(int field, int position) override;
    void completeTyped(int field) override;
    void focus(int field, bool selectAll = false) override;

    // The field that has the focus (-1 for none) and whether its text was selected.
    int focused = -1;
    bool focusSelected = false;
    // Whether typed text is completed to a listed entry.
    bool completion = true;

private:
    const Field* find(int field) const;
    std::map<int, Field> m_fields;
};

} // namespace editors

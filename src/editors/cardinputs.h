#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// What the checks and saves of the technological card and the product read of their
// window's boxes, so that they need no window: the window answers from its controls,
// CardValues from values set by code (a hidden editor, a test).
namespace editors {

// The box a check puts the focus on.
struct CardFocus {
    enum class Box { None, Field, Amount, Loss, Weight };
    Box box = Box::None;
    int index = -1;
    bool operator==(const CardFocus&) const = default;
};

class CardInputs {
public:
    virtual ~CardInputs() = default;
    // The text a general field's box shows (a list field: the text typed or chosen).
    virtual QString text(int field) const = 0;
    // A list field's chosen entry: -1 when none, or when the text is not an entry's.
    virtual int listIndex(int field) const = 0;
    // The item data of the chosen entry; 0 when none is chosen.
    virtual std::int64_t chosenId(int field) const = 0;
    // The composition box of an entry, its loss box (the card's), and the card's weight.
    virtual QString amount(int entry) const = 0;
    virtual QString loss(int entry) const = 0;
    virtual QString weight() const = 0;
    // Gives the box the focus; a box that cannot take it is passed over.
    virtual void focus(const CardFocus& where) = 0;
};

// The boxes held as values.
class CardValues : public CardInputs {
public:
    CardValues& text(int field, const QString& value);
    // A list field with the entry of that id chosen, shown with its text.
    CardValues& choose(int field, const QString& shown, std::int64_t id, int index = 0);
    CardValues& amount(int entry, const QString& value);
    CardValues& loss(int entry, const QString& value);
    CardValues& weight(const QString& value);

    QString text(int field) const override;
    int listIndex(int field) const override;
    std::int64_t chosenId(int field) const override;
    QString amount(int entry) const override;
    QString loss(int entry) const override;
    QString weight() const override { return m_weight; }
    void focus(const CardFocus& where) override { focused = where; }

    CardFocus focused;

private:
    std::map<int, QString> m_texts;
    std::map<int, std::pair<int, std::int64_t>> m_choices;
    std::map<int, QString> m_amounts;
    std::map<int, QString> m_losses;
    QString m_weight = QStringLiteral("100");
};

} // namespace editors

/*
 * Answers a window mode number's questions about its filter, period pickers, keys and double
 * clicks. It also builds the remembered-filter key and the row counter's text. Each function is a
 * switch or a formatting step and keeps no shared state. A mode that a switch does not list gets
 * that switch's default: no filter, no pickers, no key command, and AddOrEdit on a double click.
 */
#include "listrules.h"

#include "vb/vb.h"

#include <Qt>

namespace refbooks {

std::optional<FilterOfMode> FilterForMode(int mode) {
    switch (mode) {
    case 2:
    case 32:
    case 4:
    case 5:
        return FilterOfMode{0, QStringLiteral("Выберите категорию блюд")};
    case 8:
        return FilterOfMode{18, QStringLiteral("Выберите тип довольствующего")};
    case 12:
    case 14:
    case 15:
        return FilterOfMode{2, QStringLiteral("Выберите группу продуктов")};
    case 19:
        return FilterOfMode{26, QStringLiteral("Выберите Склад")};
    case 31:
        return FilterOfMode{19, QStringLiteral("Выберите Тип меню")};
    case 52:
    case 55:
        return FilterOfMode{1, QStringLiteral("Выберите тип довольствующего")};
    case 57:
        return FilterOfMode{7, QStringLiteral("Выберите продукт")};
    default:
        return std::nullopt;
    }
}

// Mode 43 is listed here but has no case in FilterForMode.
bool ChoosesFilterEntry(int mode) {
    switch (mode) {
    case 2:
    case 4:
    case 5:
    case 8:
    case 12:
    case 14:
    case 15:
    case 19:
    case 31:
    case 32:
    case 43:
    case 52:
    case 55:
    case 57:
        return true;
    default:
        return false;
    }
}

QString RememberedFilterKey(int mode) {
    return QString::number(mode) + QStringLiteral("DG");
}

int RestoredFilterPosition(const QString& stored, int count) {
    // A 0 in front: a missing, empty or negative text reads as 0.
    double position = vb::Val(QStringLiteral("0") + stored);
    // vb::Val reads only the leading number, so "7x" gives 7. With count 5 and "9", the clamp
    // below gives 4.
    const int last = count - 1;
    if (position > last)
        position = last;
    // In an empty filter, count 0 makes last -1, so every position ends at -1. The floor of 0
    // applies only when entries exist.
    if (position < 0 && count > 0)
        position = 0;
    if (position < -1)
        position = -1;
    // The cast truncates a fractional text, so "2.7" chooses entry 2.
    return static_cast<int>(position);
}

PickersOfMode PickersForMode(int mode) {
    switch (mode) {
    case 16:
    case 22:
    case 24:
    case 25:
    case 28:
    case 44:
        return {true, true, true};
    case 11:
        return {true, true, false};
    case 19:
        return {true, false, false};
    default:
        return {};
    }
}

QString RowStatusText(int currentRow, int rowCount, std::optional<int> selectedRows) {
    QString text = QStringLiteral("Строка: %1. Всего строк: %2. ").arg(currentRow).arg(rowCount);
    if (selectedRows)
        text += QStringLiteral("Выделено строк: %1.").arg(*selectedRows);
    return text;
}

ListCommand CommandForKey(int mode, int key, bool anyModifier, bool fromDetail) {
    // Any held modifier cancels every key, and it is checked before the key itself.
    if (anyModifier)
        return ListCommand::None;
    switch (key) {
    case Qt::Key_Insert:
        return ListCommand::Add;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In these modes Enter on the master moves the focus to the detail list, and Enter on the
        // detail edits its row.
        if (mode == 4 || mode == 5 || mode == 14 || mode == 15 || mode == 19)
            return fromDetail ? ListCommand::EditDetail : ListCommand::FocusDetail;
        return ListCommand::EditMaster;
    case Qt::Key_F9:
        return ListCommand::CopyMaster;
    case Qt::Key_Delete:
        // Modes 4 and 5 delete only detail rows, and modes 2 and 8 only master rows, whichever
        // list has the focus.
        if (mode == 4 || mode == 5)
            return ListCommand::DeleteDetail;
        if (mode == 2 || mode == 8)
            return ListCommand::DeleteMaster;
        return fromDetail ? ListCommand::DeleteDetail : ListCommand::DeleteMaster;
    case Qt::Key_Escape:
        // Escape steps back from detail to master and from master to filter. Other modes ignore
        // it.
        if (mode == 0 || mode == 2 || mode == 4 || mode == 5 || mode == 12)
            return fromDetail ? ListCommand::FocusMaster : ListCommand::FocusFilter;
        return ListCommand::None;
    default:
        return ListCommand::None;
    }
}

MasterDoubleClick DoubleClickOnMaster(int mode) {
    switch (mode) {
    case 2:
        return MasterDoubleClick::OpenCardEditor;
    case 15:
        return MasterDoubleClick::AskOpenProducts;
    case 4:
    case 5:
        return MasterDoubleClick::AskOpenCards;
    case 14:
    case 19:
        return MasterDoubleClick::Nothing;
    default:
        return MasterDoubleClick::AddOrEdit;
    }
}

} // namespace refbooks

// Adding rows: what each mode needs before a row can be added, the presets of the editor, and
// the two journals that write their new document first (day menus and receipts).
#include "frmsprav.h"

#include "choices.h"
#include "documentsfromothers.h"
#include "masterrows.h"
#include "sqltexts.h"

#include "core/dbhelpers.h"
#include "core/globals.h"
#include "core/listdialogstate.h"
#include "core/listview.h"
#include "core/statustext.h"
#include "planmenu/plandays.h"
#include "prompt/prompt.h"

#include <QComboBox>
#include <QDateEdit>

namespace refbooks {

namespace {

// What rule B asks when the filter lists nothing: the mode's book, to fill first.
struct EmptyFilterBook {
    int mode;
    const char* sentence;
    const char* verb;
    const char* title;
    const char* object;
    const char* genitive;
    int opens;
};

const EmptyFilterBook kEmptyFilterBooks[] = {
    {8, "Справочник типов довольствующихся пуст или все типы не стоят на довольствии.",
     "заполните и/или измените", "Типы довольствующихся", "нормы питания", "типов довольствующихся",
     3},
    {12, "Справочник групп продуктов пуст.", "заполните", "Группы продуктов",
     "справочник продуктов", "групп продуктов", 10},
    {31, "Справочник типов меню пуст.", "заполните", "Типы меню", "справочник плановых дней",
     "типов меню", 35},
};

} // namespace

void frmSprav::AddRecord() {
    emit commandRun(QStringLiteral("AddRecord"));
    core::OpenWindowValues& v = m_next;
    if (m_mode == 44) {
        chooseRequirementDayMenu();
        return;
    }
    // A type of menu without planned days gets them; with no type chosen none are made.
    if (m_mode == 31 && m_filter->currentIndex() >= 0) {
        const bool made = planmenu::CreatePlanDays(filterId(), 0);
        core::globals().PlanDaysCreated = made ? -1 : 0;
        if (made) {
            ref();
            return;
        }
    }
    if (m_mode == 11) {
        CreateDayMenuFromPlan();
        return;
    }
    if (m_mode == 24) {
        CreateReceiptFromOrder();
        return;
    }
    v.RecordId = 0;
    v.CopyFlag = 0;
    v.CopySourceId = 0;
    v.PresetItemId = 0;
    v.SecondPresetId = 0;
    switch (m_mode) {
    case 2:
        v.CurrentCardId = 0;
        OpenRecordEditor(m_master);
        return;
    case 4:
    case 5:
        ruleA();
        return;
    case 8:
    case 12:
    case 31:
        ruleB();
        return;
    case 14:
        ruleC();
        return;
    case 19:
        v.PresetItemId = filterId();
        v.SecondPresetId = selectedKey(m_master);
        core::listState().PeriodEnd = m_start->date();
        OpenRecordEditor(m_detail);
        return;
    default:
        OpenRecordEditor(m_master);
        return;
    }
}

void frmSprav::ruleA() {
    const std::int64_t dish = selectedKey(m_master);
    (m_mode == 4 ? m_next.SecondPresetId : m_next.PresetItemId) = dish;
    if (dish != 0) {
        OpenRecordEditor(m_detail);
        return;
    }
    if (m_master->rowCount() > 0) {
        prompt::warning(QStringLiteral("Сначала выберите блюдо, для которого необходимо ввести ") +
                        (m_mode == 4 ? QStringLiteral("рецептуру.") : QStringLiteral("выход.")));
    } else if (askToOpen(QStringLiteral("Список блюд пуст. Сначала заполните справочник "
                                        "\"Технологические карты\", после чего можно будет "
                                        "вводить ") +
                         (m_mode == 4 ? QStringLiteral("рецептуры") : QStringLiteral("выходы")) +
                         QStringLiteral(". Открыть справочник технологических карт?"))) {
        openAnotherBook(32);
    }
    OpenRecordEditor(m_master);
}

void frmSprav::ruleB() {
    m_next.PresetItemId = filterId();
    if (m_next.PresetItemId != 0) {
        // A new norm joins the group of the row chosen: the group's name stands on its first row.
        if (m_mode == 8) {
            for (int row = selectedRow(m_master); row >= 0; --row) {
                const QString name = m_master->text(row, 1);
                if (!name.isEmpty() && name != NormGroupCaption()) {
                    m_next.SelectedRowGroupName = name;
                    break;
                }
            }
        }
        OpenRecordEditor(m_master);
        return;
    }
    if (m_filter->count() > 0)
        return;
    for (const EmptyFilterBook& b : kEmptyFilterBooks) {
        if (b.mode != m_mode)
            continue;
        const QString question =
            QString::fromUtf8(b.sentence) + QStringLiteral(" Сначала ") +
            QString::fromUtf8(b.verb) + QStringLiteral(" справочник \"") +
            QString::fromUtf8(b.title) +
            QStringLiteral("\", после чего можно будет создавать и/или редактировать ") +
            QString::fromUtf8(b.object) + QStringLiteral(". Открыть справочник ") +
            QString::fromUtf8(b.genitive) + QStringLiteral("?");
        if (askToOpen(question))
            openAnotherBook(b.opens);
    }
}

void frmSprav::ruleC() {
    if (m_filter->count() == 0) {
        if (askToOpen(QStringLiteral("Списки групп продуктов и продуктов пусты. Сначала заполните "
                                     "справочник \"Группы продуктов\", затем справочник "
                                     "\"Продукты\", после чего возможно заполнение справочника "
                                     "\"Содержание витаминов\". Открыть справочник \"Группы "
                                     "продуктов\"?")))
            openAnotherBook(10);
        return;
    }
    m_next.SecondPresetId = selectedKey(m_master);
    if (m_next.SecondPresetId != 0) {
        OpenRecordEditor(m_detail);
        return;
    }
    if (m_master->rowCount() > 0) {
        prompt::warning(QStringLiteral("Сначала выберите продукт, для которого необходимо ввести "
                                       "содержание витаминов."));
        return;
    }
    if (askToOpen(QStringLiteral("Список продуктов для группы продуктов \"") +
                  m_filter->currentText() +
                  QStringLiteral("\" пуст. Сначала заполните справочник \"Продукты\", после чего "
                                 "возможно заполнение справочника \"Содержание витаминов\". "
                                 "Открыть справочник продуктов?")))
        openAnotherBook(12);
}

void frmSprav::chooseRequirementDayMenu() {
    m_next.RecordId = 0;
    ListChoice choice;
    choice.dialogMode = 1;
    choice.caption = prompt::applicationTitle();
    choice.frameCaption = QStringLiteral("Выберите меню на день:");
    choice.entries = ReferenceEntries(39);
    if (choice.entries.empty()) {
        prompt::warning(
            QStringLiteral("Нет документов меню на день. Создание меню-требования невозможно."));
        return;
    }
    const auto answer = choiceDialogs().chooseFromList(choice);
    if (!answer)
        return;
    if (*answer == NothingChosen) {
        prompt::warning(QStringLiteral("Не был выбран план-меню. Меню на день не создано."));
        return;
    }
    m_next.RequirementDayMenuId = *answer;
    OpenRecordEditor(m_master);
}

void frmSprav::CreateDayMenuFromPlan() {
    const bool fill =
        prompt::question(QStringLiteral("Заполнить меню из плана-меню?"), prompt::Buttons::YesNo,
                         prompt::Answer::No, prompt::Icon::Warning) == prompt::Answer::Yes;
    const auto pairs = choiceDialogs().choosePlanDays();
    if (!pairs)
        return;
    if (pairs->empty()) {
        prompt::warning(QStringLiteral("Не были выбраны план-меню. Меню на день не создано."));
        return;
    }
    core::ShowStatusText(QStringLiteral("Идет заполнение меню на день..."));
    // The filling ends before the editor waits for the user, and "Готово" says so however the
    // command ends.
    struct FillingEnds {
        ~FillingEnds() { core::ShowStatusText(QStringLiteral("Готово")); }
    };
    std::optional<FillingEnds> filling(std::in_place);
    core::OpenWindowValues& v = m_next;
    v.CopyFlag = 0;
    v.DocumentId = 0;
    if (fill) {
        const DayMenuFromPlan made = WriteDayMenuFromPlan(*core::CurrentDatabase(), *pairs);
        const QString notAdded = DishesNotAddedMessage(made.dishesNotAdded);
        if (!notAdded.isEmpty())
            prompt::information(notAdded);
        ref();
        v.RecordId = made.dayMenuId;
        v.DayMenuTypeKeys.clear();
        v.MenuTypeStatus = 2;
    } else {
        // The editor fills the new day menu from the planned days it is told of.
        v.RecordId = 0;
        v.DayMenuTypeKeys = PlanDaysText(*pairs);
        const int star = v.DayMenuTypeKeys.indexOf(QLatin1Char('*'));
        v.MenuTypeStatus =
            star < 0 ? 2
                     : sql::QuietValue(QStringLiteral("SELECT status FROM type_menu WHERE id=?"),
                                       {sql::Id(v.DayMenuTypeKeys.left(star).toLongLong())})
                           .toInt();
    }
    filling.reset();
    OpenRecordEditor(m_master);
    core::ShowStatusText(QStringLiteral("Готово"));
}

void frmSprav::CreateReceiptFromOrder() {
    core::OpenWindowValues& v = m_next;
    v.CopyFlag = 0;
    const std::vector<ChoiceEntry> orders = ReferenceEntries(17);
    if (!orders.empty() &&
        prompt::question(QStringLiteral("Выполнить приход по заказу?"), prompt::Buttons::YesNo,
                         prompt::Answer::No, prompt::Icon::Warning) == prompt::Answer::Yes) {
        ListChoice choice;
        choice.dialogMode = 2;
        choice.caption = QStringLiteral("Приход по заказу");
        choice.frameCaption = QStringLiteral("Выберите невыполненный заказ:");
        choice.entries = orders;
        const auto answer = choiceDialogs().chooseFromList(choice);
        if (!answer)
            return;
        if (*answer == NothingChosen) {
            prompt::warning(QStringLiteral("Не был выбран невыполненный заказ. Приход по заказу не "
                                           "выполнен."));
            return;
        }
        v.RecordId = WriteReceiptFromOrder(*core::CurrentDatabase(), *answer, true);
    } else {
        v.DocumentId = 0;
        v.RecordId = 0;
    }
    OpenRecordEditor(m_master);
}

} // namespace refbooks

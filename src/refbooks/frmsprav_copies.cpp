// Copying whole sets of rows from one owner to another, a dish's recipe and a planned day.
#include "frmsprav.h"

#include "choices.h"
#include "copyall.h"
#include "sqltexts.h"

#include "core/dbhelpers.h"
#include "core/listdialogstate.h"
#include "core/listview.h"
#include "planmenu/plandays.h"
#include "prompt/prompt.h"

#include <QComboBox>

namespace refbooks {

namespace {

QString NoTypeChosen() {
    return QStringLiteral("Не был выбран тип довольствующегося. Копирование невозможно.");
}

QString NoProductChosen() {
    return QStringLiteral("Не был выбран продукт. Копирование невозможно.");
}

ListChoice Choice(int dialogMode, const QString& caption, const QString& frame,
                  std::vector<ChoiceEntry> entries, bool wide = true) {
    ListChoice c;
    c.dialogMode = dialogMode;
    c.caption = caption;
    c.frameCaption = frame;
    c.entries = std::move(entries);
    c.wide = wide;
    return c;
}

} // namespace

// Nothing when the user cancelled or, with the warning given, chose nothing.
std::optional<std::int64_t> frmSprav::chooseOne(const ListChoice& choice, const QString& missing) {
    const auto answer = choiceDialogs().chooseFromList(choice);
    if (!answer)
        return std::nullopt;
    if (*answer == NothingChosen) {
        prompt::warning(missing);
        return std::nullopt;
    }
    return answer;
}

void frmSprav::CopyReplacements() {
    db::Database& database = *core::CurrentDatabase();
    const std::int64_t source = selectedKey(m_master);
    if (!HasReplacementsToCopy(database, source)) {
        prompt::warning(QStringLiteral("Нет строк для копирования!"));
        return;
    }
    const auto target =
        chooseOne(Choice(6, QStringLiteral("Выберите продукт, в который копировать..."),
                         QStringLiteral("Выберите продукт:"), ReferenceEntries(49, source)),
                  NoProductChosen());
    if (!target)
        return;
    const int copied = refbooks::CopyReplacements(database, source, *target);
    if (copied == 0)
        return;
    prompt::information(
        QStringLiteral("Копирование выполнено! Скопировано продуктов-заменителей - ") +
        QString::number(copied) + QLatin1Char('.'));
    reselectFilter(
        sql::QuietValue(QStringLiteral("SELECT id_product_group FROM products WHERE id=?"),
                        {sql::Id(*target)})
            .toInt64());
    ref();
    if (const int row = reselectRow(m_master, *target); row >= 0)
        FillDetailList(row);
}

void frmSprav::CopyOutputs() {
    db::Database& database = *core::CurrentDatabase();
    const QString frame = QStringLiteral("Выберите тип довольствующегося:");
    const auto source = chooseOne(Choice(6, QStringLiteral("Выберите тип из которого копировать"),
                                         frame, OutputSourceTypes(database)),
                                  NoTypeChosen());
    if (!source)
        return;
    const auto target =
        chooseOne(Choice(6, QStringLiteral("Выберите тип довольствующегося куда копировать выходы"),
                         frame, OutputTargetTypes(database, *source)),
                  NoTypeChosen());
    if (!target)
        return;
    if (core::CountRows(QStringLiteral("SELECT id FROM output WHERE id_type_eating=?"),
                        {sql::Id(*target)}) > 0 &&
        prompt::question(QStringLiteral("У выбранного типа довольствующегося, в который будем "
                                        "копировать выходы, данные уже заполнены. Продолжить "
                                        "копирование?"),
                         prompt::Buttons::YesNo) != prompt::Answer::Yes)
        return;
    refbooks::CopyOutputs(database, *source, *target);
    prompt::information(QStringLiteral("Копирование выполнено успешно!"));
}

void frmSprav::CopyNorms(std::int64_t sourceTypeId) {
    if (m_mode != 8)
        return;
    db::Database& database = *core::CurrentDatabase();
    if (core::CountRows(QStringLiteral("SELECT id FROM norms WHERE id_type_eating=?"),
                        {sql::Id(sourceTypeId)}) == 0) {
        prompt::warning(QStringLiteral("У выбранного типа довольствующихся \"") +
                        m_filter->currentText() +
                        QStringLiteral("\" нет данных о нормах. Копирование невозможно."));
        return;
    }
    const auto target =
        chooseOne(Choice(6, QStringLiteral("Выберите тип довольствующегося куда копировать нормы"),
                         QStringLiteral("Выберите тип довольствующегося:"),
                         ReferenceEntries(51, sourceTypeId)),
                  NoTypeChosen());
    if (!target)
        return;
    const bool replace =
        core::CountRows(QStringLiteral("SELECT id FROM norms WHERE id_type_eating=?"),
                        {sql::Id(*target)}) > 0 &&
        prompt::question(QStringLiteral("В выбранном типе довольствующихся уже введены данные о "
                                        "нормах. \"Да\" - заменить данные, \"Нет\" - дозаписать "
                                        "данные."),
                         prompt::Buttons::YesNo) == prompt::Answer::Yes;
    refbooks::CopyNorms(database, sourceTypeId, *target, replace);
    prompt::information(QStringLiteral("Копирование выполнено."));
    reselectFilter(*target);
    ref();
}

void frmSprav::CopySeasonalLosses() {
    if (m_mode != 57)
        return;
    db::Database& database = *core::CurrentDatabase();
    const std::int64_t source = m_copySourceProductId;
    if (core::CountRows(QStringLiteral("SELECT idsez FROM sezon WHERE id_product=?"),
                        {sql::Id(source)}) == 0) {
        prompt::warning(QStringLiteral("У выбранного продукта \"") + m_filter->currentText() +
                        QStringLiteral("\" нет данных о сезонности. Копирование невозможно."));
        return;
    }
    const auto target =
        chooseOne(Choice(6, QStringLiteral("Выберите продукт, в который копировать..."),
                         QStringLiteral("Выберите продукт:"), ReferenceEntries(49, source), false),
                  NoProductChosen());
    if (!target)
        return;
    const SeasonalCopy copied = refbooks::CopySeasonalLosses(database, source, *target);
    for (const QString& skipped : copied.skippedTexts)
        prompt::information(skipped);
    if (copied.copied == 0)
        return;
    prompt::information(QStringLiteral("Копирование выполнено."));
    reselectFilter(*target);
    ref();
}

// The copy of the recipes window and of the planned days; other books have nothing to copy
// here, for their rows are neither dishes nor planned days.
void frmSprav::CopyPlanDayOrRecipe() {
    if (m_mode == 4)
        copyRecipe();
    else if (m_mode == 31)
        copyPlanDay();
}

void frmSprav::copyRecipe() {
    db::Database& database = *core::CurrentDatabase();
    const std::int64_t source = selectedKey(m_master);
    if (core::CountRows(QStringLiteral("SELECT id FROM recipes WHERE id_card_recipes=?"),
                        {sql::Id(source)}) == 0) {
        prompt::warning(QStringLiteral("На выбранное блюдо нет данных. Копирование невозможно."));
        return;
    }
    std::optional<DishChoice> choice;
    for (;;) {
        choice = choiceDialogs().chooseDish(filterId(), source);
        if (!choice)
            return;
        if (choice->dishId != source)
            break;
        prompt::warning(QStringLiteral("Невозможно копировать ингредиенты блюда самого в себя. "
                                       "Выберите другое блюдо куда копировать."));
    }
    if (choice->dishId == NothingChosen) {
        prompt::warning(QStringLiteral("Не выбрано блюдо, в которое копировать рецептуру. "
                                       "Копирование невозможно."));
        return;
    }
    refbooks::CopyRecipe(database, source, choice->dishId);
    reselectFilter(choice->categoryId);
    ref();
    if (const int row = reselectRow(m_master, choice->dishId); row >= 0)
        FillDetailList(row);
}

void frmSprav::copyPlanDay() {
    db::Database& database = *core::CurrentDatabase();
    const std::int64_t source = selectedKey(m_master);
    if (core::CountRows(QStringLiteral("SELECT id FROM plan_menu WHERE id_day=?"),
                        {sql::Id(source)}) == 0) {
        prompt::warning(QStringLiteral("На выбранный день нет данных. Копирование невозможно."));
        return;
    }
    const std::int64_t type = filterId();
    const int status =
        sql::QuietValue(QStringLiteral("SELECT status FROM type_menu WHERE id=?"), {sql::Id(type)})
            .toInt();
    core::ListDialogState& st = core::listState();
    st.PlanMenuStatus = status;
    ListChoice menus = Choice(6, QStringLiteral("Выберите план-меню куда копировать"),
                              QStringLiteral("Выберите план-меню:"), ReferenceEntries(27), false);
    menus.preselected = 0;
    for (int i = 0; i < static_cast<int>(menus.entries.size()); ++i)
        if (menus.entries[static_cast<std::size_t>(i)].id == type) {
            menus.preselected = i;
            break;
        }
    const auto targetType =
        chooseOne(menus, QStringLiteral("Не был выбран план-меню. Копирование невозможно."));
    if (!targetType)
        return;
    st.ChosenId = *targetType;
    const std::vector<ChoiceEntry> days = ReferenceEntries(55, source);
    if (days.empty()) {
        prompt::warning(QStringLiteral("Не заполнен справочник \"Плановые дни\". Выбор планового "
                                       "дня невозможен."));
        return;
    }
    const auto target =
        chooseOne(Choice(1, QStringLiteral("Выберите, в какой день копировать"),
                         QStringLiteral("Выберите день из плана-меню:"), days, false),
                  QStringLiteral("Не был выбран плановый день. Копирование невозможно."));
    if (!target)
        return;
    planmenu::CopyPlanDay(database, source, *target, status == 2);
    reselectFilter(*targetType);
    ref();
    if (const int row = reselectRow(m_master, *target); row >= 0)
        FillDetailList(row);
}

} // namespace refbooks

// The toolbar of the plan-menu window as data, its states per view and its commands.
#include "frmpm.h"

#include "analyses.h"
#include "editlock.h"
#include "frozenband.h"

#include "analysis/analysiswindows.h"

#include "core/actionlog.h"
#include "core/comboautocomplete.h"
#include "core/commandicons.h"
#include "core/dbhelpers.h"
#include "core/dispatcher.h"
#include "core/filllist.h"
#include "core/globals.h"
#include "core/listview.h"
#include "core/listviewhelpers.h"
#include "core/mainmenuitems.h"
#include "core/printregistry.h"
#include "core/settingsrow.h"
#include "core/statustext.h"
#include "core/twips.h"
#include "core/unexpectederror.h"
#include "core/windowregistry.h"
#include "prompt/prompt.h"
#include "settings/appsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

namespace planmenu {

namespace {

struct ButtonDef {
    const char* key;
    int kind; // 0 button, 1 check button, 2 separator, 3 drop-down, 4 placeholder
    const char* caption;
    const char* tip;
};

// In toolbar order.
const ButtonDef Buttons[] = {
    {"keyTable", 1, "Режим таблицы", "Режим таблицы"},
    {"keyMap", 1, "Режим планшета", "Режим планшета"},
    {"keyPm", 2, "", ""},
    {"keyAdd", 0, "", "Добавить блюдо"},
    {"keyEdit", 0, "", "Изменить блюдо"},
    {"keyCopy", 0, "", "Копировать"},
    {"keyCopy1", 0, "", "Копировать день"},
    {"keyDel", 0, "", "Удалить"},
    {"keyPC", 2, "", ""},
    {"keyCut", 0, "", "Вырезать"},
    {"keyPaste", 0, "", "Вставить"},
    {"keyUp", 0, "", "Переместить строку вверх"},
    {"keyDown", 0, "", "Переместить строку вниз"},
    {"SepBlu", 2, "", ""},
    {"keyFind", 3, "", "Открыть рецептуру"},
    {"keySepP", 2, "", ""},
    {"PrintV", 3, "", "Печать"},
    {"keySep", 2, "", ""},
    {"keyAn", 3, "", "Анализ плана-меню на соответствие нормам питания"},
    {"keySepP1", 2, "", ""},
    {"keySepAll", 4, "", ""},
    {"keysepudpl", 2, "", ""},
    {"keyDelAll", 0, "", "Удалить план-меню"},
};

const std::pair<const char*, const char*> FindItems[] = {
    {"keyFind1", "Найти блюдо"},
    {"keyFindOpen", "Открыть рецептуру"},
};

const std::pair<const char*, const char*> PrintItems[] = {
    {"keyPrintPMP", "План-меню (планшет)"},
    {"printSep1", "-"},
    {"keyPlan", "План-меню по блюдам (по СанПиН)"},
    {"keyPlanCalcS", "План-меню по блюдам с калькуляцией (по СанПиН)"},
    {"keyPlanCalc", "План-меню по блюдам (с калькуляцией)"},
    {"printSep2", "-"},
    {"keypl", "План-меню по продуктам (по СанПиН)"},
    {"keyplCalcS", "План-меню по продуктам с калькуляцией (по СанПиН)"},
    {"keyplCalc", "План-меню по продуктам (с калькуляцией)"},
    {"keySepTK", "-"},
    {"keyCard", "Технологические карты"},
    {"keyCalc", "Калькуляционная карточка"},
};

const std::pair<const char*, const char*> AnalysisItems[] = {
    {"keyAnn", "Анализ плана-меню на соответствие нормам питания"},
    {"keyAnPr", "Анализ распределения пищевых веществ и энергии плана-меню"},
    {"keyAnPrPov", "Анализ плана-меню на повтор блюд в разрезе 3х дней"},
    {"keyAnProd", "Анализ продуктов в разрезе блюд плана-меню"},
};

template <std::size_t N>
QMenu* buttonMenu(QWidget* owner, QHash<QString, QAction*>& items,
                  const std::pair<const char*, const char*> (&defs)[N]) {
    auto* menu = new QMenu(owner);
    for (const auto& [key, text] : defs) {
        QAction* item = QString::fromUtf8(text) == QLatin1String("-")
                            ? menu->addSeparator()
                            : menu->addAction(QString::fromUtf8(text));
        item->setObjectName(QString::fromLatin1(key));
        items.insert(item->objectName(), item);
    }
    return menu;
}

} // namespace

QAction* frmPM::button(const QString& key) const {
    return m_buttons.value(key, nullptr);
}

void frmPM::buildToolbarButtons() {
    for (const ButtonDef& def : Buttons) {
        const QString key = QString::fromLatin1(def.key);
        QAction* action = nullptr;
        if (def.kind == 2) {
            action = m_toolbar->addSeparator();
        } else if (def.kind == 4) {
            // The frame of the two choosers stands on the placeholder.
            Рамка4 = new QFrame(m_toolbar);
            Рамка4->setObjectName(QStringLiteral("Рамка4"));
            auto* row = new QHBoxLayout(Рамка4);
            row->setContentsMargins(0, 0, 0, 0);
            m_menuChooser = new QComboBox(Рамка4);
            m_menuChooser->setObjectName(QStringLiteral("Cm1_0"));
            m_menuChooser->setEditable(true);
            m_menuChooser->setToolTip(QStringLiteral("Выберите тип меню"));
            m_eaterChooser = new QComboBox(Рамка4);
            m_eaterChooser->setObjectName(QStringLiteral("Cm1_1"));
            m_eaterChooser->setEditable(true);
            m_eaterChooser->setToolTip(QStringLiteral("Выберите тип довольствующихся"));
            row->addWidget(m_menuChooser);
            row->addSpacing(TwipsToPixels(this, 50));
            row->addWidget(m_eaterChooser);
            action = m_toolbar->addWidget(Рамка4);
        } else {
            action =
                m_toolbar->addAction(core::ToolbarKeyIcon(key), QString::fromUtf8(def.caption));
            action->setToolTip(QString::fromUtf8(def.tip));
            action->setCheckable(def.kind == 1);
            if (def.kind == 1)
                if (auto* tool = qobject_cast<QToolButton*>(m_toolbar->widgetForAction(action)))
                    tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            connect(action, &QAction::triggered, this, [this, action] {
                core::RunGuarded(QStringLiteral("Toolbar1_ButtonClick"),
                                 [&] { Toolbar1_ButtonClick(action); });
            });
        }
        action->setObjectName(key);
        m_buttons.insert(key, action);
    }
    QHash<QString, QAction*> items;
    m_findMenu = buttonMenu(this, items, FindItems);
    m_printMenu = buttonMenu(this, items, PrintItems);
    m_analysisMenu = buttonMenu(this, items, AnalysisItems);
    const std::pair<const char*, QMenu*> menus[] = {
        {"keyFind", m_findMenu}, {"PrintV", m_printMenu}, {"keyAn", m_analysisMenu}};
    for (const auto& [key, menu] : menus) {
        QAction* action = button(QString::fromLatin1(key));
        action->setMenu(menu);
        if (auto* tool = qobject_cast<QToolButton*>(m_toolbar->widgetForAction(action)))
            tool->setPopupMode(QToolButton::MenuButtonPopup);
        connect(menu, &QMenu::triggered, this, [this](QAction* item) {
            core::RunGuarded(QStringLiteral("Toolbar1_ButtonMenuClick"),
                             [&] { Toolbar1_ButtonMenuClick(item); });
        });
    }
    for (auto it = items.begin(); it != items.end(); ++it)
        m_buttons.insert(it.key(), it.value());
    // As the window opens, before the first build.
    for (const char* hidden : {"keyCut", "keyPaste", "keyPC", "keyFind", "keyAn", "keySepP1"})
        button(QString::fromLatin1(hidden))->setVisible(false);
    button(QStringLiteral("keyPaste"))->setEnabled(false);
    button(QStringLiteral("keyFind"))->setEnabled(false);
    button(QStringLiteral("keyTable"))->setChecked(true);
    button(QStringLiteral("keyPrintPMP"))->setVisible(false);
}

void frmPM::BuildToolbar(bool first) {
    const auto show = [this](std::initializer_list<const char*> keys, bool visible) {
        for (const char* key : keys)
            if (QAction* b = button(QString::fromLatin1(key)))
                b->setVisible(visible);
    };
    const auto tip = [this](const char* key, const char* text) {
        button(QString::fromLatin1(key))->setToolTip(QString::fromUtf8(text));
    };
    if (first) {
        show({"keyAdd", "keySepAll", "PrintV", "keySep", "keyDelAll", "keyFind", "keyAn",
              "keySepP1", "keyEdit", "keyCopy", "keyDel"},
             true);
        button(QStringLiteral("PrintV"))->setEnabled(true);
        button(QStringLiteral("keyFind"))->setEnabled(false);
        core::SetMainItemEnabled(QStringLiteral("mnuDS0"), false);
        core::SetMainItemEnabled(QStringLiteral("mnuOpenPM"), false);
        m_menuChooser->setFixedWidth(
            std::max(TwipsToPixels(this, 5000), core::WidthForEntries(m_menuChooser)));
        show({"keyPrintPMP", "printSep1", "keyPlan", "keyPlanCalcS", "keyPlanCalc"}, true);
    }
    const bool byMeals = core::globals().MenuTypeStatus == 2;
    button(QStringLiteral("keyMap"))->setEnabled(byMeals);
    if (!byMeals)
        m_tabletView = false;
    m_syncingChecks = false;
    if (m_tabletView) {
        show({"keyPrintPMP"}, true);
        core::SetMainItemVisible(QStringLiteral("mnuDeySpr"), false);
        core::SetMainItemVisible(QStringLiteral("keyAct"), true);
        button(QStringLiteral("keyMap"))->setChecked(true);
        button(QStringLiteral("keyTable"))->setChecked(false);
        show({"keyUp", "keyDown", "keyCopy1"}, false);
        show({"keySepP"}, true);
        tip("keyAdd", "Добавить блюдо");
        tip("keyEdit", "Изменить блюдо");
        tip("keyCopy", "Копировать");
        tip("keyDel", "Удалить");
        show({"keyCut", "keyPaste", "keyPC"}, true);
        m_eaterChooser->setVisible(true);
        m_eaterChooser->setFixedWidth(
            std::max(TwipsToPixels(this, 2500), core::WidthForEntries(m_eaterChooser)));
        Check2->setChecked(Check1->isChecked());
        Check3->setChecked(Check5->isChecked());
    } else {
        core::SetMainItemVisible(QStringLiteral("mnuDeySpr"), true);
        // A dish row without a card keeps "Открыть рецептуру" hidden.
        core::SetMainItemVisible(QStringLiteral("mnuDS0"), core::globals().OpenTargetKind != 1);
        core::SetMainItemVisible(QStringLiteral("mnuDS00"), true);
        core::SetMainItemVisible(QStringLiteral("keyAct"), false);
        show({"keyPrintPMP"}, false);
        show({"keyUp", "keyDown", "keySepP", "keyCopy1"}, true);
        tip("keyAdd", "Новая запись");
        tip("keyEdit", "Изменить");
        tip("keyCopy", "Копировать");
        tip("keyDel", "Удалить");
        // A dish moves within its category or its meal, as the plan-menu is grouped.
        const QString within = core::globals().MenuTypeStatus == 1
                                   ? QStringLiteral("категории блюда")
                                   : QStringLiteral("приеме пищи");
        button(QStringLiteral("keyUp"))
            ->setToolTip(QStringLiteral("Переместить блюдо вверх в ") + within);
        button(QStringLiteral("keyDown"))
            ->setToolTip(QStringLiteral("Переместить блюдо вниз в ") + within);
        show({"keyCut", "keyPaste"}, false);
        show({"keyPC"}, true);
        button(QStringLiteral("keyMap"))->setChecked(false);
        button(QStringLiteral("keyTable"))->setChecked(true);
        m_eaterChooser->setVisible(false);
        Check1->setChecked(Check2->isChecked());
        Check5->setChecked(Check3->isChecked());
    }
    Form_Resize();
}

void frmPM::setPasteEnabled(bool enabled) {
    button(QStringLiteral("keyPaste"))->setEnabled(enabled);
    core::SetMainItemEnabled(QStringLiteral("mnuPastePM"), enabled);
}

void frmPM::setDishCommandsEnabled(bool enabled) {
    button(QStringLiteral("keyFind"))->setEnabled(enabled);
    core::SetMainItemEnabled(QStringLiteral("mnuDS0"), enabled);
    core::SetMainItemEnabled(QStringLiteral("mnuOpenPM"), enabled);
}

void frmPM::Toolbar1_ButtonClick(QAction* clicked) {
    if (!clicked)
        return;
    const QString key = clicked->objectName();
    core::WriteLog(QStringLiteral("Кнопка тулбара ") + key + QStringLiteral(" (") + windowTitle() +
                   QStringLiteral(")"));
    core::globals().CopyFlag = 0;
    if (key == QLatin1String("keyPaste")) {
        PasteDishes();
    } else if (key == QLatin1String("keyFind")) {
        openCardOfSelection();
    } else if (key == QLatin1String("keyAdd")) {
        AddDish();
    } else if (key == QLatin1String("keyEdit")) {
        if (m_tabletView)
            OpenDishPicker(false);
        else
            EditDish(Спр);
    } else if (key == QLatin1String("keyCut")) {
        CutOrCopyCell(false);
    } else if (key == QLatin1String("keyCopy")) {
        if (m_tabletView)
            CutOrCopyCell(true);
        else
            CopyDishRow();
    } else if (key == QLatin1String("keyCopy1")) {
        CopyDayTo();
    } else if (key == QLatin1String("keyAn")) {
        runAnalysis(QStringLiteral("keyAnn"));
    } else if (key == QLatin1String("keyDel")) {
        if (m_tabletView)
            DeleteAtCell();
        else
            DeleteSelectedDishRows(Спр->hasFocus() ? Спр : Спр2);
    } else if (key == QLatin1String("keyDelAll")) {
        DeleteWholePlanMenu();
    } else if (key == QLatin1String("PrintV")) {
        selectedDayForPrinting();
        const std::int64_t day = core::globals().RecordId;
        if (day < 0) {
            prompt::warning(QStringLiteral("Справочник пуст. Сначала заполните справочник, после "
                                           "чего можно будет распечатать документ."));
            return;
        }
        if (day == 0)
            return;
        askAndPrintPlanMenu();
    } else if (key == QLatin1String("keyUp") || key == QLatin1String("keyDown")) {
        MovePlanRow(key == QLatin1String("keyDown"));
    } else if (key == QLatin1String("keyTable")) {
        m_tabletView = false;
        saveMenuPosition(6);
        Form_Activate();
    } else if (key == QLatin1String("keyMap")) {
        if (MenuGrouping(*core::CurrentDatabase(), chosenMenu()) == 2) {
            m_tabletView = true;
            saveMenuPosition(6);
            Form_Activate();
        } else {
            m_tabletView = false;
            button(QStringLiteral("keyMap"))->setChecked(false);
            button(QStringLiteral("keyTable"))->setChecked(true);
        }
    }
}

void frmPM::Toolbar1_ButtonMenuClick(QAction* item) {
    if (!item)
        return;
    const QString key = item->objectName();
    core::WriteLog(QStringLiteral("Кнопка тулбара ") + item->text() + QStringLiteral(" (") +
                   windowTitle() + QStringLiteral(")"));
    if (key == QLatin1String("keyFind1")) {
        FindDishInReference();
    } else if (key == QLatin1String("keyFindOpen")) {
        openCardOfSelection();
    } else if (key.startsWith(QLatin1String("keyAn"))) {
        runAnalysis(key);
    } else if (key == QLatin1String("keyPrintPMP")) {
        if (!m_tabletView)
            return;
        ReadSelectedCell();
        core::RunPrint(core::prints::PlanMenuTablet,
                       {{QStringLiteral("PlanMenuId"), QVariant::fromValue(chosenMenu())},
                        {QStringLiteral("TabletView"), true},
                        {QStringLiteral("CardId"), QVariant::fromValue(m_sel.cardId)},
                        {QStringLiteral("MealId"), QVariant::fromValue(m_sel.mealId)},
                        {QStringLiteral("DayId"), QVariant::fromValue(m_sel.dayId)},
                        {QStringLiteral("RowId"), QVariant::fromValue(m_sel.rowId)}})
            ? void()
            : prompt::information(QStringLiteral("Печатная форма недоступна."));
    } else if (key == QLatin1String("keyPlan") || key == QLatin1String("keyPlanCalcS")) {
        selectedDayForPrinting();
        runPlanPrint(core::prints::PlanMenuByDishes, key == QLatin1String("keyPlanCalcS"), false);
    } else if (key == QLatin1String("keyPlanCalc")) {
        selectedDayForPrinting();
        runPlanPrint(core::prints::PlanMenuByDishesCosted, true, false);
    } else if (key == QLatin1String("keypl") || key == QLatin1String("keyplCalcS")) {
        selectedDayForPrinting();
        runPlanPrint(core::prints::PlanMenuByProducts, key == QLatin1String("keyplCalcS"), true);
    } else if (key == QLatin1String("keyplCalc")) {
        selectedDayForPrinting();
        runPlanPrint(core::prints::PlanMenuByProductsCosted, true, true);
    } else if (key == QLatin1String("keyCard")) {
        printTechCards();
    } else if (key == QLatin1String("keyCalc")) {
        printCalcCard();
    }
}

void frmPM::RunKey(const QString& key) {
    QAction* action = button(key);
    if (!action)
        return;
    if (action->parent() == m_findMenu || action->parent() == m_printMenu ||
        action->parent() == m_analysisMenu)
        Toolbar1_ButtonMenuClick(action);
    else
        Toolbar1_ButtonClick(action);
}

void frmPM::bPrint_Click() {
    for (QWidget* w : core::LoadedWindows())
        if (w != this && core::WindowCaption(w).startsWith(QStringLiteral("Найти")))
            core::UnloadWindow(w);
    selectedDayForPrinting();
    askAndPrintPlanMenu();
}

void frmPM::selectedDayForPrinting() {
    if (m_tabletView) {
        ReadSelectedCell();
        core::globals().RecordId = m_sel.dayId;
    } else {
        SetIds();
    }
}

void frmPM::runPlanPrint(const QString& name, bool withCosting, bool byProducts) {
    QVariantList days;
    QVariantList rows;
    for (const QModelIndex& index : Спр->selectionModel()->selectedRows())
        days << Спр->text(index.row(), 2).toLongLong();
    const int key = static_cast<int>(m_dishColumns.size()) - 1;
    for (const QModelIndex& index : Спр2->selectionModel()->selectedRows())
        rows << Спр2->text(index.row(), key).toLongLong();
    const bool ran = core::RunPrint(
        name, {{QStringLiteral("PlanMenuId"), QVariant::fromValue(chosenMenu())},
               {QStringLiteral("DayId"), QVariant::fromValue(core::globals().RecordId)},
               {QStringLiteral("TabletView"), m_tabletView},
               {QStringLiteral("WithCosting"), withCosting},
               {QStringLiteral("ByProducts"), byProducts},
               {QStringLiteral("CardId"), QVariant::fromValue(m_sel.cardId)},
               {QStringLiteral("MealId"), QVariant::fromValue(m_sel.mealId)},
               {QStringLiteral("RowId"), QVariant::fromValue(m_sel.rowId)},
               {QStringLiteral("SelectedDayIds"), days},
               {QStringLiteral("SelectedRowIds"), rows}});
    if (!ran)
        prompt::information(QStringLiteral("Печатная форма недоступна."));
}

void frmPM::askAndPrintPlanMenu() {
    const int status = MenuGrouping(*core::CurrentDatabase(), chosenMenu());
    const prompt::Answer answer = prompt::question(
        QStringLiteral("Печатать план-меню в Excel? \"Да\" - по блюдам, \"Нет\" - по продуктам, "
                       "\"Отмена\" - не печатать."),
        prompt::Buttons::YesNoCancel, std::nullopt, prompt::Icon::Question);
    if (answer == prompt::Answer::Cancel)
        return;
    const bool byDishes = answer == prompt::Answer::Yes;
    if (status == 2)
        runPlanPrint(byDishes ? core::prints::PlanMenuByDishes : core::prints::PlanMenuByProducts,
                     false, !byDishes);
    else
        runPlanPrint(core::prints::CategoryPlanMenu, false, !byDishes);
}

void frmPM::printTechCards() {
    core::Globals& g = core::globals();
    g.WindowMode = 6;
    if (m_tabletView) {
        ReadSelectedCell();
        g.PlanCardId = m_sel.cardId;
        g.PlanMealId = m_sel.mealId;
        g.PlanDayId = m_sel.dayId;
        g.PlanRowId = m_sel.rowId;
    }
    QVariantList cards;
    const int cardColumn = static_cast<int>(m_dishColumns.size()) - 2;
    if (!m_tabletView)
        for (const QModelIndex& index : Спр2->selectionModel()->selectedRows())
            cards << Спр2->text(index.row(), cardColumn).toLongLong();
    else
        cards << QVariant::fromValue(g.PlanCardId);
    if (!core::RunPrint(core::prints::TechCards,
                        {{QStringLiteral("CardIds"), cards},
                         {QStringLiteral("CardId"), QVariant::fromValue(g.PlanCardId)},
                         {QStringLiteral("MealId"), QVariant::fromValue(g.PlanMealId)},
                         {QStringLiteral("DayId"), QVariant::fromValue(g.PlanDayId)},
                         {QStringLiteral("RowId"), QVariant::fromValue(g.PlanRowId)},
                         {QStringLiteral("PrintOptionPreset"), 3}}))
        prompt::information(QStringLiteral("Печатная форма недоступна."));
}

void frmPM::printCalcCard() {
    core::Globals& g = core::globals();
    if (m_tabletView) {
        ReadSelectedCell();
        g.PlanCardId = m_sel.cardId;
    } else if (Спр2->currentRow() >= 0) {
        g.PlanCardId = selectedDishKey(1);
    }
    const prompt::Answer answer = prompt::question(
        QStringLiteral("Печатать Калькуляционную карточку в Excel? \"Да\" - на 100 г, \"Нет\" - "
                       "по выходам категорий довольствующихся, \"Отмена\" - не печатать."),
        prompt::Buttons::YesNoCancel, std::nullopt, prompt::Icon::Question);
    if (answer == prompt::Answer::Cancel)
        return;
    const QString name = answer == prompt::Answer::Yes ? core::prints::CalcCardPer100g
                                                       : core::prints::CalcCardByOutputs;
    if (!core::RunPrint(name, {{QStringLiteral("CardId"), QVariant::fromValue(g.PlanCardId)}}))
        prompt::information(QStringLiteral("Печатная форма недоступна."));
}

void frmPM::runAnalysis(const QString& key) {
    core::Globals& g = core::globals();
    const auto start = [&g] {
        g.AnalysisFromWindow = -1;
        core::ShowStatusText(QStringLiteral("Идет анализ плана-меню..."));
    };
    if (key == QLatin1String("keyAnn")) {
        if (!core::SettingsRow::read().norms) {
            prompt::warning(QStringLiteral(
                "Выполнить анализ плана-меню на соответствие нормам питания невозможно, так как "
                "отключен параметр \"Использовать справочник \"Нормы питания\" в настройках "
                "программы."));
            return;
        }
        g.PlanMenuTypeId = chosenMenu();
        start();
        AnalyzeNormsFulfilment();
    } else if (key == QLatin1String("keyAnPr")) {
        g.PlanMenuTypeId = chosenMenu();
        if (MenuGrouping(*core::CurrentDatabase(), g.PlanMenuTypeId) != 2) {
            prompt::information(QStringLiteral("Анализ распределения пищевых веществ и энергии "
                                               "можно выполнить только для плана-меню по приемам "
                                               "пищи!"));
            return;
        }
        start();
        AnalyzeNutrientDistribution();
    } else if (key == QLatin1String("keyAnPrPov")) {
        g.PlanMenuTypeId = chosenMenu();
        start();
        AnalyzeDishRepeats();
    } else if (key == QLatin1String("keyAnProd")) {
        g.PlanMenuTypeId = chosenMenu();
        start();
        AnalyzeProductsInDishes();
    }
}

void frmPM::openCardOfSelection() {
    core::Globals& g = core::globals();
    g.WindowMode = 54;
    std::int64_t card = 0;
    if (m_tabletView) {
        ReadSelectedCell();
        card = m_sel.cardId;
    } else {
        card = Спр2->currentRow() >= 0 ? selectedDishKey(1) : 0;
        if (card <= 0) {
            g.WindowMode = 6;
            return;
        }
    }
    core::OpenRequest request(core::WindowMode::CardEditor);
    request.CurrentCardId = card;
    core::OpenWindowByMode(request);
    g.WindowMode = 6;
    if (m_tabletView)
        FillTablet(true, false);
    else
        RefillDayDishes();
}

namespace {

// A list's columns by the window's rule: the list's width divided by the column's divisor
// (none for 0), raised to the column's minimum width in twips.
void sizeListColumns(core::ListView* list, const std::vector<std::pair<int, int>>& rule) {
    for (std::size_t i = 0; i < rule.size(); ++i) {
        const auto [divisor, minimum] = rule[i];
        int width = divisor > 0 ? qRound(static_cast<double>(list->width()) / divisor) : 0;
        width = std::max(width, TwipsToPixels(list, minimum));
        list->setColumnWidth(static_cast<int>(i), width);
    }
}

} // namespace

void frmPM::Form_Resize() {
    const bool tablet = m_tabletView;
    const auto px = [this](double twips) { return TwipsToPixels(this, qRound(twips)); };
    const double dpi = core::TwipDpi(this);
    const double W = width() * 1440.0 / dpi;
    // The controls stand below the toolbar, 400 twips high where it fits into them.
    const double toolbar = m_toolbar->sizeHint().height() * 1440.0 / dpi;
    const double top = std::max(400.0, toolbar);
    const double H = height() * 1440.0 / dpi - (top - 400);
    m_toolbar->setGeometry(0, 0, width(), m_toolbar->sizeHint().height());
    fitChoosers();
    HF->setVisible(tablet);
    FrmListHF->setVisible(tablet);
    ListHF->setVisible(tablet);
    for (QWidget* w : std::initializer_list<QWidget*>{Спр, Спр2, TS, Frame1})
        w->setVisible(!tablet);
    if (tablet) {
        HF->setGeometry(px(50), px(top), px(W - 100), px(H - 2500));
        for (int c = 1; c + 2 < HF->columnCount(); c += 3) {
            HF->setColumnWidth(c, px(DishColumnWidth()));
            HF->setColumnWidth(c + 1, px(450));
            HF->setColumnHidden(c + 2, true);
        }
        m_frozen->sync();
        FrmListHF->setGeometry(px(25), HF->y() + HF->height(), px(W - 50), px(2030));
        // The check boxes keep their twips, grown where the style needs more room.
        const auto box = [this, &px](QWidget* w, int left, int twipsWidth) {
            w->setGeometry(left, px(25), std::max(px(twipsWidth), w->sizeHint().width()),
                           std::max(px(195), w->sizeHint().height()));
        };
        box(Check2, px(50), 2535);
        box(Check3, Check2->x() + Check2->width() + px(50), 2535);
        box(Check4, Check3->x() + Check3->width() + px(50), 3855);
        m_narrower->setGeometry(FrmListHF->x() + FrmListHF->width() - px(70) - px(255), 0, px(255),
                                px(255));
        m_wider->setGeometry(m_narrower->x() - px(255), 0, px(255), px(255));
        const int listTop = Check2->height() + px(30);
        ListHF->setGeometry(0, listTop, FrmListHF->width(), FrmListHF->height() - listTop);
        if (!m_cellColumns.empty())
            analysis::SizeAnalysisColumns(ListHF, m_cellColumns);
        return;
    }
    // The summary takes the width its figures need to be read whole, up to half the window;
    // the lists on its left keep the rest.
    const int summaryNeed = core::ColumnsContentWidth(Справ, Справ->header()) +
                            Справ->verticalScrollBar()->sizeHint().width() +
                            2 * Справ->frameWidth();
    const int summaryWidth = std::min(std::max(px(W * 0.3 - 450), summaryNeed),
                                      std::max(px(W * 0.5), px(W * 0.3 - 450)));
    const int summaryLeft = px(W - 450) - summaryWidth;
    const int listsWidth = summaryLeft - px(100);
    Спр->setGeometry(px(50), px(top), listsWidth, px(H * 0.4));
    sizeListColumns(Спр, {{0, 0}, {2, 1000}, {0, 0}});
    Спр2->setGeometry(px(50), px(top + H * 0.4 + 50), listsWidth, px((H - 50) - (H * 0.4 + 450)));
    std::vector<std::pair<int, int>> dishRule;
    for (const PlanListColumn& column : m_dishColumns)
        dishRule.emplace_back(column.divisor, column.minWidth);
    sizeListColumns(Спр2, dishRule);
    // The tab strip is its tabs alone; the summary frame stands under them.
    const int tabs = TS->sizeHint().height();
    TS->setGeometry(summaryLeft, px(top), px(W - 50) - summaryLeft, tabs);
    Frame1->setGeometry(summaryLeft, px(top) + tabs, summaryWidth, px(H - 450) - tabs);
    // The two check boxes stand side by side under the summary, one under the other where
    // the frame is too narrow for both.
    const QSize box1 = Check1->sizeHint();
    const QSize box5 = Check5->sizeHint();
    const bool stacked = px(50) + box1.width() + px(50) + box5.width() > Frame1->width();
    const int boxes = stacked ? box1.height() + box5.height() : box1.height();
    const int strip = std::max(px(300), boxes);
    Справ->setGeometry(0, 0, Frame1->width(), Frame1->height() - strip);
    const int boxTop = Справ->height() + (strip - boxes) / 2;
    Check1->setGeometry(px(50), boxTop, box1.width(), box1.height());
    if (stacked)
        Check5->setGeometry(px(50), boxTop + box1.height(), box5.width(), box5.height());
    else
        Check5->setGeometry(Check1->x() + box1.width() + px(50), boxTop, box5.width(),
                            box5.height());
    if (!m_summaryShape.columns.empty()) {
        const std::vector<int> widths =
            analysis::PlanSummaryWidths(m_summaryShape, qRound(Справ->width() * 1440.0 / dpi));
        for (std::size_t i = 0; i < widths.size(); ++i)
            Справ->setColumnWidth(static_cast<int>(i), px(widths[i]));
        core::WidenColumnsToContent(Справ, Справ->header());
    }
}

int frmPM::toolbarButtonsWidth() const {
    int width = 0;
    for (QAction* action : m_toolbar->actions())
        if (action->isVisible() && action != button(QStringLiteral("keySepAll")))
            if (QWidget* w = m_toolbar->widgetForAction(action); w && w != Рамка4)
                width += w->sizeHint().width() +
                         m_toolbar->style()->pixelMetric(QStyle::PM_ToolBarItemSpacing);
    // The toolbar's handle, margins and extension button.
    return width + 40;
}

void frmPM::fitChoosers() {
    const int gap = TwipsToPixels(this, 50);
    const bool both = !m_eaterChooser->isHidden();
    const int room = std::max(0, m_toolbar->width() - toolbarButtonsWidth());
    const int menuWidth = TwipsToPixels(this, 5000);
    const int eaterWidth = both ? TwipsToPixels(this, 2500) : 0;
    const double share =
        std::min(1.0, static_cast<double>(room) / (menuWidth + (both ? gap + eaterWidth : 0)));
    // A chooser narrower than its names would cut the one chosen: it keeps their width.
    m_menuChooser->setFixedWidth(
        std::max(core::WidthForEntries(m_menuChooser), static_cast<int>(menuWidth * share)));
    if (both)
        m_eaterChooser->setFixedWidth(
            std::max(core::WidthForEntries(m_eaterChooser), static_cast<int>(eaterWidth * share)));
}

// Wide enough for the toolbar with both choosers showing their names whole.
QSize frmPM::sizeHint() const {
    const int choosers = std::max(TwipsToPixels(this, 5000), core::WidthForEntries(m_menuChooser)) +
                         TwipsToPixels(this, 50) +
                         std::max(TwipsToPixels(this, 2500), core::WidthForEntries(m_eaterChooser));
    return {std::max(900, toolbarButtonsWidth() + choosers + 8), TwipsToPixels(this, 8500)};
}

void frmPM::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

} // namespace planmenu

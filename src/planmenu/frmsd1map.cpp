/*
 * A dialog that picks a dish's technological card for a plan-menu row and places it on a day and a
 * meal. The search box refills the found list LV as text is typed, searching by dish name or by
 * product. Choosing a row there writes its card id into the shared globals and refills the one-row
 * list Спр, whose output can be recomputed from Text1. OK checks the card, day and meal, asks
 * MayPlaceDish whether the dish may go there, and saves with SavePickedDish. On a saved row it
 * writes the row, card, day and meal back into the globals and sets ChangedFlag. Both lists keep
 * the card id in hidden column 7 and the output in column 6, and all their rows come through fill
 * with a PickerQuery built by query.
 */
#include "frmsd1map.h"

#include "planedits.h"

#include "core/commandregistry.h"
#include "core/dbhelpers.h"
#include "core/dispatcher.h"
#include "core/filllist.h"
#include "core/globals.h"
#include "core/listview.h"
#include "core/listviewhelpers.h"
#include "core/loginwindow.h"
#include "core/requirereference.h"
#include "core/twips.h"
#include "core/unexpectederror.h"
#include "core/windowregistry.h"
#include "prompt/prompt.h"
#include "refbooks/namedcommands.h"
#include "vb/vb.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

namespace planmenu {

namespace {

// Shown in the empty, unfocused search box; refillFound treats this exact text like an empty box
// and lists every dish.
const QString Placeholder = QStringLiteral("Введите наименование");

// Columns shared by LV and Спр: 0 carries the row text and stays hidden, 1 the dish, 2 to 6 the
// figures with the output in 6, and 7 the card id that every lookup reads back.
const std::vector<core::ListColumn> Columns = {
    {QString(), 0},
    {QStringLiteral("Блюдо"), 0},
    {QStringLiteral("Белки, г"), 2},
    {QStringLiteral("Жиры, г"), 2},
    {QStringLiteral("Углеводы, г"), 2},
    {QStringLiteral("Калории, ккал"), 2},
    {QStringLiteral("Выход, г"), 2},
    {QStringLiteral("id"), 0},
};
// Kind of sort for each column, indexed by header section as LV_ColumnClick passes it to
// PrepareListSort; the first two columns share one kind and the rest another.
const int SortKinds[] = {0, 0, 1, 1, 1, 1, 1, 1};
// Each column's share of the list's width (as the divisor of that width) and its least width
// in twips; the row's own text and the card id stay at width 0.
const int WidthDivisors[] = {0, 3, 8, 8, 8, 8, 8, 0};
// Both tables are indexed like Columns; a column whose share and least width both give 0 is hidden
// by sizeColumns.
const int MinimumWidths[] = {0, 800, 250, 250, 250, 250, 250, 0};

// Both lists are built the same way so that column indexes 6 and 7 mean the same in each.
core::ListView* dishList(QWidget* parent, const QString& name) {
    auto* list = new core::ListView(parent);
    list->setObjectName(name);
    core::SetListColumns(list, Columns);
    // The row-text and id columns stay hidden; sizeColumns hides them again because their widths
    // come out as 0.
    list->setColumnHidden(0, true);
    list->setColumnHidden(7, true);
    list->show(); // setting its columns hid it
    return list;
}

} // namespace

// Builds the layout, reads the plan's state from the globals, fills both lists and only then
// connects the handlers; the order matters as noted below.
frmSD1Map::frmSD1Map(const core::OpenRequest& request, QWidget* parent)
    : QDialog(parent), core::OpenedWindow(request) {
    setObjectName(QStringLiteral("frmSD1Map"));
    core::Globals& g = core::globals();
    // Cleared here so the caller sees a change only after Ok_Click saves a row.
    g.ChangedFlag = 0;
    // An eater type of 0 means none is set: the label says so, Text1 is read-only, Cmd is disabled
    // and CheckOutput accepts anything.
    m_eaterType = g.PlanEaterTypeId;
    db::Database& database = *core::CurrentDatabase();
    setWindowTitle(PickerCaption(database, g.PlanMenuTypeId));

    auto* layout = new QVBoxLayout(this);
    auto* search = new QGroupBox(QStringLiteral("Поиск блюда:"), this);
    auto* searchLayout = new QVBoxLayout(search);
    auto* options = new QHBoxLayout;
    options->addWidget(new QLabel(QStringLiteral("Параметры поиска:"), search));
    m_byName = new QRadioButton(QStringLiteral("По наименованию блюда"), search);
    m_byProduct = new QRadioButton(QStringLiteral("По продукту"), search);
    m_byName->setObjectName(QStringLiteral("Opt1_0"));
    m_byProduct->setObjectName(QStringLiteral("Opt1_1"));
    m_byName->setChecked(true);
    options->addWidget(m_byName);
    options->addWidget(m_byProduct);
    searchLayout->addLayout(options);
    Txt = new QLineEdit(search);
    Txt->setObjectName(QStringLiteral("Txt"));
    searchLayout->addWidget(Txt);
    LV = dishList(search, QStringLiteral("LV"));
    searchLayout->addWidget(LV, 1);
    auto* choose = new QPushButton(QStringLiteral("Выбрать"), search);
    choose->setObjectName(QStringLiteral("Cmd1"));
    searchLayout->addWidget(choose, 0, Qt::AlignRight);
    layout->addWidget(search, 1);

    auto* chosenBox = new QGroupBox(QStringLiteral("Выбранное блюдо:"), this);
    auto* chosenLayout = new QGridLayout(chosenBox);
    Спр = dishList(chosenBox, QStringLiteral("Спр"));
    Спр->setMaximumHeight(60);
    chosenLayout->addWidget(Спр, 0, 0, 1, 3);
    chosenLayout->addWidget(new QLabel(QStringLiteral("Выход выбранного блюда, г:"), chosenBox), 1,
                            0);
    Text1 = new QLineEdit(chosenBox);
    Text1->setObjectName(QStringLiteral("Text1"));
    chosenLayout->addWidget(Text1, 1, 1);
    Cmd = new QPushButton(QStringLiteral("Изменить"), chosenBox);
    Cmd->setObjectName(QStringLiteral("Cmd"));
    chosenLayout->addWidget(Cmd, 1, 2);
    layout->addWidget(chosenBox);

    auto* place = new QGroupBox(this);
    auto* placeLayout = new QHBoxLayout(place);
    Label4 = new QLabel(place);
    Label4->setObjectName(QStringLiteral("Label4"));
    placeLayout->addWidget(Label4);
    placeLayout->addWidget(new QLabel(QStringLiteral("День"), place));
    m_days = new QComboBox(place);
    m_days->setObjectName(QStringLiteral("Cm1_0"));
    placeLayout->addWidget(m_days);
    placeLayout->addWidget(new QLabel(QStringLiteral("Прием пищи"), place));
    m_meals = new QComboBox(place);
    m_meals->setObjectName(QStringLiteral("Cm1_1"));
    placeLayout->addWidget(m_meals);
    layout->addWidget(place);

    auto* buttons = new QHBoxLayout;
    auto* addCard = new QPushButton(QStringLiteral("Новая карта"), this);
    addCard->setObjectName(QStringLiteral("cmdAddCard"));
    auto* import = new QPushButton(QStringLiteral("Импорт технологичеcкой карты из XML"), this);
    import->setObjectName(QStringLiteral("Command1"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Ok"));
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    auto* help = new QPushButton(QStringLiteral("Помощь"), this);
    help->setObjectName(QStringLiteral("Комманда2"));
    // No button is auto-default, so Enter never presses a button and is left to eventFilter and
    // keyPressEvent.
    for (QPushButton* b : {addCard, import, ok, cancel, help}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    // Shows the short name of the eater type from type_eating, or that none is defined when the id
    // is 0.
    Label4->setText(m_eaterType != 0
                        ? QStringLiteral("Тип довольствующихся: ") +
                              core::LookupValue(
                                  QStringLiteral("SELECT shname AS s FROM type_eating WHERE id=?"),
                                  QStringLiteral("s"),
                                  {db::Value(static_cast<long long>(m_eaterType))})
                                  .toString()
                        : QStringLiteral("Тип довольствующихся: не определен"));
    // The day list is built for the current menu type; the previous day is preselected when
    // positive and present, otherwise the first entry, or none when the list is empty, which
    // Ok_Click then refuses.
    core::FillList(m_days, 13, false, g.PlanMenuTypeId);
    if (g.PlanDayId <= 0 || !core::SelectItemData(m_days, g.PlanDayId))
        m_days->setCurrentIndex(m_days->count() > 0 ? 0 : -1);
    core::FillList(m_meals, 9);
    // The meal follows the same rule as the day.
    if (g.PlanMealId <= 0 || !core::SelectItemData(m_meals, g.PlanMealId))
        m_meals->setCurrentIndex(m_meals->count() > 0 ? 0 : -1);
    // Спр is filled before LV because fill reads the chosen card id from Спр's current row to mark
    // that card in bold in LV.
    fill(Спр, query(PickerList::Chosen), -1);
    fill(LV, query(PickerList::All), -1);
    // With a chosen card, Text1 starts with its output from column 6.
    if (Спр->rowCount() > 0) {
        Спр->selectRow(0);
        Text1->setText(Спр->text(0, 6));
    }
    Text1->setReadOnly(m_eaterType == 0);
    Cmd->setEnabled(m_eaterType != 0);
    // The placeholder goes in before textChanged is connected below, so writing it here does not
    // refill LV; later calls do.
    showPlaceholder();
    // Filtering focus and key events of these widgets drives the placeholder, the output check and
    // Enter handling in eventFilter.
    Txt->installEventFilter(this);
    Text1->installEventFilter(this);
    LV->installEventFilter(this);

    core::ConnectCommand(Txt, &QLineEdit::textChanged, this, QStringLiteral("Txt_Change"),
                         [this] { Txt_Change(); });
    core::ConnectCommand(m_byName, &QRadioButton::clicked, this, QStringLiteral("Opt1_Click"),
                         [this] { Opt1_Click(); });
    core::ConnectCommand(m_byProduct, &QRadioButton::clicked, this, QStringLiteral("Opt1_Click"),
                         [this] { Opt1_Click(); });
    core::ConnectCommand(choose, &QPushButton::clicked, this, QStringLiteral("mnuSelect_Click"),
                         [this] { ChooseDish(); });
    core::ConnectCommand(LV, &QAbstractItemView::doubleClicked, this, QStringLiteral("LV_DblClick"),
                         [this] { ChooseDish(); });
    mnuAct = new QMenu(QStringLiteral("Действия"), this);
    mnuAct->setObjectName(QStringLiteral("mnuAct"));
    QAction* select = mnuAct->addAction(QStringLiteral("Выбрать блюдо"));
    select->setObjectName(QStringLiteral("mnuSelect"));
    core::ConnectCommand(select, &QAction::triggered, this, QStringLiteral("mnuSelect_Click"),
                         [this] { ChooseDish(); });
    LV->viewport()->installEventFilter(this);
    // The clicked row is kept 1-based so fill can select it again after a refill.
    core::ConnectCommand(LV, &QAbstractItemView::clicked, this, QStringLiteral("LV_Click"),
                         [this] { m_listRow = LV->currentRow() + 1; });
    // Clicking the chosen row copies its output into Text1 for editing.
    core::ConnectCommand(Спр, &QAbstractItemView::clicked, this, QStringLiteral("Спр_Click"),
                         [this] {
                             if (Спр->currentRow() >= 0)
                                 Text1->setText(Спр->text(Спр->currentRow(), 6));
                         });
    core::ConnectCommand(Cmd, &QPushButton::clicked, this, QStringLiteral("Cmd_Click"),
                         [this] { Cmd_Click(); });
    core::ConnectCommand(ok, &QPushButton::clicked, this, QStringLiteral("Ok_Click"),
                         [this] { Ok_Click(); });
    core::ConnectCommand(cancel, &QPushButton::clicked, this, QStringLiteral("Cancel_Click"),
                         [this] { reject(); });
    core::ConnectCommand(help, &QPushButton::clicked, this, QStringLiteral("Комманда2_Click"),
                         [] { core::RunCommand(core::OpenUserManualCommand); });
    core::ConnectCommand(addCard, &QPushButton::clicked, this, QStringLiteral("cmdAddCard_Click"),
                         [this] { cmdAddCard_Click(); });
    core::ConnectCommand(import, &QPushButton::clicked, this, QStringLiteral("Command1_Click"),
                         [this] { Command1_Click(); });
    // Header clicks run guarded like the other handlers, with the section index as the column.
    connect(LV->header(), &QHeaderView::sectionClicked, this, [this](int section) {
        core::RunGuarded(QStringLiteral("LV_ColumnClick"), [&] { LV_ColumnClick(section); });
    });
    setTabOrder(Txt, LV);
    // The width fits the content measured in widthForContent; the height stays the layout's own.
    resize(widthForContent(), sizeHint().height());
}

// Wide enough that the dish names and the figures' headings show whole, within the screen.
int frmSD1Map::widthForContent() const {
    // The dish column needs the wider of its values and heading, and each figure column adds its
    // own need through contentWidth.
    int needed = std::max(LV->sizeHintForColumn(1), LV->header()->sectionSizeHint(1));
    for (int column = 2; column <= 6; ++column)
        needed += contentWidth(LV, column);
    // What the dialog adds around the list: its other margins, the list frame on both sides and a
    // vertical scroll bar.
    const int around = sizeHint().width() - LV->sizeHint().width() + LV->frameWidth() * 2 +
                       LV->verticalScrollBar()->sizeHint().width();
    const QScreen* s = screen();
    // Up to nine tenths of the screen's free width, e.g. 1728 pixels on a 1920-pixel screen, or
    // 1200 when the dialog has no screen yet.
    const int room = s ? s->availableGeometry().width() * 9 / 10 : 1200;
    // The upper bound is raised to the size hint when the room is smaller, since std::clamp needs
    // the lower bound not above the upper; the result never goes under the layout's own width.
    return std::clamp(needed + around, sizeHint().width(), std::max(sizeHint().width(), room));
}

// The placeholder is written in the colour of window frames; typed text is black.
void frmSD1Map::showPlaceholder() {
    QPalette palette = Txt->palette();
    palette.setColor(QPalette::Text, palette.color(QPalette::Dark));
    Txt->setPalette(palette);
    // Once textChanged is connected, writing the hint refills LV, and refillFound then lists all
    // dishes.
    Txt->setText(Placeholder);
    m_placeholder = true;
}

void frmSD1Map::leavePlaceholder() {
    QPalette palette = Txt->palette();
    palette.setColor(QPalette::Text, Qt::black);
    Txt->setPalette(palette);
    // Only the hint is cleared, and clearing it refills LV with all dishes; text typed earlier
    // stays.
    if (Txt->text() == Placeholder)
        Txt->clear();
    m_placeholder = false;
}

// Collects the filters from the current state: list kind, eater type, the global card id, product
// or name search, and the box's text, the hint included.
PickerQuery frmSD1Map::query(PickerList kind) const {
    PickerQuery q;
    q.kind = kind;
    q.eaterTypeId = m_eaterType;
    q.cardId = core::globals().PlanCardId;
    q.byProduct = m_byProduct->isChecked();
    q.search = Txt ? Txt->text() : QString();
    return q;
}

// Refills one list from the database. An output below 0 keeps each row's own output; any other
// value is written into column 6 of every row, as Cmd_Click does. For LV, the row of the card
// chosen in Спр is bolded, remembered 1-based in m_chosenRow and scrolled into view.
void frmSD1Map::fill(core::ListView* list, const PickerQuery& q, int output) {
    // For LV, no row is marked until the chosen card turns up again among the new rows.
    if (list == LV)
        m_chosenRow = 0;
    // Card id from Спр's current row, column 7; 0 when Спр is empty or has no current row, so
    // nothing is marked.
    const std::int64_t chosenCard = Спр->rowCount() > 0 && Спр->currentRow() >= 0
                                        ? Спр->text(Спр->currentRow(), 7).toLongLong()
                                        : 0;
    core::ListModel* model = list->listModel();
    core::ListRows rows = model->takeRows();
    std::vector<PickerRow> found;
    try {
        found = PickerRows(*core::CurrentDatabase(), q);
    } catch (const db::Error&) {
        // The list stays empty.
    }
    model->setRows(std::move(rows));
    for (const PickerRow& row : found) {
        const int at = model->appendRow(
            QString(),
            {QString(), row.card, row.protein, row.fat, row.carbohydrates, row.calories,
             output >= 0 ? QString::number(output) : row.output, QString::number(row.cardId)});
        if (list == LV && chosenCard != 0 && row.cardId == chosenCard) {
            m_chosenRow = at + 1;
            model->setBold(at, -1, true);
        }
    }
    // Column widths are redone after each refill, since contentWidth depends on the new values.
    sizeColumns(list);
    // A remembered row beyond the new row count falls back to the first: with 3 rows found and
    // m_listRow 5, row 0 is selected.
    if (list->rowCount() < m_listRow)
        m_listRow = 1;
    // LV gets its remembered row back, Спр always its first row.
    if (list->rowCount() > 0)
        list->selectRow(list == LV ? m_listRow - 1 : 0);
    // The 1-based mark is mapped through viewRow so the scroll reaches the bold row under the
    // current sort.
    if (list == LV && m_chosenRow > 0)
        list->scrollTo(list->model()->index(list->viewRow(m_chosenRow - 1), 1));
}

// What a column's heading and values need.
int frmSD1Map::contentWidth(core::ListView* list, int column) const {
    return std::max(list->sizeHintForColumn(column), list->header()->sectionSizeHint(column));
}

// Each column takes its share of the list's own width, never less than its least width; a
// figure whose heading or values need more gets what they need, and the dish takes the room
// the figures leave. The list is not drawn meanwhile; hiding it would take the focus away
// from it as a person tabs into it from the search box, which refills it.
void frmSD1Map::sizeColumns(core::ListView* list) {
    // Example: a list 1600 twips wide gives column 1 a share of 533, raised to 800, and each
    // figure 200, raised to 250; columns 0 and 7 get 0 and are hidden.
    std::vector<int> widths(8, 0);
    const int listWidth = core::PixelsToTwips(list->width(), this);
    for (int column = 0; column < 8; ++column) {
        const int divisor = WidthDivisors[column];
        int width = divisor > 0 ? static_cast<int>(vb::Round(double(listWidth) / divisor)) : 0;
        width = std::max(width, MinimumWidths[column]);
        // Only widths above 0 become pixels; a 0 width marks a column to hide.
        widths[static_cast<std::size_t>(column)] = width > 0 ? core::TwipsToPixels(width, this) : 0;
    }
    int figures = 0;
    for (int column = 2; column <= 6; ++column) {
        int& width = widths[static_cast<std::size_t>(column)];
        // A figure column grows to its heading or values when those need more than its share.
        width = std::max(width, contentWidth(list, column));
        figures += width;
    }
    // The dish column takes what the viewport leaves after the figures, but never less than its
    // own share.
    widths[1] = std::max(widths[1], list->viewport()->width() - figures);
    list->setUpdatesEnabled(false);
    for (int column = 0; column < 8; ++column) {
        const int width = widths[static_cast<std::size_t>(column)];
        list->setColumnHidden(column, width == 0);
        if (width > 0)
            list->setColumnWidth(column, width);
    }
    list->setUpdatesEnabled(true);
}

// An empty box or the hint lists every dish; any other text runs the Found search, by name or by
// product as the radio buttons say.
void frmSD1Map::refillFound() {
    const QString text = Txt->text();
    fill(LV, query(text.isEmpty() || text == Placeholder ? PickerList::All : PickerList::Found),
         -1);
}

void frmSD1Map::Txt_Change() {
    refillFound();
}

// Switching between name and product searches again with the same text.
void frmSD1Map::Opt1_Click() {
    refillFound();
}

// Makes LV's current row the chosen card: its id goes into PlanCardId, Спр is refilled from it,
// and the bold mark moves from the previous chosen row to this one.
void frmSD1Map::ChooseDish() {
    const int row = LV->currentRow();
    if (row < 0)
        return;
    core::globals().PlanCardId = LV->text(row, 7).toLongLong();
    // The card's output goes to Text1 so Cmd_Click can recompute from it.
    Text1->setText(LV->text(row, 6));
    // fill leaves m_chosenRow alone for Спр, so the previous mark is still known below.
    fill(Спр, query(PickerList::Chosen), -1);
    core::ListModel* model = LV->listModel();
    // m_chosenRow is 1-based, 0 meaning no row is bold.
    if (m_chosenRow > 0)
        model->setBold(LV->sourceRow(m_chosenRow - 1), -1, false);
    m_chosenRow = row + 1;
    model->setBold(LV->sourceRow(row), -1, true);
}

// Recomputes the chosen dish for the output typed into Text1 and shows it in Спр.
void frmSD1Map::Cmd_Click() {
    if (Спр->rowCount() == 0)
        return;
    // The card id is read back from Спр's first row, so PlanCardId matches the dish shown.
    core::globals().PlanCardId = Спр->text(0, 7).toLongLong();
    const auto typed = vb::CDbl(Text1->text());
    // Text that CDbl cannot read as a number leaves Спр unchanged.
    if (!typed)
        return;
    // The cast drops the fraction: 150.7 gives 150, which fill then writes into column 6.
    const int output = static_cast<int>(*typed);
    PickerQuery q = query(PickerList::ChosenForOutput);
    q.output = output;
    fill(Спр, q, output);
}

// Checks Text1 on leaving it; returns false and puts the focus back when the value is refused.
// Without an eater type Text1 is read-only, so everything passes.
bool frmSD1Map::CheckOutput() {
    if (m_eaterType == 0)
        return true;
    if (vb::Val(Text1->text()) < 0) {
        prompt::warning(QStringLiteral("Вы ввели отрицательное значение! Измените значение."));
        Text1->setFocus();
        return false;
    }
    QString text = Text1->text();
    // Dots become commas in the field itself, while Val below reads the text with a dot again.
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    Text1->setText(text);
    // When Val reads zero, the text passes only if CDbl also reads it as exactly zero; otherwise
    // the field is reset to "0" with the cursor at its start.
    if (vb::Val(QString(text).replace(QLatin1Char(','), QLatin1Char('.'))) == 0) {
        const auto number = vb::CDbl(text);
        if (!number || *number != 0) {
            prompt::warning(QStringLiteral("Введите целое число. Здесь можно вводить только "
                                           "цифры!"));
            Text1->setFocus();
            Text1->setText(QStringLiteral("0"));
            Text1->setCursorPosition(0);
            return false;
        }
    }
    return true;
}

// Checks that a card, day and meal are chosen, focusing the first one missing, then checks the
// placement, saves and closes the dialog as accepted.
void frmSD1Map::Ok_Click() {
    core::Globals& g = core::globals();
    // The card comes from Спр's first row, so it is the card shown.
    const std::int64_t card = Спр->rowCount() > 0 ? Спр->text(0, 7).toLongLong() : 0;
    if (card == 0) {
        prompt::warning(QStringLiteral("Таблица \"Выбранное блюдо\" не заполнена. Выделите "
                                       "необходимую технологическую карту в списке блюд и нажмите "
                                       "\"Выбрать\"."));
        LV->setFocus();
        return;
    }
    if (m_days->currentIndex() < 0) {
        prompt::warning(QStringLiteral("Необходимо обязательно выбрать день."));
        m_days->setFocus();
        return;
    }
    if (m_meals->currentIndex() < 0) {
        prompt::warning(QStringLiteral("Необходимо обязательно выбрать прием пищи."));
        m_meals->setFocus();
        return;
    }
    const std::int64_t day = core::ChosenItemData(m_days, 0);
    const std::int64_t meal = core::ChosenItemData(m_meals, 0);
    // RecordId takes the row being edited before the check and the save.
    g.RecordId = g.PlanRowId;
    db::Database& database = *core::CurrentDatabase();
    // CopyFlag -1 means copying: the check then runs as for a new row, with row id 0, and the save
    // is told to copy.
    const bool copy = g.CopyFlag == -1;
    // Context of the check: menu type from the globals, status from the request, and whether the
    // repeat check is switched on.
    const PlanContext context{g.PlanMenuTypeId, request().MenuTypeStatus, g.RepeatCheckOn != 0};
    // When the dish may not go on this day and meal, the dialog stays open with the focus on the
    // meal.
    if (!MayPlaceDish(database, context, card, day, meal, copy ? 0 : g.PlanRowId,
                      g.PlanRowId == 0 || copy,
                      QStringLiteral("Блюдо включено в План-меню в предыдущие или последующие два "
                                     "дня. Все равно сохранить?"))) {
        m_meals->setFocus();
        return;
    }
    const auto row = SavePickedDish(
        database, {card, day, meal, g.PlanRowId, copy, m_eaterType, Спр->text(0, 6)});
    // The globals change only when the save returns a row id; they then point at the saved row,
    // its card, day and meal, and ChangedFlag tells the caller something changed.
    if (row) {
        g.PlanRowId = *row;
        g.ChangedFlag = -1;
        g.PlanCardId = card;
        g.PlanMealId = meal;
        g.PlanDayId = day;
    }
    accept();
}

// Once RequireReference(32) passes, opens the card editor for a new card from the picker, then
// searches by name for the card it returns so the new dish appears in LV.
void frmSD1Map::cmdAddCard_Click() {
    if (!core::RequireReference(32))
        return;
    core::Globals& g = core::globals();
    g.RecordId = 0;
    g.CopyFlag = 0;
    core::OpenRequest request(core::WindowMode::CardEditor);
    request.CurrentCardId = 0;
    request.CardEditorFromPicker = -1;
    request.PickerEaterTypeId = m_eaterType;
    const core::WindowResult result = core::OpenWindowByMode(request);
    g.WindowMode = 6;
    // Without a returned card id the search box is emptied, which lists every dish.
    const std::int64_t card = result.CurrentCardId.value_or(0);
    m_byName->setChecked(true);
    // The new card's name from card_recipes becomes the search text, searched by name.
    Txt->setText(card == 0 ? QString()
                           : core::LookupValue(QStringLiteral("SELECT cname AS c FROM card_recipes "
                                                              "WHERE id=?"),
                                               QStringLiteral("c"),
                                               {db::Value(static_cast<long long>(card))})
                                 .toString());
    refillFound();
    // Back from the card's window, the focus returns to the search box.
    Txt->setFocus();
}

// Runs the XML import of technological cards, then refreshes LV with the current search so
// imported cards can appear.
void frmSD1Map::Command1_Click() {
    core::RunCommand(refbooks::commands::ImportTechCardsXml());
    refillFound();
    Txt->setFocus();
}

// Header sections count from 0, sort columns from 1: clicking section 2 sorts by column 3. A
// second click on the same column flips the direction; a new column keeps the last direction.
void frmSD1Map::LV_ColumnClick(int column) {
    const int header = column + 1;
    if (header == m_sortColumn)
        m_sortDescending = !m_sortDescending;
    m_sortColumn = header;
    core::PrepareListSort(LV, m_sortColumn, m_sortDescending, SortKinds[column], 0);
}

// Handles the widgets whose filters the constructor installed; only the right-button press and
// Enter on LV or Text1 are consumed, everything else goes on to QDialog.
bool frmSD1Map::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Txt && event->type() == QEvent::FocusIn)
        leavePlaceholder();
    if (watched == Txt && event->type() == QEvent::FocusOut && Txt->text().isEmpty()) {
        // LV's row is remembered before the hint goes in, since writing it refills LV and fill
        // then selects that row again.
        m_listRow = LV->currentRow() + 1;
        showPlaceholder();
    }
    // Entering the found list shows its chosen row highlighted again.
    if (watched == LV && event->type() == QEvent::FocusIn && LV->rowCount() > 0)
        LV->selectRow(LV->currentRow() >= 0 ? LV->currentRow() : m_listRow - 1);
    // The right button chooses the row under the pointer and opens "Действия" there, also
    // over no row.
    if (watched == LV->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            const QModelIndex under = LV->indexAt(mouse->position().toPoint());
            if (under.isValid())
                LV->selectRow(under.row());
            mnuAct->popup(mouse->globalPosition().toPoint());
            return true;
        }
    }
    // The check's result is not used here; CheckOutput itself warns and puts the focus back.
    if (watched == Text1 && event->type() == QEvent::FocusOut)
        core::RunGuarded(QStringLiteral("Text1_LostFocus"), [this] { CheckOutput(); });
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                           key->modifiers() == Qt::NoModifier;
        // Enter on LV chooses the dish and Enter in Text1 recomputes the output; consuming the key
        // keeps keyPressEvent from moving the focus on.
        if (enter && watched == LV) {
            core::RunGuarded(QStringLiteral("mnuSelect_Click"), [this] { ChooseDish(); });
            return true;
        }
        if (enter && watched == Text1) {
            core::RunGuarded(QStringLiteral("Cmd_Click"), [this] { Cmd_Click(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmSD1Map::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show made by the program sizes the columns; a show from the window system, such as a
    // restore, is skipped.
    if (event->spontaneous())
        return;
    // Activating the layout gives the lists their final widths before sizeColumns measures them.
    if (layout())
        layout()->activate();
    sizeColumns(Спр);
    sizeColumns(LV);
    // The focus starts in the search box, which leaves the placeholder.
    Txt->setFocus();
}

void frmSD1Map::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Before the dialog is shown the lists have no final width; showEvent sizes them then.
    if (!isVisible())
        return;
    if (layout())
        layout()->activate();
    sizeColumns(Спр);
    sizeColumns(LV);
}

// Ctrl+Enter is OK, a plain Enter moves to the next field as Tab would, and Escape cancels; other
// keys go to QDialog.
void frmSD1Map::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::ControlModifier) {
        core::RunGuarded(QStringLiteral("Ok_Click"), [this] { Ok_Click(); });
        return;
    }
    if (enter && event->modifiers() == Qt::NoModifier) {
        focusNextChild();
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace planmenu

// The technological card window: loading, activation, geometry, keys and closing.
#include "frmsprav2.h"

#include "cardcomposition.h"
#include "cardentry.h"
#include "cardtables.h"
#include "fieldcontrols.h"
#include "fieldwidgets.h"
#include "saverun.h"

#include "core/commandicons.h"
#include "core/dbhelpers.h"
#include "core/findinreference.h"
#include "core/globals.h"
#include "core/listview.h"
#include "core/settingsrow.h"
#include "core/statustext.h"
#include "core/twips.h"
#include "core/unexpectederror.h"
#include "core/windowregistry.h"
#include "prompt/prompt.h"
#include "vb/vb.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>

#include <algorithm>

namespace editors {

namespace {

// The shared card form takes its composition paging, vitamin unit, preset list, first entry lists
// and zero column from these rules.
CardFormRules cardRules() {
    CardFormRules rules;
    rules.lastRowOfColumn = CardLastRowOfColumn;
    rules.compositionPage = CardCompositionPage;
    rules.vitaminUnit = true;
    rules.presetList = 1;
    rules.firstEntryLists = {6, 7};
    rules.zeroColumn = QStringLiteral("cost");
    return rules;
}

// Entry 54 of the plural captions heads every title of this window.
QString pluralCaption() {
    return core::globals().Modes.PluralCaptions[54];
}

// The loss boxes name a nutrient without its unit: "Белки".
QString lossCaption(const QString& caption, bool vitamin) {
    // section keeps the text before the first comma, and a caption without a comma stays whole;
    // vitamin captions are never cut.
    return vitamin ? caption : caption.section(QLatin1Char(','), 0, 0);
}

// The height the lists keep, in twips.
constexpr int ListHeight = 2700;

} // namespace

FrmSprav2::FrmSprav2(const core::OpenRequest& request, QWidget* parent)
    : CardForm(request, cardRules(), parent) {
    setObjectName(QStringLiteral("FrmSprav2"));
    m_state.cardId = request.CurrentCardId;
    m_state.copyMode = request.CopyFlag != 0;
    m_presetCategory = request.CardCategoryId;
    m_recordId = request.RecordId;
    // The copy request is consumed.
    core::globals().CopyFlag = 0;
    // The handed-back flag starts at 0, and the current card id is handed back even if the window
    // never saves.
    handBack().ChangedFlag = 0;
    handBack().CurrentCardId = m_state.cardId;

    // Every '*' is removed from the stored name because a trailing '*' in the title is what
    // closeEvent takes as unsaved changes. For example, a name "A*" would otherwise look changed.
    // A copy, or a new card, gets the mark at once.
    if (m_state.cardId != 0) {
        QString name =
            core::LookupValue(QStringLiteral("SELECT cname FROM card_recipes WHERE id=?"),
                              QStringLiteral("cname"), {IdValue(m_state.cardId)})
                .toString();
        name.remove(QLatin1Char('*'));
        setWindowTitle(pluralCaption() + QStringLiteral(": ") + name +
                       (m_state.copyMode ? QStringLiteral(" *") : QString()));
    } else {
        setWindowTitle(pluralCaption() + QStringLiteral(": Новая карта *"));
    }
    Loading = true;
    // A copy starts as changed, so closing it always leads to a question.
    Changed = m_state.copyMode;
    db::Database& database = *core::CurrentDatabase();
    std::optional<db::Row> row;
    // Only ids of 1 or more read a row; a new card (id 0) builds its fields with no row.
    if (m_state.cardId >= 1) {
        row = database.queryFirst(QStringLiteral("SELECT * FROM card_recipes WHERE id=?"),
                                  {IdValue(m_state.cardId)});
        if (!row) {
            // Only the message: the window of a vanished card is never shown.
            ShowVanishedRecord(m_state.copyMode);
            return;
        }
    }
    buildFields(CardFieldTable(MainCurrencyShortName()), row, m_presetCategory);
    applyMarkupRule();
    // Each memo's viewport carries its field index as the "memoField" property, and this window
    // filters its events.
    for (int i = 0; i < m_fields.count(); ++i)
        if (QPlainTextEdit* memo = Text2(i)) {
            memo->viewport()->setProperty("memoField", i);
            memo->viewport()->installEventFilter(this);
        }
    const CardCompositionTexts composition =
        ReadCardComposition(database, m_state.cardId, CompositionTable(CompositionVitamins(false)));
    // Tab numbers run on from the laid-out fields: the composition boxes come next, then the
    // losses. For example, 12 laid-out fields and 10 amount boxes start the losses at 22.
    int tab = m_fieldGeometry.laidOut;
    buildComposition(CompositionTable(CompositionVitamins(false)), composition.amounts, tab);
    tab += m_amounts.geometry.count;
    buildLosses(composition.losses, tab);
    // A card without a stored weight shows its composition for 100.
    buildWeightFrame(composition.weight.value_or(QStringLiteral("100")));
    m_ok = makeButton("Ok", QStringLiteral("Сохранить карту"));
    m_cancel = makeButton("Cancel", QStringLiteral("Отмена"));
    core::ConnectCommand(m_ok, &QPushButton::clicked, this, QStringLiteral("FrmSprav2.Ok"),
                         [this] { Ok_Click(); });
    // Cancel only closes, so closeEvent decides whether to ask about changes.
    core::ConnectCommand(m_cancel, &QPushButton::clicked, this, QStringLiteral("FrmSprav2.Cancel"),
                         [this] { close(); });
    Loading = false;
    buildToolbarAndLists();
    // Tab order: field controls, weight, amount boxes, loss boxes, OK, Cancel, ingredient list,
    // output list.
    std::vector<QWidget*> order = m_controls;
    order.push_back(m_weight);
    order.insert(order.end(), m_amounts.boxes.begin(), m_amounts.boxes.end());
    order.insert(order.end(), m_losses.boxes.begin(), m_losses.boxes.end());
    order.insert(order.end(), {m_ok, m_cancel, m_ingredients, m_outputs});
    chainTabOrder(order);
    // Placing waits until the toolbar and lists exist, because the layout sizes both.
    placeAll();
    m_loaded = true;
    // Called directly so the lists are filled before the window is first shown.
    Form_Activate();
    // Focus goes to the category when it is empty, otherwise to Text1(2).
    if (FieldCombo* category = Cm1(1); category && category->currentText().isEmpty())
        focusBox(category);
    else
        focusBox(Text1(2));
    m_compositionFrame->setTitle(CompositionCaption(m_weight->text()));
    // Runs last, once the processing combo holds its loaded value.
    applyProcessingRule();
}

FrmSprav2::~FrmSprav2() = default;

void FrmSprav2::applyMarkupRule() {
    const int field = m_fields.FieldIndexByCaption(QStringLiteral("Наценка, %"));
    // Applies only when the field with the markup caption is the nacenka column.
    if (m_fields.FieldNames[static_cast<std::size_t>(field)] != QLatin1String("nacenka"))
        return;
    // Without the settings row nothing switches the markup off.
    const core::SettingsRow settings = core::SettingsRow::read();
    const bool markup = !settings.found || settings.NACEN;
    // The box is made both read-only and disabled, and its label is greyed with it.
    if (QLineEdit* box = Text1(field)) {
        box->setReadOnly(!markup);
        box->setEnabled(markup);
    }
    if (QLabel* label = Label1(field))
        label->setEnabled(markup);
}

// Loss boxes and their labels are disabled only when the processing kind reads "Без обработки". A
// missing combo leaves them enabled.
void FrmSprav2::applyProcessingRule() {
    const int field = m_fields.FieldIndexByCaption(QStringLiteral("Вид обработки"));
    const FieldCombo* box = Cm1(field);
    const bool raw = box && box->currentText() == QStringLiteral("Без обработки");
    for (int j = 0; j < m_losses.count(); ++j) {
        m_losses.box(j)->setEnabled(!raw);
        m_losses.labels[static_cast<std::size_t>(j)]->setEnabled(!raw);
    }
}

void FrmSprav2::buildLosses(const std::vector<QString>& values, int firstTab) {
    m_lossFrame = new QGroupBox(QStringLiteral("Потери при тепловой обработке, %:"), this);
    m_lossFrame->setObjectName(QStringLiteral("Frame4"));
    std::vector<QString> captions;
    for (int i = 0; i < m_entries.count(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        captions.push_back(
            lossCaption(m_entries.FieldCaptions[at], IsVitaminEntry(m_entries.FieldNames[at])));
    }
    // The loss boxes page like the composition ones: Cmd2(0) pages back and Cmd2(1) forward, each
    // run guarded under the handler's name.
    m_losses = buildBoxes(m_lossFrame, QStringLiteral("TextP"), QStringLiteral("LabelP"),
                          QStringLiteral("Cmd2"), captions, firstTab);
    fillBoxes(m_losses, values);
    connect(m_losses.previous, &QPushButton::clicked, this,
            [this] { core::RunGuarded(QStringLiteral("Cmd2_Click"), [this] { Cmd2_Click(0); }); });
    connect(m_losses.next, &QPushButton::clicked, this,
            [this] { core::RunGuarded(QStringLiteral("Cmd2_Click"), [this] { Cmd2_Click(1); }); });
}

void FrmSprav2::buildWeightFrame(const QString& weight) {
    m_weightFrame = new QFrame(this);
    m_weightFrame->setObjectName(QStringLiteral("Frame5"));
    auto* row = new QHBoxLayout(m_weightFrame);
    row->setContentsMargins(px(60), 0, px(60), 0);
    m_weightLabel = new QLabel(QStringLiteral("Химический состав на:"), m_weightFrame);
    m_weightLabel->setObjectName(QStringLiteral("Label3"));
    m_weight = new QLineEdit(weight, m_weightFrame);
    m_weight->setObjectName(QStringLiteral("Text4"));
    m_weight->setFixedWidth(px(800));
    // The control's tag keeps the weight it was loaded with, and edits run changeRule.
    SetControlTag(m_weight, weight);
    watch(m_weight, QStringLiteral("Text4"), -1);
    connect(m_weight, &QLineEdit::textChanged, this, [this] { changeRule(m_weight); });
    auto* grams = new QLabel(QStringLiteral("г"), m_weightFrame);
    m_recalc = new QPushButton(QStringLiteral("Пересчитать"), m_weightFrame);
    m_recalc->setObjectName(QStringLiteral("cmdCallc"));
    // Not auto-default, so it does not become the default button that Enter presses.
    m_recalc->setAutoDefault(false);
    core::ConnectCommand(m_recalc, &QPushButton::clicked, this, QStringLiteral("cmdCallc"),
                         [this] { cmdCallc_Click(); });
    row->addWidget(m_weightLabel);
    row->addWidget(m_weight);
    row->addWidget(grams);
    row->addWidget(m_recalc);
    row->addStretch(1);
}

void FrmSprav2::buildToolbarAndLists() {
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    const std::vector<std::pair<const char*, const char*>> buttons = {
        {"keyAdd", "Новая запись"}, {"keyEdit", "Изменить"},      {"keyCopy", "Копировать"},
        {"keyDel", "Удалить"},      {"keyDelAll", "Удалить все"}, {"keyMemo", "Изменить"}};
    // Buttons are found later by their key as object name; only keyMemo gets visible text, and the
    // others show just an icon.
    for (const auto& [key, tip] : buttons) {
        const QString name = QString::fromLatin1(key);
        QAction* action = m_toolbar->addAction(core::ToolbarKeyIcon(name), QString());
        action->setObjectName(name);
        action->setToolTip(QString::fromUtf8(tip));
        if (name == QLatin1String("keyMemo"))
            action->setText(QStringLiteral("Текст"));
        connect(action, &QAction::triggered, this, [this, action] {
            core::RunGuarded(QStringLiteral("Toolbar1_ButtonClick"),
                             [this, action] { Toolbar1_ButtonClick(action); });
        });
    }
    m_rowMenu = new QMenu(this);
    m_rowMenu->setObjectName(QStringLiteral("mnuDSS"));
    const std::vector<std::tuple<const char*, const char*, const char*>> items = {
        {"mnuDSS1", "Новая строка", "keyAdd"},
        {"mnuDSS2", "Изменить (открыть)", "keyEdit"},
        {"mnuDSS3", "Копировать строку", "keyCopy"},
        {"mnuDSS4", "Удалить строку", "keyDel"}};
    // Each row menu item runs the toolbar handler with the button of the same key. If the toolbar
    // has no such button, the handler gets null.
    for (const auto& [name, caption, key] : items) {
        QAction* item = m_rowMenu->addAction(QString::fromUtf8(caption));
        item->setObjectName(QString::fromLatin1(name));
        const QString buttonKey = QString::fromLatin1(key);
        connect(item, &QAction::triggered, this, [this, buttonKey] {
            core::RunGuarded(QStringLiteral("mnuDSS"),
                             [this, buttonKey] { Toolbar1_ButtonClick(toolbarButton(buttonKey)); });
        });
    }
    // Lists allow multi-selection but no editing or sorting. Both the list and its viewport are
    // filtered by this window, and a right click opens the row menu at the cursor.
    const auto makeList = [this](const char* name, const std::vector<CardListColumn>& columns) {
        auto* list = new core::ListView(this);
        list->setObjectName(QString::fromUtf8(name));
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setRootIsDecorated(false);
        list->setSortingEnabled(false);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        list->listModel()->setColumns(HeadersOf(columns));
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
        connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
            m_rowMenu->popup(list->viewport()->mapToGlobal(at));
        });
        connect(list, &QAbstractItemView::clicked, this, [this, list] {
            core::RunGuarded(QStringLiteral("ShowListStatus"), [this, list] {
                // The main window's find goes on from the output clicked.
                if (list == m_outputs)
                    core::findState().FindPosition = list->currentRow() + 1;
                ShowListStatus(list);
            });
        });
        return list;
    };
    m_ingredients = makeList("Спр2", IngredientColumns());
    m_outputs = makeList("Спр3", OutputColumns());
}

void FrmSprav2::placeAll() {
    // The layout works in twips; px converts back to pixels for the widgets.
    const auto twips = [this](int pixels) { return core::PixelsToTwips(pixels, this); };
    const int toolbarHeight = twips(m_toolbar->sizeHint().height());
    const CardWindowGeometry g = LayOutCardWindow(m_fieldGeometry, toolbarHeight, ListHeight);
    // The toolbar ends where the weight frame begins.
    m_toolbar->setGeometry(0, 0, px(g.weightFrame.left), m_toolbar->sizeHint().height());
    placeIn(m_fieldsFrame, g.fieldsFrame);
    placeIn(m_compositionFrame, g.compositionFrame);
    placeIn(m_lossFrame, g.lossFrame);
    placeIn(m_weightFrame, g.weightFrame);
    placeIn(m_ingredients, g.ingredients);
    placeIn(m_outputs, g.outputs);
    placeIn(m_ok, g.ok);
    placeIn(m_cancel, g.cancel);
    const auto sizeColumns = [this](core::ListView* list,
                                    const std::vector<CardListColumn>& columns, int widthTwips) {
        for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
            const CardListColumn& column = columns[static_cast<std::size_t>(c)];
            const int w = ListColumnWidth(widthTwips, column.widthDivisor, column.minimumWidth);
            // A width of 0 from ListColumnWidth hides the column rather than shrinking it.
            list->setColumnHidden(c, w == 0);
            if (w > 0)
                list->setColumnWidth(c, px(w));
        }
    };
    sizeColumns(m_ingredients, IngredientColumns(), g.ingredients.width);
    sizeColumns(m_outputs, OutputColumns(), g.outputs.width);
    // The kind of a line reads whole ("Комментарий"); the ingredient's column gives up the room.
    const int kindWidth =
        m_ingredients->fontMetrics().horizontalAdvance(QStringLiteral("Комментарий")) + px(120);
    // For example, if the kind needs 100 pixels and column 1 has 80, column 1 grows to 100 and
    // column 2 loses 20, but it is never made narrower than px(2000).
    const int missing = kindWidth - m_ingredients->columnWidth(1);
    if (missing > 0) {
        m_ingredients->setColumnWidth(1, kindWidth);
        m_ingredients->setColumnWidth(2,
                                      std::max(px(2000), m_ingredients->columnWidth(2) - missing));
    }
    // The window takes its own size; the user cannot give it another.
    setFixedSize(px(g.width), px(g.height));
}

void FrmSprav2::Form_Activate() {
    core::EnableFindCommands();
    core::ShowStatusText(QString());
    // Values computed while the window was inactive are written into the TextH boxes under
    // Loading, then cleared, so they are applied once.
    if (!m_computed.empty()) {
        Loading = true;
        for (std::size_t k = 0; k < m_computed.size(); ++k)
            if (QLineEdit* box = TextH(static_cast<int>(k)))
                box->setText(vb::NumberToText(m_computed[k]));
        m_computed.clear();
        Loading = false;
    }
    // The ingredients are refilled on every activation.
    FillIngredientList();
    if (m_recordId == 0)
        return;
    // The record is looked up in the ingredient list when that was the last one edited, otherwise
    // in the outputs.
    core::ListView* list = m_lastEditedIngredient ? m_ingredients : m_outputs;
    selectRowOfId(list, m_recordId);
    list->setFocus(Qt::OtherFocusReason);
}

QAction* FrmSprav2::toolbarButton(const QString& key) const {
    // Gives null until the toolbar is built.
    return m_toolbar ? m_toolbar->findChild<QAction*>(key) : nullptr;
}

QLabel* FrmSprav2::LabelP(int entry) const {
    // An entry outside the loss boxes gives null.
    return entry >= 0 && entry < m_losses.count() ? m_losses.labels[static_cast<std::size_t>(entry)]
                                                  : nullptr;
}

QPushButton* FrmSprav2::Cmd2(int index) const {
    // Any index other than 0 gives the forward button.
    return index == 0 ? m_losses.previous : m_losses.next;
}

QString FrmSprav2::lossText(int entry) const {
    const QLineEdit* box = m_losses.box(entry);
    return box ? box->text() : QString();
}

QString FrmSprav2::weightText() const {
    return m_weight ? m_weight->text() : QString();
}

void FrmSprav2::focusOwnBox(const CardFocus& where) {
    // Only the loss and weight boxes are this window's own; any other target is left alone.
    if (where.box == CardFocus::Box::Loss)
        focusBox(m_losses.box(where.index));
    else if (where.box == CardFocus::Box::Weight)
        focusBox(m_weight);
}

void FrmSprav2::saveAndClose() {
    // A failed save leaves the closing question to ask about the changes.
    Ok_Click();
    close();
}

void FrmSprav2::escape() {
    close();
}

void FrmSprav2::reject() {
    // Esc goes through close so that closeEvent can ask; while closing it does nothing, so close
    // is not entered again.
    if (!m_closing)
        close();
}

void FrmSprav2::handBackClosing() {
    // The category id is handed back only when an entry is chosen, so typed text leaves the
    // previous value.
    if (const FieldCombo* category = Cm1(1); category && category->currentIndex() >= 0)
        handBack().CardCategoryId = category->itemData(category->currentIndex()).toLongLong();
    handBack().CurrentCardId = m_state.cardId;
    handBack().ChangedFlag = m_changedFlag;
}

void FrmSprav2::closeEvent(QCloseEvent* event) {
    // Once closing has started, the event is accepted without asking again.
    if (m_closing) {
        event->accept();
        return;
    }
    // An error on the way keeps the window open with what was typed.
    bool closes = false;
    core::RunGuarded(QStringLiteral("FrmSprav2.Form_QueryUnload"), [&] {
        // Values are handed back before any question, so even a window that stays open has
        // reported them.
        handBackClosing();
        // A title ending in '*' means unsaved edits. Yes closes only after a completed save, No
        // closes without saving, and Cancel keeps the window.
        if (windowTitle().endsWith(QLatin1Char('*'))) {
            const prompt::Answer answer = prompt::question(
                QStringLiteral("Были внесены изменения. Сохранить и закрыть? \"Да\" – сохранить, "
                               "\"Нет\" – не сохранять, \"Отмена\" – не выходить."),
                prompt::Buttons::YesNoCancel, std::nullopt, prompt::Icon::Warning);
            if (answer == prompt::Answer::Yes) {
                Ok_Click();
                if (m_saveCompleted) {
                    Changed = false;
                    handBackClosing();
                    closes = true;
                }
            } else {
                closes = answer == prompt::Answer::No;
            }
            return;
        }
        // An unchanged card, or one with both ingredients and outputs, closes without asking.
        // Otherwise the question names the empty list, ingredients first. For example, a changed
        // card with 3 ingredients and no outputs is asked about its outputs.
        const bool noIngredients = m_ingredients->rowCount() == 0;
        if (!Changed || (!noIngredients && m_outputs->rowCount() > 0)) {
            closes = true;
            return;
        }
        closes = prompt::question(noIngredients ? QStringLiteral("Вы не внесли данные об "
                                                                 "ингредиентах. Закрыть окно?")
                                                : QStringLiteral("Вы не внесли данные о выходах "
                                                                 "блюда. Закрыть окно?"),
                                  prompt::Buttons::YesNo, std::nullopt,
                                  prompt::Icon::Warning) == prompt::Answer::Yes;
        // Changed is cleared when the user agrees, so nothing later treats the card as unsaved.
        if (closes)
            Changed = false;
    });
    // finishClose gets the decision, which stays false when an error was raised on the way.
    finishClose(event, closes);
}

} // namespace editors

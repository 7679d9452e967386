#include "filllist.h"

#include "settingsrow.h"

#include "dbhelpers.h"
#include "listdialogstate.h"
#include "reflistqueries.h"
#include "stockbatchlist.h"
#include "vb/clock.h"
#include "vb/vb.h"

#include <QComboBox>
#include <QListView>
#include <QListWidget>
#include <QStandardItemModel>

#include <cmath>
#include <utility>
#include <vector>

namespace core {

namespace {

// The members of a combo box or a list box that a fill uses.
class ChoiceList {
public:
    virtual ~ChoiceList() = default;
    virtual void clear() = 0;
    virtual void add(const QString& text, std::int64_t data) = 0;
    virtual int count() const = 0;
};

class ComboList final : public ChoiceList {
public:
    explicit ComboList(QComboBox* box) : m_box(box) {}
    void clear() override { m_box->clear(); }
    void add(const QString& text, std::int64_t data) override {
        m_box->addItem(text, QVariant::fromValue<qlonglong>(data));
    }
    int count() const override { return m_box->count(); }

private:
    QComboBox* m_box;
};

class ListWidgetList final : public ChoiceList {
public:
    explicit ListWidgetList(QListWidget* box) : m_box(box) {}
    void clear() override { m_box->clear(); }
    void add(const QString& text, std::int64_t data) override {
        auto* item = new QListWidgetItem(text, m_box);
        item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(data));
    }
    int count() const override { return m_box->count(); }

private:
    QListWidget* m_box;
};

using Entries = std::vector<std::pair<QString, std::int64_t>>;

bool StockKeepingOn() {
    return SettingsRow::read().VestSkl;
}

// The entries of a fixed kind, or nothing when the kind is not fixed.
std::optional<Entries> FixedEntries(int kind) {
    const auto s = [](const char* t) { return QString::fromUtf8(t); };
    switch (kind) {
    case 5:
        return Entries{
            {s("час."), 1}, {s("сут."), 2}, {s("нед."), 3}, {s("мес."), 4}, {s("г."), 5}};
    case 16:
        return Entries{{s("Администратор"), 0}, {s("Оператор"), 1}, {s("Пользователь"), 2}};
    case 20: {
        Entries e{{s("категориям блюд"), 1}};
        if (SettingsRow::read().eatings)
            e.emplace_back(s("приемам пищи"), 2);
        return e;
    }
    case 25:
        return Entries{{s("целых (1)"), 1},
                       {s("десятых (1,5)"), 2},
                       {s("сотых (1,55)"), 3},
                       {s("тысячных (1,555)"), 4}};
    case 29:
        return Entries{{s("Вперед"), 0}, {s("Назад"), 1}};
    case 32:
        return Entries{{s("Основная"), 1}};
    case 40:
        return Entries{{s("Все"), 0}, {s("Недостаток"), 1}, {s("В достатке"), 2}};
    case 44:
        return Entries{{s("По приемам пищи"), 0}, {s("По категориям блюд"), 1}};
    case 101:
        return Entries{{s("Меню-требование №299"), 1},
                       {s("Меню-требование №299-мех"), 0},
                       {s("Меню-требование по ОКУД 0504202"), 2}};
    case 102: {
        Entries e;
        for (int d = 1; d <= 31; ++d)
            e.emplace_back(QString::number(d), d);
        return e;
    }
    case 103: {
        const char* months[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
        Entries e;
        for (int m = 0; m < 12; ++m)
            e.emplace_back(s(months[m]), m);
        return e;
    }
    case 250:
        return Entries{{s("СанПиН 2.3/2.4.3590-20"), 3},
                       {s("СанПиН 2.3/2.4.3590-20 (ред. 23г)"), 4}};
    case 251:
        return Entries{{s("Детский сад"), 0}, {s("Школа"), 1}};
    case 252:
        if (StockKeepingOn())
            return Entries{{s("По последней поставке"), 0},
                           {s("По плановой цене продуктов"), 1},
                           {s("По плановой цене тех.карт"), 2}};
        return Entries{{s("По плановой цене продуктов"), 0}, {s("По плановой цене тех.карт"), 1}};
    case 253:
        return Entries{{s("Осенне-зимний"), 1},  {s("Весенне-летний"), 2}, {s("Весенний"), 3},
                       {s("Летний"), 4},         {s("Зимний"), 5},         {s("Осенний"), 6},
                       {s("Зимне-весенний"), 7}, {s("Летне-осенний"), 8}};
    case 254:
        if (StockKeepingOn())
            return Entries{{s("По последней поставке"), 0}, {s("По плановой цене продуктов"), 1}};
        return Entries{{s("По плановой цене продуктов"), 0}};
    case 255:
        return Entries{{s("Брутто"), 0}, {s("Нетто"), 1}, {s("Брутто/Нетто"), 2}};
    default:
        return std::nullopt;
    }
}

// The number a key field's text begins with, as a whole number; 0 when it begins with none.
std::int64_t KeyNumber(const db::Value& v) {
    if (v.isNull())
        return 0;
    if (v.type() == db::Value::Type::Integer)
        return v.toInt64();
    const double n = v.type() == db::Value::Type::Real ? v.toDouble() : vb::Val(v.toString());
    if (!std::isfinite(n) || std::fabs(n) > 9.2e18)
        return 0;
    return static_cast<std::int64_t>(vb::Round(n, 0));
}

// Adds one entry per row of the query, in row order.
void AddRows(ChoiceList& list, const ReferenceListQuery& query) {
    db::Database* database = CurrentDatabase();
    if (query.sql.isEmpty() || !database)
        return;
    db::RowSet rows;
    try {
        rows = database->query(query.sql, query.params);
    } catch (const std::exception& e) {
        LogSwallowedError(QStringLiteral("FillList"), e);
        return;
    }
    constexpr int MaxRows = 1000001;
    int n = 0;
    for (const db::Row& row : rows) {
        if (n++ >= MaxRows)
            break;
        if (!row.has(query.textField))
            continue;
        const std::int64_t data = row.has(query.idField) ? KeyNumber(row.value(query.idField)) : 0;
        list.add(row.value(query.textField).toString(), data);
    }
}

// The stock batches of today, read once; nothing when they cannot be read.
std::optional<StockBatchList> ReadStockBatches() {
    db::Database* database = CurrentDatabase();
    if (!database)
        return std::nullopt;
    try {
        return StockBatchList::read(*database, vb::Clock::today());
    } catch (const std::exception& e) {
        LogSwallowedError(QStringLiteral("FillList"), e);
        return std::nullopt;
    }
}

void Fill(ChoiceList& list, int kind, bool keepItems, std::int64_t firstId, bool useExtra,
          std::int64_t secondId, const ListCondition& extraCondition) {
    if (!keepItems)
        list.clear();
    if (kind == StockBatchesList) {
        // Added entry by entry only where a box keeps other entries too.
        if (const auto batches = ReadStockBatches())
            for (int row = 0; row < batches->size(); ++row)
                list.add(batches->text(row), batches->batchId(row));
        return;
    }
    if (const auto fixed = FixedEntries(kind)) {
        for (const auto& [text, data] : *fixed)
            list.add(text, data);
        return;
    }
    if (kind == -1)
        return;
    const auto query = useExtra ? ReferenceListSql(kind, firstId, secondId, extraCondition)
                                : ReferenceListSql(kind, firstId, 0, {});
    if (kind == 26 && listState().AddAllStorages)
        list.add(QStringLiteral("Все склады"), 0);
    if (query)
        AddRows(list, *query);
}

// A fill is no choice of the user: no change signal, and a box that had no entry chosen
// has none afterwards (Qt would choose the first entry added).
template <class Filler> void FillCombo(QComboBox* box, bool keepItems, Filler fill) {
    if (!box)
        return;
    const QSignalBlocker block(box);
    // A box that showed the stock batches gets a list of entries again.
    if (!qobject_cast<QStandardItemModel*>(box->model())) {
        box->setModel(new QStandardItemModel(box));
        keepItems = false;
    }
    const int before = keepItems ? box->currentIndex() : -1;
    ComboList list(box);
    fill(list);
    if (box->currentIndex() != before)
        box->setCurrentIndex(before);
    if (!keepItems && box->isEditable())
        box->setEditText(QString());
}

// The box reads the batches from a model of its own, an entry's text only when it shows it:
// its size and its open list must never measure every entry.
void ShowStockBatches(QComboBox* box) {
    const QSignalBlocker block(box);
    auto batches = ReadStockBatches();
    box->setModel(
        batches ? static_cast<QAbstractItemModel*>(new StockBatchModel(std::move(*batches), box))
                : new QStandardItemModel(box));
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto* view = qobject_cast<QListView*>(box->view()))
        view->setUniformItemSizes(true);
    box->setCurrentIndex(-1);
    if (box->isEditable())
        box->setEditText(QString());
}

} // namespace

void FillList(QComboBox* box, int kind, bool keepItems, std::int64_t firstId, bool useExtra,
              std::int64_t secondId, const ListCondition& extraCondition) {
    if (box && kind == StockBatchesList && !keepItems) {
        ShowStockBatches(box);
        return;
    }
    FillCombo(box, keepItems, [&](ChoiceList& list) {
        Fill(list, kind, keepItems, firstId, useExtra, secondId, extraCondition);
    });
}

void FillList(QListWidget* box, int kind, bool keepItems, std::int64_t firstId, bool useExtra,
              std::int64_t secondId, const ListCondition& extraCondition) {
    if (!box)
        return;
    const QSignalBlocker block(box);
    ListWidgetList list(box);
    Fill(list, kind, keepItems, firstId, useExtra, secondId, extraCondition);
}

std::int64_t ItemData(const QComboBox* box, int position) {
    if (!box || position < 0 || position >= box->count())
        return 0;
    return box->itemData(position).toLongLong();
}

std::int64_t ChosenItemData(const QComboBox* box, std::int64_t noChoice) {
    if (!box || box->currentIndex() < 0)
        return noChoice;
    return ItemData(box, box->currentIndex());
}

int FindItemData(const QComboBox* box, std::int64_t value) {
    if (!box)
        return -1;
    if (const auto* choices = dynamic_cast<const SearchableChoices*>(box->model()))
        return choices->firstWithKey(value);
    for (int i = 0; i < box->count(); ++i)
        if (ItemData(box, i) == value)
            return i;
    return -1;
}

bool SelectItemData(QComboBox* box, std::int64_t value) {
    const int at = FindItemData(box, value);
    if (at < 0)
        return false;
    box->setCurrentIndex(at);
    return true;
}

} // namespace core

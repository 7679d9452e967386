#pragma once

#include "reflistqueries.h"

#include <QString>

#include <cstdint>

class QComboBox;
class QListWidget;

namespace core {

// The stock batches of today with their balances (StockBatchList).
constexpr int StockBatchesList = 15;

// Fills a choice box with a list kind: one of the fixed lists built into the program
// (5, 16, 20, 25, 29, 32, 40, 44, 101 to 103, 250 to 255), the stock batches or the rows
// of a reference list (ReferenceListSql). Every entry carries its code or row key as item
// data (Qt::UserRole). The box is cleared first unless keepItems is set; no entry is
// selected. A combo box shows the stock batches through a model that makes an entry's text
// only when it is shown (StockBatchModel). firstId, and with useExtra the secondId and
// extraCondition, are handed to the reference-list query. Nothing is reported: a query that fails
// leaves the list as it stands.
void FillList(QComboBox* box, int kind, bool keepItems = false, std::int64_t firstId = 0,
              bool useExtra = false, std::int64_t secondId = 0,
              const ListCondition& extraCondition = {});
void FillList(QListWidget* box, int kind, bool keepItems = false, std::int64_t firstId = 0,
              bool useExtra = false, std::int64_t secondId = 0,
              const ListCondition& extraCondition = {});

// Item data of the entry at a position, 0 when it has none.
std::int64_t ItemData(const QComboBox* box, int position);
// The position of the first entry whose item data equals the value, -1 for none.
int FindItemData(const QComboBox* box, std::int64_t value);
// Item data of the chosen entry, or noChoice when none is chosen.
std::int64_t ChosenItemData(const QComboBox* box, std::int64_t noChoice = -1);
// Selects the first entry whose item data equals the value; answers whether one did.
bool SelectItemData(QComboBox* box, std::int64_t value);

} // namespace core

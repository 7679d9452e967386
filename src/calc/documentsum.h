#pragma once

#include <cstdint>

namespace calc {

// Window modes of the stock documents whose head keeps the total of its lines.
namespace documentmode {
constexpr int Expense = 22;
constexpr int Receipt = 24;
constexpr int WriteOff = 25;
constexpr int SupplierOrder = 28;
constexpr int DayMenu = 11;
} // namespace documentmode

// Recomputes the head's sum of a stock document from its lines, rounded to the program's
// decimals; a document without lines gets an empty sum. A day menu, or a mode that is no
// stock document, is left alone.
void UpdateDocumentSum(int windowMode, std::int64_t documentId);

} // namespace calc

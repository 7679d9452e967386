#pragma once

#include <QString>
#include <QStringList>

// A long text of SELECT statements joined by "union all", cut into parts that a reader
// runs one after the other: each part is a run of whole statements, closed once it has
// grown past the limit.
namespace stock {

constexpr int UnionPartLimit = 7300;

// The parts of the text, in order; the counter is raised by one for every part. A text of
// at most the limit is one part, unchanged; an empty text has none. The text is cut only
// where "union all" stands in lower case.
QStringList SplitUnionQuery(const QString& text, long& counter);

} // namespace stock

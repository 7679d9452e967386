#pragma once

#include "fieldlayout.h"
#include "recordquery.h"

#include "db/rowset.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace editors {

// The state the editor's loading leaves and its commands read, under the names the rest
// of the program's code knows them by. The layout's eight arrays come first.
struct RecordEditorState : FieldLayout {
    int EditorMode = 0;
    // The query of the edited row, kept for the OK command, and the row it read: empty for
    // a new row (modes 45 and 46 read theirs for a new row too). Mode 46 replaces it with
    // the line's rows.
    RecordQuery RecordSql;
    db::RowSet EditedRow;
    // The owning record of a new row (the product group of a new product, the card of a
    // new output); the reactions also use it and the next two as their work rows.
    db::RowSet ParentRow;
    db::RowSet WorkRow;
    db::RowSet MenuTypeRow;
    QDate DocumentDate;
    QString RecordTitle;
    bool Modified = false;
    bool Loading = false;
    bool SaveFailed = false;
    // The kind of a recipe line, and the dish switch of the fryer-fat journal.
    bool IsCardLine = false;
    bool IsCommentLine = false;
    bool IsDishLine = false;
    // Mode 19: the product last handled, as its id in text.
    QString LastProductChoice;
    // Mode 6: the dish chosen when the plan lists are rebuilt.
    std::int64_t ChosenDishId = 0;
    // Mode 11: the number of eaters first read for the position, and whether it was read.
    std::int64_t InitialQuantity = 0;
    bool InitialQuantityRead = false;
    // Recorded at the end of loading for the OK command: the variant box and the main
    // line of a recipe line (mode 4), the product group's position of a food norm (mode 8).
    bool LoadedIsVariant = false;
    std::int64_t LoadedMainCardId = 0;
    std::int64_t LoadedGroupIndex = -1;
    // The grouping of the menu type in work: 1 by dish categories, 2 by meals.
    int MenuTypeStatus = 0;
    // The shares of the rows of a menu-requirement line in its four quantities (kol,
    // kolv, kolN, kolNv) when every type of eater is edited together, and the number of
    // eaters last computed.
    std::array<std::vector<double>, 4> RequirementLineShares;
    int RequirementEaterCount = 0;
    // The print option the caller wanted ticked; cleared at the end of loading.
    int PrintChoicePreset = 0;
};

} // namespace editors

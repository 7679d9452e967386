// The list of technological equipment by rooms (window mode 65 and the end of the HACCP
// documents).
#include "registerprints.h"

#include "printcells.h"

#include "core/dbhelpers.h"
#include "core/printfinish.h"
#include "core/statustext.h"
#include "prompt/prompt.h"

namespace reports {

const QString EquipmentTemplate =
    QStringLiteral("Перечень технологического оборудования (шаблон).xlsx");

void PrintEquipmentList() {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return;
    // Rows are grouped by room name and then room id, with the equipment in name order inside each
    // room. The LEFT JOINs keep journal rows whose room or equipment is missing, giving null
    // values for them.
    const db::RowSet rows = database->query(QStringLiteral(
        "SELECT r.Name AS room, o.Naim AS naim, o.Marka AS marka, j.Prim AS prim "
        "FROM ROOM_JUR AS j LEFT JOIN ROOM AS r ON r.idRoom = j.idRoom "
        "LEFT JOIN OBORUDOV AS o ON o.idObor = j.idObor ORDER BY r.Name, r.idRoom, o.Naim"));
    // An empty journal gets a warning and no workbook is made.
    if (rows.isEmpty()) {
        prompt::warning(QStringLiteral("Справочник пуст. Печать невозможна."));
        return;
    }
    core::ShowStatusText(QStringLiteral("Идет создание печатной формы справочника."));
    office::Workbook book = StartWorkbook(core::TemplatePath(EquipmentTemplate), true);
    office::Sheet& sheet = book.activeSheet();
    const db::Value organisation =
        core::LookupValue(QStringLiteral("SELECT Naim FROM INF"), QStringLiteral("Naim"));
    // Row 2 takes the organisation's name, flattened to one line, and only when that name is not
    // empty.
    if (!organisation.toString().isEmpty())
        sheet.setValue(2, 1, OneLine(organisation.toString()));
    // r starts at 3, so the first data row is 4, and column 1 numbers the rows from 1.
    int r = 3;
    QString room;
    for (const db::Row& row : rows) {
        ++r;
        sheet.setValue(r, 1, static_cast<double>(r - 3));
        // The room name is written on the first row and wherever it differs from the previous
        // row's name, so each room's name shows once above its group. Rooms are compared by name.
        if (r == 4 || row.at(0).toString() != room)
            WriteStored(sheet, r, 2, row.at(0));
        room = row.at(0).toString();
        // Columns 3 to 5 take the equipment name, its mark and the note.
        for (int c = 1; c <= 3; ++c)
            WriteStored(sheet, r, c + 2, row.at(c));
    }
    Frame(sheet, 4, 1, r, 5);
    FinishPrint(book, QStringLiteral("Перечень технологического оборудования"),
                EndTextsOf(QStringLiteral("справочника")));
}

} // namespace reports

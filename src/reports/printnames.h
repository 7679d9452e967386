#pragma once

#include <QString>

// The names of the reference-book prints by window mode: the print name, how many list
// columns go into the sheet, whether the sheet numbers its rows, and the words and template
// names made from them.
namespace reports {

struct ModePrint {
    QString name;         // "" for modes without a print of their own
    int columnCount = 0;  // list columns copied into the sheet
    int numberColumn = 0; // 1 when sheet column 1 holds the running number
};

ModePrint PrintOfMode(int mode);

// The document journals: day menus, expenses, receipts, write-offs, orders.
bool IsJournalMode(int mode);
// "журнала документов" or "справочника".
QString PrintKindWord(int mode);
// "Журнал документов Приход (шаблон)", "Справочник Типы меню (шаблон)".
QString TemplateBaseName(int mode);
// The file stem before the free number: "Журнал документов Приход", "Справочник Валюты".
QString PrintStem(int mode);

// The four end texts of a print of the kind word ("справочника", "журнала документов").
struct EndTexts {
    QString savedMessage; // holds %1 for the file name
    QString savedStatus;
    QString unsavedMessage;
    QString unsavedStatus;
};
EndTexts EndTextsOf(const QString& kindWord);

} // namespace reports

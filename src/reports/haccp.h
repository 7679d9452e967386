#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The HACCP documents of the organisation, made from the word-processor templates in
// "Шаблоны/Шаблоны ХАССП": the markers "<ДОО>", "<ФИОЗавДОО>" and "<ДатаТек>" are filled from
// the settings row and the document is saved under a free name in "Документы" and shown.
namespace reports {

// The templates a button of the HACCP window makes, in order: 0 to 4, 6 and 7 one each, 8 all
// seven; 5 (the equipment list) none.
QStringList HaccpTemplates(int index);
// The folder of the templates under "Шаблоны".
QString HaccpTemplateFolder();

// The director's initials and surname: "И.О.Фамилия"; a null part is left out with its point.
QString DirectorInitials(const std::optional<QString>& firstName,
                         const std::optional<QString>& patronymic,
                         const std::optional<QString>& surname);
// A value as the documents get it: each CR LF pair one line break.
QString HaccpValue(const QString& text);

// Makes the documents of the button, with the messages and statuses of the run.
void GenerateHaccpDocuments(int index);

} // namespace reports

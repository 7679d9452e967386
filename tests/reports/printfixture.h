#pragma once

#include "bookfixture.h"

#include "office/documentopener.h"
#include "office/docxtemplate.h"
#include "office/workbook.h"
#include "reports/referenceinput.h"

#include <QStringList>

// A print test: the book fixture with "Документы" made, the templates written into
// "Шаблоны", documents opened for nobody, the status texts and the shown files recorded.
class PrintTest : public BookTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the template of that path under "Шаблоны" (false when there is none).
    bool writeTemplate(const QString& relativePath);
    // The files of "Документы", by name.
    QStringList documents() const;
    office::Workbook printed(const QString& fileName) const;
    QString documentText(const QString& fileName) const;

    // A list snapshot: captions "" ... "id", rows given by their readable cells (the key
    // column and the id are added), the selected positions.
    static reports::ListSnapshot list(const QStringList& captions,
                                      const std::vector<QStringList>& rows,
                                      std::vector<int> selected = {});

    QStringList m_status;
    QStringList m_shown;
    office::DocumentOpener m_previousOpener;
};

#pragma once

#include "sheetimport.h"
#include "sheetprofiles.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace core {
class ListView;
}

namespace exchange {

// What the reference-book window hands to the spreadsheet import it opens.
struct ImportWindowRequest {
    int mode = 0;
    // The store that receives the stock remainders.
    std::int64_t storeId = 0;
    // The norm group chosen in the window's filter, given to norm rows without one; empty
    // when none is chosen.
    QString chosenGroup;
};

// The workbook the user chose in the file dialog and the file type chosen there (from 1).
struct ChosenWorkbook {
    QString path;
    int filterIndex = 1;
};
// Shows the file dialog in the folder with the file type; nothing when it is cancelled.
using WorkbookChooser =
    std::function<std::optional<ChosenWorkbook>(const QString& folder, int filterIndex)>;
// Replaces the file dialog (tests answer it); an empty chooser puts the dialog back.
void SetWorkbookChooser(WorkbookChooser chooser);

// "Импорт данных": the rows of one sheet of a workbook, read into a list by the captions of
// the mode's profile, checked ("Проверка") and added to the mode's table ("OK"). Load()
// asks for the workbook and reads it; when it answers false the window has nothing to show
// (cancelled, no profile, an unreadable workbook) and has told the user why. The sort of
// the list's columns is kept for the whole run of the program.
class frmImport : public QDialog {
public:
    explicit frmImport(const ImportWindowRequest& request, QWidget* parent = nullptr);

    bool Form_Load();

    void CheckIt_Click();
    void OKButton_Click();
    void CancelButton_Click();
    void Комманда2_Click();
    // A click on list column c, counted from 1 (1 is the hidden sort column).
    void Спр_ColumnClick(int column);

    core::ListView* list() const { return m_list; }
    QLabel* label() const { return m_label; }
    const ImportProfile& profile() const { return m_profile; }
    // Whether the last import wrote its rows (the window has then closed).
    bool imported() const { return m_imported; }

private:
    std::optional<ChosenWorkbook> chooseWorkbook();
    bool readWorkbook(const QString& path);
    void prepareList();
    void fillList(std::vector<QStringList> rows);
    std::vector<ImportRow> rowsAsShown() const;
    void removeMarkedRows(const std::vector<ImportRow>& rows);

    ImportWindowRequest m_request;
    ImportProfile m_profile;
    bool m_imported = false;
    core::ListView* m_list;
    QLabel* m_label;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_check;
    QPushButton* m_help;
};

// Opens the import for the mode of the reference-book window and shows it modally over the
// parent; answers whether rows were imported.
bool ShowSpreadsheetImport(const ImportWindowRequest& request, QWidget* parent = nullptr);

} // namespace exchange

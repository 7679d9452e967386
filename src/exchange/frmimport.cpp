/*
 * Runs the spreadsheet import window: a workbook's sheet is read into a list, checked, and written
 * to the database. ShowSpreadsheetImport creates the window and calls Form_Load, which builds the
 * import profile for the request's mode, gets a file from the test chooser or a file dialog, sets
 * the list's columns and reads the sheet's rows into it. The list holds a hidden key column 0
 * followed by one column per profile column. Check and OK both take the rows in the order shown;
 * Check drops the rows CheckImportRows marks, and OK hands them to ImportSheetRows and closes on
 * success.
 */
#include "frmimport.h"

#include "sheetrows.h"

#include "core/actionlog.h"
#include "core/dbhelpers.h"
#include "core/heapdialog.h"
#include "core/listdialogstate.h"
#include "core/listview.h"
#include "core/listviewhelpers.h"
#include "core/statustext.h"
#include "core/unexpectederror.h"
#include "office/officeerror.h"
#include "office/workbook.h"
#include "prompt/prompt.h"
#include "settings/appsettings.h"
#include "settings/datafolder.h"
#include "vb/vberror.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace exchange {

namespace {

// The list's minimum size; its width is also the base for column widths, e.g. a width divisor of 4
// gives a column of 180.
constexpr int kListWidth = 720;
constexpr int kListHeight = 360;
// A sheet of more rows than this shows its reading in a progress bar.
constexpr int kRowsWorthProgress = 2000;

// Keys in the user section: the folder of the last chosen workbook and the 1-based index of its
// file filter.
const QString kFolderKey = QStringLiteral("frmImpFile");
const QString kFilterKey = QStringLiteral("frmImpFltr");

QStringList FileFilters() {
    return {QStringLiteral("Таблица Microsoft Excel (*.xlsx *.xls)"),
            QStringLiteral("Книга Excel (*.xlsx)"), QStringLiteral("Книга Excel 97-2003 (*.xls)")};
}

// Empty unless SetWorkbookChooser filled it; once set, it replaces the file dialog for every later
// window.
WorkbookChooser& Chooser() {
    static WorkbookChooser chooser;
    return chooser;
}

std::optional<ChosenWorkbook> FileDialog(QWidget* parent, const QString& folder, int filterIndex) {
    const QStringList filters = FileFilters();
    // Over the window that opened the import, never hidden behind the main window.
    core::HeapDialog<QFileDialog> dialog(parent, QStringLiteral("Импорт"), folder);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilters(filters);
    // The stored index is 1-based; one beyond the list, such as 5, falls back to the first filter.
    dialog->selectNameFilter(filters.value(filterIndex - 1, filters.first()));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    ChosenWorkbook chosen;
    chosen.path = dialog->selectedFiles().value(0);
    // indexOf gives -1 for an unknown filter, which becomes 0 here and is raised to 1 below.
    chosen.filterIndex = static_cast<int>(filters.indexOf(dialog->selectedNameFilter())) + 1;
    if (chosen.filterIndex < 1)
        chosen.filterIndex = 1;
    return chosen;
}

// The sort of the list, kept from one opening of the window to the next.
core::ListSortState& SortState() {
    static core::ListSortState state;
    return state;
}

// The message of an office error, the description of a runtime error, or else the local 8-bit
// what() text.
QString ErrorText(const std::exception& e) {
    if (const auto* office = dynamic_cast<const office::OfficeError*>(&e))
        return office->message();
    if (const auto* runtime = dynamic_cast<const vb::RuntimeError*>(&e))
        return runtime->description();
    return QString::fromLocal8Bit(e.what());
}

QString ImportedText(const SheetImportOutcome& outcome) {
    QString text = QStringLiteral("Импортировано строк: %1.").arg(outcome.added);
    // Refused rows add a second line, e.g. 2 refused rows with reasons "a" and "b" give "Не
    // записано строк: 2. Причина: a; b."
    if (outcome.refused > 0)
        text += QStringLiteral("\nНе записано строк: %1. Причина: %2.")
                    .arg(outcome.refused)
                    .arg(outcome.reasons.join(QStringLiteral("; ")));
    return text;
}

} // namespace

void SetWorkbookChooser(WorkbookChooser chooser) {
    Chooser() = std::move(chooser);
}

frmImport::frmImport(const ImportWindowRequest& request, QWidget* parent)
    : QDialog(parent), m_request(request) {
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("Импорт данных"));
    setModal(true);
    m_list = new core::ListView(this);
    m_list->setObjectName(QStringLiteral("Спр"));
    // The import takes only the selected rows when there are two or more.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setMinimumSize(kListWidth, kListHeight);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setWordWrap(true);
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromUtf8(name));
        // No button becomes the default on gaining focus, so Enter does not trigger one.
        b->setAutoDefault(false);
        return b;
    };
    m_check = button("CheckIt", QStringLiteral("Проверка"));
    m_ok = button("OKButton", QStringLiteral("OK"));
    m_cancel = button("CancelButton", QStringLiteral("Отмена"));
    m_help = button("Комманда2", QStringLiteral("Помощь"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_help);
    buttons->addStretch(1);
    buttons->addWidget(m_check);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_label);
    layout->addLayout(buttons);

    core::ConnectCommand(m_check, &QPushButton::clicked, this, QStringLiteral("CheckIt_Click"),
                         [this] { CheckIt_Click(); });
    core::ConnectCommand(m_ok, &QPushButton::clicked, this, QStringLiteral("OKButton_Click"),
                         [this] { OKButton_Click(); });
    core::ConnectCommand(m_cancel, &QPushButton::clicked, this,
                         QStringLiteral("CancelButton_Click"), [this] { CancelButton_Click(); });
    core::ConnectCommand(m_help, &QPushButton::clicked, this, QStringLiteral("Комманда2_Click"),
                         [this] { Комманда2_Click(); });
    // Header sections are 0-based while Спр_ColumnClick takes them plus one, so the hidden key
    // column arrives as 1.
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int section) {
        core::RunGuarded(QStringLiteral("Спр_ColumnClick"),
                         [this, section] { Спр_ColumnClick(section + 1); });
    });
}

bool frmImport::Form_Load() {
    db::Database* database = core::CurrentDatabase();
    // No open database is handled like a mode without a profile; the profile is settled before any
    // file is asked for, so an unsupported mode shows no file dialog.
    const auto profile = database ? BuildImportProfile(m_request.mode, *database) : std::nullopt;
    if (!profile) {
        prompt::warning(QStringLiteral("Для этого справочника импорт из электронной таблицы "
                                       "не предусмотрен."));
        return false;
    }
    m_profile = *profile;
    const auto chosen = chooseWorkbook();
    if (!chosen)
        return false;
    prepareList();
    return readWorkbook(chosen->path);
}

std::optional<ChosenWorkbook> frmImport::chooseWorkbook() {
    const QString folder =
        settings::GetSetting(settings::SectionUser, kFolderKey, settings::dataFolder());
    bool number = false;
    // A stored filter that is not a number, or is below 1, becomes 1.
    int filter = settings::GetSetting(settings::SectionUser, kFilterKey, QStringLiteral("1"))
                     .trimmed()
                     .toInt(&number);
    if (!number || filter < 1)
        filter = 1;
    const WorkbookChooser& chooser = Chooser();
    const auto chosen =
        chooser ? chooser(folder, filter) : FileDialog(parentWidget(), folder, filter);
    if (!chosen)
        return std::nullopt;
    // A path of blanks only counts as no file; a cancelled choice already returned nothing above
    // and shows no message.
    if (chosen->path.trimmed().isEmpty()) {
        prompt::warning(QStringLiteral("Не было выбрано имя файла."));
        return std::nullopt;
    }
    // The folder and filter are saved before the workbook is opened, so they are kept even when
    // reading it fails.
    settings::SaveSetting(settings::SectionUser, kFolderKey,
                          QFileInfo(chosen->path.trimmed()).absolutePath());
    settings::SaveSetting(settings::SectionUser, kFilterKey, QString::number(chosen->filterIndex));
    return chosen;
}

void frmImport::prepareList() {
    std::vector<core::ListColumn> columns{{QStringLiteral("Сортировка"), 0}};
    for (const ImportColumn& c : m_profile.columns)
        columns.push_back({c.ColumnCaption, c.ColumnAlignment});
    core::SetListColumns(m_list, columns);
    // Column 0 holds the hidden sort key, so profile column k shows at k + 1; a divisor of 0 or
    // below hides that column.
    m_list->setColumnHidden(0, true);
    for (std::size_t k = 0; k < m_profile.columns.size(); ++k) {
        const double divisor = m_profile.columns[k].ColumnWidthDivisor;
        const int column = static_cast<int>(k) + 1;
        if (divisor > 0)
            m_list->setColumnWidth(column, static_cast<int>(kListWidth / divisor));
        else
            m_list->setColumnHidden(column, true);
    }
}

bool frmImport::readWorkbook(const QString& path) {
    try {
        office::Workbook book = office::Workbook::open(path.trimmed());
        const office::Sheet* sheet = ImportSheet(book, m_profile.mode);
        if (!sheet) {
            prompt::warning(QStringLiteral("Импорт возможен только со вкладки \"По приходам\"."));
            return false;
        }
        std::unique_ptr<QProgressDialog> progress;
        // The progress window is made only on the first report with a total of at least
        // kRowsWorthProgress rows and appears after 300 ms; resetting it after the read closes it.
        SheetRows read = ReadImportRows(*sheet, m_profile, [&](int done, int total) {
            if (total < kRowsWorthProgress)
                return;
            if (!progress) {
                progress = std::make_unique<QProgressDialog>(
                    QStringLiteral("Идет чтение строк из книги."), QString(), 0, total);
                progress->setWindowTitle(QStringLiteral("Импорт данных"));
                progress->setWindowModality(Qt::ApplicationModal);
                progress->setMinimumDuration(300);
            }
            progress->setValue(done);
        });
        progress.reset();
        FillEmptyGroups(read.rows, m_profile, m_request.chosenGroup);
        // The count is taken before the rows are moved into the list, which leaves read.rows
        // unusable.
        const int count = static_cast<int>(read.rows.size());
        fillList(std::move(read.rows));
        m_label->setText(QStringLiteral("Строк: %1. Требуется проверка качества данных. Нажмите "
                                        "кнопку \"Проверка\".")
                             .arg(count));
        core::ShowStatusText(QStringLiteral("Данные загружены в окно диалога."));
        return true;
    } catch (const office::OfficeError& e) {
        // A file that is no workbook, a damaged one or one beyond what the program reads:
        // foreseen, and told in the reader's own words.
        prompt::warning(e.message());
        return false;
    } catch (const std::exception& e) {
        prompt::warning(QStringLiteral("Произошла непредвиденная ошибка: ") + ErrorText(e));
        return false;
    }
}

void frmImport::fillList(std::vector<QStringList> rows) {
    const std::size_t width = m_profile.columns.size() + 1;
    // Cells go row by row, width per row: an empty key cell, then one cell per profile column, so
    // each read row must carry at least that many cells.
    core::ListRows fill = m_list->listModel()->takeRows();
    fill.rows.resize(rows.size());
    fill.cells.reserve(rows.size() * width);
    for (QStringList& cells : rows) {
        fill.cells.emplace_back();
        for (std::size_t k = 0; k + 1 < width; ++k)
            fill.cells.push_back(std::move(cells[static_cast<qsizetype>(k)]));
    }
    m_list->listModel()->setRows(std::move(fill));
    m_list->setVisible(true);
}

std::vector<ImportRow> frmImport::rowsAsShown() const {
    const core::ListModel* model = m_list->listModel();
    const int columns = static_cast<int>(m_profile.columns.size());
    // One entry per visible row in view order; sourceRow maps each to the model row its cells are
    // read from, skipping the key column.
    std::vector<ImportRow> rows(static_cast<std::size_t>(m_list->rowCount()));
    for (int v = 0; v < m_list->rowCount(); ++v) {
        ImportRow& row = rows[static_cast<std::size_t>(v)];
        const int source = m_list->sourceRow(v);
        for (int k = 0; k < columns; ++k)
            row.cells << model->text(source, k + 1);
    }
    // Selected rows are marked by their row in the view, which matches the vector's order.
    for (const QModelIndex& index : m_list->selectionModel()->selectedRows())
        rows[static_cast<std::size_t>(index.row())].selected = true;
    return rows;
}

void frmImport::removeMarkedRows(const std::vector<ImportRow>& rows) {
    core::ListModel* model = m_list->listModel();
    // rows is in view order as rowsAsShown built it, so each marked entry is mapped back to its
    // model row; the list must not be re-sorted in between.
    std::vector<bool> removed(static_cast<std::size_t>(model->rowCount()), false);
    for (std::size_t v = 0; v < rows.size(); ++v)
        if (rows[v].remove)
            removed[static_cast<std::size_t>(m_list->sourceRow(static_cast<int>(v)))] = true;
    const int width = model->columnCount();
    core::ListRows kept;
    // Kept rows are rebuilt in model order with every cell, the key column included.
    for (int r = 0; r < model->rowCount(); ++r) {
        if (removed[static_cast<std::size_t>(r)])
            continue;
        kept.rows.push_back(model->row(r));
        for (int c = 0; c < width; ++c)
            kept.cells.push_back(model->text(r, c));
    }
    model->setRows(std::move(kept));
}

void frmImport::CheckIt_Click() {
    core::ShowStatusText(QStringLiteral("Идет проверка данных."));
    std::vector<ImportRow> rows = rowsAsShown();
    // The returned count is shown as the rows to add; the rows CheckImportRows marked for removal
    // are dropped next.
    const int count = CheckImportRows(*core::CurrentDatabase(), m_profile, rows);
    removeMarkedRows(rows);
    m_label->setText(QStringLiteral("Строк к добавлению: %1").arg(count));
    core::ShowStatusText(QStringLiteral("Проверка завершена."));
    m_list->setFocus();
}

void frmImport::OKButton_Click() {
    core::WriteLog(QStringLiteral("Импорт данных"));
    core::ShowStatusText(QStringLiteral("Идет импорт данных."));
    SheetImportOutcome outcome;
    try {
        // The rows are taken fresh from the list, so rows dropped by the check are not sent.
        outcome =
            ImportSheetRows(*core::CurrentDatabase(), m_profile, m_request.storeId, rowsAsShown());
    } catch (const std::exception& e) {
        // Nothing was written; the rows stay in the window for another try.
        core::ShowStatusText(QString());
        prompt::warning(QStringLiteral("Импорт не выполнен, в базу данных ничего не записано: ") +
                        ErrorText(e));
        core::WriteLog(QStringLiteral("Окончание Импорт данных"));
        return;
    }
    // The window is closed before the result is shown, and imported() reports true from here on.
    m_imported = true;
    accept();
    prompt::information(ImportedText(outcome));
    core::ShowStatusText(QStringLiteral("Импорт завершен."));
    core::WriteLog(QStringLiteral("Окончание Импорт данных"));
}

void frmImport::CancelButton_Click() {
    reject();
}

void frmImport::Комманда2_Click() {
    if (const auto& openManual = core::listState().OpenHelpManual)
        openManual();
}

void frmImport::Спр_ColumnClick(int column) {
    if (column < 2)
        return;
    // SortState keeps the sort between openings of the window and decides from the clicked column
    // whether it descends.
    const bool descending = SortState().click(column);
    core::PrepareListSort(m_list, column, descending, core::TextColumn, 0);
}

bool ShowSpreadsheetImport(const ImportWindowRequest& request, QWidget* parent) {
    core::HeapDialog<frmImport> window(request, parent);
    // A failed Form_Load has already told its reason, and the window is never shown.
    if (!window->Form_Load())
        return false;
    window.exec();
    // True only when the window handle still holds after exec and OK finished an import.
    return window && window->imported();
}

} // namespace exchange

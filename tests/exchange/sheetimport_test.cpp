// The spreadsheet import without its window: profiles, the reading of a sheet, the check
// and the import of its rows.
#include "exchangefixture.h"

#include "exchange/sheetimport.h"
#include "exchange/sheetrows.h"

#include "office/workbook.h"

#include <cmath>

using namespace exchange;

namespace {

// A sheet written cell by cell: each row a list of texts from column 1, "" for an empty cell.
void WriteRows(office::Sheet& sheet, int firstRow, const std::vector<QStringList>& rows) {
    // Sheet rows and columns are 1-based, so row r goes to firstRow + r and list index c to column
    // c + 1. Empty strings are skipped so those cells stay truly blank rather than holding empty
    // text.
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty())
                sheet.setValue(firstRow + static_cast<int>(r), static_cast<int>(c) + 1, rows[r][c]);
}

// Each list of cells becomes an ImportRow whose two flags start false, so no row begins selected
// or marked for removal.
std::vector<ImportRow> Rows(const std::vector<QStringList>& cells) {
    std::vector<ImportRow> rows;
    for (const QStringList& c : cells)
        rows.push_back({c, false, false});
    return rows;
}

} // namespace

class SheetImportTest : public ExchangeTest {
protected:
    // A mode without a profile records a test failure and returns a default ImportProfile, so the
    // calling test can still run to its end.
    ImportProfile profile(int mode) {
        auto p = BuildImportProfile(mode, database());
        EXPECT_TRUE(p.has_value()) << mode;
        return p.value_or(ImportProfile{});
    }
    std::int64_t product(const QString& name) {
        return insert(QStringLiteral("products"), {{QStringLiteral("pname"), name}});
    }
    // Units are made with koef 1000; only their names matter to the lookups in these tests.
    std::int64_t unit(const QString& name) {
        return insert(QStringLiteral("ed_izmer"),
                      {{QStringLiteral("ename"), name}, {QStringLiteral("koef"), 1000}});
    }
    std::int64_t eaterType(const QString& name, const QString& shname) {
        return insert(QStringLiteral("type_eating"),
                      {{QStringLiteral("ename"), name}, {QStringLiteral("shname"), shname}});
    }
    // The marks of a check, "+" for a row kept and "-" for a row removed.
    static QString Marks(const std::vector<ImportRow>& rows) {
        // The marks follow row order: rows kept, removed and kept give "+-+".
        QString marks;
        for (const ImportRow& r : rows)
            marks += r.remove ? u'-' : u'+';
        return marks;
    }
};

TEST_F(SheetImportTest, EveryProfileFieldIsAColumnOfItsTable) {
    // The frying-fat books belong to windows the program hides: a file gets their tables
    // only from elsewhere.
    database().execute(QStringLiteral("CREATE TABLE vidzhir (IDzhir INTEGER PRIMARY KEY "
                                      "AUTOINCREMENT, naim VARCHAR(255))"));
    // Mode 63 still builds no profile even when the vidzhir table exists.
    EXPECT_FALSE(BuildImportProfile(63, database()).has_value());
    for (int mode : {0, 1, 3, 7, 8, 10, 13, 19, 29, 30, 31, 38, 62}) {
        const ImportProfile p = profile(mode);
        EXPECT_FALSE(p.table.isEmpty()) << mode;
        // Each column must name a field type, and text columns a positive size, because reading
        // cuts cells to that size.
        for (const ImportColumn& c : p.columns) {
            EXPECT_NE(c.TargetFieldType, 0) << mode << " " << c.TargetField.toStdString();
            if (c.fieldType() == db::JetType::Text) {
                EXPECT_GT(c.TargetFieldSize, 0) << mode << " " << c.TargetField.toStdString();
            }
        }
    }
    // Dishes import technological cards from XML; products and the unused mode have none.
    for (int mode : {2, 12, 69, 71, -1})
        EXPECT_FALSE(BuildImportProfile(mode, database()).has_value()) << mode;
}

TEST_F(SheetImportTest, PriceCaptionNamesTheCurrentCurrency) {
    // With no currency at status -1 the caption ends after "Цена, ". Adding a currency at status
    // -1 appends its short name to column 3 of mode 19, the price column.
    database().execute(QStringLiteral("UPDATE valuta SET status = 0"));
    EXPECT_EQ(PriceCaption(database()), QStringLiteral("Цена, "));
    insert(QStringLiteral("valuta"), {{QStringLiteral("namev"), QStringLiteral("Тенге")},
                                      {QStringLiteral("shnamev"), QStringLiteral("тг.")},
                                      {QStringLiteral("status"), -1}});
    EXPECT_EQ(profile(19).columns.at(3).ColumnCaption, QStringLiteral("Цена, тг."));
}

TEST_F(SheetImportTest, HeaderIsTheFirstRowWithACaption) {
    struct Case {
        const char* what;
        std::vector<QStringList> sheet; // from row 1
        int headerRow;
        // Positions are 1-based sheet columns, with 0 for a caption not found. Caption blanks are
        // trimmed but letter case must match, so lowercase "наименование" gives 0 while its row
        // stays the header. A repeated caption takes the rightmost column. With no caption in any
        // row, headerRow is 0 and every row that holds something is data: the empty fourth row is
        // skipped, giving 3.
        std::vector<int> positions; // of "Наименование", "Краткое наименование"
        int rows;
    };
    const std::vector<Case> cases = {
        {"blanks around a caption",
         {{"Справочник"}, {"", " Наименование ", "Краткое наименование"}, {"", "Кальций", "Ca"}},
         2,
         {2, 3},
         1},
        {"letter case must match",
         {{"наименование", "Краткое наименование"}, {"Железо", "Fe"}},
         1,
         {0, 2},
         1},
        {"the rightmost of a caption met twice",
         {{"Наименование", "Наименование", "Краткое наименование"}, {"A", "B", "C"}},
         1,
         {2, 3},
         1},
        {"a caption below the header row is not found",
         {{"Наименование"}, {"Краткое наименование"}, {"Цинк"}},
         1,
         {1, 0},
         2},
        {"no caption at all: every row that holds something is read",
         {{"Имя", "Код"}, {"Калий", "K"}, {}, {"Магний", "Mg"}},
         0,
         {0, 0},
         3},
    };
    const ImportProfile p = profile(13);
    for (const Case& c : cases) {
        // Each case writes a fresh workbook, so no cells are left over from the case before.
        office::Workbook book;
        WriteRows(book.sheet(0), 1, c.sheet);
        const SheetRows read = ReadImportRows(book.sheet(0), p);
        EXPECT_EQ(read.headerRow, c.headerRow) << c.what;
        EXPECT_EQ(read.positions, c.positions) << c.what;
        EXPECT_EQ(static_cast<int>(read.rows.size()), c.rows) << c.what;
    }
}

// The sheet is saved and opened again, so the rows are read back from the xlsx file.
TEST_F(SheetImportTest, OnlyRowsThatHoldSomethingBecomeRows) {
    // The last row a sheet can have, below a header, a styled cell and nothing else.
    office::Workbook book;
    office::Sheet& sheet = book.sheet(0);
    WriteRows(sheet, 1, {{"Наименование", "Краткое наименование"}, {"Кальций", "Ca"}});
    // Row 500 has only formatting and no value, so it must not become a row. Row 1048576 is the
    // last row an xlsx sheet can have.
    sheet.setBold(office::CellRange::cell(500, 1), true);
    sheet.setValue(1048576, 2, QStringLiteral("Fe"));
    sheet.setValue(1048576, 1, QStringLiteral("Железо"));
    const QString path = data.file(QStringLiteral("редкая.xlsx"));
    book.save(path);

    const office::Workbook read = office::Workbook::open(path);
    std::vector<ImportRow> rows = Rows(ReadImportRows(read.sheet(0), profile(13)).rows);
    // Only the rows holding "Кальций" and "Железо" are read; the styled row between them is
    // skipped.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].cells, (QStringList{"Железо", "Fe"}));
    EXPECT_EQ(CheckImportRows(database(), profile(13), rows), 2);
}

TEST_F(SheetImportTest, CellsAreCutToTheirFieldAndStockNumbersRounded) {
    // Vitamins: the short name holds 10 characters.
    office::Workbook vitamins;
    WriteRows(vitamins.sheet(0), 1,
              {{"Наименование", "Краткое наименование"},
               {" Витамин с очень длинным названием ", "  ВитаминB12 "},
               {},
               {"", "", "лишняя ячейка справа"}});
    const SheetRows v = ReadImportRows(vitamins.sheet(0), profile(13));
    // The fourth sheet row has a value only in column 3, beyond the profile's two columns. It
    // counts as a row holding something but reads as two empty cells.
    ASSERT_EQ(v.rows.size(), 2u); // the row beyond the columns counts, the blank one does not
    // Cells are cut but not trimmed. "  ВитаминB12 " keeps its two leading blanks plus "ВитаминB",
    // 10 characters in all.
    EXPECT_EQ(v.rows[0], (QStringList{" Витамин с очень длинным названием ", "  ВитаминB"}));
    EXPECT_EQ(v.rows[1], (QStringList{"", ""}));

    // Suppliers: an address is a memo and is never cut.
    office::Workbook suppliers;
    const QString address(400, u'ж');
    WriteRows(suppliers.sheet(0), 1, {{"Наименование", "Адрес"}, {"ООО \"Хлеб\"", address}});
    // The 400-character address is the fourth field of mode 29's row and comes back whole.
    EXPECT_EQ(ReadImportRows(suppliers.sheet(0), profile(29)).rows.at(0).at(3), address);

    // Stock remainders: quantity and price are numbers rounded half to even to 2 decimals.
    struct Number {
        const char* typed;
        const char* read;
    };
    // Spaces are dropped and either separator is read, and the result is written with a comma.
    // "2,345" rounds down to 2,34 because 4 is even, while "2,355" rounds up to 2,36. Leading text
    // yields 0, while trailing text after a number is ignored, so "7,5 кг" gives 7,5.
    const Number numbers[] = {{"1 234,567", "1234,57"}, {"2,345", "2,34"}, {"2,355", "2,36"},
                              {"12.5", "12,5"},         {"кг 5", "0"},     {"", "0"},
                              {"7,5 кг", "7,5"}};
    for (const Number& n : numbers)
        EXPECT_EQ(RoundedNumberText(QString::fromUtf8(n.typed)), QString::fromUtf8(n.read))
            << n.typed;
    office::Workbook stock;
    office::Sheet& s = stock.sheet(0);
    WriteRows(s, 1, {{"Продукт", "Количество"}});
    s.setValue(2, 1, QStringLiteral("Мука"));
    s.setValue(2, 2, 3.14159);
    const SheetRows read = ReadImportRows(s, profile(19));
    // Columns are matched by caption: "Количество" in sheet column 2 fills the third field. The
    // numeric 3.14159 rounds to "3,14", and the price, having no column, reads as "0", while the
    // text and date fields read empty.
    EXPECT_EQ(read.rows.at(0), (QStringList{"Мука", "", "3,14", "0", "", ""}));
}

// Rows that all name one long text of the workbook share it: it is cut where it is read (to
// the name looked up, else to what a spreadsheet cell holds) once, and checked once, as an
// ordinary row among them is.
TEST_F(SheetImportTest, OneLongTextOnEveryRowIsReadAndCheckedOnce) {
    product(QStringLiteral("Мука"));
    unit(QStringLiteral("кг"));
    const ImportProfile stock = profile(19);
    office::Workbook book;
    office::Sheet& s = book.sheet(0);
    // The header row takes the profile's own captions, so all six columns are found.
    for (std::size_t k = 0; k < stock.columns.size(); ++k)
        s.setValue(1, static_cast<int>(k) + 1, stock.columns[k].ColumnCaption);
    const QString longText(100'000, u'м');
    constexpr int kRows = 3000;
    for (int r = 2; r <= kRows + 1; ++r)
        for (int c = 1; c <= 6; ++c)
            s.setValue(r, c, longText);
    WriteRows(s, kRows + 2, {{"Мука", "кг", "1", "60", "31.12.2026", "01.03.2026"}});
    const SheetRows read = ReadImportRows(s, stock);
    ASSERT_EQ(read.rows.size(), static_cast<std::size_t>(kRows + 1));
    // The memo fields are cut to 32767 characters, the most a spreadsheet cell holds, and the unit
    // is cut to the size of the looked-up name.
    EXPECT_EQ(read.rows[0][0].size(), 32767); // a product's name is a memo
    EXPECT_EQ(read.rows[0][1].size(), stock.columns[1].LookupFieldSize);
    EXPECT_GT(stock.columns[1].LookupFieldSize, 0);
    EXPECT_EQ(read.rows[0][4].size(), 32767);
    // Equal data pointers show that every row shares the one cut text instead of holding a copy of
    // 100000 characters.
    for (int r = 1; r < kRows; ++r)
        for (int k = 0; k < 6; ++k)
            ASSERT_EQ(read.rows[r][k].constData(), read.rows[0][k].constData()) << r << " " << k;
    std::vector<ImportRow> rows = Rows(read.rows);
    // The 3000 long rows name no product and are removed; only the last row, whose product and
    // unit exist, is kept.
    EXPECT_EQ(CheckImportRows(database(), stock, rows), 1);
    EXPECT_FALSE(rows.back().remove);
    EXPECT_TRUE(rows.front().remove);
}

TEST_F(SheetImportTest, StockComesOnlyFromItsOwnSheet) {
    office::Workbook book;
    book.addSheet(QStringLiteral("по приходам"));
    // Mode 19 reads only a sheet named StockSheetName(), and returns nullptr while none has that
    // name.
    EXPECT_EQ(ImportSheet(book, 19), nullptr);
    EXPECT_EQ(ImportSheet(book, 0), &book.sheet(0)); // other books read the active sheet
    book.sheet(1).setName(StockSheetName());
    EXPECT_EQ(ImportSheet(book, 19), &book.sheet(1));
}

TEST_F(SheetImportTest, NormRowsWithoutGroupTakeTheChosenOne) {
    std::vector<QStringList> rows = {{"  ", "Мука", "10", "Д"}, {"Крупы", "Рис", "5", "Д"}};
    // An empty chosen group changes nothing. A chosen group replaces a group cell holding only
    // blanks, while a filled cell keeps its own group.
    FillEmptyGroups(rows, profile(8), QString());
    EXPECT_EQ(rows[0][0], QStringLiteral("  "));
    FillEmptyGroups(rows, profile(8), QStringLiteral("Мучные"));
    EXPECT_EQ(rows[0][0], QStringLiteral("Мучные"));
    EXPECT_EQ(rows[1][0], QStringLiteral("Крупы"));
}

TEST_F(SheetImportTest, CheckKeepsWhatAnImportWouldAdd) {
    eaterType(QStringLiteral("Дети \"Солнышко\""), QStringLiteral("Д1"));
    eaterType(QStringLiteral("Сотрудники"), QStringLiteral("С"));
    std::vector<ImportRow> rows = Rows({
        {"Ученики 1-4 классов", "У1", "да"},   // +
        {"Дети \"Солнышко\"", "Д2", "1"},      // - the name is in the table, quote and all
        {"СОТРУДНИКИ", "С2", "нет"},           // + letter case makes it another name
        {" Сотрудники ", "С3", "0"},           // - blanks around do not make it new
        {"Ученики 5-11 классов", "   ", "да"}, // - a blank required cell
        {"Ученики 5-11 классов", "У2", ""},    // - an empty required flag
        {"Ученики 1-4 классов", "У3", "да"},   // - repeats the first row's name
        {"Воспитанники", "У1 ", "да"},         // - repeats the first row's short name
        {"Воспитанники", "В", "TRUE"},         // +
    });
    // The check only marks rows. It counts the 3 kept rows and treats a repeat of an earlier row
    // in the same list like a name already in the table.
    const int kept = CheckImportRows(database(), profile(3), rows);
    EXPECT_EQ(Marks(rows), QStringLiteral("+-+-----+"));
    EXPECT_EQ(kept, 3);
    EXPECT_EQ(count(QStringLiteral("type_eating")), 2); // a check writes nothing

    // A second check of what the first kept removes nothing.
    std::vector<ImportRow> again;
    for (const ImportRow& r : rows)
        if (!r.remove)
            again.push_back({r.cells, false, false});
    EXPECT_EQ(CheckImportRows(database(), profile(3), again), 3);
    EXPECT_EQ(Marks(again), QStringLiteral("+++"));
}

TEST_F(SheetImportTest, ImportConvertsEachCellByItsColumn) {
    struct Case {
        const char* flag;
        int stored;
    };
    // Only "да", "TRUE" and "1", with blanks trimmed and case ignored, store -1. Everything else,
    // including "yes" and "-1", stores 0.
    const Case flags[] = {{"ДА", -1}, {" да ", -1}, {"TRUE", -1}, {"true", -1}, {"1", -1},
                          {"0", 0},   {"нет", 0},   {"yes", 0},   {"-1", 0}};
    std::vector<QStringList> cells;
    int n = 0;
    for (const Case& c : flags) {
        ++n;
        cells.push_back({QStringLiteral("Тип %1").arg(n), QStringLiteral("Т%1").arg(n),
                         QString::fromUtf8(c.flag)});
    }
    // No check runs first, so all nine rows are added; each row's flag is then read back by its
    // short name.
    const SheetImportOutcome outcome = ImportSheetRows(database(), profile(3), 0, Rows(cells));
    EXPECT_EQ(outcome.added, n);
    n = 0;
    for (const Case& c : flags) {
        ++n;
        EXPECT_EQ(scalar(QStringLiteral("SELECT status FROM type_eating WHERE shname = ?"),
                         {QStringLiteral("Т%1").arg(n)})
                      .toInt64(),
                  c.stored)
            << c.flag;
    }

    // Units: a coefficient with a comma or a point is a number; one that is none leaves the
    // field empty and the row is still added.
    ImportSheetRows(database(), profile(30), 0,
                    Rows({{"ящик", "12,5"}, {"пакет", "0.25"}, {"связка", "много"}}));
    EXPECT_EQ(values(QStringLiteral("SELECT ifnull(koef, 'пусто') FROM ed_izmer WHERE ename IN "
                                    "('ящик', 'пакет', 'связка') ORDER BY id")),
              (QStringList{"12.5", "0.25", "пусто"}));
}

TEST_F(SheetImportTest, StockRowsBecomeOpeningBalancesOfTheStore) {
    const std::int64_t flour = product(QStringLiteral("Мука пшеничная"));
    const std::int64_t juice = product(QStringLiteral("Сок \"Яблочный\""));
    const std::int64_t kg = unit(QStringLiteral("кг"));
    const std::vector<QStringList> cells = {
        {"мука пшеничная", "КГ", "12,5", "40,25", "31.12.2026", "01.03.2026"},
        {"Сок \"Яблочный\"", "кг", "3", "85", "скоро", "02.03.2026"},
        {"Гречка", "кг", "1", "60", "31.12.2026", "01.03.2026"},            // no such product
        {"Мука пшеничная", "мешок", "1", "60", "31.12.2026", "01.03.2026"}, // no such unit
    };
    std::vector<ImportRow> rows = Rows(cells);
    EXPECT_EQ(CheckImportRows(database(), profile(19), rows), 2);
    EXPECT_EQ(Marks(rows), QStringLiteral("++--"));

    // The two rows the check removed are neither added nor counted as refused. The 7 passed in
    // ends up in IDSS, and status is -1 on every stored row.
    const SheetImportOutcome outcome = ImportSheetRows(database(), profile(19), 7, Rows(cells));
    EXPECT_EQ(outcome.added, 2);
    EXPECT_EQ(outcome.refused, 0);
    const auto stored = database().query(QStringLiteral(
        "SELECT id_product, id_ed_izmer, quantity, cost, ifnull(date_realization, '-'), rddate, "
        "status, IDSS FROM storage ORDER BY id"));
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored.at(0).at(0).toInt64(), flour);
    EXPECT_EQ(stored.at(0).at(1).toInt64(), kg);
    EXPECT_DOUBLE_EQ(stored.at(0).at(2).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(stored.at(0).at(3).toDouble(), 40.25);
    // "dd.mm.yyyy" dates are stored as ISO text. "скоро" is no date, so date_realization stays
    // null while the row is still stored.
    EXPECT_EQ(stored.at(0).at(4).toString(), QStringLiteral("2026-12-31"));
    EXPECT_EQ(stored.at(0).at(5).toString(), QStringLiteral("2026-03-01"));
    EXPECT_EQ(stored.at(1).at(0).toInt64(), juice);
    EXPECT_EQ(stored.at(1).at(4).toString(), QStringLiteral("-")); // a date that is none
    for (const db::Row& row : stored) {
        EXPECT_EQ(row.at(6).toInt64(), -1);
        EXPECT_EQ(row.at(7).toInt64(), 7);
    }
}

TEST_F(SheetImportTest, ANumberThatIsNoFiniteNumberRefusesItsRow) {
    product(QStringLiteral("Мука"));
    unit(QStringLiteral("кг"));
    const ImportProfile stock = profile(19);
    const QString price = stock.columns.at(3).ColumnCaption;
    office::Workbook book;
    office::Sheet& sheet = book.sheet(0);
    WriteRows(sheet, 1,
              {{"Продукт", "Ед.изм.", "Количество", price, "Реализовать до", "Дата поставки"}});
    for (int row = 2; row <= 8; ++row) {
        WriteRows(sheet, row, {{"Мука", "кг", "", "", "31.12.2026", "01.03.2026"}});
        sheet.setValue(row, 3, 3.0);
        sheet.setValue(row, 4, 40.0);
    }
    // Sheet rows 3 to 8 each spoil one number: textual NaN, a numeric NaN, an overflowing 1e999,
    // "-Inf", and an error text in the price. Row 7's 1e308 is finite and stays valid.
    sheet.setValue(3, 3, QStringLiteral("NaN"));
    sheet.setValue(4, 3, std::nan("")); // the sheet keeps it as #NUM!
    sheet.setValue(5, 3, QStringLiteral("1e999"));
    sheet.setValue(6, 3, QStringLiteral("-Inf"));
    sheet.setValue(7, 3, 1e308); // large, but a number
    sheet.setValue(8, 4, QStringLiteral("#DIV/0!"));
    std::vector<ImportRow> rows = Rows(ReadImportRows(sheet, stock).rows);
    ASSERT_EQ(rows.size(), 7u);
    // A non-finite text is kept as written rather than turned into "0" as with other text, so the
    // check can still see and refuse it.
    EXPECT_EQ(rows[1].cells[2], QStringLiteral("NaN")); // shown as written, not as 0
    EXPECT_EQ(CheckImportRows(database(), stock, rows), 2);
    // The index follows sheet rows 2 to 8, so the two "+" marks are rows 2 and 7.
    EXPECT_EQ(Marks(rows), QStringLiteral("+----+-"));

    // The rows carry the check's marks; the five bad rows are counted as refused. Their reasons
    // are listed once per column, giving two reasons for five refusals.
    const SheetImportOutcome outcome = ImportSheetRows(database(), stock, 1, rows);
    EXPECT_EQ(outcome.added, 2);
    EXPECT_EQ(outcome.refused, 5);
    const QString reason = QStringLiteral("в столбце «%1» значение, которое не является числом");
    EXPECT_EQ(outcome.reasons, (QStringList{reason.arg("Количество"), reason.arg(price)}));
    const auto stored =
        database().query(QStringLiteral("SELECT quantity FROM storage ORDER BY id"));
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_DOUBLE_EQ(stored.at(0).at(0).toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(stored.at(1).at(0).toDouble(), 1e308);

    // The same in any number column; a text that is simply no number leaves the field empty.
    const SheetImportOutcome units =
        ImportSheetRows(database(), profile(30), 0,
                        Rows({{"ящик", "nan"}, {"связка", "много"}, {"пачка", "#NUM!"}}));
    // "nan" and "#NUM!" are refused, while "много" is added with an empty coefficient.
    EXPECT_EQ(units.added, 1);
    EXPECT_EQ(units.refused, 2);
}

TEST_F(SheetImportTest, NormsKeepAProductThatIsNotFoundAsNone) {
    const std::int64_t rice = product(QStringLiteral("Рис"));
    const std::int64_t pupils = eaterType(QStringLiteral("Ученики"), QStringLiteral("У"));
    const std::vector<QStringList> cells = {{"Крупы", "РИС", "30", "у"},
                                            {"Крупы", "Пшено", "20", "У"},
                                            {"Крупы", "Рис", "30", "Никто"}};
    std::vector<ImportRow> rows = Rows(cells);
    // In norms, a product or eater type that is not found is stored as id 0 instead of removing
    // the row. Both are looked up ignoring case, so "РИС" and "у" resolve, and the norm "30" is
    // stored as 30.0.
    EXPECT_EQ(CheckImportRows(database(), profile(8), rows), 3);
    EXPECT_EQ(ImportSheetRows(database(), profile(8), 0, rows).added, 3);
    EXPECT_EQ(values(QStringLiteral("SELECT id_product || '/' || id_type_eating || '/' || norm "
                                    "FROM norms ORDER BY id")),
              (QStringList{QStringLiteral("%1/%2/30.0").arg(rice).arg(pupils),
                           QStringLiteral("0/%1/20.0").arg(pupils),
                           QStringLiteral("%1/0/30.0").arg(rice)}));
}

TEST_F(SheetImportTest, ImportTakesTheSelectionOfTwoOrMore) {
    auto rowsWith = [](std::initializer_list<int> selected) {
        std::vector<ImportRow> rows = Rows({{"Завтрак"}, {"Обед"}, {"Полдник"}, {"Ужин"}});
        for (int i : selected)
            rows[static_cast<std::size_t>(i)].selected = true;
        return rows;
    };
    // RowsToImport returns indices. With fewer than two rows selected it returns every row; with
    // two or more it returns just the selected ones.
    EXPECT_EQ(RowsToImport(rowsWith({})).size(), 4u);
    EXPECT_EQ(RowsToImport(rowsWith({2})).size(), 4u); // one selected row is no selection
    EXPECT_EQ(RowsToImport(rowsWith({1, 3})), (std::vector<std::size_t>{1, 3}));

    // Clearing eating first leaves only the imported rows for the ORDER BY below.
    database().execute(QStringLiteral("DELETE FROM eating"));
    EXPECT_EQ(ImportSheetRows(database(), profile(7), 0, rowsWith({1, 3})).added, 2);
    EXPECT_EQ(values(QStringLiteral("SELECT ename FROM eating ORDER BY id")),
              (QStringList{"Обед", "Ужин"}));
}

TEST_F(SheetImportTest, ImportRejectsARowThatRepeatsOneWrittenBefore) {
    // Without any check beforehand, the import itself leaves out rows: five rows give three
    // additions.
    const SheetImportOutcome outcome = ImportSheetRows(
        database(), profile(0), 0, Rows({{"Супы"}, {"Вторые блюда"}, {"Супы "}, {"СУПЫ"}, {""}}));
    EXPECT_EQ(outcome.added, 3);
    EXPECT_EQ(count(QStringLiteral("type_meal"), QStringLiteral("tname = 'Супы'")), 2);
}

TEST_F(SheetImportTest, ARefusedRowIsLeftOutAndAFailureUndoesEverything) {
    // RAISE(ABORT) makes SQLite report a constraint error, which counts as a row refusal. Parsing
    // "Напитки" as JSON fails with a general error, which is no refusal.
    database().execute(QStringLiteral(
        "CREATE TRIGGER refuse_bread BEFORE INSERT ON type_meal WHEN NEW.tname = 'Хлеб' "
        "BEGIN SELECT RAISE(ABORT, 'хлеб не принимается'); END"));
    // A failure of the statement itself, not a refusal of the row.
    database().execute(QStringLiteral(
        "CREATE TRIGGER break_drinks AFTER INSERT ON type_meal WHEN NEW.tname = 'Напитки' "
        "BEGIN SELECT json(NEW.tname); END"));
    const long long before = count(QStringLiteral("type_meal"));

    const SheetImportOutcome outcome =
        ImportSheetRows(database(), profile(0), 0, Rows({{"Салаты"}, {"Хлеб"}, {"Супы"}}));
    EXPECT_EQ(outcome.added, 2);
    EXPECT_EQ(outcome.refused, 1);
    EXPECT_EQ(outcome.reasons.size(), 1);
    EXPECT_TRUE(outcome.reasons.value(0).contains(QStringLiteral("хлеб не принимается")))
        << outcome.reasons.value(0).toStdString();
    EXPECT_EQ(count(QStringLiteral("type_meal")), before + 2);

    // The failing statement throws and rolls everything back, including "Гарниры" written before
    // it, leaving no transaction open.
    EXPECT_THROW(
        ImportSheetRows(database(), profile(0), 0, Rows({{"Гарниры"}, {"Напитки"}, {"Выпечка"}})),
        db::Error);
    EXPECT_EQ(count(QStringLiteral("type_meal")), before + 2);
    EXPECT_FALSE(database().inTransaction());
}

TEST(RowRefusal, TellsARefusedRowFromAFailingDatabase) {
    struct Case {
        int number;
        bool refusal;
    };
    // Engine codes sit above EngineBase: 19 is a constraint, 20 a type mismatch, 1 a general
    // error, 13 a full disk, 10 an I/O failure. The extended code 19 + (8 << 8) = 2067 has the low
    // byte 19 and so still counts as a constraint.
    const Case cases[] = {
        {db::errors::FieldTooLong, true},
        {vb::errors::TypeMismatch, true},
        {db::errors::EngineBase + 19, true},            // constraint
        {db::errors::EngineBase + 19 + (8 << 8), true}, // an extended constraint code
        {db::errors::EngineBase + 20, true},            // type mismatch of the engine
        {db::errors::EngineBase + 1, false},            // an error of the statement
        {db::errors::EngineBase + 13, false},           // the disk is full
        {db::errors::EngineBase + 10, false},           // input or output failed
        {db::errors::NotOpen, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsRowRefusal(db::Error(c.number, QStringLiteral("x"))), c.refusal) << c.number;
}

// Every layout of the record editor, one table per mode. Columns: caption, kind, column,
// width, length or list number, locked, value type, mark.
#include "layouttables.h"

#include <map>

namespace editors::layouttables {

namespace {

// Kinds as the tables write them.
constexpr int T = 0;  // text
constexpr int L = 1;  // list
constexpr int C = 2;  // check box
constexpr int D = 3;  // date
constexpr int M = 4;  // memo
constexpr int P = 5;  // password
constexpr int Tm = 6; // time
constexpr int H = 10; // heading
constexpr int O = 11; // option

using Table = std::vector<FieldDecl>;

// A surname, first name and patronymic under a heading of the organisation's layout.
void person(Table& t, const char* heading, const char* fam, const char* im, const char* otch) {
    // Appends four rows: the heading, which names no column, then three text fields of width 2 and
    // at most 100 characters on the given columns.
    t.push_back({heading, H, "", 0, 0, 0, 0, 0});
    t.push_back({"Фамилия", T, fam, 2, 100, 0, 0, 0});
    t.push_back({"Имя", T, im, 2, 100, 0, 0, 0});
    t.push_back({"Отчество", T, otch, 2, 100, 0, 0, 0});
}

// Mode 34's table has seven fixed rows, among them the locked tupe_dou field under its heading.
// Then six people follow at four rows each, 31 fields in all. The order of the person calls is the
// order the fields take.
Table organisation() {
    Table t = {
        {"Наименование и местонахождение организации:", H, "", 0, 0, 0, 0, 0},
        {"", M, "Naim", 2, 0, 0, 0, 0},
        {"Структурное подразделение", T, "struktur", 2, 255, 0, 0, 0},
        {"ОКПО", T, "okpo", 2, 10, 0, 0, 0},
        {"ИНН", T, "inn", 2, 10, 0, 1, 0},
        {"Время пребывания/режим питания:", H, "", 0, 0, 0, 0, 0},
        {"", T, "tupe_dou", 2, 0, 1, 0, 0},
    };
    person(t, "Руководитель:", "FamDir", "ImDir", "OtchDir");
    person(t, "Ответственный исполнитель:", "FamMat", "ImMat", "OtchMat");
    person(t, "Бухгалтер:", "FamB", "ImB", "OtchB");
    person(t, "Мед.сестра:", "FamMS", "ImMS", "OtchMS");
    person(t, "Кладовщик:", "FamK", "ImK", "OtchK");
    person(t, "Повар:", "FamP", "ImP", "OtchP");
    return t;
}

// Builds every table once into a map keyed by mode. A mode not set here, such as 2 or 9, has no
// table. Modes 24 and 58 are built from 19 and 39 through Derived instead.
std::map<int, Table> buildTables() {
    std::map<int, Table> m;
    m[0] = {{"Категория блюд", T, "tname", 2, 255, 0, 0, 2}};
    m[1] = {{"Вид обработки", T, "cname", 2, 255, 0, 0, 2}};
    // The menu type is list 19, the same list mode 31 uses. The two check boxes have width 1,
    // where the text fields have 2.
    m[3] = {
        {"Наименование", T, "ename", 2, 255, 0, 0, 2},
        {"Краткое наименование", T, "shname", 2, 31, 0, 0, 2},
        {"Код категории", T, "kod", 2, 10, 0, 0, 0},
        {"Тип меню", L, "id_type_menu", 2, 19, 0, 0, 1},
        {"Стоит на довольствии", C, "status", 1, 0, 0, 0, 0},
        {"Сотрудники", C, "Pes", 1, 0, 0, 0, 0},
    };
    // Written for a product line; the other kinds of line change field 3 and the types.
    m[4] = {
        {"Введите вес блюда для пересчета весов продуктов", T, "vih_kol", 2, 20, 0, 1, 1},
        {"Блюдо", L, "id_card_recipes", 2, 10, 0, 0, 1},
        {"Вложить блюдо", C, "isCard", 2, 0, 0, 0, 1},
        {"Продукт", L, "id_product", 2, 7, 0, 0, 1},
        {"Брутто", T, "brutto", 2, 50, 0, 2, 1},
        {"Нетто", T, "netto", 2, 50, 0, 2, 1},
        {"Вариант", C, "isVariant", 2, 0, 0, 0, 0},
        {"Комментарий", C, "isComment", 2, 0, 0, 0, 0},
        {"Основной продукт/блюдо", L, "id_MainCard", 2, 23, 0, 0, 0},
    };
    // All three outputs are whole numbers (type 1). Only the main output has mark 1; the two extra
    // outputs have mark 0.
    m[5] = {
        {"Блюдо", L, "id_card_recipe", 2, 10, 0, 0, 1},
        {"Типы довольствующихся", L, "id_type_eating", 2, 18, 0, 0, 1},
        {"Выход основного блюда, г", T, "output1", 2, 50, 0, 1, 1},
        {"Выход1 доп. блюда, г", T, "output2", 2, 50, 0, 1, 0},
        {"Выход2 доп. блюда, г", T, "output3", 2, 50, 0, 1, 0},
    };
    // Written for a menu type grouped by dish categories.
    m[6] = {
        {"Тип меню", L, "", 2, 19, 0, 0, 1},
        {"День", L, "id_day", 2, 13, 0, 0, 1},
        {"Категория блюда", L, "id_type_meal", 2, 0, 0, 0, 1},
        {"Блюдо", L, "id_card_recipes", 2, 21, 0, 0, 1},
    };
    // MealWithoutTimeFields is 1, so dropping the time keeps only the name. The time has to stay
    // the last row for that to hold.
    m[7] = {
        {"Наименование", T, "ename", 2, 100, 0, 0, 2},
        {"Время приема", Tm, "time", 2, 0, 0, 0, 0},
    };
    // The product list 7 here is the same list mode 4's product line and modes 14, 15, 19, 28 and
    // 57 use.
    m[8] = {
        {"Тип довольствующихся", L, "id_type_eating", 2, 1, 0, 0, 1},
        {"Группа продуктов", L, "gname", 2, 12, 0, 0, 0},
        {"Норма по группе продуктов", T, "norm", 2, 0, 0, 2, 1},
        {"Продукт", L, "id_product", 2, 7, 0, 0, 2},
    };
    m[10] = {{"Наименование", T, "pname", 2, 255, 0, 0, 2}};
    // Written for a menu type grouped by dish categories; field 0 stays on id_eating.
    m[11] = {
        {"Категория блюда", L, "id_eating", 2, 0, 0, 0, 1},
        {"Блюдо", L, "id_card_recipe", 2, 21, 0, 0, 1},
        {"Тип довольствующихся", L, "id_type_eating", 2, 60, 0, 0, 1},
        {"Количество довольствующихся", T, "quantity", 2, 0, 0, 1, 1},
    };
    // The vitamins follow the heading.
    m[12] = {
        {"Группа продуктов", L, "id_product_group", 2, 2, 0, 0, 1},
        {"Наименование", T, "pname", 2, 255, 0, 0, 2},
        {"Ед.изм.", L, "id_ed_izmer", 2, 3, 0, 0, 1},
        {"Шифр продукта", T, "schif", 2, 0, 0, 2, 0},
        {"Белки, г", T, "protein", 2, 0, 0, 2, 0},
        {"Жиры, г", T, "fat", 2, 0, 0, 2, 0},
        {"Углеводы, г", T, "carbohyd", 2, 0, 0, 2, 0},
        {"Калорийность, ккал", T, "calories", 2, 0, 0, 2, 0},
        {"Срок хранения", T, "time_storage", 2, 0, 0, 1, 1},
        {"Период срока хранения", L, "time_period", 2, 5, 0, 0, 1},
        {"Округлять до", L, "rule_okr", 2, 25, 0, 0, 1},
        {"% несъедобной части", T, "procNe", 2, 0, 0, 2, 0},
        {"Плановая цена, {currency}, на ед. измер.", T, "plpris", 2, 0, 0, 2, 0},
        {"Витамины и минералы:", H, "", 2, 0, 0, 2, 0},
    };
    m[13] = {
        {"Наименование", T, "vname", 2, 255, 0, 0, 2},
        {"Краткое наименование", T, "shname", 2, 10, 0, 0, 2},
        {"Участвует в расчетах", C, "ispCard", 2, 0, 0, 0, 0},
    };
    m[14] = {
        {"Продукт", L, "id_product", 2, 7, 0, 0, 1},
        {"Витамин", L, "id_vitamin", 2, 14, 0, 0, 2},
        {"Содержание на 100 г", T, "quantity", 2, 0, 0, 2, 1},
    };
    m[15] = {
        {"Продукт", L, "id_product", 2, 7, 0, 0, 1},
        {"Продукт-заменитель", L, "id_product_replace", 2, 7, 0, 0, 2},
        {"Вес заменителя, г", T, "repl_weight", 2, 0, 0, 2, 1},
        {"На вес продукта, г", T, "pr_weight", 2, 0, 0, 2, 1},
    };
    // The total qv is the only locked field of mode 16. The two times use the time kind.
    m[16] = {
        {"Дата", D, "vdate", 2, 0, 0, 0, 1},
        {"Витамин", L, "id_vitamin", 2, 14, 0, 0, 1},
        {"Блюдо", L, "id_cards_recipes", 2, 10, 0, 0, 1},
        {"Количество питающихся", T, "quantity_eatings", 2, 0, 0, 1, 1},
        {"Количество витамина, г", T, "quantity_vita", 2, 0, 0, 2, 1},
        {"Общее количество, г", T, "qv", 2, 0, 1, 0, 0},
        {"Время внесения", Tm, "time1", 2, 0, 0, 0, 1},
        {"Время приема", Tm, "time2", 2, 0, 0, 0, 1},
        {"Примечание", M, "notes", 2, 0, 0, 0, 0},
    };
    // Batch layout A; layout B is its first twelve fields.
    m[19] = {
        {"Продукт", L, "id_product", 2, 7, 0, 0, 1},
        {"Ед.изм.", L, "id_ed_izmer", 2, 3, 0, 0, 1},
        {"Количество", T, "quantity", 2, 0, 0, 2, 1},
        {"Цена, {currency}", T, "cost", 2, 0, 0, 2, 1},
        {"Сумма, {currency}", T, "sum", 2, 0, 0, 2, 1},
        {"Сумма с НДС, {currency}", T, "sum_NDS", 2, 0, 1, 0, 0},
        {"Температура хранения, °C", T, "temphr", 2, 0, 0, 2, 0},
        {"Дата выработки", D, "date_izg", 2, 0, 0, 0, 0},
        {"Реализовать до", D, "date_realization", 2, 0, 0, 0, 1},
        {"Изготовитель", T, "izg", 2, 0, 0, 0, 0},
        {"Номер документа о безопасности", T, "nom_sert", 2, 0, 0, 0, 0},
        {"Склад", L, "IDSS", 2, 26, 0, 0, 1},
        {"Дата поставки", D, "rddate", 2, 0, 0, 0, 0},
        {"Время поставки", Tm, "rdtime", 2, 0, 0, 0, 1},
    };
    // Modes 22 and 25 pick a stock line from list 15 and show its unit in a locked field that
    // names no column. Their warehouse is a locked text, where modes 19 and 28 choose it from list
    // 26.
    m[22] = {
        {"Продукт", L, "id_storage", 2, 15, 0, 0, 1},
        {"Ед.изм.", T, "", 2, 0, 1, 0, 0},
        {"Количество", T, "quantity", 2, 0, 0, 2, 1},
        {"Тип довольствующихся", L, "id_type_eating", 2, 18, 0, 0, 1},
        {"Склад", T, "IDSS", 2, 50, 1, 0, 0},
    };
    m[25] = {
        {"Продукт", L, "id_storage", 2, 15, 0, 0, 1}, {"Ед.изм.", T, "", 2, 0, 1, 0, 0},
        {"Количество", T, "quantity", 2, 0, 0, 2, 1}, {"Причина", T, "why", 2, 255, 0, 0, 0},
        {"Склад", T, "IDSS", 2, 50, 1, 0, 0},
    };
    // Mode 28 takes the head of mode 19 without the VAT or storage details. Its sum is locked,
    // while mode 19 lets the sum be typed and locks only the sum with VAT.
    m[28] = {
        {"Продукт", L, "id_product", 2, 7, 0, 0, 1},
        {"Ед.изм.", L, "id_ed_izmer", 2, 3, 0, 0, 1},
        {"Количество", T, "quantity", 2, 0, 0, 2, 1},
        {"Цена, {currency}", T, "cost", 2, 0, 0, 2, 1},
        {"Сумма, {currency}", T, "sum", 2, 0, 1, 0, 0},
        {"Склад", L, "IDSS", 2, 26, 0, 0, 1},
    };
    m[29] = {
        {"Наименование", T, "sname", 2, 255, 0, 0, 2},
        {"Контактное лицо", T, "contact", 2, 255, 0, 0, 0},
        {"Телефоны", T, "phone", 2, 50, 0, 0, 0},
        {"Адрес", M, "address", 2, 0, 0, 0, 0},
        {"Директор", T, "director", 2, 255, 0, 0, 0},
        {"Примечание", M, "notes", 2, 0, 0, 0, 0},
    };
    // The factor koef is field 1, the field CheckUnitFactor refuses when it reads as zero.
    m[30] = {
        {"Наименование", T, "ename", 2, 50, 0, 0, 2},
        {"Коэффициент пересчета в граммы", T, "koef", 2, 0, 0, 2, 1},
    };
    // The menu type is list 19 again, and the day name is required (mark 1) rather than 2.
    m[31] = {
        {"Тип меню", L, "id_type_menu", 2, 19, 0, 0, 1},
        {"Наименование", T, "dname", 2, 255, 0, 0, 1},
    };
    // Caption 27 begins with the Cyrillic letter С; the other vitamin letters are Latin.
    m[32] = {
        {"Общая информация:", H, "", 2, 0, 0, 0, 0},
        {"Категория блюда", L, "id_type_meal", 2, 0, 0, 0, 1},
        {"Номер", T, "number", 2, 10, 0, 0, 1},
        {"Наименование", T, "cname", 2, 255, 0, 0, 2},
        {"Технология приготовления", M, "description", 2, 0, 0, 0, 0},
        {"Вид обработки", L, "id_type_culinary", 2, 4, 0, 0, 1},
        {"Сборник рецептур", L, "id_receptur", 2, 38, 0, 0, 1},
        {"Цена, {currency}", T, "cost", 2, 0, 0, 0, 0},
        {"Химический состав:", H, "", 2, 0, 0, 0, 0},
        {"Белки на 100г, г", T, "protein", 2, 0, 0, 2, 1},
        {"Жиры на 100г, г", T, "fat", 2, 0, 0, 2, 1},
        {"Углеводы на 100г, г", T, "carbohyd", 2, 0, 0, 2, 1},
        {"Калорийность на 100г, ккал", T, "calories", 2, 0, 0, 2, 1},
        {"Ca на 100г, мг", T, "ca", 2, 0, 0, 2, 0},
        {"Fe на 100г, мг", T, "fe", 2, 0, 0, 2, 0},
        {"B1 на 100г, мг", T, "b1", 2, 0, 0, 2, 0},
        {"B2 на 100г, мг", T, "b2", 2, 0, 0, 2, 0},
        {"C на 100г, мг", T, "c", 2, 0, 0, 2, 0},
        {"Потери:", H, "", 2, 0, 0, 2, 0},
        {"Белки,%", T, "pr_protein", 2, 0, 0, 2, 0},
        {"Жиры,%", T, "pr_fat", 2, 0, 0, 2, 0},
        {"Углеводы,%", T, "pr_carbohyd", 2, 0, 0, 2, 0},
        {"Калорийность,%", T, "pr_call", 2, 0, 0, 2, 0},
        {"Ca,%", T, "pr_ca", 2, 0, 0, 2, 0},
        {"Fe,%", T, "pr_fe", 2, 0, 0, 2, 0},
        {"B1,%", T, "pr_b1", 2, 0, 0, 2, 0},
        {"B2,%", T, "pr_b2", 2, 0, 0, 2, 0},
        {"С,%", T, "pr_c", 2, 0, 0, 2, 0},
        {"Органолептическая оценка:", H, "", 2, 0, 0, 0, 0},
        {"", M, "orgOc", 2, 0, 0, 0, 0},
    };
    m[34] = organisation();
    // A new or copied menu type also asks for its number of days.
    m[35] = {
        {"Наименование", T, "tname", 2, 255, 0, 0, 1},
        {"Сезон", L, "sezon", 2, 253, 0, 0, 0},
        {"Формировать меню по:", L, "status", 2, 20, 0, 0, 1},
        {"Сумма долей сут. потребности, %", T, "sumdolpotr", 2, 20, 0, 2, 1},
        {"Количество дней", T, "", 2, 2, 0, 1, 1},
    };
    // Both password fields sit on PSSW with width 1. In this mode ReadLayoutContext fills
    // RoleLocked; the role itself is list 16 at field 1.
    m[36] = {
        {"Пользователь", T, "NAIM", 2, 50, 0, 0, 2},
        {"Роль", L, "ROLE", 2, 16, 0, 0, 1},
        {"Пароль", P, "PSSW", 1, 15, 0, 0, 0},
        {"Подтверждение пароля", P, "PSSW", 1, 15, 0, 0, 0},
        {"Примечание", M, "MEMO", 2, 0, 0, 0, 0},
    };
    m[37] = {{"Наименование", T, "name", 2, 50, 0, 0, 2}};
    // The vitamins that take part in the cards follow the heading. The protein norm is
    // no number field, the other three are.
    m[38] = {
        {"Тип довольствующихся", L, "id_type_eating", 2, 18, 0, 0, 2},
        {"Пищевая ценность:", H, "", 2, 0, 0, 0, 0},
        {"Белки, г", T, "nprotein", 2, 15, 0, 0, 1},
        {"Жиры, г", T, "nfat", 2, 15, 0, 2, 1},
        {"Углеводы, г", T, "ncarbohyd", 2, 15, 0, 2, 1},
        {"Калорийность, ккал", T, "ncalories", 2, 15, 0, 2, 1},
        {"Витамины и минералы:", H, "", 2, 0, 0, 2, 0},
    };
    // Fields 1 to 3 and 5 to 6 are the check boxes CheckPrintChoices tests. Mode 58 keeps fields 0
    // to 3 through Derived, so only the first group is checked there. Field 2 alone has width 0.
    m[39] = {
        {"Печатать:", H, "", 1, 0, 0, 0, 0},
        {"выбранные технологические карты", C, "", 1, 0, 0, 0, 0},
        {"карты выбранной категории блюд", C, "", 0, 0, 0, 0, 0},
        {"все технологические карты", C, "", 1, 0, 0, 0, 0},
        {"Рассчитывать:", H, "", 1, 0, 0, 0, 0},
        {"на 100 грамм выхода", C, "", 1, 0, 0, 0, 0},
        {"на выходы типов довольствующихся", C, "", 1, 0, 0, 0, 0},
        {"Дополнительно:", H, "", 1, 0, 0, 0, 0},
        {"включать рецептуры вложенных блюд", C, "vloj", 1, 0, 0, 0, 0},
        {"печатать общий расход продуктов на блюдо с учетом вложенных блюд", C, "genVloj", 1, 0, 0,
         0, 0},
    };
    // The text to find is typed into a list without a list of its own.
    m[40] = {
        {"Найти:", L, "", 2, -1, 0, 0, 0},
        {"Параметры:", H, "", 1, 0, 0, 0, 0},
        {"Поле", L, "", 1, 30, 0, 0, 1},
        {"Направление", L, "", 1, 29, 0, 0, 1},
        {"Только слово целиком", C, "wordAll", 2, 0, 0, 0, 0},
        {"Во всех разделах", C, "allrazd", 2, 0, 0, 0, 0},
    };
    // shnamev is also the column MainCurrency reads from valuta, in the row whose status is -1.
    m[42] = {
        {"Наименование", T, "namev", 2, 255, 0, 0, 2},
        {"Краткое наименование", T, "shnamev", 2, 50, 0, 0, 2},
        {"Основная", C, "status", 2, 0, 0, 0, 0},
    };
    m[43] = {
        {"Наименование", T, "namev", 2, 255, 0, 0, 2},
        {"Краткое наименование", T, "namesh", 2, 50, 0, 0, 2},
    };
    m[45] = {{"Выход блюда", T, "output", 2, 100, 0, 1, 1}};
    // The four quantities of a line, under the aliases its record query gives them.
    m[46] = {
        {"Брутто", H, "", 2, 0, 0, 0, 0},
        {"Кол-во на 1 (г.)", T, "k", 2, 100, 0, 2, 0},
        {"Общее кол-во ({unit})", T, "kv", 2, 100, 0, 2, 0},
        {"Нетто", H, "", 2, 0, 0, 0, 0},
        {"Кол-во на 1 (г.)", T, "n", 2, 100, 0, 2, 0},
        {"Общее кол-во ({unit})", T, "nv", 2, 100, 0, 2, 0},
    };
    m[51] = {
        {"Категория блюда", L, "namev", 2, 0, 0, 0, 0},
        {"Тип довольствующегося", L, "shnamev", 2, 18, 0, 0, 0},
        {"Выход 1", T, "output1", 2, 20, 0, 2, 0},
        {"Выход 2", T, "output2", 2, 20, 0, 2, 0},
        {"Выход 3", T, "output3", 2, 20, 0, 2, 0},
    };
    // The planned cost caption carries "{currency}", which is why mode 52 is among the modes
    // ReadLayoutContext fetches the currency for.
    m[52] = {
        {"Тип довольствующегося", L, "id_type_eating", 2, 18, 0, 0, 1},
        {"Дата", D, "pldate", 2, 0, 0, 0, 1},
        {"Плановая стоимость, {currency}", T, "stoim", 2, 0, 0, 2, 1},
    };
    // Both option fields write status. Both "Объем блюд, г" and "Объем блюд (min), г" write
    // objemMin, so the exact volume and the interval's lower bound share one column.
    m[55] = {
        {"Тип довольствующегося", L, "id_type_eating", 2, 18, 0, 0, 2},
        {"Прием пищи", L, "id_eating", 2, 9, 0, 0, 2},
        {"Точно", O, "status", 2, 0, 0, 0, 0},
        {"Объем блюд, г", T, "objemMin", 2, 0, 0, 1, 0},
        {"Интервал", O, "status", 2, 0, 0, 0, 0},
        {"Объем блюд (min), г", T, "objemMin", 2, 0, 0, 1, 0},
        {"Объем блюд (max), г", T, "objemMax", 2, 0, 0, 1, 0},
    };
    // The day and month lists 102 and 103 have width 1. The period start writes day_n and mes_n,
    // the period end day_o and mes_o.
    m[57] = {
        {"Продукт", L, "id_product", 2, 7, 0, 0, 1},
        {"Период с:", H, "", 2, 0, 0, 0, 0},
        {"День", L, "day_n", 1, 102, 0, 0, 2},
        {"Месяц", L, "mes_n", 1, 103, 0, 0, 2},
        {"Период по:", H, "", 2, 0, 0, 0, 0},
        {"День", L, "day_o", 1, 102, 0, 0, 2},
        {"Месяц", L, "mes_o", 1, 103, 0, 0, 2},
        {"Процент потерь (брутто), %", T, "proz", 2, 0, 0, 1, 1},
    };
    // The same pairing as mode 55: the exact value and the interval's lower bound both write
    // proz1, and only "до" writes proz2.
    m[59] = {
        {"Прием пищи", L, "id_eating", 1, 9, 0, 0, 2},
        {"Точно", O, "status", 1, 0, 0, 0, 0},
        {"", T, "proz1", 1, 0, 0, 1, 0},
        {"Интервал", O, "status", 1, 0, 0, 0, 0},
        {"от", T, "proz1", 1, 0, 0, 1, 0},
        {"до", T, "proz2", 1, 0, 0, 1, 0},
    };
    m[64] = {{"Наименование", T, "name", 2, 255, 0, 0, 2}};
    // The brand is shown when a piece of equipment is chosen; it names no column.
    m[65] = {
        {"Помещение", L, "idRoom", 2, 58, 0, 0, 1},
        {"Оборудование", L, "idObor", 2, 59, 0, 0, 1},
        {"Марка", T, "", 2, 255, 1, 0, 0},
        {"Примечание", M, "Prim", 2, 0, 0, 0, 0},
    };
    m[66] = {
        {"Наименование", T, "naim", 2, 255, 0, 0, 2},
        {"Марка", T, "Marka", 2, 255, 0, 0, 1},
    };
    m[67] = {
        {"Прием пищи", L, "id_eating", 2, 9, 0, 0, 2},
        {"Норма по приему пищи", T, "kol", 2, 255, 0, 2, 1},
    };
    return m;
}

// Each entry gives the derived mode, the mode whose table it copies, how many leading fields it
// keeps, the field whose caption it replaces and the new caption. Mode 24 keeps 12 of mode 19's 14
// fields, which drops the delivery date and time, and renames field 1, the unit.
const DerivedLayout Derived[] = {
    // A receipt line is the batch layout B with the unit named as packed.
    {24, 19, BatchLayoutBFields, 1, "Ед.изм. (фасовка)"},
    // The short print options are the "Печатать:" group alone.
    {58, 39, 4, -1, nullptr},
};

} // namespace

// These are the cells mode 4's field 3 and gross weight take for each kind of line. ProductLine
// repeats the table's own cells (Продукт, id_product, list 7, gross type 2), so applying it
// changes nothing. A nested card keeps id_product but uses list 28; a comment moves to the comment
// column with list 24. Both of these set the gross type to 0.
const RecipeLineCells ProductLine{"Продукт", "id_product", 7, 2};
const RecipeLineCells NestedCardLine{"Вложенное блюдо", "id_product", 28, 0};
const RecipeLineCells CommentLine{"Комментарий", "comment", 24, 0};

// ByDishCategory matches mode 6's field 2 exactly (id_type_meal, list 0). ByMeal swaps in
// id_eating and list 9, the meal list modes 55, 59 and 67 use.
const GroupingCells ByDishCategory{"Категория блюда", "id_type_meal", 0};
const GroupingCells ByMeal{"Прием пищи", "id_eating", 9};

// The map is a function-local static, built on the first call; C++ makes that first build
// thread-safe. The map is never changed afterwards, so the returned pointer stays valid for the
// program's life. Modes 24 and 58 get nullptr here and are found through DerivedOf.
const std::vector<FieldDecl>* TableOf(int mode) {
    static const std::map<int, Table> tables = buildTables();
    const auto found = tables.find(mode);
    return found == tables.end() ? nullptr : &found->second;
}

// Searches the entries in order. A mode listed twice would get its first entry.
const DerivedLayout* DerivedOf(int mode) {
    for (const DerivedLayout& d : Derived)
        if (d.mode == mode)
            return &d;
    return nullptr;
}

} // namespace editors::layouttables

#include "modelayout.h"

#include "sqltexts.h"

#include "calc/vitamincolumns.h"
#include "core/globals.h"

namespace refbooks {

namespace {

enum Side : char { M = 'M', D = 'D' };
constexpr int L = 0, R = 1, C = 2;             // alignments
constexpr int T = 0, N = 1, DT = 2, NONE = -1; // sort kinds; NONE also "no minimum"

// How a column is completed when the window loads.
enum class Join {
    None,
    Currency,       // the caption ends with the main currency's short name
    VolumeCaption,  // the caption is the mode's window caption followed by the given text
    VitaminContent, // one column per card vitamin: "<short name>, мг", field "$<short name>"
    VitaminLoss,    // one column per card vitamin: "<short name>,%", field "#<short name>"
    UnlessSanpin4,  // shown unless the norms edition is 4
};

// One column of one list of one mode, in the order of the list; column 0, the blank column
// that carries the sort key, is added to every list and not written here.
struct Row {
    int mode;
    Side side;
    const char* caption;
    const char* field;
    int share;
    int minWidth;
    int alignment;
    int sortKind;
    Join join = Join::None;
};

// clang-format off
const Row kColumns[] = {
    {0, M, "Наименование", "tname", 5, 10000, L, T},
    {0, M, "id", "id", 0, 0, L, N},

    {1, M, "Наименование", "cname", 2, 2000, L, T},
    {1, M, "id", "id", 0, 0, L, N},

    {2, M, "Номер", "number", 25, 1000, L, N},
    {2, M, "Номер рецептуры", "numrec", 25, 1000, L, N},
    {2, M, "Наименование", "c.cname", 6, 2000, L, T},
    {2, M, "Вид обработки", "tc.cname", 8, 1000, L, T},
    {2, M, "Плановая стоимость на 100 г., ", "cost", 8, 1000, L, N, Join::Currency},
    {2, M, "Сборник рецептур", "namesh", 8, 1000, L, T},
    {2, M, "id", "id", 0, 0, L, N},
    {2, D, "Продукт", "prod", 8, 2000, L, T},
    {2, D, "Ед.изм", "ename", 0, 0, L, T},
    {2, D, "Вес-брутто, г", "bruttto", 10, 1000, C, N},
    {2, D, "Вес-нетто, г", "nettto", 10, 1000, C, N},
    {2, D, "Белки, г", "rprotein", 20, 200, C, N},
    {2, D, "Жиры, г", "rfat", 20, 200, C, N},
    {2, D, "Углеводы, г", "rcarbohyd", 15, 500, C, N},
    {2, D, "Калорийность, ккал", "rcalories", 8, 1000, C, N},
    {2, D, "Факт. стоимость с наценкой, ", "stoim", 8, 1000, R, N, Join::Currency},
    {2, D, "Факт. стоимость, ", "stoim", 12, 800, R, N, Join::Currency},
    {2, D, "", "", 20, 150, C, N, Join::VitaminContent},
    {2, D, "Плановая стоимость на выход блюда, г., ", "price", 20, 200, C, N, Join::Currency},
    {2, D, "id_c", "PID", 0, 0, L, N},
    {2, D, "id выхода", "oid", 0, 0, L, N},
    {2, D, "id", "rid", 0, 0, L, N},

    {3, M, "Наименование", "ename", 8, 2000, L, T},
    {3, M, "Краткое наименование", "shname", 8, 100, L, T},
    {3, M, "Код категории", "kod", 10, 1000, L, T},
    {3, M, "Сотрудники", "Pess", 10, 1000, C, T},
    {3, M, "Тип меню", "ttname", 10, 100, L, T},
    {3, M, "Стоит на довольствии", "stat", 8, 100, C, T},
    {3, M, "id ", "t.id", 0, 0, L, N},

    {4, M, "Номер", "number", 15, 1000, L, N},
    {4, M, "Номер рецептуры", "numrec", 15, 1000, L, N},
    {4, M, "Наименование", "c.cname", 6, 2000, L, T},
    {4, M, "Сборник рецептур", "namesh", 8, 1000, L, N},
    {4, M, "id", "id", 0, 0, L, NONE},
    {4, D, "", "vot", 13, 500, R, T},
    {4, D, "Продукт", "prname", 8, 2000, L, T},
    {4, D, "Вес-брутто, г", "bruttto", 8, 1000, C, N},
    {4, D, "Вес-нетто, г", "nettto", 8, 1000, C, N},
    {4, D, "id1", "p.id", 0, 0, L, NONE},
    {4, D, "id", "r.id", 0, 0, L, NONE},

    {5, M, "Номер", "number", 15, 1000, L, N},
    {5, M, "Номер рецептуры", "numrec", 15, 1000, L, N},
    {5, M, "Наименование", "c.cname", 6, 2000, L, T},
    {5, M, "Сборник рецептур", "namesh", 8, 1000, L, N},
    {5, M, "id", "id", 0, 0, L, NONE},
    {5, D, "Тип довольствующихся", "s", 5, 1000, L, T},
    {5, D, "Выход блюда, г", "output", 12, 800, C, N},
    {5, D, "id", "id", 0, 0, L, T},

    {7, M, "Наименование", "ename", 2, 2000, L, T},
    {7, M, "Время приема", "time1", 4, 1000, L, T, Join::UnlessSanpin4},
    {7, M, "id", "id", 0, 0, L, N},

    {8, M, "Группа продуктов", "gname", 3, 3000, L, T},
    {8, M, "Продукт", "pname", 2, 2000, L, T},
    {8, M, "норма в день на 1 ребенка, г", "norm", 0, 0, R, N},
    {8, M, "id", "id", 0, 0, L, N},

    {10, M, "Наименование", "pname", 2, 4000, L, T},
    {10, M, "id", "id", 0, 0, L, N},

    {11, M, "Статус", "stat", 8, 1000, L, T},
    {11, M, "Тип меню", "idd_tm", 8, 1000, L, T},
    {11, M, "Дата", "ddate", 12, 1000, C, DT},
    {11, M, "Номер документа", "nom", 8, 1000, R, DT},
    {11, M, "Сумма, ", "sum", 8, 1000, R, N, Join::Currency},
    {11, M, "Сформировано по:", "st", 8, 1000, L, T},
    {11, M, "Комментарий", "comment", 6, 1500, L, T},
    {11, M, "id", "id", 0, 0, L, N},

    {12, M, "Наименование", "pname", 8, 2000, L, T},
    {12, M, "Ед.изм.", "ename", 16, 100, L, N},
    {12, M, "Шифр продукта", "schif", 12, 300, C, N},
    {12, M, "Белки, г", "protein", 12, 200, C, N},
    {12, M, "Жиры, г", "fat", 12, 200, C, N},
    {12, M, "Углеводы, г", "carbohyd", 12, 200, C, N},
    {12, M, "Калорийность, ккал", "calories", 12, 200, C, N},
    {12, M, "Cрок хранения", "t_storage", 12, 300, C, T}, // the caption's Latin C
    {12, M, "Округлять до", "rul", 12, 300, L, T},
    {12, M, "% несъедобной части", "procNe", 9, 900, C, N},
    {12, M, "Плановая цена, ", "plpris", 9, 300, C, N, Join::Currency},
    {12, M, "Процент НДС, %", "P_NDS", 9, 300, C, N},
    {12, M, "id", "p.id", 0, 0, L, N},

    {13, M, "Наименование", "vname", 3, 2000, L, T},
    {13, M, "Краткое наименование", "shname", 3, 1000, L, T},
    {13, M, "Участвует в расчетах", "s", 5, 1000, L, T},
    {13, M, "id", "id", 0, 0, L, N},

    {14, M, "Продукт", "pname", 2, 2000, L, T},
    {14, M, "id", "id", 0, 0, L, N},
    {14, D, "Витамин", "vna", 4, 500, L, T},
    {14, D, "Содержание,мг", "quantity", 4, 1000, C, N},
    {14, D, "id", "vq.id", 0, 0, L, N},

    {15, M, "Наименование", "pname", 2, 2000, L, T},
    {15, M, "id", "id", 0, 0, L, N},
    {15, D, "Продукт-заменитель", "pname", 8, 2000, L, T},
    {15, D, "Вес заменителя, г", "repl_weight", 8, 1000, C, T},
    {15, D, "На вес продукта, г", "pr_weight", 8, 1000, C, N},
    {15, D, "id", "r.id", 0, 0, L, N},

    {16, M, "Дата", "vdate", 8, 1000, L, DT},
    {16, M, "Витамин", "shname", 11, 500, L, T},
    {16, M, "Блюдо", "cname", 6, 2000, L, T},
    {16, M, "Количество питающихся", "quantity_eatings", 8, 500, C, N},
    {16, M, "Количество витамина на одного, г", "quantity_vita", 8, 500, R, N},
    {16, M, "Общее количество, г", "qv", 8, 500, R, N},
    {16, M, "Время внесения", "time11", 10, 1000, C, DT},
    {16, M, "Время приема", "time22", 10, 1000, C, DT},
    {16, M, "Примечание", "notes", 8, 1000, L, T},
    {16, M, "id", "id", 0, 0, L, N},

    {19, M, "Продукт", "pname", 4, 2000, L, T},
    {19, M, "Ед.изм.", "ename", 15, 500, L, N},
    {19, M, "Остаток", "ost", 8, 1000, C, N},
    {19, M, "id1", "s.id_ed_izmer", 0, 0, R, N},
    {19, M, "id2", "id_product", 0, 0, R, N},
    {19, D, "Продукт", "pname", 5, 2000, L, T},
    {19, D, "Ед.изм.", "ename", 15, 500, L, N},
    {19, D, "Количество", "quantity", 10, 1000, C, N},
    {19, D, "Остаток", "ost", 10, 1000, C, N},
    {19, D, "Цена, ", "cost", 10, 1000, R, N, Join::Currency},
    {19, D, "Температура хранения, °C", "temphr", 12, 1000, R, N},
    {19, D, "Реализовать до", "date_realization1", 12, 1000, R, DT},
    {19, D, "Дата и время поставки", "rdate22", 10, 1000, R, DT},
    {19, D, "Номер накладной", "№docum", 8, 500, L, N},
    {19, D, "Дата выработки", "date_izg", 12, 1000, L, T},
    {19, D, "Изготовитель", "izg", 12, 1000, L, T},
    {19, D, "Номер документа, подтверждающего безопасность", "nom_sert", 12, 1000, L, T},
    {19, D, "id1", "id_receipt", 0, 0, R, N},
    {19, D, "id", "id", 0, 0, R, N},

    {22, M, "Статус", "stat", 15, 1000, L, T},
    {22, M, "Дата и время", "ddatetime", 10, 1500, L, DT},
    {22, M, "Номер", "№docum", 9, 1000, R, T},
    {22, M, "Сумма, ", "summ", 10, 1000, R, N, Join::Currency},
    {22, M, "Комментарий", "comment", 3, 2000, L, T},
    {22, M, "id", "id", 0, 0, L, N},

    {24, M, "Статус", "stat", 15, 1000, L, T},
    {24, M, "Дата и время", "rdatetime", 10, 1500, L, DT},
    {24, M, "Номер", "№docum", 9, 1000, R, T},
    {24, M, "Сумма, ", "summ", 10, 1500, R, N, Join::Currency},
    {24, M, "Поставщик", "sname", 4, 2000, L, T},
    {24, M, "№ накладной поставщика", "nomerNaklText", 9, 1500, L, T},
    {24, M, "Комментарий", "comment", 4, 2000, L, T},
    {24, M, "id", "r.id", 0, 0, L, N},

    {25, M, "Статус", "stat", 15, 1000, L, T},
    {25, M, "Дата и время", "wdatetime", 10, 1500, L, DT},
    {25, M, "Номер", "№docum", 9, 1000, R, T},
    {25, M, "Сумма, ", "summ", 10, 1000, R, N, Join::Currency},
    {25, M, "Комментарий", "comment", 3, 2000, L, T},
    {25, M, "id", "id", 0, 0, L, N},

    {28, M, "Поставлено", "stat1", 15, 1000, L, T},
    {28, M, "Статус", "stat", 15, 1000, L, T},
    {28, M, "Дата", "odate", 12, 1500, L, DT},
    {28, M, "Номер", "№docum", 9, 1000, R, T},
    {28, M, "Сумма, ", "summ", 10, 2000, R, N, Join::Currency},
    {28, M, "Поставщик", "sname", 4, 2000, L, T},
    {28, M, "Комментарий", "comment", 4, 0, L, T},
    {28, M, "id", "o.id", 0, NONE, L, N},

    {29, M, "Наименование", "sname", 6, 2000, L, T},
    {29, M, "Контактное лицо", "contact", 6, 2000, L, T},
    {29, M, "Телефон", "phone", 6, 1000, L, T},
    {29, M, "Адрес", "address", 6, 2000, L, T},
    {29, M, "Директор", "director", 6, 2000, L, T},
    {29, M, "Примечание", "notes", 6, 2000, L, T},
    {29, M, "id", "id", 0, 0, L, N},

    {30, M, "Наименование", "ename", 10, 500, L, T},
    {30, M, "Коэффициент пересчета в граммы", "koef", 8, 3000, R, T},
    {30, M, "id", "id", 0, 0, L, N},

    {31, M, "День", "dname", 8, 2000, L, T},
    {31, M, "id", "id", 0, 0, L, N},

    {32, M, "Номер", "number", 15, 1000, L, T},
    {32, M, "Номер рецептуры", "numrec", 15, 1000, L, T},
    {32, M, "Наименование", "c.cname", 6, 2000, L, T},
    {32, M, "Белки на 100 г", "protein", 12, 500, C, N},
    {32, M, "Жиры на 100 г", "fat", 12, 500, C, N},
    {32, M, "Углеводы на 100 г", "carbohyd", 10, 900, C, N},
    {32, M, "Калорийность на 100 г", "calories", 8, 1000, C, N},
    {32, M, "", "", 20, 150, C, N, Join::VitaminContent},
    {32, M, "Вид обработки", "tc.cname", 8, 600, L, T},
    {32, M, "Сборник рецептур", "namesh", 15, 1000, L, T},
    {32, M, "План. стоимость на 100 г., ", "cost", 15, 400, C, N, Join::Currency},
    {32, M, "% потери Б", "pr_protein", 15, 400, C, N},
    {32, M, "% потери Ж", "pr_fat", 15, 400, C, N},
    {32, M, "% потери У", "pr_carbohyd", 15, 400, C, N},
    {32, M, "% потери Э", "pr_call", 15, 400, C, N},
    {32, M, "", "", 20, 150, C, N, Join::VitaminLoss},
    {32, M, "Технология приготовления", "description", 8, 10000, L, T},
    {32, M, "Органолептическая оценка", "orgOc", 8, 400, L, T},
    {32, M, "id", "id", 0, 0, L, N},

    {35, M, "Наименование", "ttname", 3, 2000, L, T},
    {35, M, "Формировать меню:", "st", 7, 300, L, T},
    {35, M, "Сумма долей сут. потребности, %", "sumdolpotr", 6, 300, L, N},
    {35, M, "id", "id", 0, 0, L, N},

    {36, M, "Пользователь", "NAIM", 4, 250, L, T},
    {36, M, "Роль", "ROL", 4, 250, L, T},
    {36, M, "Примечание", "MEMO", 3, 250, L, T},
    {36, M, "IDU", "IDU", 0, 0, R, N},

    {37, M, "Наименование", "name", 3, 2000, L, T},
    {37, M, "IDSS", "IDSS", 0, 0, L, N},

    {38, M, "Тип довольствующихся", "s", 7, 2000, L, T},
    {38, M, "Белки, г", "nprotein", 9, 1000, C, N},
    {38, M, "Жиры, г", "nfat", 9, 1000, C, N},
    {38, M, "Углеводы, г", "ncarbohyd", 9, 1000, C, N},
    {38, M, "Калорийность, ккал", "ncalories", 9, 1000, C, N},
    {38, M, "", "", 20, 150, C, N, Join::VitaminContent},
    {38, M, "IDF", "IDF", 0, 0, L, N},

    {42, M, "Наименование", "namev", 7, 1000, L, T},
    {42, M, "Краткое наименование", "shnamev", 9, 500, C, T},
    {42, M, "Статус", "stat", 9, 500, L, T},
    {42, M, "IDVAL", "IDVAL", 0, 0, L, N},

    {43, M, "Наименование", "namev", 2, 600, L, T},
    {43, M, "Краткое наименование", "namesh", 5, 500, L, T},
    {43, M, "id", "id", 0, 0, R, N},

    {44, M, "Статус", "st", 7, 500, L, T},
    {44, M, "Дата документа (ов) меню", "ddate", 5, 500, L, DT},
    {44, M, "Стоимость", "stoim", 7, 500, R, N},
    {44, M, "№ документов меню", "nom", 5, 500, R, N},
    {44, M, "№ документа расхода", "nomE", 7, 500, R, T},
    {44, M, "IDM", "IDM", 0, 0, L, N},

    {52, M, "Дата", "pldate", 7, 1000, L, DT},
    {52, M, "Стоимость,", "stoim", 5, 1000, C, N, Join::Currency},
    {52, M, "IDPLS", "IDPLS", 0, 0, L, N},

    {55, M, "Прием пищи", "ename", 7, 1000, L, DT},
    {55, M, ", г", "objem", 5, 1000, C, N, Join::VolumeCaption},
    {55, M, "IDso", "IDso", 0, 0, L, N},

    {57, M, "Период с:", "dn", 10, 500, L, T},
    {57, M, "Период по:", "do", 10, 500, L, N},
    {57, M, "Процент потерь (брутто),%", "proz", 6, 1000, C, N},
    {57, M, "id", "idsez", 0, 0, L, NONE},

    {59, M, "Прием пищи", "ename", 3, 2000, L, T},
    {59, M, "Процент распределения", "prRasp", 3, 2000, L, T},
    {59, M, "id", "idrc", 0, 0, L, N},

    {64, M, "Наименование", "name", 3, 2000, L, T},
    {64, M, "idRoom", "idRoom", 0, 0, L, N},

    {65, M, "Наименование помещения", "Name", 4, 1000, L, T},
    {65, M, "Оборудование", "naim", 4, 1000, L, T},
    {65, M, "Марка", "marka", 6, 500, L, T},
    {65, M, "Примечание", "prim", 4, 1000, L, T},
    {65, M, "IDRJ", "IDRJ", 0, 0, L, N},

    {66, M, "Наименование", "naim", 3, 2000, L, T},
    {66, M, "Марка", "Marka", 6, 500, L, T},
    {66, M, "idObor", "idObor", 0, 0, L, N},
};
// clang-format on

// What a mode's layout sets besides its columns.
struct ModeRow {
    int mode;
    int masterSort;
    int detailSort;
    bool singleSelection;
};

const ModeRow kModes[] = {
    {0, 2, 0, false},  {1, 2, 0, false},  {2, 2, 2, true},   {3, 2, 0, false},  {4, 2, 0, true},
    {5, 2, 2, false},  {7, 1, 0, false},  {8, 2, 0, true},   {10, 2, 0, false}, {11, 4, 0, false},
    {12, 2, 0, false}, {13, 2, 0, false}, {14, 2, 2, true},  {15, 2, 2, true},  {16, 2, 0, false},
    {19, 2, 0, false}, {22, 3, 0, false}, {24, 3, 0, false}, {25, 3, 0, false}, {28, 4, 0, false},
    {29, 2, 0, false}, {30, 2, 0, false}, {31, 3, 0, false}, {32, 3, 0, false}, {35, 2, 0, false},
    {36, 2, 0, false}, {37, 2, 0, false}, {38, 2, 0, false}, {42, 2, 0, false}, {43, 2, 0, false},
    {44, 2, 0, false}, {52, 2, 0, false}, {55, 1, 0, false}, {57, 4, 0, false}, {59, 1, 0, false},
    {64, 2, 0, false}, {65, 2, 0, false}, {66, 2, 0, false},
};

// The master query of the modes whose list does not follow a filter or a period.
QString LoadQuery(int mode) {
    switch (mode) {
    case 0:
        return QStringLiteral("SELECT * FROM type_meal");
    case 1:
        return QStringLiteral("SELECT * FROM type_culinary");
    case 3:
        return QStringLiteral(
                   "SELECT t.ename AS ename, t.shname AS shname, t.kod AS kod, "
                   "CASE WHEN t.Pes=-1 THEN 'Да' WHEN t.Pes=0 THEN 'Нет' ELSE '' END AS Pess, "
                   "%1 AS ttname, "
                   "CASE WHEN t.status=-1 THEN 'Да' WHEN t.status=0 THEN 'Нет' ELSE '' END "
                   "AS stat, t.id AS [t.id] FROM type_eating AS t, type_menu AS tm "
                   "WHERE tm.id=t.id_type_menu ORDER BY t.ename")
            .arg(sql::MenuTypeName(QStringLiteral("tm")));
    case 7:
        return QStringLiteral("SELECT *, %1 AS time1 FROM eating ORDER BY id")
            .arg(sql::ShortTime(QStringLiteral("time")));
    case 10:
        return QStringLiteral("SELECT * FROM product_group");
    case 13:
        return QStringLiteral("SELECT *, iif(ispCard,'Да','Нет') AS s FROM vitamin");
    case 29:
        return QStringLiteral("SELECT * FROM supplier");
    case 30:
        return QStringLiteral("SELECT * FROM ed_izmer");
    case 35:
        return QStringLiteral("SELECT *, iif(status=1,'по категориям блюд','по приемам пищи') "
                              "AS st, %1 AS ttname FROM type_menu")
            .arg(sql::MenuTypeName());
    case 36:
        return QStringLiteral("SELECT USERS.*, iif(USERS.ROLE=0,'Администратор',"
                              "iif(USERS.ROLE=1,'Оператор','Пользователь')) AS ROL FROM USERS "
                              "ORDER BY USERS.NAIM");
    case 37:
        return QStringLiteral("SELECT * FROM storages");
    case 38:
        return QStringLiteral("SELECT *, type_eating.shname AS s FROM fnorms, type_eating "
                              "WHERE type_eating.id=fnorms.id_type_eating "
                              "AND NOT type_eating.status=0");
    case 42:
        return QStringLiteral("SELECT namev, shnamev, IDVAL, iif(status=-1,'Основная','') "
                              "AS stat FROM valuta");
    case 43:
        return QStringLiteral("SELECT namev, namesh, id FROM receptur");
    case 59:
        return QStringLiteral("SELECT *, iif(NOT rasps_call.status, rasps_call.proz1, "
                              "ifnull(cstr(rasps_call.proz1),'') || '-' || "
                              "ifnull(cstr(rasps_call.proz2),'')) AS prRasp "
                              "FROM rasps_call, eating WHERE eating.id=rasps_call.id_eating "
                              "ORDER BY eating.ename");
    case 64:
        return QStringLiteral("SELECT * FROM ROOM");
    case 65:
        return QStringLiteral("SELECT * FROM ROOM_JUR AS rj, OBORUDOV AS o, ROOM AS r "
                              "WHERE r.idRoom=rj.idRoom AND o.idObor=rj.idObor");
    case 66:
        return QStringLiteral("SELECT * FROM OBORUDOV");
    default:
        return QString();
    }
}

ColumnSpec blankColumn() {
    return ColumnSpec{QString(), QString(), 0, 0, 0, 0};
}

ColumnSpec specOf(const Row& r, const QString& caption, const QString& field) {
    ColumnSpec c;
    c.caption = caption;
    c.field = field;
    c.share = r.share;
    if (r.minWidth != NONE)
        c.minWidth = r.minWidth;
    c.alignment = r.alignment;
    if (r.sortKind != NONE)
        c.sortKind = r.sortKind;
    return c;
}

void addColumns(const Row& r, const LayoutInputs& in, ListLayout& list) {
    const QString caption = QString::fromUtf8(r.caption);
    const QString field = QString::fromUtf8(r.field);
    switch (r.join) {
    case Join::None:
        list.columns.push_back(specOf(r, caption, field));
        return;
    case Join::Currency:
        list.columns.push_back(specOf(r, caption + in.currency, field));
        return;
    case Join::VolumeCaption:
        list.columns.push_back(specOf(r, in.dishVolumeCaption + caption, field));
        return;
    case Join::UnlessSanpin4:
        if (in.newSanpin != 4)
            list.columns.push_back(specOf(r, caption, field));
        return;
    case Join::VitaminContent:
        for (const QString& v : in.vitamins)
            list.columns.push_back(specOf(r, v + QStringLiteral(", мг"), QLatin1Char('$') + v));
        return;
    case Join::VitaminLoss:
        for (const QString& v : in.vitamins)
            list.columns.push_back(specOf(r, v + QStringLiteral(",%"), QLatin1Char('#') + v));
        return;
    }
}

} // namespace

std::vector<core::ListColumn> ListLayout::headers() const {
    std::vector<core::ListColumn> out;
    out.reserve(columns.size());
    for (const ColumnSpec& c : columns)
        out.push_back({c.caption, c.alignment});
    return out;
}

int ListLayout::positionOf(const QString& field) const {
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
        if (columns[static_cast<std::size_t>(i)].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

LayoutInputs LayoutInputs::read() {
    LayoutInputs in;
    in.currency =
        sql::QuietValue(QStringLiteral("SELECT shnamev FROM valuta WHERE status=-1 LIMIT 1"))
            .toString();
    // An empty or missing edition reads as 0.
    in.newSanpin = static_cast<int>(
        sql::QuietValue(QStringLiteral("SELECT newsanpin FROM inf LIMIT 1")).toDouble());
    calc::VitaminColumnTexts texts;
    calc::VitaminColumns(texts, false, false, false);
    // The captions read "<short name>, мг"; the fields "$<short name>" name them whole.
    for (const QString& field : texts[5].split(QLatin1Char('/'), Qt::SkipEmptyParts))
        in.vitamins << field.mid(1);
    in.dishVolumeCaption = core::globals().Modes.PluralCaptions[55];
    if (in.dishVolumeCaption.isEmpty())
        in.dishVolumeCaption = core::DefaultDishVolumeCaption();
    return in;
}

bool HasDetailList(int mode) {
    return mode == 2 || mode == 4 || mode == 5 || mode == 14 || mode == 15 || mode == 19;
}

ModeLayout BuildModeLayout(int mode, const LayoutInputs& inputs) {
    ModeLayout layout;
    layout.mode = mode;
    for (const ModeRow& m : kModes) {
        if (m.mode != mode)
            continue;
        layout.hasBranch = true;
        layout.masterSortColumn = m.masterSort;
        layout.detailSortColumn = m.detailSort;
        layout.singleSelection = m.singleSelection;
    }
    if (!layout.hasBranch)
        return layout;
    layout.loadQuery = LoadQuery(mode);
    for (const Row& r : kColumns) {
        if (r.mode != mode)
            continue;
        ListLayout& list = r.side == M ? layout.master : layout.detail;
        if (list.columns.empty())
            list.columns.push_back(blankColumn());
        addColumns(r, inputs, list);
    }
    return layout;
}

} // namespace refbooks

#include "frminput.h"

#include "settingsrow.h"
#include "unexpectederror.h"

#include "dbhelpers.h"
#include "filllist.h"
#include "globals.h"
#include "listdialogstate.h"
#include "prompt/prompt.h"
#include "settings/appsettings.h"
#include "twips.h"
#include "vb/clock.h"
#include "vb/vb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <utility>

namespace core {

namespace {

const QString DateDisplay = QStringLiteral("dd.MM.yyyy");

bool IsWorkingDay(const QDate& d, int workingWeek) {
    const int weekday = d.dayOfWeek(); // Monday 1 .. Sunday 7
    if (workingWeek == 1)
        return weekday != 7;
    return weekday < 6;
}

QDate ParseStoredDate(const QString& text) {
    const QString t = text.trimmed();
    for (const QString& format :
         {DateDisplay, QStringLiteral("d.M.yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate d = QDate::fromString(t.left(10), format);
        if (d.isValid())
            return d;
    }
    return {};
}

// Selects the entry whose item data is the stored setting; the first entry when none is
// stored, no entry when the stored one is gone.
void SelectStored(QComboBox* box, const QString& stored) {
    if (box->count() == 0)
        return;
    if (stored.isEmpty()) {
        box->setCurrentIndex(0);
        return;
    }
    const auto value = static_cast<std::int64_t>(vb::Val(stored));
    if (!SelectItemData(box, value))
        box->setCurrentIndex(-1);
}

std::pair<QDate, QDate> Ordered(QDate a, QDate b) {
    if (a > b)
        std::swap(a, b);
    return {a, b};
}

} // namespace

QDate TenWorkingDaysEnd(const QDate& start, int workingWeek) {
    if (workingWeek == 2)
        return start.addDays(9);
    if (workingWeek != 1)
        workingWeek = 0;
    QDate d = start;
    int counted = 0;
    while (counted < 9) {
        if (IsWorkingDay(d, workingWeek))
            ++counted;
        d = d.addDays(1);
    }
    while (!IsWorkingDay(d, workingWeek))
        d = d.addDays(1);
    return d;
}

int ChosenIndex(const QComboBox* box) {
    if (!box)
        return -1;
    const int current = box->currentIndex();
    if (!box->isEditable())
        return current;
    if (current >= 0 && box->itemText(current) == box->currentText())
        return current;
    return box->findText(box->currentText(), Qt::MatchFixedString);
}

FrmInput::FrmInput(int dialogMode, QWidget* parent) : QDialog(parent), m_mode(dialogMode) {
    setWindowTitle(QStringLiteral("Бракераж готовой продукции"));
    setModal(true);
    resize(twips(4590), twips(1710));

    auto frame = [this](const char* name, const QString& caption, int left, int top, int width,
                        int height) {
        auto* f = new QGroupBox(caption, this);
        f->setObjectName(QString::fromUtf8(name));
        f->setGeometry(twips(left), twips(top), twips(width), twips(height));
        f->hide();
        return f;
    };
    auto label = [this](QWidget* parentFrame, const QString& text, int left, int top) {
        auto* l = new QLabel(text, parentFrame);
        l->move(twips(left), twips(top));
        return l;
    };
    auto date = [this](QWidget* parentFrame, const char* name, int left, int top, int width) {
        auto* d = new QDateEdit(vb::Clock::today(), parentFrame);
        d->setObjectName(QString::fromUtf8(name));
        d->setDisplayFormat(DateDisplay);
        d->setCalendarPopup(true);
        d->setGeometry(twips(left), twips(top), twips(width), twips(315));
        return d;
    };
    auto combo = [this](QWidget* parentFrame, const char* name, int left, int top, int width) {
        auto* c = new QComboBox(parentFrame);
        c->setObjectName(QString::fromUtf8(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setGeometry(twips(left), twips(top), twips(width), twips(315));
        return c;
    };
    auto check = [this](QWidget* parentFrame, const char* name, const QString& text, int left,
                        int top) {
        auto* c = new QCheckBox(text, parentFrame);
        c->setObjectName(QString::fromUtf8(name));
        c->move(twips(left), twips(top));
        return c;
    };

    Frame1 = frame("Frame1", QStringLiteral("Выберите период:"), 0, 0, 4575, 1215);
    Frame1->show();
    label(Frame1, QStringLiteral("С:"), 0, 510);
    DT1 = date(Frame1, "DT1", 120, 480, 1935);
    label(Frame1, QStringLiteral("По:"), 2100, 510);
    DT2 = date(Frame1, "DT2", 2280, 480, 2055);
    Check3 = check(Frame1, "Check3", QStringLiteral("C учетом цены"), 120, 840);
    Check3->hide();

    Frm3 = frame("Frm3", QStringLiteral("Выберите год:"), 0, 120, 4575, 975);
    Txt1 = new QLineEdit(QStringLiteral("2009"), Frm3);
    Txt1->setObjectName(QStringLiteral("Txt1"));
    Txt1->setGeometry(twips(1440), twips(360), twips(1185), twips(315));
    UpDown1 = new QSpinBox(Frm3);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setRange(1999, 2050);
    UpDown1->setSingleStep(1);
    UpDown1->setGeometry(twips(2626), twips(360), twips(600), twips(315));

    Frame2 = frame("Frame2", QStringLiteral("Выберите плановый день:"), 0, 120, 4575, 975);
    Cm1 = combo(Frame2, "Cm1", 120, 360, 4335);

    Frame3 = frame("Frame3", QStringLiteral("Выберите день:"), 0, 120, 4575, 975);
    DTPicker2 = date(Frame3, "DTPicker2", 1440, 360, 1935);

    Frame4 = frame("Frame4", QStringLiteral("Параметры печати:"), 0, 0, 4575, 2655);
    label(Frame4, QStringLiteral("Период:"), 120, 360);
    label(Frame4, QStringLiteral("С:"), 0, 750);
    DTP3 = date(Frame4, "DTP3", 120, 720, 1935);
    label(Frame4, QStringLiteral("По:"), 2100, 750);
    DTP1 = date(Frame4, "DTP1", 2280, 720, 2055);
    label(Frame4, QStringLiteral("Склад:"), 120, 1230);
    Cmb1 = combo(Frame4, "Cmb1", 840, 1200, 3495);
    label(Frame4, QStringLiteral("Включать в ведомость:"), 120, 1560);
    Check1 = check(Frame4, "Check1", QStringLiteral("Сумму"), 120, 1920);
    Check2 = check(Frame4, "Check2", QStringLiteral("Количество"), 120, 2280);
    Combo3 = combo(Frame4, "Combo3", 960, 1920, 3495);
    Combo3->hide();
    label(Frame4, QStringLiteral("Склад:"), 120, 1920)->hide();

    Frame5 = frame("Frame5", QStringLiteral("Параметры копирования:"), 0, 0, 4575, 1215);
    label(Frame5, QStringLiteral("Выберите категорию блюда:"), 120, 270);
    Combo1 = combo(Frame5, "Combo1", 2040, 240, 2295);
    label(Frame5, QStringLiteral("Выберите блюдо:"), 120, 750);
    Combo2 = combo(Frame5, "Combo2", 2040, 720, 2295);

    Frame6 = frame("Frame6", QStringLiteral("Параметры печати:"), 0, 0, 4575, 1695);
    label(Frame6, QStringLiteral("Выберите дату:"), 120, 270);
    DTPicker3 = date(Frame6, "DTPicker3", 1680, 240, 1935);
    label(Frame6, QStringLiteral("Цена:"), 120, 690);
    Combo4 = combo(Frame6, "Combo4", 840, 660, 3495);
    Label13 = label(Frame6, QStringLiteral("Склад:"), 120, 1110);
    Label13->setObjectName(QStringLiteral("Label13"));
    Combo5 = combo(Frame6, "Combo5", 840, 1080, 3495);

    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoDefault(false);
        return b;
    };
    bPrint = button("bPrint", QStringLiteral("Печать"));
    bPrint->setDefault(true);
    bCancel = button("bCancel", QStringLiteral("Отмена"));
    HelpButton = button("Комманда2", QStringLiteral("Помощь"));
    placeButtons(1320);

    ConnectCommand(bPrint, &QPushButton::clicked, this, QStringLiteral("bPrint_Click"),
                   [this] { bPrintClick(); });
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, [] {
        if (listState().OpenHelpManual)
            listState().OpenHelpManual();
    });
    connect(Cmb1, &QComboBox::currentIndexChanged, this, [this] {
        if (m_mode == 15)
            productsOfStore();
    });
    connect(Combo1, &QComboBox::currentIndexChanged, this, &FrmInput::categoryRule);
    connect(Combo1, &QComboBox::editTextChanged, this, &FrmInput::categoryRule);
    connect(Combo4, &QComboBox::currentIndexChanged, this, [this] {
        if (m_mode == 3)
            priceBasisRule();
    });
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int year) {
        if (m_mode == 13)
            Txt1->setText(QString::number(year));
    });
    connect(DT1, &QDateEdit::dateChanged, this, [this] {
        if (m_mode == 5 || m_mode == 11)
            defaultPeriod();
    });

    setUp(m_mode);
}

int FrmInput::twips(int value) const {
    return TwipsToPixels(value, this);
}

void FrmInput::placeButtons(int top) {
    bPrint->setGeometry(twips(0), twips(top), twips(1215), twips(315));
    bCancel->setGeometry(twips(1320), twips(top), twips(1215), twips(315));
    HelpButton->setGeometry(twips(3360), twips(top), twips(1215), twips(315));
}

// Every chooser shows its list itself: a caller that forgot to show it left the user a dialog
// of three buttons that confirmed a choice never made.
void FrmInput::setUp(int mode) {
    switch (mode) {
    case 1:
        Frm3->hide();
        Frame1->hide();
        Frame2->show();
        Frame2->setTitle(QStringLiteral("Выберите день из плана-меню:"));
        break;
    case 2:
        Frm3->hide();
        Frame1->hide();
        Frame2->show();
        Frame2->setTitle(QStringLiteral("Выберите невыполненный заказ:"));
        break;
    case 3:
        setUpCostingCard();
        break;
    case 4:
    case 6:
        Frm3->hide();
        Frame1->hide();
        Frame2->show();
        Frame2->setTitle(QStringLiteral("Выберите план-меню:"));
        break;
    case 5:
        Frm3->hide();
        break;
    case 7:
        Frm3->hide();
        Frame1->hide();
        Frame2->show();
        Frame2->setTitle(QStringLiteral("Выберите тип довольствующегося:"));
        break;
    case 10:
        Frm3->hide();
        Frame1->hide();
        Frame2->hide();
        Frame3->show();
        setWindowTitle(QStringLiteral("Меню-требование"));
        break;
    case 12:
        Frm3->hide();
        Frame1->hide();
        Frame2->show();
        Frame2->setTitle(QStringLiteral("Выберите склад:"));
        break;
    case 13: {
        Frm3->show();
        Frame1->hide();
        const int year = vb::Clock::today().year();
        Txt1->setText(QString::number(year));
        // A year the up-down cannot hold leaves it where it was; the box still shows it.
        if (year >= UpDown1->minimum() && year <= UpDown1->maximum()) {
            const QSignalBlocker block(UpDown1);
            UpDown1->setValue(year);
        }
        UpDown1->move(twips(2700), twips(400));
        Txt1->move(twips(1500), twips(400));
        break;
    }
    case 14:
    case 15: {
        Frm3->hide();
        Frame1->hide();
        Frame4->show();
        Frame2->hide();
        Frame3->hide();
        resize(width(), twips(3500));
        placeButtons(2700);
        if (mode == 14) {
            const ListDialogState& st = listState();
            if (globals().StatementRequestCount != 1) {
                Check1->setChecked(st.LastStatementChoice.includeSum == -1);
                Check2->setChecked(st.LastStatementChoice.includeQuantity == -1);
            }
        } else {
            Check1->hide();
            Check2->hide();
            Combo3->show();
        }
        break;
    }
    case 16:
        Frame5->show();
        Frm3->hide();
        Frame1->hide();
        Frame4->hide();
        Frame2->hide();
        break;
    case 17:
        Frm3->hide();
        Frame1->show();
        Frame4->hide();
        Frame2->hide();
        break;
    default:
        break;
    }
}

void FrmInput::setUpCostingCard() {
    Frm3->hide();
    Frame1->hide();
    Frame2->hide();
    Frame3->hide();
    Frame6->show();
    setWindowTitle(QStringLiteral("Калькуляционная карточка"));

    const QString storedDate = settings::GetSetting(settings::SectionUser, QStringLiteral("dat"));
    if (storedDate.isEmpty()) {
        DTPicker3->setDate(vb::Clock::today());
    } else if (const QDate d = ParseStoredDate(storedDate); d.isValid()) {
        DTPicker3->setDate(d);
    }

    FillList(Combo5, 26);
    Combo5->addItem(QStringLiteral("Все"), QVariant::fromValue<qlonglong>(0));
    Combo5->setCurrentIndex(-1);
    SelectStored(Combo5, settings::GetSetting(settings::SectionUser, QStringLiteral("calcStore")));

    {
        const QSignalBlocker block(Combo4);
        FillList(Combo4, 254);
        Combo4->setCurrentIndex(-1);
        SelectStored(Combo4,
                     settings::GetSetting(settings::SectionUser, QStringLiteral("calcPrice")));
    }
    // The rule runs on every selection of a price basis, the one made here included.
    priceBasisRule();

    const int buttonsTop = 0 + 1695 + 50;
    placeButtons(buttonsTop);
    resize(width(), twips(2500));
}

void FrmInput::productsOfStore() {
    Combo3->clear();
    const int store = ChosenIndex(Cmb1);
    db::Database* database = CurrentDatabase();
    if (store < 0 || !database)
        return;
    db::RowSet rows;
    try {
        rows = database->query(
            QStringLiteral("SELECT DISTINCT p.pname AS pname,p.id AS id FROM storage AS s,products "
                           "AS p WHERE s.id_product=p.id AND s.IDSS=? ORDER BY p.pname"),
            {db::Value(static_cast<long long>(ItemData(Cmb1, store)))});
    } catch (const std::exception& e) {
        LogSwallowedError(QStringLiteral("FrmInput"), e);
        return;
    }
    if (!rows.isEmpty())
        Combo3->addItem(QStringLiteral("Все"), QVariant::fromValue<qlonglong>(0));
    for (const db::Row& row : rows)
        Combo3->addItem(row.value(QStringLiteral("pname")).toString(),
                        QVariant::fromValue<qlonglong>(row.value(QStringLiteral("id")).toInt64()));
    if (Combo3->count() > 0)
        Combo3->setCurrentIndex(0);
}

void FrmInput::categoryRule() {
    ListDialogState& st = listState();
    if (st.SuppressCategoryRefill != 0)
        return;
    const int chosen = ChosenIndex(Combo1);
    if (chosen >= 0)
        st.InputCategoryId = ItemData(Combo1, chosen);
    FillList(Combo2, 37);
    Combo2->setCurrentIndex(Combo2->count() > 0 ? 0 : -1);
}

void FrmInput::priceBasisRule() {
    const bool stockKeeping = SettingsRow::read().VestSkl;
    const int basis = ChosenIndex(Combo4);
    const bool lastDelivery = basis >= 0 && ItemData(Combo4, basis) == 0;
    const bool storeChoice = stockKeeping && lastDelivery;
    Combo5->setEnabled(storeChoice);
    Label13->setEnabled(storeChoice);
}

void FrmInput::defaultPeriod() {
    ListDialogState& st = listState();
    st.PeriodStart = DT1->date();
    st.PeriodEnd = TenWorkingDaysEnd(st.PeriodStart, SettingsRow::read().workingWeek);
    DT2->setDate(st.PeriodEnd);
}

bool FrmInput::refuse(const QString& text, QWidget* focus) {
    prompt::warning(text);
    if (focus)
        focus->setFocus();
    return false;
}

void FrmInput::bPrintClick() {
    ListDialogState& st = listState();
    const int mode = m_mode;

    if (mode == 0)
        st.WithPriceFlag = Check3->isChecked() ? -1 : 0;
    if (mode == 0 || mode == 3 || mode == 5 || mode == 17)
        std::tie(st.PeriodStart, st.PeriodEnd) = Ordered(DT1->date(), DT2->date());
    if (mode == 15) {
        std::tie(st.PeriodStart, st.PeriodEnd) = Ordered(DTP3->date(), DTP1->date());
        const int store = ChosenIndex(Cmb1);
        if (store < 0) {
            refuse(QStringLiteral("Не был выбран склад. Необходимо обязательно выбрать из списка."),
                   Cmb1);
            return;
        }
        st.ChosenId = ItemData(Cmb1, store);
        const int product = ChosenIndex(Combo3);
        if (product < 0) {
            refuse(
                QStringLiteral("Не был выбран продукт. Необходимо обязательно выбрать из списка."),
                Combo3);
            return;
        }
        st.ChosenProductId = ItemData(Combo3, product);
    }
    if (mode == 14) {
        std::tie(st.PeriodStart, st.PeriodEnd) = Ordered(DTP3->date(), DTP1->date());
        const int store = ChosenIndex(Cmb1);
        if (store >= 0)
            st.ChosenId = ItemData(Cmb1, store);
        const int sum = Check1->isChecked() ? -1 : 0;
        const int quantity = Check2->isChecked() ? -1 : 0;
        settings::SaveSetting(settings::SectionUser, QStringLiteral("ps"),
                              sum ? QStringLiteral("1") : QStringLiteral("0"));
        settings::SaveSetting(settings::SectionUser, QStringLiteral("pk"),
                              quantity ? QStringLiteral("1") : QStringLiteral("0"));
        if (!sum && !quantity) {
            refuse(QStringLiteral("Выберите по какому принципу формировать ведомость."), nullptr);
            return;
        }
        st.LastStatementChoice =
            StatementChoice{st.PeriodStart, st.PeriodEnd, store, sum, quantity};
    }
    if (mode == 1 || mode == 2 || mode == 4 || mode == 6 || mode == 12) {
        const int chosen = ChosenIndex(Cm1);
        if (chosen >= 0)
            st.ChosenId = ItemData(Cm1, chosen);
    }
    if (mode == 10)
        st.PeriodStart = DTPicker2->date();
    if (mode == 13)
        st.ChosenYearText = Txt1->text();
    if (mode == 16) {
        const int category = ChosenIndex(Combo1);
        if (category >= 0)
            st.InputCategoryId = ItemData(Combo1, category);
        const int dish = ChosenIndex(Combo2);
        if (dish >= 0)
            st.ChosenDishId = ItemData(Combo2, dish);
    }
    if (mode == 3) {
        settings::SaveSetting(settings::SectionUser, QStringLiteral("dat"),
                              vb::ShortDate(DTPicker3->date()));
        const int store = ChosenIndex(Combo5);
        if (store >= 0) {
            settings::SaveSetting(settings::SectionUser, QStringLiteral("calcStore"),
                                  QString::number(ItemData(Combo5, store)));
        } else if (Combo5->isEnabled()) {
            // A disabled store box cannot be chosen from: its choice is not asked for.
            refuse(QStringLiteral("Выберите склад, по которому выполнять расчет стоимости."),
                   Combo5);
            return;
        }
        const int basis = ChosenIndex(Combo4);
        if (basis < 0) {
            refuse(QStringLiteral("Выберите по какой цене выполнять расчет стоимости."), Combo4);
            return;
        }
        settings::SaveSetting(settings::SectionUser, QStringLiteral("calcPrice"),
                              QString::number(ItemData(Combo4, basis)));
    }
    globals().ChangedFlag = -1;
    accept();
}

} // namespace core

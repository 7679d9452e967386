/*
 * The settings dialog, and a small up-down control that steps a number shown in a line edit. The
 * constructor sets 8-point type. build() makes the controls with their default ticks, lays them
 * out in two columns of fixed-width frames and connects the handlers, and then Form_Load applies
 * the stored values over those defaults. Check3, Check8 and Check11 enable or fill the controls
 * that depend on them. OK demands a login and a password, gathers every control into
 * ParameterChoices, stores it, updates the main window's norms commands and accepts; with a
 * database open it may then switch the stock mode or open the dishes window.
 */
#include "support/frmparameters.h"

#include "support/mainwindowlink.h"
#include "support/parameters.h"
#include "support/supportsettings.h"
#include "support/windowhelpers.h"

#include "core/dbhelpers.h"
#include "core/dispatcher.h"
#include "core/filllist.h"
#include "core/globals.h"
#include "core/listdialogstate.h"
#include "prompt/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace support {

// ---- up-down ----

UpDownControl::UpDownControl(QLineEdit* buddy, int minimum, int maximum, int position,
                             QWidget* parent)
    : QWidget(parent), m_buddy(buddy), m_minimum(minimum), m_maximum(maximum),
      m_position(position) {
    // The two arrow buttons stack with no margin or gap, which makes a control 22 pixels tall
    // beside its text box.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto arrow = [this, layout](Qt::ArrowType type, int by) {
        auto* b = new QToolButton(this);
        b->setArrowType(type);
        // While held down, a button repeats its click, so the value keeps stepping.
        b->setAutoRepeat(true);
        b->setFixedSize(16, 11);
        connect(b, &QToolButton::clicked, this, [this, by] { step(by); });
        layout->addWidget(b);
    };
    arrow(Qt::UpArrow, 1);
    arrow(Qt::DownArrow, -1);
}

void UpDownControl::step(int by) {
    // The position is kept here and only written to the buddy, never read back from it. With
    // UpDn1's range of 1 to 5 and a start of 2, three up-presses show 3, 4 and 5, and further
    // presses stay at 5.
    m_position = std::clamp(m_position + by, m_minimum, m_maximum);
    m_buddy->setText(QString::number(m_position));
}

// ---- the window ----

namespace {

// The main-window commands whose enabled state follows Check2 when OK is pressed with a database
// open.
const char* const NormsCommands[] = {"mnuNorms",  "mnuVedKon",   "mnuVedKon1",
                                     "mnuSostav", "mnuSostav1",  "mnuPM",
                                     "keyPl",     "keyVedKontr", "keyVed"};

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, bool ticked) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(ticked);
    return box;
}

// Word-wrapped, since it sits in a frame of fixed width.
QLabel* note(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QLineEdit* textBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

frmParameters::frmParameters(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmParameters"));
    setWindowTitle(QStringLiteral("Параметры"));
    // 8-point type, for which the frames' widths are made.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    // The controls, with their handlers connected, must exist before Form_Load fills them.
    build();
    Form_Load();
}

QGroupBox* frmParameters::frame(const QString& caption) {
    auto* box = new QGroupBox(caption, this);
    // Every frame has the same fixed width of 4575 twips, which wrapCaptions also counts on.
    box->setFixedWidth(Twips(this, 4575));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(Twips(this, 90), Twips(this, 45), Twips(this, 90), Twips(this, 45));
    layout->setSpacing(Twips(this, 45));
    return box;
}

void frmParameters::wrapCaptions() {
    // What a frame leaves for a caption beside the box's indicator.
    const int width = Twips(this, 4575) - Twips(this, 750);
    // findChildren searches the whole tree, so it finds the boxes inside frames. It must run after
    // every check box has its caption, and each caption is replaced by what WrapToWidth returns.
    for (QCheckBox* box : findChildren<QCheckBox*>())
        box->setText(WrapToWidth(box->text(), box, width));
}

void frmParameters::build() {
    // The controls as the window is made, before anything is loaded.
    Check1 =
        checkBox(this, "Check1", QStringLiteral("План-меню и меню на день по приемам пищи"), true);
    // The ticks set here stay whenever nothing is stored, since Form_Load changes a box only for a
    // value that is present.
    Check2 =
        checkBox(this, "Check2", QStringLiteral("Использовать справочник \"Нормы питания\""), true);
    Option1 = new QRadioButton(QStringLiteral("5-дневная"), this);
    Option2 = new QRadioButton(QStringLiteral("6-дневная"), this);
    Option3 = new QRadioButton(QStringLiteral("7-дневная"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2->setObjectName(QStringLiteral("Option2"));
    Option3->setObjectName(QStringLiteral("Option3"));
    // Form_Load always checks one of the three, whatever is stored.
    Option1->setChecked(true);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    ChOdin = checkBox(
        this, "ChOdin",
        QStringLiteral("Выводить в печатной форме МТ количество продукта на 1 порцию"), true);
    Check3 = checkBox(this, "Check3", QStringLiteral("Вести складской учет"), true);
    Check4 = checkBox(this, "Check4", QStringLiteral("Отключение автоматического списания"), false);
    Check6 =
        checkBox(this, "Check6",
                 QStringLiteral("Использовать справочник \"Сезонные проценты потерь\""), false);
    Text6 = textBox(this, "Text6");
    // The range is 1 to 5, starting at 2; Text6 gets its text from Form_Load, not from this
    // control.
    UpDn1 = new UpDownControl(Text6, 1, 5, 2, this);
    UpDn1->setObjectName(QStringLiteral("UpDn1"));
    Check8 = checkBox(this, "Check8", QStringLiteral("Использовать НДС"), false);
    Text1 = textBox(this, "Text1");
    // Stays disabled until Check8 is ticked; Text7 below waits for Check11 in the same way.
    Text1->setEnabled(false);
    Check11 = checkBox(this, "Check11", QStringLiteral("Использовать наценку"), false);
    Text7 = textBox(this, "Text7");
    Text7->setEnabled(false);
    Check9 = checkBox(this, "Check9", QStringLiteral("Выводить выходы блюд"), true);
    Check10 = checkBox(this, "Check10",
                       QStringLiteral("Выводить доп. реквизиты (организация, директор, ст. "
                                      "медсестра) при печати ТК"),
                       false);
    Check13 = checkBox(this, "Check13", QStringLiteral("Запретить изменения в план-меню"), false);
    Check7 = checkBox(this, "Check7",
                      QStringLiteral("Использовать автоматический расчет химического состава и "
                                     "стоимости блюда"),
                      true);
    Check14 =
        checkBox(this, "Check14", QStringLiteral("Печатать каждую ТК на отдельной странице"), true);
    Check15 = checkBox(this, "Check15",
                       QStringLiteral("Выводить визы утверждения/согласования при печати "
                                      "плана-меню по СанПиН"),
                       true);
    Text2 = textBox(this, "Text2");
    Text3 = textBox(this, "Text3");
    Text4 = textBox(this, "Text4");
    Text5 = textBox(this, "Text5");
    Text5->setEchoMode(QLineEdit::Password);
    Text5->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Отмена"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    Комманда2 = new QPushButton(QStringLiteral("Помощь"), this);
    Комманда2->setObjectName(QStringLiteral("Комманда2"));

    // Left column.
    auto* left = new QVBoxLayout;
    QGroupBox* f = frame(QStringLiteral("Меню и нормы:"));
    f->layout()->addWidget(Check1);
    f->layout()->addWidget(Check2);
    left->addWidget(f);
    f = frame(QStringLiteral("Рабочая неделя:"));
    auto* week = new QHBoxLayout;
    week->addWidget(Option1);
    week->addWidget(Option2);
    week->addWidget(Option3);
    // The cast holds because frame() gives every box a QVBoxLayout.
    static_cast<QVBoxLayout*>(f->layout())->addLayout(week);
    left->addWidget(f);
    f = frame(QStringLiteral("Выберите шаблон меню-требования (МТ):"));
    f->layout()->addWidget(Combo1);
    f->layout()->addWidget(ChOdin);
    left->addWidget(f);
    f = frame(QStringLiteral("Настройки складского учета:"));
    f->layout()->addWidget(Check3);
    f->layout()->addWidget(Check4);
    left->addWidget(f);
    f = frame(QStringLiteral("Использовать сезонность:"));
    f->layout()->addWidget(Check6);
    left->addWidget(f);
    f = frame(QStringLiteral("Точность округления при расчетах:"));
    auto* digits = new QHBoxLayout;
    digits->addWidget(new QLabel(QStringLiteral("Округлять до:"), f));
    Text6->setFixedWidth(Twips(this, 600));
    digits->addWidget(Text6);
    digits->addWidget(UpDn1);
    digits->addWidget(new QLabel(QStringLiteral("знаков"), f));
    digits->addStretch();
    static_cast<QVBoxLayout*>(f->layout())->addLayout(digits);
    left->addWidget(f);
    f = frame(QStringLiteral("НДС:"));
    f->layout()->addWidget(Check8);
    auto* vat = new QFormLayout;
    vat->addRow(QStringLiteral("НДС, %"), Text1);
    static_cast<QVBoxLayout*>(f->layout())->addLayout(vat);
    f->layout()->addWidget(note(QStringLiteral("Ставка НДС начисляется на стоимость товара"), f));
    left->addWidget(f);
    left->addStretch();

    // Right column.
    auto* right = new QVBoxLayout;
    f = frame(QStringLiteral("Наценка:"));
    f->layout()->addWidget(Check11);
    auto* markup = new QFormLayout;
    markup->addRow(QStringLiteral("Наценка, %"), Text7);
    static_cast<QVBoxLayout*>(f->layout())->addLayout(markup);
    f->layout()->addWidget(note(QStringLiteral("Наценка начисляется на стоимость блюда"), f));
    right->addWidget(f);
    f = frame(QStringLiteral("План-меню и технологические карты:"));
    // Shown in this order, not in the order of the members' numbers.
    for (QCheckBox* box : {Check9, Check10, Check13, Check7, Check14, Check15})
        f->layout()->addWidget(box);
    right->addWidget(f);
    f = frame(QStringLiteral("Автоматическое обновление:"));
    auto* update = new QFormLayout;
    update->addRow(QStringLiteral("Сервер"), Text2);
    update->addRow(QStringLiteral("Таймаут"), Text3);
    // A row with a single widget spans both columns of the form.
    update->addRow(note(QStringLiteral("Авторизация для сервиса автообновления (Логин  Пароль "
                                       "заполняются обязательно):"),
                        f));
    update->addRow(QStringLiteral("Логин"), Text4);
    update->addRow(QStringLiteral("Пароль"), Text5);
    static_cast<QVBoxLayout*>(f->layout())->addLayout(update);
    right->addWidget(f);
    right->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(Комманда2);
    right->addLayout(buttons);

    auto* columns = new QHBoxLayout(this);
    columns->addLayout(left);
    columns->addLayout(right);
    wrapCaptions();

    // Connected before Form_Load runs, so a stored value that changes Check3, Check8 or Check11
    // also runs that box's handler.
    connect(Check3, &QCheckBox::toggled, this, &frmParameters::Check3_Click);
    connect(Check8, &QCheckBox::toggled, this, &frmParameters::Check8_Click);
    connect(Check11, &QCheckBox::toggled, this, &frmParameters::Check11_Click);
    connect(OKButton, &QPushButton::clicked, this, &frmParameters::OKButton_Click);
    // Cancel closes the dialog without storing anything.
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(Комманда2, &QPushButton::clicked, this, [] {
        // The help manual opens only when the list state has a function for it; otherwise the
        // button does nothing.
        if (core::listState().OpenHelpManual)
            core::listState().OpenHelpManual();
    });
}

void frmParameters::Form_Load() {
    // ReadStoredParameters is told whether a database is open; several fields are optional and are
    // applied only when present.
    const StoredParameters p = ReadStoredParameters(core::globals().DatabaseOpen);
    auto tick = [](QCheckBox* box, const std::optional<bool>& value) {
        if (value)
            box->setChecked(*value);
    };
    tick(Check1, p.eatings);
    tick(Check2, p.norms);
    (p.workingWeek == 1 ? Option2 : p.workingWeek == 2 ? Option3 : Option1)->setChecked(true);
    core::FillList(Combo1, 101);
    // The list starts with no selection, and only a stored whole number selects an item: 3.0
    // selects the item with data 3, while 3.5 leaves none selected.
    Combo1->setCurrentIndex(-1);
    if (p.templateNumber && std::trunc(*p.templateNumber) == *p.templateNumber)
        core::SelectItemData(Combo1, static_cast<std::int64_t>(*p.templateNumber));
    ChOdin->setChecked(p.perPortion);
    tick(Check3, p.VestSkl);
    // If the stored value cleared Check3, its handler has already ticked and disabled Check4, and
    // the stored write-off setting is not applied.
    if (Check3->isChecked())
        tick(Check4, p.AvtSpis);
    tick(Check6, p.Sezonnost);
    // Setting the text does not move UpDn1's position.
    Text6->setText(p.roundDigits);
    tick(Check8, p.NDS);
    // This comes after Check8's tick: if the tick turned Check8 on, its handler filled an empty
    // Text1 with "20", which a stored percent now replaces.
    if (p.NDS_PR)
        Text1->setText(PercentText(*p.NDS_PR));
    tick(Check11, p.NACEN);
    if (p.NACEN_PR)
        Text7->setText(PercentText(*p.NACEN_PR));
    tick(Check9, p.Galka);
    tick(Check10, p.DopRekvizit);
    // The ban shows as it is stored, so that OK keeps it unless the user lifts it.
    Check13->setChecked(p.planMenuLocked);
    tick(Check7, p.autoCalc);
    tick(Check14, p.TKlist);
    tick(Check15, p.printVisas);
    Text2->setText(p.updateListAddress);
    // Shown with up to 15 significant digits, so 30 reads "30" and 2.5 reads "2.5".
    if (p.TaimOut)
        Text3->setText(QString::number(*p.TaimOut, 'g', 15));
    Text4->setText(p.login);
    Text5->setText(p.password);
}

void frmParameters::Check3_Click() {
    // Clearing Check3 ticks Check4 and locks it; ticking Check3 again only unlocks Check4, which
    // keeps its tick.
    if (Check3->isChecked()) {
        Check4->setEnabled(true);
    } else {
        Check4->setEnabled(false);
        Check4->setChecked(true);
    }
}

void frmParameters::Check8_Click() {
    Text1->setEnabled(Check8->isChecked());
    // The default of 20 goes in only when the box is empty. Unticking only disables the box, so a
    // typed rate survives being turned off and on again.
    if (Check8->isChecked() && Text1->text().isEmpty())
        Text1->setText(QStringLiteral("20"));
}

void frmParameters::Check11_Click() {
    Text7->setEnabled(Check11->isChecked());
    // Same rule as Check8_Click, with a default of 0.
    if (Check11->isChecked() && Text7->text().isEmpty())
        Text7->setText(QStringLiteral("0"));
}

void frmParameters::OKButton_Click() {
    // Checked in order, login first: the first empty box gets the warning and the focus, and
    // nothing is stored.
    const struct {
        QLineEdit* box;
        const char* text;
    } required[] = {
        {Text4, "Необходимо обязательно ввести логин от личного кабинета на сайте "},
        {Text5, "Необходимо обязательно ввести пароль от личного кабинета на сайте "},
    };
    for (const auto& r : required) {
        if (!r.box->text().isEmpty())
            continue;
        prompt::warning(QString::fromUtf8(r.text) + SiteAddress());
        r.box->setFocus();
        return;
    }

    ParameterChoices c;
    c.eatings = Check1->isChecked();
    c.norms = Check2->isChecked();
    // The 6-day week is stored as 1, the 7-day week as 2 and the 5-day week as 0. Form_Load reads
    // 1 and 2 the same way and takes any other value as the 5-day week.
    c.workingWeek = Option2->isChecked() ? 1 : Option3->isChecked() ? 2 : 0;
    // With no item selected, templateNumber stays unset.
    if (Combo1->currentIndex() >= 0)
        c.templateNumber = core::ItemData(Combo1, Combo1->currentIndex());
    c.perPortion = ChOdin->isChecked();
    c.VestSkl = Check3->isChecked();
    c.AvtSpis = Check4->isChecked();
    c.Sezonnost = Check6->isChecked();
    // The texts are passed as typed, even from a disabled box, as Text1 and Text7 are when their
    // check boxes are clear.
    c.roundDigits = Text6->text();
    c.NDS = Check8->isChecked();
    c.vatPercent = Text1->text();
    c.NACEN = Check11->isChecked();
    c.markupPercent = Text7->text();
    c.Galka = Check9->isChecked();
    c.DopRekvizit = Check10->isChecked();
    c.planMenuLocked = Check13->isChecked();
    c.autoCalc = Check7->isChecked();
    c.TKlist = Check14->isChecked();
    c.printVisas = Check15->isChecked();
    c.updateListAddress = Text2->text();
    c.timeout = Text3->text();
    c.login = Text4->text();
    c.password = Text5->text();

    const bool databaseOpen = core::globals().DatabaseOpen;
    // The outcome's stockChanged and seasonalityChanged flags decide the steps taken after the
    // dialog closes.
    const StoreOutcome outcome = StoreParameters(c, databaseOpen);
    const MainWindowLink& link = mainWindowLink();
    // Each of the nine commands is enabled or disabled to match Check2, but only with a database
    // open and the main window's callback set.
    if (databaseOpen && link.enableCommand)
        for (const char* name : NormsCommands)
            link.enableCommand(QString::fromLatin1(name), c.norms);
    // Accepted even with no database open, in which case nothing more happens.
    accept();
    if (!databaseOpen)
        return;
    // After the window has closed, while the main window's command still waits for it.
    if (outcome.stockChanged && link.switchStock) {
        // The stock mode is read back from the first INF row by IDLU instead of being taken from
        // Check3, so the main window follows what was stored.
        const db::Value stock =
            core::LookupValue(QStringLiteral("SELECT VestSkl FROM INF ORDER BY IDLU LIMIT 1"),
                              QStringLiteral("VestSkl"));
        link.switchStock(stock.toBool());
    }
    // Runs last, after any stock switch.
    if (outcome.seasonalityChanged)
        core::ShowDishesWindow();
}

} // namespace support

/*
 * Builds the transition dialog from two global strings and writes the chosen answers back into one
 * of them. Form_Load turns each TransitionRows entry into a label and a list of TransitionOptions
 * placed on a grid eight rows high. showPage shows only the rows of m_page, and the arrow buttons
 * move between pages. ОК joins the rows back into TransitionRows and sets ChangedFlag to -1. The
 * other frames are built and hidden.
 */
#include "frmpnews.h"

#include "core/globals.h"
#include "core/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace database {

namespace {

// Rows share grid cells by their number modulo this. Row 9 sits in the same cell as row 1, and
// showPage hides whichever is off its page.
constexpr int RowsPerPage = 8;
// Splits and joins both the rows and the options, and ends each answer written by Command1_Click.
const QString Separator = QStringLiteral("/*/");
const QString KeySeparator = QStringLiteral("||");

QComboBox* namedBox(const char* name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The non-empty options with their positions in the list.
void addOptions(QComboBox* box, const QStringList& options, const QString& filter) {
    // Each item's data is its position in the full option list, not in the box. With options "A",
    // "", "B", "B" has data 2 at box index 1, and Form_Load's findData relies on this.
    for (int i = 0; i < options.size(); ++i) {
        if (options[i].isEmpty())
            continue;
        // Only the option is lowercased, so the filter must already be lowercase to match.
        if (!filter.isEmpty() && !options[i].toLower().contains(filter))
            continue;
        box->addItem(options[i], i);
    }
}

} // namespace

FrmPNewS::FrmPNewS(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmPNewS"));
    setWindowTitle(QStringLiteral("Параметры перехода"));
    Frame1 = new QGroupBox(
        QStringLiteral("Установите соответствие с типом довольствующихся по новому СанПиН:"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    new QGridLayout(Frame1);
    Cmd2[0] = new QPushButton(QStringLiteral("<"), this);
    Cmd2[1] = new QPushButton(QStringLiteral(">"), this);
    for (int i = 0; i < 2; ++i) {
        Cmd2[i]->setObjectName(QStringLiteral("Cmd2_%1").arg(i));
        connect(Cmd2[i], &QPushButton::clicked, this, [this, i] { Cmd2_Click(i); });
    }

    Frame2 = new QGroupBox(QStringLiteral("Время пребывания:"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Cm1 = namedBox("Cm1", Frame2);
    (new QVBoxLayout(Frame2))->addWidget(Cm1);
    Frame6 = new QGroupBox(QStringLiteral("Особенности режима питания: "), this);
    Frame6->setObjectName(QStringLiteral("Frame6"));
    ChP = new QCheckBox(QStringLiteral("Уплотненный полдник"), Frame6);
    ChP->setObjectName(QStringLiteral("ChP"));
    Cm2 = namedBox("Cm2", Frame6);
    auto* meals = new QVBoxLayout(Frame6);
    meals->addWidget(ChP);
    meals->addWidget(Cm2);
    // The work regime of the questionnaire's layout: no code of this dialog fills it, and
    // the dialog is shrunk past it.
    Frame3 = new QGroupBox(QStringLiteral("Режим работы:"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Combo1 = namedBox("Combo1", Frame3);
    Combo2 = namedBox("Combo2", Frame3);
    Check1 = new QCheckBox(QStringLiteral("Группа продленного дня"), Frame3);
    Check1->setObjectName(QStringLiteral("Check1"));
    auto* regime = new QVBoxLayout(Frame3);
    regime->addWidget(Combo1);
    regime->addWidget(Check1);
    regime->addWidget(Combo2);
    Frame3->setVisible(false);
    // The extended-day list is usable only while its check box is ticked.
    connect(Check1, &QCheckBox::toggled, Combo2, &QWidget::setEnabled);
    Combo2->setEnabled(false);
    connect(Cm1, &QComboBox::currentIndexChanged, this, &FrmPNewS::Cm1_Click);

    Command1 = new QPushButton(QStringLiteral("ОК"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Отмена"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    connect(Command1, &QPushButton::clicked, this, &FrmPNewS::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);

    auto* paging = new QHBoxLayout;
    paging->addWidget(Cmd2[0]);
    paging->addWidget(Cmd2[1]);
    paging->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame2);
    layout->addWidget(Frame6);
    layout->addWidget(Frame1);
    layout->addLayout(paging);
    layout->addWidget(Frame3);
    layout->addLayout(buttons);
    layout->addStretch();
    Form_Load();
}

int FrmPNewS::twips(int value) const {
    return core::TwipsToPixels(value, this);
}

void FrmPNewS::Form_Load() {
    core::Globals& g = core::globals();
    // Reset here so that leaving by Отмена or the close box leaves 0. Only ОК sets -1.
    g.ChangedFlag = 0;
    Frame2->setVisible(false);
    Frame6->setVisible(false);
    Frame1->setTitle(
        QStringLiteral("Укажите суммарный процент потребления пищевых веществ и энергии:"));
    // With no rows the paging parts are hidden and the height fixed at 3135 twips.
    if (g.TransitionRows.isEmpty()) {
        Frame1->setVisible(false);
        for (QPushButton* b : Cmd2)
            b->setVisible(false);
        setFixedHeight(twips(3135));
        return;
    }
    const QStringList options = g.TransitionOptions.split(Separator);
    auto* grid = static_cast<QGridLayout*>(Frame1->layout());
    for (const QString& entry : g.TransitionRows.split(Separator)) {
        if (entry.isEmpty())
            continue;
        // Taken before the row is appended. The first row goes to grid row 0, and the ninth goes
        // to 0 again.
        const int position = rowCount() % RowsPerPage;
        // "12||Дети" gives tag "12" and label "Дети". An entry without "||" gets an empty label
        // and keeps the whole entry as its tag.
        const qsizetype cut = entry.indexOf(KeySeparator);
        auto* label =
            new QLabel(cut < 0 ? QString() : entry.mid(cut + KeySeparator.size()), Frame1);
        label->setObjectName(QStringLiteral("Lb"));
        label->setProperty("tag", cut < 0 ? entry : entry.left(cut));
        auto* list = namedBox("CmT", Frame1);
        list->setMinimumWidth(twips(3000));
        addOptions(list, options, QString());
        // The last option named like the type of eaters, else the first.
        int wanted = 0;
        for (int i = 0; i < options.size(); ++i)
            if (options[i] == label->text())
                wanted = i;
        // Maps the option position to the box index. If the wanted option is empty and so was
        // never added, findData gives -1 and the first item is chosen.
        const int index = list->findData(wanted);
        list->setCurrentIndex(index >= 0 ? index : 0);
        grid->addWidget(label, position, 0);
        grid->addWidget(list, position, 1);
        Lb.append(label);
        CmT.append(list);
    }
    showPage();
    // Eight rows or fewer fit on one page, so the arrows are hidden.
    if (rowCount() <= RowsPerPage)
        for (QPushButton* b : Cmd2)
            b->setVisible(false);
}

void FrmPNewS::showPage() {
    for (int i = 0; i < rowCount(); ++i) {
        const bool shown = i / RowsPerPage == m_page;
        Lb[i]->setVisible(shown);
        CmT[i]->setVisible(shown);
    }
}

void FrmPNewS::Cmd2_Click(int index) {
    // The last page index. With 17 rows it is (17 - 1) / 8 = 2, so pages 0 to 2; with no rows it
    // is 0.
    const int last = rowCount() > 0 ? (rowCount() - 1) / RowsPerPage : 0;
    // "<" never goes below page 0 and ">" never passes the last page.
    m_page = index == 0 ? std::max(m_page - 1, 0) : std::min(m_page + 1, last);
    showPage();
}

void FrmPNewS::Command1_Click() {
    QString answers;
    for (int i = 0; i < rowCount(); ++i)
        answers +=
            Lb[i]->property("tag").toString() + KeySeparator + CmT[i]->currentText() + Separator;
    core::Globals& g = core::globals();
    // The answers replace the input rows in the same global.
    g.TransitionRows = answers;
    g.ChangedFlag = -1;
    accept();
}

void FrmPNewS::Cm1_Click() {
    // The meal list is disabled while the chosen stay-time item has data 2.
    Cm2->setEnabled(Cm1->currentData().toInt() != 2);
}

void FrmPNewS::RefillOptions() {
    QString filter;
    // Index 0 keeps only options containing "взрослые" and index 1 only those containing "дети".
    // Any other choice keeps every non-empty option.
    if (Cm2->currentIndex() == 0)
        filter = QStringLiteral("взрослые");
    else if (Cm2->currentIndex() == 1)
        filter = QStringLiteral("дети");
    const QStringList options = core::globals().TransitionOptions.split(Separator);
    for (QComboBox* list : CmT) {
        // Clearing drops each row's earlier choice. The first remaining option is chosen again, or
        // none when the filter leaves nothing.
        list->clear();
        addOptions(list, options, filter);
        list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    }
}

} // namespace database

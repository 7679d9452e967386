/*
 * A dialog of nine buttons in a three by three grid, built from kButtons. Every button's click
 * goes through ConnectCommand to Command1_Click with the row's index, and it is that index, not
 * the button's place, that picks the document. Index 5 switches to window mode 65, opens that
 * window and closes the dialog; any other index writes the row's log text and passes the index to
 * GenerateHaccpDocuments. The object names "Command1_<index>" let button() find a button again.
 */
#include "frmhassp.h"

#include "haccp.h"

#include "core/actionlog.h"
#include "core/dispatcher.h"
#include "core/globals.h"
#include "core/twips.h"
#include "core/unexpectederror.h"

#include <QPushButton>

namespace reports {

namespace {

// column and row are 1-based positions into the constructor's kLeft and kTop tables.
struct ButtonRow {
    int index;
    const char* caption;
    int column;          // 1 to 3
    int row;             // 1 to 3
    const char* logText; // "" for none
};

// clang-format off
const ButtonRow kButtons[] = {
    {8, "Все документы по ХАССП", 1, 1, "Кнопка все документы ХАССП"},
    {0, "Политика организации", 1, 2, "Кнопка Политика организации"},
    {1, "План ХАССП", 1, 3, "Кнопка План ХАССП"},
    {2, "Приказ о создании рабочей группы", 2, 1, "Кнопка Приказ о создании рабочей группы"},
    {3, "План работы рабочей группы", 2, 2, "Кнопка План работы рабочей группы"},
    {4, "Блок-схема производства", 2, 3, "Кнопка Блок-схема-производства"},
    {5, "Перечень тех. оборудования", 3, 1, ""},
    {6, "Таблица анализа риска", 3, 2, "Кнопка Таблица анализа риска"},
    {7, "Рабочий лист ХАССП", 3, 3, "Кнопка Рабочий лист ХАССП"},
};
// clang-format on

// A caption wider than its button goes on two lines, broken at the blank nearest its middle,
// as the tall buttons show it.
QString TwoLines(const QString& caption, const QPushButton* button) {
    // The caption must fit the button's width less 12 pixels, or it gets broken.
    const int room = button->width() - 12;
    if (button->fontMetrics().horizontalAdvance(caption) <= room)
        return caption;
    qsizetype best = -1;
    // The blank nearest the caption's middle wins, and the first one wins a tie. For example, in
    // "План работы рабочей группы" (26 characters, middle 13) the blanks at 4, 11 and 19 give the
    // break at 11: "План работы" over "рабочей группы". A caption without blanks is left as it is.
    for (qsizetype i = caption.indexOf(QLatin1Char(' ')); i >= 0;
         i = caption.indexOf(QLatin1Char(' '), i + 1))
        if (best < 0 || std::abs(i - caption.size() / 2) < std::abs(best - caption.size() / 2))
            best = i;
    return best < 0 ? caption : caption.left(best) + QLatin1Char('\n') + caption.mid(best + 1);
}

// Searches by index, not by position in the table; an unknown index gives null, which
// Command1_Click ignores.
const ButtonRow* Find(int index) {
    for (const ButtonRow& b : kButtons)
        if (b.index == index)
            return &b;
    return nullptr;
}

} // namespace

frmHASSP::frmHASSP(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmHASSP"));
    setWindowTitle(QStringLiteral("Документы по ХАССП"));
    // Twip positions of the three columns (1800 apart) and the three rows (600 apart).
    static const int kLeft[] = {120, 1920, 3720};
    static const int kTop[] = {120, 720, 1320};
    for (const ButtonRow& b : kButtons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QStringLiteral("Command1_%1").arg(b.index));
        button->setGeometry(twips(kLeft[b.column - 1]), twips(kTop[b.row - 1]), twips(1695),
                            twips(555));
        // TwoLines runs after setGeometry because it measures against the button's width.
        button->setText(TwoLines(button->text(), button));
        const int index = b.index;
        core::ConnectCommand(button, &QPushButton::clicked, this, QStringLiteral("Command1_Click"),
                             [this, index] { Command1_Click(index); });
    }
    setFixedSize(twips(5535), twips(2010));
}

int frmHASSP::twips(int value) const {
    return core::TwipsToPixels(value, this);
}

QPushButton* frmHASSP::button(int index) const {
    return findChild<QPushButton*>(QStringLiteral("Command1_%1").arg(index));
}

QString frmHASSP::УбратьКвадратики(const QString& text) {
    QString value = text;
    return value.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
}

void frmHASSP::Command1_Click(int index) {
    const ButtonRow* b = Find(index);
    if (!b)
        return;
    // The equipment button writes no log line; it hands over to the reference-book window instead
    // of making a document.
    if (index == 5) {
        core::globals().WindowMode = 65;
        core::OpenWindowByMode(core::OpenRequest(static_cast<core::WindowMode>(65)));
        close();
        return;
    }
    core::WriteLog(QString::fromUtf8(b->logText));
    GenerateHaccpDocuments(index);
}

} // namespace reports

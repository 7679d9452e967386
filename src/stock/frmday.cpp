/*
 * Shows the plan days of one automatic-order set-up in a drop-down, each item carrying its day id,
 * with one day preselected and an optional note under it. The window has one of two fixed sizes,
 * chosen by whether the note is empty, and every position is given in twips and turned into pixels
 * by px. "OK" accepts only when a day is selected and stores its id; "Отмена" clears the stored id
 * and rejects.
 */
#include "frmday.h"

#include "core/twips.h"
#include "prompt/prompt.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace stock {

namespace {

// Width in twips; the frame, drop-down, note and button positions are all measured back from it.
constexpr int DialogWidth = 4800;

} // namespace

FrmDay::FrmDay(const PlanDayChoice& choice, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmDay"));
    setWindowTitle(choice.caption);
    Frame1 = new QGroupBox(QStringLiteral("Выберите день из плана - меню:"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label1 = new QLabel(QStringLiteral("День:"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Combo1 = new QComboBox(Frame1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    for (const auto& [id, name] : choice.days)
        Combo1->addItem(name, QVariant::fromValue<qlonglong>(id));
    // An index of -1 leaves no day selected, which "OK" then refuses.
    Combo1->setCurrentIndex(choice.preselected);
    Prim = new QLabel(choice.note, Frame1);
    Prim->setObjectName(QStringLiteral("Prim"));
    Prim->setWordWrap(true);
    Ok = new QPushButton(QStringLiteral("OK"), this);
    Ok->setObjectName(QStringLiteral("Ok"));
    Ok->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("Отмена"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    connect(Ok, &QPushButton::clicked, this, [this] { Ok_Click(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { Cancel_Click(); });
    // The layout follows whether a note was given, so an empty note hides Prim and shortens the
    // window.
    arrange(!choice.note.isEmpty());
}

int FrmDay::px(int twips) const {
    return core::TwipsToPixels(twips, this);
}

void FrmDay::arrange(bool withNote) {
    const int frameHeight = withNote ? 1435 : 855;
    const int buttonsTop = withNote ? 1440 : 960;
    // The 400 twips are converted apart and subtracted after converting the full height.
    setFixedSize(px(DialogWidth), px(withNote ? 2250 : 1755) - px(400));
    Frame1->setGeometry(px(120), px(60), px(DialogWidth - 240), px(frameHeight));
    Label1->setGeometry(px(120), px(360), px(600), px(315));
    Combo1->setGeometry(px(780), px(330), px(DialogWidth - 1140), px(315));
    Prim->setGeometry(px(120), px(780), px(DialogWidth - 480), px(550));
    Prim->setVisible(withNote);
    // The buttons sit from the right edge: Cancel starts 1320 twips in (1200 wide plus a 120
    // margin), OK another 1320 to its left.
    Ok->setGeometry(px(DialogWidth - 2640), px(buttonsTop + 60), px(1200), px(345));
    Cancel->setGeometry(px(DialogWidth - 1320), px(buttonsTop + 60), px(1200), px(345));
}

void FrmDay::Ok_Click() {
    if (Combo1->currentIndex() < 0) {
        prompt::warning(QStringLiteral("Необходимо обязательно выбрать день из плна-меню."));
        return;
    }
    // The item data holds the day id, not the list position.
    m_chosen = Combo1->currentData().toLongLong();
    accept();
}

void FrmDay::Cancel_Click() {
    m_chosen.reset();
    reject();
}

} // namespace stock

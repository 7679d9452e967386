/*
 * The check-list dialog that InstallColumnChooser installs as the reports' column chooser. univers
 * takes the window's captions and the settings key. run calls Form_Load, which makes one check box
 * per caption, ticked from the stored "0"/"1" text, then shows the dialog modally and returns
 * ChangedFlag: -1 after OK has saved the ticks, or 0 after Cancel or closing. The boxes stand in
 * two columns of 15, and the arrow buttons move the view by one column of 15.
 */
#include "frmurdial.h"

#include "columnchoice.h"

#include "core/commandregistry.h"
#include "core/globals.h"
#include "core/heapdialog.h"
#include "core/loginwindow.h"
#include "core/twips.h"
#include "core/unexpectederror.h"
#include "settings/appsettings.h"
#include "vb/vb.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include <algorithm>

namespace reports {

namespace {

constexpr int kPerColumn = 15;

} // namespace

frmUrDial::frmUrDial(QWidget* parent)
    : QDialog(parent), Frame1(new QGroupBox(QStringLiteral("Выберите графы для печати"), this)),
      m_previous(new QPushButton(QStringLiteral("<"), this)),
      m_next(new QPushButton(QStringLiteral(">"), this)),
      OKButton(new QPushButton(QStringLiteral("OK"), this)),
      CancelButton(new QPushButton(QStringLiteral("Отмена"), this)),
      cmdApply(new QPushButton(QStringLiteral("Справка"), this)) {
    setObjectName(QStringLiteral("frmUrDial"));
    setWindowTitle(QStringLiteral("Печатная форма"));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    m_previous->setObjectName(QStringLiteral("Cmd1_0"));
    m_next->setObjectName(QStringLiteral("Cmd1_1"));
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    OKButton->setDefault(true);
    Frame1->setGeometry(twips(120), twips(120), twips(4095), twips(5775));
    m_previous->setGeometry(twips(120), twips(5880), twips(375), twips(375));
    m_next->setGeometry(twips(3840), twips(5880), twips(375), twips(375));
    OKButton->setGeometry(twips(120), twips(6360), twips(1215), twips(315));
    CancelButton->setGeometry(twips(1440), twips(6360), twips(1215), twips(315));
    cmdApply->setGeometry(twips(2760), twips(6360), twips(1095), twips(315));
    setFixedSize(twips(4275), twips(6750));
    const auto on = [this](QPushButton* button, const char* name, auto command) {
        core::ConnectCommand(button, &QPushButton::clicked, this, QString::fromLatin1(name),
                             command);
    };
    on(m_previous, "Cmd1_Click", [this] { Cmd1_Click(0); });
    on(m_next, "Cmd1_Click", [this] { Cmd1_Click(1); });
    on(OKButton, "OKButton_Click", [this] { OKButton_Click(); });
    on(CancelButton, "CancelButton_Click", [this] { CancelButton_Click(); });
    on(cmdApply, "cmdApply_Click", [this] { cmdApply_Click(); });
}

int frmUrDial::twips(int value) const {
    return core::TwipsToPixels(value, this);
}

void frmUrDial::univers(const QStringList& sc, const QString&, const QString& optt, int,
                        const QString&, int& minus, bool) {
    // The captions skip index 0, the last two entries and minus more entries from the end. For
    // example, ten entries with minus 0 give n = 6, so the boxes take entries 1 to 7.
    const int n = static_cast<int>(sc.size()) - 1 - 2 - minus;
    m_captions.clear();
    for (int i = 0; i <= n; ++i)
        m_captions << sc.value(i + 1);
    m_key = optt;
}

void frmUrDial::place(QCheckBox* box, int k) {
    // Positions 0 to 14 go in the left column at 240 twips and 15 to 29 in the right column at
    // 2880, each 360 twips below the one before. For example, k = 17 lands in the right column at
    // 960 twips.
    const int r = k < kPerColumn ? k : k - kPerColumn;
    box->move(twips(k < kPerColumn ? 240 : 2880), twips(r * 360 + 240));
}

void frmUrDial::Form_Load() {
    // The flag starts at 0, so a run that does not end with OK reports no change.
    core::globals().ChangedFlag = 0;
    m_page = 0;
    // Boxes from an earlier load are deleted so that loading again does not stack a second set.
    qDeleteAll(m_boxes);
    m_boxes.clear();
    const int count = static_cast<int>(m_captions.size());
    const QString ones(count, QLatin1Char('1'));
    QString ticks = settings::GetSetting(settings::SectionUser, m_key, ones);
    // A stored text shorter than the captions is dropped whole and every box is ticked; a longer
    // one is read only up to count characters.
    if (ticks.size() < count)
        ticks = ones;
    for (int i = 0; i < count; ++i) {
        auto* box = new QCheckBox(m_captions.at(i), Frame1);
        box->setObjectName(QStringLiteral("Ch1_%1").arg(i));
        box->resize(twips(2175), twips(375));
        place(box, i);
        // Each character is read on its own: "1" ticks the box and "0" leaves it clear.
        box->setChecked(vb::Val(QString(ticks.at(i))) != 0);
        box->show();
        m_boxes << box;
    }
    m_previous->show();
    m_next->show();
    for (QPushButton* button : {OKButton, CancelButton, cmdApply})
        button->move(button->x(), twips(6360));
    fitOuterSize();
}

void frmUrDial::fitOuterSize() {
    const QSize extra = frameExtra();
    // The outer window is meant to be 4365 × 7200 twips, so the frame's size is taken off to give
    // the fixed client size.
    setFixedSize(twips(4365) - extra.width(), twips(7200) - extra.height());
}

void frmUrDial::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window system's frame is known once the window is shown.
    fitOuterSize();
}

QSize frmUrDial::frameExtra() const {
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    if (isVisible() && frame.height() > client.height())
        return {frame.width() - client.width(), frame.height() - client.height()};
    // Before the window is shown the frame is unknown, so the difference between the outer and the
    // client twip sizes stands in for it.
    return {twips(4365 - 4275), twips(7200 - 6750)};
}

int frmUrDial::run() {
    Form_Load();
    exec();
    return core::globals().ChangedFlag;
}

void frmUrDial::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Frame1->resize(twips(4095), Frame1->height());
    // ">" ends at the frame's right edge.
    m_next->move(Frame1->geometry().right() + 1 - m_next->width(), m_next->y());
}

void frmUrDial::Cmd1_Click(int index) {
    const int count = static_cast<int>(m_boxes.size());
    if (index == 0) {
        m_page = std::max(0, m_page - 1);
    } else {
        // cap is the last page a view may start at. For example, 40 boxes give 39 / 15 − 1 = 1, so
        // page 1 shows boxes 15 to 39; 30 boxes give 0, and fewer than 16 give −1, so ">" then
        // changes nothing.
        const int cap = (count - 1) / kPerColumn - 1;
        if (cap < 0)
            return;
        m_page = std::min(m_page + 1, cap);
    }
    for (QCheckBox* box : m_boxes)
        box->hide();
    // A page shows up to 30 boxes starting at m_page × 15, with its first 15 in the left column.
    for (int k = 0; k < 2 * kPerColumn; ++k) {
        const int i = m_page * kPerColumn + k;
        if (i >= count)
            break;
        place(m_boxes.at(i), k);
        m_boxes.at(i)->show();
    }
}

void frmUrDial::OKButton_Click() {
    QString ticks;
    for (QCheckBox* box : m_boxes)
        ticks += box->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    settings::SaveSetting(settings::SectionUser, m_key, ticks);
    core::globals().ChangedFlag = -1;
    accept();
}

void frmUrDial::CancelButton_Click() {
    reject();
}

// Escape and the window's close button also come here, so every way out other than OK leaves the
// flag at 0.
void frmUrDial::reject() {
    core::globals().ChangedFlag = 0;
    QDialog::reject();
}

void frmUrDial::cmdApply_Click() {
    core::RunCommand(core::OpenUserManualCommand);
}

void InstallColumnChooser() {
    SetColumnChooser([](const QStringList& captions, const QString& key) {
        core::HeapDialog<frmUrDial> dialog(QApplication::activeWindow());
        int minus = 0;
        dialog->univers(captions, QString(), key, 0, QString(), minus, false);
        // Counts as confirmed only when OK set the flag to -1.
        return dialog->run() != 0;
    });
}

} // namespace reports

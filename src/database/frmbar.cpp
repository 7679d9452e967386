/*
 * Keeps the fill's progress window current while the fill blocks the event loop. Each paint
 * repaints at once and runs pending events other than user input. refresh paints only when
 * RepaintIntervalMs have passed since the last paint, while nextStep and showNow paint at once. A
 * hidden window is never painted.
 */
#include "frmbar.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace database {

namespace {
// Repaints closer together than this add nothing a person can see.
constexpr qint64 RepaintIntervalMs = 100;
} // namespace

FRMBar::FRMBar(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRMBar"));
    setWindowTitle(QStringLiteral("Заполнение БД"));
    setModal(false);
    Label1 = new QLabel(exchange::SecondPassLabel, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // The bar's range matches the fill's steps 1 to 13. nextStep clamps into this range.
    ProgressBar1->setRange(1, 13);
    ProgressBar1->setValue(1);
    ProgressBar1->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
    resize(420, 110);
    m_sincePaint.start();
}

void FRMBar::paintNow() {
    if (!isVisible())
        return;
    repaint();
    // User input is left queued so a click cannot start other work in the middle of the fill.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Restarted only after a real paint, so refresh's interval counts from the last time the
    // window was drawn.
    m_sincePaint.restart();
}

void FRMBar::showNow() {
    show();
    paintNow();
}

void FRMBar::refresh() {
    if (m_sincePaint.elapsed() >= RepaintIntervalMs)
        paintNow();
}

void FRMBar::setLabelText(const QString& text) {
    if (Label1->text() != text)
        Label1->setText(text);
}

void FRMBar::nextStep() {
    ++FillProgressStep;
    // A step count past 13 keeps the bar full rather than going out of range.
    ProgressBar1->setValue(
        std::clamp(FillProgressStep, ProgressBar1->minimum(), ProgressBar1->maximum()));
    paintNow();
}

} // namespace database

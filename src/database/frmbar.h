#pragma once

#include "exchange/fillprogress.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;

namespace database {

// The small window "Заполнение БД" shown while a new database is filled: a label and a
// bar of the fill's steps (1 to 13). The package import advances and repaints it; the
// repaint per item read is kept cheap by painting at most every so often, and a hidden
// window is never shown by it.
class FRMBar : public QDialog, public exchange::FillProgress {
public:
    explicit FRMBar(QWidget* parent = nullptr);

    QLabel* Label1;
    QProgressBar* ProgressBar1;
    // The fill's step, shown by the bar; the fill sets it to 1 when it begins.
    int FillProgressStep = 1;

    // Shows the window and paints it at once: the fill does not wait for the event loop.
    void showNow();

    void refresh() override;
    void setLabelText(const QString& text) override;
    void nextStep() override;

private:
    void paintNow();
    QElapsedTimer m_sincePaint;
};

} // namespace database

#pragma once

#include <QString>

namespace exchange {

// What the import needs of the progress window of the first fill ("Заполнение БД"): a
// repaint per item read (implementations keep it cheap by repainting at most every so
// often), the label's text, and one more finished step on the bar.
class FillProgress {
public:
    virtual ~FillProgress() = default;
    virtual void refresh() = 0;
    virtual void setLabelText(const QString& text) = 0;
    virtual void nextStep() = 0;
};

// Progress that nobody watches: the import run outside the first fill.
class NoProgress : public FillProgress {
public:
    void refresh() override {}
    void setLabelText(const QString&) override {}
    void nextStep() override {}
};

// The label's texts of the two card passes: one full stop in the first, three dots in the
// second (the second is also the label's text when the window opens).
inline const QString FirstPassLabel = QStringLiteral(
    "Пожалуйста, подождите! Идет заполнение базы данных. Это может занять несколько минут.");
inline const QString SecondPassLabel = QStringLiteral(
    "Пожалуйста, подождите! Идет заполнение базы данных. Это может занять несколько минут...");

} // namespace exchange

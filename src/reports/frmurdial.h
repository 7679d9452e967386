#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace reports {

// The check-list dialog "Печатная форма": the captions of the printed list's columns as check
// boxes in the frame "Выберите графы для печати", 15 to a column and two columns to a view,
// paged with "<" and ">". OK stores one "0"/"1" per caption under the settings key in section
// "User" and sets ChangedFlag to -1; Отмена, Esc and the close box set it to 0.
class frmUrDial : public QDialog {
    Q_OBJECT
public:
    explicit frmUrDial(QWidget* parent = nullptr);

    // Keeps the captions to offer (sc without entry 0 and its last 1 + minus entries) and the
    // settings key; builds nothing yet.
    void univers(const QStringList& sc, const QString& sC1, const QString& optt, int nper,
                 const QString& naim, int& minus, bool rper);
    // Builds the boxes from what univers kept, ticked as stored, places the buttons and gives
    // the window its outer height of 7200 twips.
    void Form_Load();
    // Loads and shows the dialog modally; answers ChangedFlag.
    int run();

    void Cmd1_Click(int index);
    void OKButton_Click();
    void CancelButton_Click();
    void cmdApply_Click();

    const QList<QCheckBox*>& boxes() const { return m_boxes; }
    int pageIndex() const { return m_page; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    int twips(int value) const;
    // What the window's frame adds to the client area: as the window system reports it once
    // shown, else the design's (an outer 4365 x 7200 twips around 4275 x 6750).
    QSize frameExtra() const;
    // The outer size of the design: 4365 x 7200 twips with the frame.
    void fitOuterSize();
    void place(QCheckBox* box, int k);

    QStringList m_captions;
    QString m_key;
    int m_page = 0;
    QList<QCheckBox*> m_boxes;
    QGroupBox* Frame1;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QPushButton* cmdApply;
};

// Installs the dialog as the column choice of the reference-book print.
void InstallColumnChooser();

} // namespace reports

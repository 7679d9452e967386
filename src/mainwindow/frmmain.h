#pragma once

#include <QMainWindow>

class QMdiArea;

namespace mainwindow {

// The main window: a frame whose child windows are the reference books, journals and
// document windows of the program.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return m_mdi; }

private:
    void MDIForm_Load();

    QMdiArea* m_mdi;
};

} // namespace mainwindow

#include "frmmain.h"

#include "core/actionlog.h"
#include "core/globals.h"

#include <QMdiArea>

namespace mainwindow {

frmMain::frmMain(QWidget* parent) : QMainWindow(parent), m_mdi(new QMdiArea(this)) {
    setObjectName(QStringLiteral("frmMain"));
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_mdi);
    resize(1024, 700);
    MDIForm_Load();
}

void frmMain::MDIForm_Load() {
    core::globals().MainWindowLoaded = true;
    setWindowTitle(core::globals().MainCaption);
    core::WriteLog(QStringLiteral("Открыто главное окно"));
}

} // namespace mainwindow

#include "splashwindow.h"

#include "globals.h"
#include "version.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace core {

frmSplash::frmSplash(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("fraMainFrame"));
    frame->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(frame);
    auto* name = new QLabel(ApplicationTitle(), frame);
    name->setObjectName(QStringLiteral("lblProductName"));
    QFont big(QStringLiteral("Verdana"), 28, QFont::Bold);
    name->setFont(big);
    auto* version = new QLabel(VersionText(), frame);
    version->setObjectName(QStringLiteral("lblVersion"));
    QFont bold = version->font();
    bold.setBold(true);
    version->setFont(bold);
    auto* line = new QFrame(frame);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    auto* description = new QLabel(ProgramDescription(), frame);
    description->setObjectName(QStringLiteral("lblLicenseTo"));
    description->setWordWrap(true);
    auto* company = new QLabel(CompanyLine, frame);
    company->setObjectName(QStringLiteral("lblCompany"));
    auto* notice = new QLabel(NoticeLine, frame);
    notice->setObjectName(QStringLiteral("lblWarning"));
    notice->setWordWrap(true);
    auto* rights = new QLabel(RightsLine, frame);
    rights->setObjectName(QStringLiteral("lblCopyright"));
    rights->setWordWrap(true);
    QFont small = notice->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    notice->setFont(small);
    rights->setFont(small);
    layout->addWidget(company);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addWidget(line);
    layout->addWidget(description);
    layout->addWidget(notice);
    layout->addWidget(rights);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    setFixedWidth(460);

    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setInterval(2000);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &QDialog::accept);
    timer->start();
}

void frmSplash::keyPressEvent(QKeyEvent*) {
    accept();
}

} // namespace core

#include "frmavtprich.h"

#include <QLabel>
#include <QVBoxLayout>

namespace stock {

frmAvtPrich::frmAvtPrich(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Параметры автозаказа"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(windowTitle(), this));
    resize(360, 160);
}

} // namespace stock

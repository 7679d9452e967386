#include "toolbaricons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace refbooks {

namespace {

constexpr int kSize = 24;

const QColor kInk(60, 60, 70);
const QColor kGreen(40, 140, 60);
const QColor kRed(190, 40, 40);
const QColor kBlue(40, 90, 170);
const QColor kPaper(250, 250, 245);

QIcon Draw(const std::function<void(QPainter&)>& paint) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return QIcon(pixmap);
}

void Sheet(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kInk, 1.4));
    p.setBrush(kPaper);
    p.drawRect(r);
    p.setPen(QPen(QColor(150, 150, 160), 1));
    for (qreal y = r.top() + 4; y < r.bottom() - 2; y += 3)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour) {
    p.setPen(QPen(colour, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    const QPointF d = (to - from) / std::max(1.0, std::hypot((to - from).x(), (to - from).y()));
    const QPointF n(-d.y(), d.x());
    QPainterPath head;
    head.moveTo(to + d * 2);
    head.lineTo(to - d * 5 + n * 5);
    head.lineTo(to - d * 5 - n * 5);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(head);
}

void Cross(QPainter& p, const QRectF& r, const QColor& colour) {
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

void Printer(QPainter& p) {
    Sheet(p, QRectF(7, 2, 10, 8));
    p.setPen(QPen(kInk, 1.4));
    p.setBrush(QColor(200, 205, 215));
    p.drawRoundedRect(QRectF(3, 9, 18, 9), 2, 2);
    Sheet(p, QRectF(7, 15, 10, 7));
}

} // namespace

QIcon ToolbarIcon(const QString& key) {
    if (key == QLatin1String("keyAdd"))
        return Draw([](QPainter& p) {
            Sheet(p, QRectF(3, 2, 13, 18));
            p.setPen(QPen(kGreen, 3.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(17, 12), QPointF(17, 22));
            p.drawLine(QPointF(12, 17), QPointF(22, 17));
        });
    if (key == QLatin1String("keyEdit"))
        return Draw([](QPainter& p) {
            Sheet(p, QRectF(3, 2, 13, 18));
            p.setPen(QPen(kBlue, 3.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(21, 6), QPointF(11, 18));
            p.setPen(QPen(kInk, 1.5));
            p.drawLine(QPointF(11, 18), QPointF(9, 22));
        });
    if (key == QLatin1String("keyCopy") || key == QLatin1String("keyCopy1"))
        return Draw([key](QPainter& p) {
            Sheet(p, QRectF(3, 2, 12, 15));
            Sheet(p, QRectF(9, 7, 12, 15));
            if (key == QLatin1String("keyCopy1")) {
                p.setPen(QPen(kGreen, 2.5, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(15, 11), QPointF(15, 19));
                p.drawLine(QPointF(11, 15), QPointF(19, 15));
            }
        });
    if (key == QLatin1String("keyDel") || key == QLatin1String("keyDelAll"))
        return Draw([key](QPainter& p) {
            if (key == QLatin1String("keyDelAll"))
                Sheet(p, QRectF(2, 2, 13, 18));
            Cross(p, QRectF(8, 6, 12, 12), kRed);
        });
    if (key == QLatin1String("keyImp"))
        return Draw([](QPainter& p) {
            p.setPen(QPen(kInk, 2));
            p.drawLine(QPointF(3, 16), QPointF(3, 21));
            p.drawLine(QPointF(3, 21), QPointF(21, 21));
            p.drawLine(QPointF(21, 21), QPointF(21, 16));
            Arrow(p, QPointF(12, 2), QPointF(12, 14), kGreen);
        });
    if (key == QLatin1String("keyExp"))
        return Draw([](QPainter& p) {
            p.setPen(QPen(kInk, 2));
            p.drawLine(QPointF(3, 16), QPointF(3, 21));
            p.drawLine(QPointF(3, 21), QPointF(21, 21));
            p.drawLine(QPointF(21, 21), QPointF(21, 16));
            Arrow(p, QPointF(12, 16), QPointF(12, 5), kBlue);
        });
    if (key == QLatin1String("PrintV") || key == QLatin1String("PrintV1"))
        return Draw([](QPainter& p) { Printer(p); });
    if (key == QLatin1String("keyUp"))
        return Draw([](QPainter& p) { Arrow(p, QPointF(12, 21), QPointF(12, 6), kBlue); });
    if (key == QLatin1String("keyDown"))
        return Draw([](QPainter& p) { Arrow(p, QPointF(12, 3), QPointF(12, 18), kBlue); });
    if (key == QLatin1String("keyFind"))
        return Draw([](QPainter& p) {
            p.setPen(QPen(kInk, 2.2));
            p.setBrush(QColor(210, 230, 250));
            p.drawEllipse(QRectF(3, 3, 12, 12));
            p.setPen(QPen(kInk, 3.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(14, 14), QPointF(21, 21));
        });
    if (key == QLatin1String("keyVich"))
        return Draw([](QPainter& p) {
            p.setPen(QPen(kInk, 1.6));
            p.setBrush(QColor(235, 220, 190));
            p.drawChord(QRectF(2, 2, 20, 20), 180 * 16, 180 * 16);
            p.drawLine(QPointF(2, 12), QPointF(22, 12));
        });
    if (key == QLatin1String("keyStoimBl") || key == QLatin1String("keyAvtoJ1"))
        return Draw([](QPainter& p) {
            p.setPen(QPen(QColor(150, 110, 20), 1.8));
            p.setBrush(QColor(245, 205, 80));
            p.drawEllipse(QRectF(3, 3, 18, 18));
            p.drawEllipse(QRectF(7, 7, 10, 10));
        });
    if (key == QLatin1String("keyper"))
        return Draw([](QPainter& p) {
            QPainterPath flask;
            flask.moveTo(9, 2);
            flask.lineTo(15, 2);
            flask.lineTo(15, 9);
            flask.lineTo(21, 21);
            flask.lineTo(3, 21);
            flask.lineTo(9, 9);
            flask.closeSubpath();
            p.setPen(QPen(kInk, 1.6));
            p.setBrush(QColor(190, 230, 200));
            p.drawPath(flask);
        });
    if (key == QLatin1String("keyVvesti"))
        return Draw([](QPainter& p) {
            Sheet(p, QRectF(11, 2, 11, 18));
            Arrow(p, QPointF(2, 12), QPointF(13, 12), kGreen);
        });
    return {};
}

} // namespace refbooks

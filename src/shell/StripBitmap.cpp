#include "shell/StripBitmap.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QPixmap StripBitmap() {
    constexpr int W = 1028, H = 54;
    QPixmap pm(W, H);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Background: a vertical gradient, the same in every column, so that any slice of
    // the right-hand part can be repeated to widen the strip without a seam.
    QLinearGradient bg(0, 0, 0, H);
    bg.setColorAt(0.0, QColor(0x2f, 0x6f, 0xb5));
    bg.setColorAt(0.55, QColor(0x1d, 0x4f, 0x8f));
    bg.setColorAt(1.0, QColor(0x16, 0x3d, 0x70));
    p.fillRect(0, 0, W, H, bg);
    // A thin light rule along the bottom edge.
    p.fillRect(0, H - 3, W, 1, QColor(0x8f, 0xb8, 0xe6));

    // Left-hand emblem: three overlapping roofs.
    const QColor roof[3] = {QColor(0xf2, 0xb1, 0x34), QColor(0xe5, 0x8a, 0x2e), QColor(0xff, 0xd8, 0x7a)};
    for (int i = 0; i < 3; ++i) {
        QPainterPath path;
        const int x = 14 + i * 11, top = 12 + (i == 1 ? 0 : 5), base = 42;
        path.moveTo(x, base);
        path.lineTo(x, top + 10);
        path.lineTo(x + 11, top);
        path.lineTo(x + 22, top + 10);
        path.lineTo(x + 22, base);
        path.closeSubpath();
        p.fillPath(path, roof[i]);
    }
    // Product name.
    QFont name(QStringLiteral("Microsoft YaHei"));
    name.setStyleHint(QFont::SansSerif);
    name.setPixelSize(22);
    name.setBold(true);
    p.setFont(name);
    p.setPen(Qt::white);
    p.drawText(QRect(62, 4, 420, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tarnwick 物业管理系统"));
    QFont sub = name;
    sub.setPixelSize(11);
    sub.setBold(false);
    p.setFont(sub);
    p.setPen(QColor(0xcf, 0xe0, 0xf5));
    p.drawText(QRect(64, 32, 420, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Property Management Suite"));
    // Decorative arcs between the name and the plain right-hand part (left of 560 px).
    p.setPen(QPen(QColor(255, 255, 255, 40), 2));
    for (int i = 0; i < 4; ++i) p.drawArc(QRect(380 + i * 30, -40, 160, 120), 200 * 16, 110 * 16);
    p.end();
    return pm;
}

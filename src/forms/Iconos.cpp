/*
 * Paints the button and list pictures with QPainter and hands them out as icons or pixmaps.
 * deAccion turns an action code into a cached icon by running dibujar once per pixel size, and
 * dibujar composes each picture from the small helpers before it, which share one palette and one
 * pen style. Icons are laid out on a 32 by 32 grid and the painter is scaled, so the same
 * coordinates serve each size. The helpers leave their pen and brush set on the painter, so the
 * order of calls decides both the colours and what covers what.
 */
#include "Iconos.h"

#include "Imagenes.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace Iconos {

namespace {

// One palette and one stroke for every picture, so the set reads as one family.
const QColor kTinta(52, 62, 86);
const QColor kPapel(250, 250, 246);
const QColor kVerde(46, 139, 87);
const QColor kRojo(196, 56, 48);
const QColor kAzul(58, 110, 190);
const QColor kOcre(214, 160, 52);

// The width is in grid units, not pixels, because the painter's scale applies to it: 2.0 comes out
// as 1 pixel in a 16 pixel icon and as 3 in a 48 pixel one.
QPen trazo(const QColor& c, qreal ancho = 2.0) {
    QPen p(c, ancho);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// The cut corner takes 30% of the width. The ruled lines start 35% down and advance by 17% of the
// height while they stay more than 3 units above the bottom: a sheet 24 high from y = 3 gets them
// at 11.4, 15.48, 19.56 and 23.64, the next one falling past the limit of 24.
void hoja(QPainter& p, const QRectF& r) {
    QPainterPath h;
    const qreal doblez = r.width() * 0.3;
    h.moveTo(r.topLeft());
    h.lineTo(r.right() - doblez, r.top());
    h.lineTo(r.right(), r.top() + doblez);
    h.lineTo(r.bottomRight());
    h.lineTo(r.bottomLeft());
    h.closeSubpath();
    p.setPen(trazo(kTinta, 1.5));
    p.setBrush(kPapel);
    p.drawPath(h);
    p.setPen(trazo(kTinta.lighter(180), 1.2));
    for (qreal y = r.top() + r.height() * 0.35; y < r.bottom() - 3; y += r.height() * 0.17)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 4, y));
}

// The disc is opaque, so the mark it carries has to be drawn after it.
void insignia(QPainter& p, const QPointF& c, qreal radio, const QColor& color) {
    p.setPen(trazo(color.darker(130), 1.2));
    p.setBrush(color);
    p.drawEllipse(c, radio, radio);
}

void mas(QPainter& p, const QPointF& c, qreal l, const QColor& color) {
    p.setPen(trazo(color, 3));
    p.drawLine(QPointF(c.x() - l, c.y()), QPointF(c.x() + l, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - l), QPointF(c.x(), c.y() + l));
}

void cruz(QPainter& p, const QPointF& c, qreal l, const QColor& color, qreal ancho = 3) {
    p.setPen(trazo(color, ancho));
    p.drawLine(QPointF(c.x() - l, c.y() - l), QPointF(c.x() + l, c.y() + l));
    p.drawLine(QPointF(c.x() - l, c.y() + l), QPointF(c.x() + l, c.y() - l));
}

void tilde(QPainter& p, const QPointF& c, qreal l, const QColor& color, qreal ancho = 3.5) {
    p.setPen(trazo(color, ancho));
    // drawPath fills even an open path, so the brush left by the badge or box underneath would
    // paint the inside of the angle.
    p.setBrush(Qt::NoBrush);
    QPainterPath t;
    t.moveTo(c.x() - l, c.y());
    t.lineTo(c.x() - l * 0.3, c.y() + l * 0.7);
    t.lineTo(c.x() + l, c.y() - l * 0.8);
    p.drawPath(t);
}

// u is the unit direction and n its perpendicular; each barb ends 6 units back from the tip and 5
// to one side. From (14,16) to (29,16), u is (1,0), n is (0,1) and the barbs end at (23,21) and
// (23,11). The two points must differ, since the length is a divisor.
void flecha(QPainter& p, const QPointF& desde, const QPointF& hasta, const QColor& color) {
    p.setPen(trazo(color, 3));
    p.drawLine(desde, hasta);
    const QPointF d = hasta - desde;
    const qreal largo = std::hypot(d.x(), d.y());
    const QPointF u = d / largo, n(-u.y(), u.x());
    p.drawLine(hasta, hasta - u * 6 + n * 5);
    p.drawLine(hasta, hasta - u * 6 - n * 5);
}

// Paper, body and paper again, in that order: the body hides the foot of the upper sheet (y 12 to
// 13) and the lower sheet covers the front of the body from y = 19, so the paper seems to pass
// through.
void impresora(QPainter& p, bool formulario) {
    p.setPen(trazo(kTinta, 1.5));
    p.setBrush(kPapel);
    p.drawRect(QRectF(9, 3, 14, 10));
    if (formulario) {
        p.setPen(trazo(kAzul, 1.5));
        p.drawLine(QPointF(11, 6), QPointF(21, 6));
        p.drawLine(QPointF(11, 9), QPointF(17, 9));
    }
    // Set again because the form lines leave a blue pen, which would otherwise outline the body.
    p.setPen(trazo(kTinta, 1.5));
    p.setBrush(QColor(150, 160, 180));
    p.drawRoundedRect(QRectF(4, 12, 24, 11), 2, 2);
    p.setBrush(kPapel);
    p.drawRect(QRectF(9, 19, 14, 9));
    p.setBrush(kVerde);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(24, 15.5), 1.4, 1.4);
}

// Codes are compared exactly, so the caller passes them trimmed and in upper case, on a painter
// already scaled to the 32 unit grid.
void dibujar(QPainter& p, const QString& a) {
    if (a == QLatin1String("A")) {
        hoja(p, QRectF(5, 3, 18, 24));
        insignia(p, QPointF(23, 23), 7, kVerde);
        mas(p, QPointF(23, 23), 3.8, Qt::white);
    } else if (a == QLatin1String("M")) {
        hoja(p, QRectF(5, 3, 18, 24));
        // The pencil is drawn upright around the origin, then turned 45 degrees clockwise and
        // moved to (20,16), which takes its tip from (0,11) to about (12.2,23.8) on the sheet.
        // restore drops the shift and the turn.
        p.save();
        p.translate(20, 16);
        p.rotate(45);
        p.setPen(trazo(kTinta, 1.2));
        p.setBrush(kOcre);
        p.drawRect(QRectF(-3, -13, 6, 18));
        p.setBrush(QColor(240, 200, 170));
        QPainterPath punta;
        punta.moveTo(-3, 5);
        punta.lineTo(3, 5);
        punta.lineTo(0, 11);
        punta.closeSubpath();
        p.drawPath(punta);
        p.setBrush(kRojo.lighter(130));
        p.drawRect(QRectF(-3, -16, 6, 3));
        p.restore();
    } else if (a == QLatin1String("E")) {
        p.setPen(trazo(kTinta, 1.5));
        p.setBrush(QColor(200, 206, 218));
        QPainterPath tacho;
        tacho.moveTo(8, 9);
        tacho.lineTo(24, 9);
        tacho.lineTo(22, 28);
        tacho.lineTo(10, 28);
        tacho.closeSubpath();
        p.drawPath(tacho);
        p.drawRect(QRectF(6, 6, 20, 3));
        p.drawRect(QRectF(13, 3, 6, 3));
        p.setPen(trazo(kTinta.lighter(150), 1.3));
        for (qreal x : {12.5, 16.0, 19.5})
            p.drawLine(QPointF(x, 12), QPointF(x, 25));
        insignia(p, QPointF(24, 23), 6, kRojo);
        cruz(p, QPointF(24, 23), 2.6, Qt::white, 2.2);
    } else if (a == QLatin1String("O")) {
        insignia(p, QPointF(16, 16), 12.5, kVerde);
        tilde(p, QPointF(16, 16.5), 7, Qt::white);
    } else if (a == QLatin1String("C")) {
        insignia(p, QPointF(16, 16), 12.5, kRojo);
        cruz(p, QPointF(16, 16), 5.5, Qt::white);
    } else if (a == QLatin1String("S")) {
        p.setPen(trazo(kTinta, 1.5));
        p.setBrush(QColor(150, 104, 66));
        p.drawRect(QRectF(5, 3, 14, 26));
        p.setBrush(kOcre);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(16, 16), 1.5, 1.5);
        flecha(p, QPointF(14, 16), QPointF(29, 16), kAzul);
    } else if (a == QLatin1String("BUSCAR")) {
        p.setPen(trazo(kTinta, 2.5));
        p.setBrush(QColor(210, 228, 250));
        p.drawEllipse(QPointF(13, 13), 8.5, 8.5);
        p.setPen(trazo(kTinta, 4.5));
        p.drawLine(QPointF(19.5, 19.5), QPointF(27, 27));
    } else if (a == QLatin1String("IMPORTAR")) {
        p.setPen(trazo(kTinta, 1.5));
        p.setBrush(QColor(200, 206, 218));
        QPainterPath bandeja;
        bandeja.moveTo(3, 18);
        bandeja.lineTo(9, 18);
        bandeja.lineTo(11, 22);
        bandeja.lineTo(21, 22);
        bandeja.lineTo(23, 18);
        bandeja.lineTo(29, 18);
        bandeja.lineTo(29, 29);
        bandeja.lineTo(3, 29);
        bandeja.closeSubpath();
        p.drawPath(bandeja);
        // The tip stops at y = 19, inside the notch of the tray, whose floor is at 22.
        flecha(p, QPointF(16, 2), QPointF(16, 19), kVerde);
    } else if (a == QLatin1String("I")) {
        impresora(p, false);
    } else if (a == QLatin1String("F") || a == QLatin1String("FG")) {
        impresora(p, true);
    } else if (a == QLatin1String("G")) {
        hoja(p, QRectF(4, 2, 18, 24));
        insignia(p, QPointF(23, 23), 7.5, kAzul);
        flecha(p, QPointF(23, 17.5), QPointF(23, 28), Qt::white);
    } else if (a == QLatin1String("D")) {
        p.setPen(trazo(kTinta, 1.5));
        p.setBrush(kOcre);
        QPainterPath carpeta;
        carpeta.moveTo(3, 8);
        carpeta.lineTo(12, 8);
        carpeta.lineTo(14, 11);
        carpeta.lineTo(29, 11);
        carpeta.lineTo(29, 27);
        carpeta.lineTo(3, 27);
        carpeta.closeSubpath();
        p.drawPath(carpeta);
        // The sheet reaches down to y = 17 and the front of the folder, drawn last, starts at 14,
        // so the sheet looks tucked in.
        hoja(p, QRectF(8, 4, 14, 13));
        p.setBrush(kOcre.lighter(115));
        p.setPen(trazo(kTinta, 1.5));
        p.drawRect(QRectF(3, 14, 26, 13));
    } else if (a == QLatin1String("R")) {
        hoja(p, QRectF(3, 2, 16, 21));
        hoja(p, QRectF(12, 9, 16, 21));
    } else if (a == QLatin1String("T")) {
        p.setPen(trazo(kTinta, 2));
        p.drawLine(QPointF(7, 5), QPointF(7, 25));
        // The branches at y = 11 and 22 meet the middle of the boxes, which are 6 high and start
        // at 8 and 19.
        p.drawLine(QPointF(7, 11), QPointF(14, 11));
        p.drawLine(QPointF(7, 22), QPointF(14, 22));
        p.setBrush(kAzul);
        p.drawRect(QRectF(14, 8, 7, 6));
        p.drawRect(QRectF(14, 19, 7, 6));
        p.setBrush(kOcre);
        p.drawRect(QRectF(4, 2, 6, 5));
        insignia(p, QPointF(25, 24), 6, kRojo);
        cruz(p, QPointF(25, 24), 2.6, Qt::white, 2.2);
    } else if (a == QLatin1String("TODOS") || a == QLatin1String("NINGUNO")) {
        const bool marcadas = a == QLatin1String("TODOS");
        for (int i = 0; i < 3; ++i) {
            // Rows are 9.5 apart: the boxes start at y = 3, 12.5 and 22, and each line runs level
            // with the centre of its box.
            const QRectF caja(4, 3 + i * 9.5, 8, 8);
            p.setPen(trazo(kTinta, 1.5));
            p.setBrush(kPapel);
            p.drawRect(caja);
            if (marcadas)
                tilde(p, caja.center(), 3.6, kVerde, 2.2);
            p.setPen(trazo(kTinta.lighter(160), 2));
            p.drawLine(QPointF(16, caja.center().y()), QPointF(28, caja.center().y()));
        }
    } else {
        // A code without a picture shows its first two characters on a disc; an empty code leaves
        // the disc bare.
        insignia(p, QPointF(16, 16), 12, Imagenes::colorPrincipal());
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setBold(true);
        // Pixel size is scaled along with the painter: 12 gives letters of 6 pixels in the 16
        // pixel icon and 18 in the 48 pixel one.
        f.setPixelSize(12);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, a.left(2));
    }
}

} // namespace

// The key is trimmed and upper-cased, so " buscar" and "BUSCAR" share one icon. Unknown codes are
// kept too, and an entry stays until the program ends, so a change of colour at run time would not
// reach icons already made.
QIcon deAccion(const QString& accion) {
    static QHash<QString, QIcon> hechos;
    const QString clave = accion.trimmed().toUpper();
    auto it = hechos.constFind(clave);
    if (it != hechos.constEnd())
        return *it;
    QIcon icono;
    for (int lado : {16, 24, 32, 48}) {
        QPixmap pm(lado, lado);
        // A new pixmap starts with undefined contents; without this, noise would show around the
        // drawing.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(lado / 32.0, lado / 32.0);
        dibujar(p, clave);
        p.end();
        icono.addPixmap(pm);
    }
    hechos.insert(clave, icono);
    return icono;
}

// Painted anew on each call, unlike the action icons.
QIcon lista() {
    QIcon icono;
    for (int lado : {16, 32}) {
        QPixmap pm(lado, lado);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(lado / 32.0, lado / 32.0);
        p.setPen(trazo(kTinta, 1.5));
        p.setBrush(kPapel);
        p.drawRect(QRectF(3, 4, 26, 24));
        p.setBrush(Imagenes::colorPrincipal());
        p.drawRect(QRectF(3, 4, 26, 6));
        p.setPen(trazo(kTinta.lighter(170), 1.2));
        for (qreal y : {14.0, 18.5, 23.0})
            p.drawLine(QPointF(6, y), QPointF(26, y));
        p.end();
        icono.addPixmap(pm);
    }
    return icono;
}

QPixmap tiraMant(const QSize& tamanio) {
    // Raises a zero or negative side to 1, as a painter cannot work on a null pixmap: 0 by 40
    // becomes 1 by 40.
    QPixmap pm(tamanio.expandedTo(QSize(1, 1)));
    QPainter p(&pm);
    QLinearGradient g(0, 0, pm.width(), 0);
    g.setColorAt(0, Imagenes::colorPrincipal().lighter(150));
    g.setColorAt(1, Imagenes::colorPrincipal().lighter(120));
    p.fillRect(pm.rect(), g);
    p.setPen(Imagenes::colorPrincipal().darker(120));
    p.drawLine(0, 0, 0, pm.height());
    return pm;
}

} // namespace Iconos

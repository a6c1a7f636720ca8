/*
 * Draws the application icon and a side picture, both showing the same hopper over the main
 * colour. dibujarTolva works in fractions of the rectangle it receives, so the callers choose only
 * background, place and size.
 */
#include "Imagenes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace Imagenes {

namespace {

// A hopper: a wide mouth narrowing into a spout, with grain falling from it.
void dibujarTolva(QPainter& p, const QRectF& r, const QColor& cuerpo, const QColor& grano) {
    const qreal w = r.width(), h = r.height();
    QPainterPath tolva;
    tolva.moveTo(r.left() + 0.08 * w, r.top() + 0.12 * h);
    tolva.lineTo(r.left() + 0.92 * w, r.top() + 0.12 * h);
    tolva.lineTo(r.left() + 0.60 * w, r.top() + 0.62 * h);
    tolva.lineTo(r.left() + 0.60 * w, r.top() + 0.74 * h);
    tolva.lineTo(r.left() + 0.40 * w, r.top() + 0.74 * h);
    tolva.lineTo(r.left() + 0.40 * w, r.top() + 0.62 * h);
    tolva.closeSubpath();
    // The outline is a 32nd of the width but at least 1: 2 at 64 pixels, 1 at 16.
    p.setPen(QPen(cuerpo.darker(160), qMax<qreal>(1.0, w / 32)));
    p.setBrush(cuerpo);
    p.drawPath(tolva);
    p.setPen(Qt::NoPen);
    p.setBrush(grano);
    // Three grains step rightwards and down, at 80, 87 and 94% of the height, below the spout's
    // end at 74%. The minimum keeps them visible: at 16 pixels w / 14 is 1.14, so 1.5 is used.
    const qreal d = qMax<qreal>(1.5, w / 14);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(r.left() + 0.5 * w + (i - 1) * d * 0.9, r.top() + (0.80 + 0.07 * i) * h), d / 2, d / 2);
}

} // namespace

QIcon iconoAplicacion() {
    QIcon icono;
    for (int lado : {16, 32, 48, 64}) {
        QPixmap pm(lado, lado);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(colorPrincipal());
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(0, 0, lado, lado), lado / 6.0, lado / 6.0);
        dibujarTolva(p, QRectF(0, 0, lado, lado), QColor(236, 196, 92), QColor(255, 244, 214));
        icono.addPixmap(pm);
    }
    return icono;
}

QPixmap imagenLateral(const QSize& tamanio) {
    QPixmap pm(tamanio);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fondo(0, 0, 0, tamanio.height());
    fondo.setColorAt(0, colorPrincipal().lighter(135));
    fondo.setColorAt(1, colorPrincipal().darker(140));
    p.fillRect(pm.rect(), fondo);
    // A centred square: for 200 by 400 the side is 160, from x = 20 and y = 100.
    const qreal lado = tamanio.width() * 0.8;
    dibujarTolva(p, QRectF((tamanio.width() - lado) / 2, tamanio.height() * 0.25, lado, lado), QColor(236, 196, 92),
                 QColor(255, 244, 214));
    return pm;
}

} // namespace Imagenes

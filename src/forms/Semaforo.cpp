/*
 * Paints the status icons at run time from the colours in color(). Four kinds are filled discs
 * with a white sign on them; Pendiente and Espera are white discs told apart by their outline
 * alone.
 */
#include "Semaforo.h"

#include <QPainter>
#include <QPixmap>

namespace Semaforo {

QColor color(Luz luz) {
    switch (luz) {
    case Luz::Hecho:
        return QColor(40, 140, 55);
    case Luz::EnCurso:
        return QColor(45, 105, 185);
    case Luz::Atencion:
        return QColor(200, 130, 0);
    case Luz::Vencido:
        return QColor(185, 45, 40);
    case Luz::Pendiente:
        return QColor(160, 60, 50);
    case Luz::Espera:
        return QColor(140, 140, 140);
    }
    // Only for a value outside the enum; it yields an invalid colour.
    return {};
}

QIcon icono(Luz luz) {
    QIcon icono;
    for (const int lado : {16, 32}) {
        QPixmap p(lado, lado);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        // The drawing below is written in a 16 by 16 space; at 32 the factor is 2, so the 12 unit
        // circle covers 24 pixels.
        g.scale(lado / 16.0, lado / 16.0);
        const QColor c = color(luz);
        // A new kind is drawn hollow unless it is added here.
        const bool lleno = luz == Luz::Hecho || luz == Luz::EnCurso || luz == Luz::Atencion || luz == Luz::Vencido;
        g.setPen(QPen(c.darker(125), lleno ? 1.0 : 1.5));
        g.setBrush(lleno ? c : QColor(Qt::white));
        g.drawEllipse(QRectF(2, 2, 12, 12));
        g.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (luz == Luz::Hecho) {
            g.drawPolyline(QPolygonF({QPointF(5, 8), QPointF(7, 10.5), QPointF(11, 5.5)}));
        } else if (luz == Luz::Atencion || luz == Luz::Vencido) {
            g.drawLine(QPointF(8, 4.5), QPointF(8, 8.5));
            g.drawPoint(QPointF(8, 11.5));
        } else if (luz == Luz::EnCurso) {
            g.drawLine(QPointF(8, 5), QPointF(8, 8));
            g.drawLine(QPointF(8, 8), QPointF(10.5, 9.5));
        }
        icono.addPixmap(p);
    }
    return icono;
}

} // namespace Semaforo

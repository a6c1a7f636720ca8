#include "CodigoBarras.h"

#include <QPainter>
#include <memory>
#include <zint.h>

namespace CodigoBarras {

namespace {

// Ten narrow bars of white on each side, as the symbology asks.
constexpr int kZonaQuieta = 10;

struct BorrarSimbolo {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

bool soloDigitosPares(const QString& digitos) {
    if (digitos.isEmpty() || digitos.size() % 2 != 0)
        return false;
    for (const QChar c : digitos)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

int modulos(int digitos) {
    // Each pair of digits takes 18 modules (wide bars three times the narrow), start 4, stop 5.
    return digitos / 2 * 18 + 4 + 5 + 2 * kZonaQuieta;
}

bool dibujar(QPainter& pintor, const QRectF& rect, const QString& digitos, QString* error) {
    if (!soloDigitosPares(digitos)) {
        if (error)
            *error = QStringLiteral("El código de barras necesita una cantidad par de dígitos.");
        return false;
    }
    std::unique_ptr<zint_symbol, BorrarSimbolo> simbolo(ZBarcode_Create());
    if (!simbolo) {
        if (error)
            *error = QStringLiteral("No hay memoria para dibujar el código de barras.");
        return false;
    }
    simbolo->symbology = BARCODE_C25INTER;
    simbolo->show_hrt = 0; // the digits are printed by the form itself
    simbolo->option_2 = 0; // the code carries its own check digit
    simbolo->whitespace_width = kZonaQuieta;
    simbolo->border_width = 0;
    const QByteArray datos = digitos.toLatin1();
    const int codigo = ZBarcode_Encode_and_Buffer_Vector(
        simbolo.get(), reinterpret_cast<const unsigned char*>(datos.constData()), int(datos.size()), 0);
    if (codigo >= ZINT_ERROR || !simbolo->vector) {
        if (error)
            *error =
                QStringLiteral("No se pudo dibujar el código de barras: %1").arg(QString::fromLatin1(simbolo->errtxt));
        return false;
    }
    const zint_vector* v = simbolo->vector;
    const double escalaX = rect.width() / double(v->width);
    const double escalaY = rect.height() / double(v->height);

    pintor.save();
    pintor.setPen(Qt::NoPen);
    pintor.fillRect(rect, Qt::white);
    pintor.setBrush(Qt::black);
    pintor.setRenderHint(QPainter::Antialiasing, false);
    for (const zint_vector_rect* r = v->rectangles; r; r = r->next)
        pintor.drawRect(QRectF(rect.left() + double(r->x) * escalaX, rect.top() + double(r->y) * escalaY,
                               double(r->width) * escalaX, double(r->height) * escalaY));
    pintor.restore();
    return true;
}

} // namespace CodigoBarras

void DibujarCodigoBarras(QPainter& pintor, const QRectF& rect, const QString& digitos) {
    CodigoBarras::dibujar(pintor, rect, digitos);
}

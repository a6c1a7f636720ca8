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
    if (digitos.isEmpty() || digitos.size() % 2 != 0 || digitos.size() > kMaximoDigitos)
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

namespace {

using Simbolo = std::unique_ptr<zint_symbol, BorrarSimbolo>;

// The symbol of the digits, its bars laid out as rectangles when vector; null (error set) when
// they cannot be encoded.
Simbolo codificar(const QString& digitos, bool vector, QString* error) {
    auto fallar = [error](const QString& motivo) {
        if (error)
            *error = motivo;
        return Simbolo();
    };
    if (!soloDigitosPares(digitos))
        return fallar(QStringLiteral("El código de barras debe tener sólo dígitos, en cantidad par y no más de %1.")
                          .arg(kMaximoDigitos));
    Simbolo simbolo(ZBarcode_Create());
    if (!simbolo)
        return fallar(QStringLiteral("No hay memoria para dibujar el código de barras."));
    simbolo->symbology = BARCODE_C25INTER;
    simbolo->show_hrt = 0; // the digits are printed by the form itself
    simbolo->option_2 = 0; // the code carries its own check digit
    simbolo->whitespace_width = kZonaQuieta;
    simbolo->border_width = 0;
    const QByteArray datos = digitos.toLatin1();
    const auto* bytes = reinterpret_cast<const unsigned char*>(datos.constData());
    const int codigo = vector ? ZBarcode_Encode_and_Buffer_Vector(simbolo.get(), bytes, int(datos.size()), 0)
                              : ZBarcode_Encode(simbolo.get(), bytes, int(datos.size()));
    // The library's own reason is in English: the user gets ours.
    if (codigo >= ZINT_ERROR || (vector && !simbolo->vector))
        return fallar(QStringLiteral("El código de barras de %1 dígitos no se puede dibujar.").arg(digitos.size()));
    return simbolo;
}

} // namespace

bool verificar(const QString& digitos) { return codificar(digitos, false, nullptr) != nullptr; }

bool dibujar(QPainter& pintor, const QRectF& rect, const QString& digitos, QString* error) {
    const Simbolo simbolo = codificar(digitos, true, error);
    if (!simbolo)
        return false;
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

#pragma once

#include <QRectF>
#include <QString>

class QPainter;

// The payment code drawn as an Interleaved 2 of 5 barcode (bars made by libzint, not a font).
namespace CodigoBarras {

// Modules across the whole drawing of an even number of digits: start, bars, stop and a quiet
// zone of ten narrow bars on each side.
int modulos(int digitos);

// The narrowest bar that readers take from paper and from a PDF: 0.33 mm at least.
inline constexpr double kModuloMinimoMm = 0.33;

// The most digits the symbology takes.
inline constexpr int kMaximoDigitos = 90;

// Whether digitos can be drawn: digits only, an even number of them, kMaximoDigitos at most.
bool verificar(const QString& digitos);

// Draws the barcode of digitos (an even number of digits) filling rect, quiet zones included,
// bars black on white. False (and nothing drawn) when the digits cannot be encoded; error says why.
bool dibujar(QPainter& pintor, const QRectF& rect, const QString& digitos, QString* error = nullptr);

} // namespace CodigoBarras

// The form's entry point: the barcode of the payment code in the rectangle.
void DibujarCodigoBarras(QPainter& pintor, const QRectF& rect, const QString& digitos);

#pragma once

#include <QDate>
#include <QString>

// Number and date formatting for everything the user sees: "," decimals, "." thousands and
// dd/mm/yyyy, whatever the machine's locale says. Patterns are written as the screens give
// them ("#,###,##0.00", "##-########-#"): "," and "." in a pattern mean grouping and the
// decimal point, "0" a digit always written, "#" a digit written when there is one.
namespace Regional {

struct Ajustes {
    QChar decimal = QLatin1Char(',');
    QChar miles = QLatin1Char('.');
    QString fechaCorta = QStringLiteral("dd/MM/yyyy");
};

const Ajustes& ajustes();
// Tests use this to play a workstation with other settings; the program never changes them.
void fijar(const Ajustes& nuevos);

QString formatear(double valor, const QString& patron);
QString fecha(const QDate& dia);
// Reads a day written as the user writes it: d/m/yy or dd/mm/yyyy (two-digit years pivot at 30).
QDate leerFecha(const QString& texto);
// Reads a number written with the regional separators ("1.234,5"); ok false when it is not one.
double leerNumero(const QString& texto, bool* ok = nullptr);

// The two start-up checks of the workstation's settings.
bool verificoSeparadores();
bool verificoFormatoFecha();
QString mensajeSeparadores();
QString mensajeFormatoFecha();

} // namespace Regional

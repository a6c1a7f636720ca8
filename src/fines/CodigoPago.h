#pragma once

#include <QDate>
#include <QString>

// The 50-digit payment code of a fine's payment form: the agent, the tax concept, the payment's
// due date, the period, the amounts and a check digit. It is printed as digits and drawn as an
// Interleaved 2 of 5 barcode.
namespace CodigoPago {

inline constexpr int kLargo = 50;
// The largest amount the code's eight digits (one of them a decimal) can carry.
inline constexpr double kImporteMaximo = 9999999.9;

// Day of the year: 1 for 1 January, 366 for 31 December of a leap year.
int diaJuliano(const QDate& dia);

// Weights 1, 3, 9, 7 repeated from the left; remainder 0 gives 1, remainder 1 gives 0, any other
// r gives 11 - r.
int darDigVerificadorSPPOT(const QString& digitos);

// The concept code of a bar type 1 to 7 ("36", "38", ...); empty for any other type.
QString codigoConcepto(int tipoBarra);
// A fine's bar type from the position of its type in the list of fine types (first is 0).
inline int tipoBarraDeMulta(int posicion) { return posicion + 2; }

// An amount as the code carries it: eight digits, one of them an implied decimal (1234.5 gives
// "00012345"); empty when it does not fit.
QString importeCodigo(double importe);

struct Pedido {
    QString cuit; // in any of its forms
    double total = 0;
    double saldo = 0;
    QDate vencimiento;
    QDate deposito;
    int mes = 0;
    int anio = 0;
    int tipoBarra = 0;
};

// The 50 digits, or empty with the reason in error (a bar type without concept code, an amount
// that does not fit, a missing date, a CUIT that is not 11 digits).
QString obtenerCodigoBarras(const Pedido& pedido, QString* error = nullptr);

// A formula assignment for the report engine whose value may hold quotes: nombre='valor', each
// apostrophe written as '+toText("'")+' and each double quote as '+toText('"')+'.
QString asignoFormula(const QString& nombre, const QString& valor);

} // namespace CodigoPago

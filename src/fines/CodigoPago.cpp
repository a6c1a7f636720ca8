/*
 * Assembles the payment code from a fine's data and writes text values for report formulas.
 * obtenerCodigoBarras checks the whole request first and stops at the first problem, giving an
 * empty text and its reason. After that the fixed-width pieces are joined and the check digit is
 * worked out over them.
 */
#include "CodigoPago.h"

#include "common/Caracteres.h"
#include "output/Redondeo.h"

namespace CodigoPago {

int diaJuliano(const QDate& dia) { return dia.isValid() ? dia.dayOfYear() : 0; }

// For 12 the sum is 1*1 + 2*3 = 7 and the digit 11 - 7 = 4. Remainders 2 to 10 give 9 down to 1,
// so a text of digits yields a single digit and the code's length holds.
int darDigVerificadorSPPOT(const QString& digitos) {
    static constexpr int kPesos[] = {1, 3, 9, 7};
    int suma = 0;
    for (qsizetype i = 0; i < digitos.size(); ++i)
        suma += digitos.at(i).digitValue() * kPesos[i % 4];
    const int resto = suma % 11;
    if (resto == 0)
        return 1;
    if (resto == 1)
        return 0;
    return 11 - resto;
}

QString codigoConcepto(int tipoBarra) {
    static const char* const kConceptos[] = {"36", "38", "39", "40", "46", "41", "37"};
    if (tipoBarra < 1 || tipoBarra > 7)
        return {};
    return QLatin1String(kConceptos[tipoBarra - 1]);
}

QString importeCodigo(double importe) {
    const QString d = Redondeo::digitos(importe, 1);
    if (d.size() > 8)
        return {};
    return d.rightJustified(8, QLatin1Char('0'));
}

QString obtenerCodigoBarras(const Pedido& p, QString* error) {
    auto fallar = [error](const QString& motivo) {
        if (error)
            *error = motivo;
        return QString();
    };
    const QString cuit = soloDigitos(p.cuit);
    if (cuit.size() != 11)
        return fallar(QStringLiteral("La C.U.I.T. del agente no tiene 11 dígitos."));
    const QString concepto = codigoConcepto(p.tipoBarra);
    if (concepto.isEmpty())
        return fallar(QStringLiteral("El tipo de multa no tiene código de concepto para el formulario de pago."));
    if (!p.vencimiento.isValid() || !p.deposito.isValid())
        return fallar(QStringLiteral("Falta la fecha de pago."));
    if (p.mes < 1 || p.mes > 12 || p.anio < 0)
        return fallar(QStringLiteral("El período de la declaración jurada no es válido."));
    const QString total = importeCodigo(p.total);
    const QString saldo = importeCodigo(p.saldo);
    if (total.isEmpty() || saldo.isEmpty() || p.total < 0 || p.saldo < 0)
        return fallar(QStringLiteral("El importe no cabe en el código de pago (máximo 9.999.999,9)."));
    // The later of the two dates goes into the code: for 5 March 2024 the year gives 24 and the
    // day 065.
    const QDate vence = std::max(p.vencimiento, p.deposito);

    // The widths add up to kLargo: 11 + 5 + 2 + 5 + 1 + 2 + 3 + 2 + 2 + 8 + 8 + 1 = 50. Padding
    // keeps the later pieces in place.
    QString codigo;
    codigo.reserve(kLargo);
    codigo += cuit;
    codigo += QStringLiteral("83618");
    codigo += concepto;
    codigo += QStringLiteral("00000");
    codigo += QStringLiteral("1");
    codigo += QString::number(vence.year() % 100).rightJustified(2, QLatin1Char('0'));
    codigo += QString::number(diaJuliano(vence)).rightJustified(3, QLatin1Char('0'));
    codigo += QString::number(p.anio % 100).rightJustified(2, QLatin1Char('0'));
    codigo += QString::number(p.mes).rightJustified(2, QLatin1Char('0'));
    codigo += saldo;
    // Type 1 carries the total here; the other types repeat saldo.
    codigo += p.tipoBarra == 1 ? total : saldo;
    // Has to come last, since it covers the 49 digits before it.
    codigo += QString::number(darDigVerificadorSPPOT(codigo));
    return codigo;
}

QString asignoFormula(const QString& nombre, const QString& valor) {
    // Built character by character so that inserted quotes are not escaped again: a'b gives
    // 'a'+toText("'")+'b'.
    QString copia;
    copia.reserve(valor.size());
    for (const QChar c : valor) {
        if (c == QLatin1Char('\''))
            copia += QStringLiteral("'+toText(\"'\")+'");
        else if (c == QLatin1Char('"'))
            copia += QStringLiteral("'+toText('\"')+'");
        else
            copia += c;
    }
    return nombre + QStringLiteral("='") + copia + QLatin1Char('\'');
}

} // namespace CodigoPago

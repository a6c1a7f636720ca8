/*
 * Validates Convenio Multilateral and CUIT numbers by weighted sums modulo 11. Both CUIT entry
 * points reduce their text to ASCII digits and meet in examinarDigitos, so the two encodings
 * follow the same rules. The yes-or-no answer and the message text are both derived from the
 * resulting EstadoCuit.
 */
#include "ChequeosDocumento.h"

#include "Caracteres.h"

namespace {

// The numeric value of a text the way the old screens read it: leading digits, 0 when none.
int valorNumerico(const QString& texto) {
    int valor = 0;
    for (QChar c : texto.trimmed()) {
        if (!c.isDigit())
            break;
        valor = valor * 10 + c.digitValue();
    }
    return valor;
}

} // namespace

// Only the first six positions count; missing or non-digit ones add 0. For "123456" the sum is
// 1+6+27+28+5+18 = 85, the remainder is 8 and the digit is 3.
int digitoConvenioMultilateral(const QString& individual) {
    static const int pesos[6] = {1, 3, 9, 7, 1, 3};
    const QString texto = individual.trimmed();
    int suma = 0;
    for (int i = 0; i < 6; ++i) {
        const int cifra = i < texto.size() && texto.at(i).isDigit() ? texto.at(i).digitValue() : 0;
        suma += cifra * pesos[i];
    }
    const int resto = suma % 11;
    // Subtracting from 11 would give 10 here and 11 for remainder 0, neither of them a single
    // digit, so both cases have fixed answers.
    if (resto == 1)
        return 0;
    if (resto == 0)
        return 1;
    return 11 - resto;
}

bool validoConvenioMultilateral(const QString& numero, QString* mensaje) {
    auto rechazo = [mensaje](const QString& texto) {
        if (mensaje)
            *mensaje = texto;
        return false;
    };
    // Cleared first so that a text from an earlier call cannot pass for this one's reason.
    if (mensaje)
        mensaje->clear();
    const bool ceroOVacio = numero.isEmpty() || numero == QLatin1String("0");
    if (ceroOVacio)
        return false;
    if (numero.size() < 5)
        return rechazo(QStringLiteral("Número de Convenio Multilateral Erroneo"));
    const int jurisdiccion = valorNumerico(numero.left(3));
    // Three digits of jurisdiction, the individual part, then one check digit: 9011234563 splits
    // into 901, 123456 and 3. The minimum length of 5 leaves at least one individual character.
    const QString individual = numero.mid(3, numero.size() - 4);
    const QChar verificador = numero.back();
    if (jurisdiccion < 901 || jurisdiccion > 924)
        return rechazo(QStringLiteral(" La Jurisdicción de Inscripción es errónea. "));
    if (valorNumerico(individual) == 0)
        return rechazo(QStringLiteral("Debe completar el N° individual."));
    // A check character that is not a digit can never match.
    if (!verificador.isDigit() || digitoConvenioMultilateral(individual) != verificador.digitValue())
        return rechazo(QStringLiteral("El N° de Convenio multilateral es erróneo."));
    return true;
}

namespace {

// The checks of a CUIT once its eleven digits are known.
EstadoCuit examinarDigitos(std::string_view cuit, const TiposCuit& tipos) {
    if (cuit.size() != 11)
        return EstadoCuit::MalFormado;
    const int prefijo = (cuit[0] - '0') * 10 + (cuit[1] - '0');
    bool aceptado = false;
    switch (prefijo) {
    case 20:
    case 23:
    case 24:
    case 27:
        aceptado = tipos.nacPF;
        break;
    case 30:
    case 33:
    case 34:
        aceptado = tipos.nacPJ;
        break;
    case 50:
        aceptado = tipos.extPF;
        break;
    case 55:
        aceptado = tipos.extPJ;
        break;
    default:
        break;
    }
    // An unaccepted prefix counts as malformed whatever its check digit, so motivoCuit gives no
    // reason for it.
    if (!aceptado)
        return EstadoCuit::MalFormado;
    // The check digit takes part with weight 1. For 20-12345678-6 the first ten digits add up to
    // 148, and 148 + 6 = 154 = 14 × 11.
    static const int pesos[11] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2, 1};
    int suma = 0;
    for (int i = 0; i < 11; ++i)
        suma += (cuit[std::size_t(i)] - '0') * pesos[i];
    return suma % 11 == 0 ? EstadoCuit::Valido : EstadoCuit::DigitoErroneo;
}

} // namespace

EstadoCuit examinarCuit(const QString& texto, const TiposCuit& tipos) {
    const QByteArray cuit = soloDigitos(texto).toLatin1();
    return examinarDigitos(std::string_view(cuit.constData(), std::size_t(cuit.size())), tipos);
}

EstadoCuit examinarCuitUtf8(std::string_view texto, const TiposCuit& tipos) {
    // Only ASCII digits count, as in soloDigitos: no byte of a longer UTF-8 sequence is one.
    char digitos[11];
    std::size_t n = 0;
    for (char c : texto)
        if (c >= '0' && c <= '9') {
            // A twelfth digit ends the scan before it could be written past the buffer.
            if (n == sizeof digitos)
                return EstadoCuit::MalFormado;
            digitos[n++] = c;
        }
    return examinarDigitos(std::string_view(digitos, n), tipos);
}

bool cuitValido(const QString& texto, const TiposCuit& tipos) {
    return examinarCuit(texto, tipos) == EstadoCuit::Valido;
}

QString motivoCuit(const QString& texto, const TiposCuit& tipos) {
    return examinarCuit(texto, tipos) == EstadoCuit::DigitoErroneo
               ? QStringLiteral("el dígito verificador no corresponde a los diez primeros")
               : QString();
}

#pragma once

#include <QString>
#include <string_view>

// Number checks shared by the agent, operators and import: no windows here; the screens show
// the messages these answer.

// Check digit of the individual part of a Convenio Multilateral number (0 to 9).
int digitoConvenioMultilateral(const QString& individual);
// True when the number is valid. On a refusal mensaje gets the text to show; "0" and the empty
// text are refused without a text.
bool validoConvenioMultilateral(const QString& numero, QString* mensaje = nullptr);

// The kinds of CUIT a box accepts, by the first two digits.
struct TiposCuit {
    bool nacPF = true;  // national person: 20, 23, 24, 27
    bool nacPJ = true;  // national company: 30, 33, 34
    bool extPF = false; // foreign person: 50
    bool extPJ = false; // foreign company: 55
};
// A CUIT in any written form ("20-12345678-6", "20 12345678 6", 11 digits): 11 digits, a
// prefix of an accepted kind, and the weighted sum 5,4,3,2,7,6,5,4,3,2,1 divisible by 11.
bool cuitValido(const QString& texto, const TiposCuit& tipos = {});
enum class EstadoCuit { Valido, MalFormado, DigitoErroneo };
EstadoCuit examinarCuit(const QString& texto, const TiposCuit& tipos = {});
// The same for text as the engine keeps it (UTF-8), for checks over many rows at once.
EstadoCuit examinarCuitUtf8(std::string_view texto, const TiposCuit& tipos = {});
// Why a CUIT of the right form is refused, in a few words for a message ("el dígito verificador
// no corresponde…"); empty when it is valid or not a CUIT at all.
QString motivoCuit(const QString& texto, const TiposCuit& tipos = {});

#pragma once

#include "printing/Reporte.h"

#include "Multas.h"

#include <QList>
#include <QString>
#include <optional>

class ConexionBD;

// The fine's payment form (template r111.rpt): its text formulas in the order the form takes
// them, and the 50 digits the template prints under the barcode it draws from them.
namespace FormularioPago {

inline const QString kReporte = QStringLiteral("r111.rpt");
inline const QString kTitulo = QStringLiteral("Impresión");

struct Formula {
    QString nombre;
    QString valor;
    // The assignment the report engine reads; quotes in the value become toText pieces.
    QString asignacion() const;
    bool operator==(const Formula&) const = default;
};

struct Resultado {
    bool ok = false;
    QString mensaje; // why not, for the user
    QList<Formula> formulas;
    QString digitos;
};

// What the form shows of the agent besides the fine.
struct Agente {
    QString cuit; // 11 digits
    QString razonSocial;
    QString firmante;
    QString caracter;
    QString tipoDocumento; // its text
    QString nroDocumento;  // as shown: a CUIT with its dashes
};

// The formulas of one fine. tipos is the list of fine types (the bar type is the position + 2).
Resultado cargoFormulas(const Agente& agente, const ClaveDDJJ& dj, const Multas::Multa& multa,
                        const QList<Multas::TipoMulta>& tipos);
// The same, read from the databases: the stored fine of type tipoMulta and the agent's signer.
Resultado cargoFormulas(ConexionBD& declaraciones, ConexionBD& referencia, const ClaveDDJJ& dj,
                        const QString& razonSocial, int tipoMulta);

// The payment form as a request to the report engine (the template draws the barcode from the
// digits).
PedidoInforme pedido(const Resultado& formulario);

// The payment form of a stored fine read and filled, ready to paint or write.
struct Formulario {
    PedidoInforme pedido;
    std::optional<Reporte> reporte; // empty when the form cannot be made
    QString mensaje;                // why not, for the user
};
// Made before the fine's declaration is generated, so that a fine whose form cannot be made
// (its data, its template, its barcode) is refused before anything is written.
Formulario preparar(ConexionBD& declaraciones, ConexionBD& referencia, const ClaveDDJJ& dj, const QString& razonSocial,
                    int tipoMulta);
// Where the batch program writes the form: beside the archive, under its name.
QString rutaPdf(const QString& archivo);

} // namespace FormularioPago

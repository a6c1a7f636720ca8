#pragma once

#include "Multas.h"
#include "output/ContenidoDDJJ.h"
#include "output/Generacion.h"

class Sesion;

// The declaration of one fine: the declaration's documents with the fine's header values, the
// agent's records 01 to 03, the fine itself (record 13) and four counts, packed and marked as a
// declaration is.
class ContenidoMulta : public ContenidoDDJJ {
public:
    ContenidoMulta(ConexionBD& declaraciones, ConexionBD& anfitrion, const ClaveDDJJ& dj,
                   const QString& razonSocialAgente, const Multas::Multa& multa);

    static Encabezado encabezadoMulta(const Multas::Multa& multa);
    // Record 13 (50 characters); throws ErrorSalida when a value does not fit its field.
    static QString registro13(const Multas::Multa& multa);
    // The file number as record 13 carries it: five numbers (0 for an empty part) and "00".
    static QString textoExpediente(const Multas::Multa& multa);

protected:
    void registros() override;

private:
    Multas::Multa m_multa;
};

namespace DeclaracionMulta {

// "CUIT <digits> - PERIODO <yyyymm> - MULTA <type> (PRES PAGO)".
QString nombreBase(const ClaveDDJJ& dj, int tipoMulta);
// The comment of the generation screen.
QString comentario(const ClaveDDJJ& dj);

struct Pedido {
    ClaveDDJJ dj;
    QString razonSocial;
    int tipoMulta = 0;
    QString carpeta;
    bool sobreescribir = false;
};

// The fine's road to the shared generation: its refusals (the declaration, the agent's name, the
// fine, its payment date before today) and those of its content, all of them.
Generacion::Preparacion preparar(ConexionBD& declaraciones, ConexionBD& anfitrion, const ClaveDDJJ& dj,
                                 const QString& razonSocial, int tipoMulta);

// Prepared, then the shared generation: the declaration is marked generated only once the archive is in its folder.
Generacion::Resultado generar(ConexionBD& declaraciones, ConexionBD& anfitrion, const Pedido& pedido);

// The same, with the payment form as a PDF beside the archive under its name (pdf receives its
// path): both or neither. The form is made after the refusals and before anything is written;
// when it cannot be written, the archive is removed and the declaration's mark undone.
Generacion::Resultado generarConFormulario(ConexionBD& declaraciones, ConexionBD& anfitrion, ConexionBD& referencia,
                                           const Pedido& pedido, QString* pdf);

} // namespace DeclaracionMulta

#pragma once

#include "Generacion.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

class ConexionBD;
class Sesion;

// The review of a declaration before it is filed: everything its generation would refuse
// (errors) and what is allowed but likely wrong (warnings), each with whose data it is about and
// the screen where it is mended. Each review's counts are remembered with the declaration.
namespace Revision {

enum class Gravedad { Error, Aviso };

// Where a finding is mended: a part of the agent's screen, the declaration's operators, or one of
// an operator's detail screens.
enum class Pantalla {
    Ninguna,
    DatosAgente,
    Firmante,
    ActividadesAgente,
    DomicilioFiscal,
    DomicilioMercado,
    Integrantes,
    Operadores,
    ActividadesOperador,
    PuestosOperador,
    Vendedores,
    Compradores,
    ConsumidoresFinales,
    Mercaderias,
};

struct Hallazgo {
    Gravedad gravedad = Gravedad::Aviso;
    QString operador; // the operator's CUIT (digits); empty for the declaration and the agent
    QString lugar;    // within the operator, or of the declaration: "Vendedor 20-11111111-2"
    QString campo;    // the column the finding is about, when one
    QString texto;    // as the refusal says it (a message made for a box may break its lines)
    Pantalla pantalla = Pantalla::Ninguna;

    bool operator==(const Hallazgo&) const = default;
};

// A declared operator as the detail screens name it.
struct Operador {
    QString razonSocial;
    double totalConsumidorFinal = 0;
};

struct Resultado {
    // The declaration's and the agent's first, then each operator's by CUIT; errors before
    // warnings within each.
    QList<Hallazgo> hallazgos;
    // Every operator of the declaration, by CUIT (digits).
    QMap<QString, Operador> operadores;
    // The declaration read and ready to be generated, when nothing stops it and it was read to be.
    std::optional<Generacion::Preparada> preparada;

    int errores() const;
    int avisos() const;
};

// Reviews the declaration and remembers the counts; read ParaGenerar, a declaration without errors
// comes back prepared. ErrorBD when it cannot be read or the counts cannot be written.
Resultado revisar(ConexionBD& declaraciones, ConexionBD& anfitrion, const ClaveDDJJ& dj, const QString& razonSocial,
                  Generacion::Lectura lectura = Generacion::Lectura::ParaGenerar);
Resultado revisar(Sesion& sesion, const ClaveDDJJ& dj, Generacion::Lectura lectura = Generacion::Lectura::ParaGenerar);

QString textoGravedad(Gravedad gravedad); // "Error", "Aviso"
// A finding's text on one line: the line breaks of messages made for a box become blanks.
QString enUnaLinea(QString texto);
// The place with its operator: "Operador 23-66666666-6, vendedor 20-11111111-2".
QString lugarCompleto(const Hallazgo& hallazgo);
// How a group of findings is headed: "Declaración y agente" or the operator with its name.
QString tituloGrupo(const QString& operador, const QMap<QString, Operador>& operadores);
// "Sin observaciones.", "2 errores y 1 aviso.", …
QString resumen(const Resultado& resultado);
// Asked before generating a declaration that has only warnings.
QString preguntaConAvisos(int avisos);

} // namespace Revision

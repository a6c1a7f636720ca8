#include "ChequeosCampo.h"

#include "Numeros.h"
#include "common/ChequeosDocumento.h"
#include "db/TiposDocumento.h"
#include "db/UtilesBD.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>

struct ChequeosCampo::Estado {
    ClaveDDJJ declaracion;         // dates must fall in its period
    QSet<QString> cuitsLeidos;     // a CUIT is given once per file
    bool documentoCuit = false;    // the document type read last is checked as a CUIT
    QString formatoDesconocido;    // the first format met that the program does not know
    bool formatoRechazado = false; // the format check refused the value being checked
};

namespace {

const QString kFinLinea = QStringLiteral("\r\n");

using Estado = ChequeosCampo::Estado;

// A format's check: what it says of a value it refuses, after the field's name; empty accepts it.
using ChequeoValor = QString (*)(const QString& valor, Estado& estado);

// The reason a CUIT of the right form is refused, after the message.
QString conMotivo(const QString& mensaje, const QString& valor) {
    const QString motivo = motivoCuit(valor);
    return motivo.isEmpty() ? mensaje : mensaje + QStringLiteral(": ") + motivo;
}

QString formatoCuit(const QString& valor, Estado&) {
    return cuitValido(valor) ? QString()
                             : conMotivo(QStringLiteral(" deben ser CUIT ('99-99999999-9' ó '99 99999999 9')"), valor);
}

QString formatoByte(const QString& valor, Estado&) {
    qint64 entero = 0;
    return Numeros::leeComoEntero(valor, &entero) && entero >= 0 && entero <= 255
               ? QString()
               : QStringLiteral(" deben ser Enteros y estar comprendidos entre '0' y '255'");
}

QString formatoInteger(const QString& valor, Estado&) {
    qint64 entero = 0;
    return Numeros::leeComoEntero(valor, &entero) && entero >= -32768 && entero <= 32767
               ? QString()
               : QStringLiteral(" deben ser Enteros y estar comprendidos entre '-32.768' y '32.767'");
}

QString formatoLong(const QString& valor, Estado&) {
    qint64 entero = 0;
    return Numeros::leeComoEntero(valor, &entero) && entero >= -2147483648LL && entero <= 2147483647LL
               ? QString()
               : QStringLiteral(" deben ser Enteros y estar comprendidos entre '-2.147.483.648' y "
                                "'2.147.483.647'");
}

QString formatoNumero(const QString& valor, Estado&) {
    double v = 0;
    if (!Numeros::leeComoNumero(Numeros::normalizado(valor), &v))
        return QStringLiteral(" deben ser Numéricos");
    if (!Numeros::dosDecimales(v))
        return QStringLiteral(" debe tener dos decimales");
    if (v == 0)
        return QStringLiteral(" debe ser distinto de cero");
    return {};
}

QString formatoFecha(const QString& valor, Estado& estado) {
    static const QRegularExpression patron(QStringLiteral("^\\s*(\\d{1,2})[/-](\\d{1,2})[/-](\\d{2}|\\d{4})\\s*$"));
    const auto m = patron.match(valor);
    QDate dia;
    if (m.hasMatch()) {
        int anio = m.captured(3).toInt();
        if (m.captured(3).size() == 2)
            anio += anio < 30 ? 2000 : 1900;
        dia = QDate(anio, m.captured(2).toInt(), m.captured(1).toInt());
    }
    if (!dia.isValid())
        return QStringLiteral(" deben ser una Fecha Válida con Formatos 'dd/mm/aaaa' o 'dd-mm-aaaa'") + kFinLinea;
    const ClaveDDJJ& dj = estado.declaracion;
    const QDate primero(dj.anio, qBound(1, dj.periodo, 12), 1);
    if (dia.year() * 12 + dia.month() > primero.year() * 12 + primero.month())
        return QStringLiteral(" no pueden superar el período de la DDJJ") + kFinLinea;
    if (dia < primero)
        return QStringLiteral(" no son válidos, no alcanzan el mínimo requerido.") + kFinLinea;
    if (dia > FinDeMes(primero))
        return QStringLiteral(" no son válidas, superan el máximo permitido.") + kFinLinea;
    return {};
}

QString formatoBooleano(const QString& valor, Estado&) {
    // Blanks around the letter are the padding of a fixed-width field.
    const QString t = valor.trimmed();
    return t.size() == 1 && QStringLiteral("01YyNnVvFfSs").contains(t)
               ? QString()
               : QStringLiteral(" deben ser del Tipo 'S', 's', 'N', 'n', 'V', 'v', 'F', 'f', '0' o '1'") + kFinLinea;
}

QString formatoDesconocido(const QString&, Estado&) {
    return QStringLiteral(" no tienen un tipo de datos conocido por el sistema");
}

// The formats a layout may name (trimmed, in lower case); any other is refused on every value.
struct Formato {
    QLatin1String nombre;
    ChequeoValor chequeo; // null: any text
};
const Formato kFormatos[] = {
    {QLatin1String("cuit"), formatoCuit},        {QLatin1String("byte"), formatoByte},
    {QLatin1String("integer"), formatoInteger},  {QLatin1String("long"), formatoLong},
    {QLatin1String("single"), formatoNumero},    {QLatin1String("double"), formatoNumero},
    {QLatin1String("currency"), formatoNumero},  {QLatin1String("date"), formatoFecha},
    {QLatin1String("boolean"), formatoBooleano}, {QLatin1String("string"), nullptr},
};

QString tipoCuit(const QString& valor, Estado& estado) {
    QString mensaje;
    // A value its format already refused as a CUIT is said to be wrong once.
    if (!cuitValido(valor) && !estado.formatoRechazado)
        mensaje = conMotivo(QStringLiteral("deben ser de la forma ('99-99999999-9')"), valor);
    // One lookup: the set grows unless the CUIT was in it already.
    const qsizetype antes = estado.cuitsLeidos.size();
    estado.cuitsLeidos.insert(valor);
    if (estado.cuitsLeidos.size() == antes)
        mensaje = QStringLiteral("ya fué informado anteriormente");
    return mensaje;
}

QString tipoMail(const QString& valor, Estado&) {
    return valor.contains(QLatin1Char('@')) ? QString() : QStringLiteral("no parecen ser válidos");
}

// The kinds (LeyTipo, in any case) that check a value beyond its format.
struct Tipo {
    QLatin1String nombre;
    ChequeoValor chequeo;
};
const Tipo kTipos[] = {{QLatin1String("CUIT"), tipoCuit}, {QLatin1String("MAIL"), tipoMail}};

// What follows a field's name in the report for a value refused with `mensaje`.
QString dicho(const QString& mensaje, const QString& valor) {
    return QStringLiteral("'' ") + mensaje + kFinLinea + QStringLiteral("Valor leído = ") + valor + kFinLinea;
}

// The format and kind checks of a row.
struct Eleccion {
    QString formato; // as the layout writes it, for the warning about an unknown one
    bool formatoConocido = false;
    ChequeoValor chequeoFormato = formatoDesconocido;
    ChequeoValor chequeoTipo = nullptr;
};

Eleccion elegir(const QString& formato, const QString& tipo) {
    Eleccion e;
    e.formato = formato;
    const QString nombre = formato.trimmed().toLower();
    for (const Formato& f : kFormatos)
        if (nombre == f.nombre) {
            e.formatoConocido = true;
            e.chequeoFormato = f.chequeo;
            break;
        }
    for (const Tipo& t : kTipos)
        if (tipo.compare(t.nombre, Qt::CaseInsensitive) == 0) {
            e.chequeoTipo = t.chequeo;
            break;
        }
    return e;
}

// A kind of field check (kClases).
struct Clase;

} // namespace

struct ChequeosCampo::Campo {
    // A document number is checked as a CUIT or as a number, as the document type before it says.
    enum class Papel { Comun, TipoDocumento, NumeroDocumento };

    FilaDiseno fila;
    Papel papel = Papel::Comun;
    QString encabezado; // the start of every problem with this field
    bool controlLongitud = false;
    Eleccion eleccion;
    Eleccion siDocumentoCuit; // for a document number of a CUIT document type
    double minimo = 0, maximo = 0;
    QString aceptados;
    std::vector<const Clase*> clases;

    const Eleccion& eleccionPara(const Estado& estado) const {
        return papel == Papel::NumeroDocumento && estado.documentoCuit ? siDocumentoCuit : eleccion;
    }
};

namespace {

using Campo = ChequeosCampo::Campo;

QString chequearFaltante(const Campo&, const QString& valor, Estado&) {
    return dicho(QStringLiteral("no pueden faltar!"), valor);
}

QString chequearLongitud(const Campo& campo, const QString& valor, Estado&) {
    if (valor.size() == campo.fila.longitud)
        return {};
    return QStringLiteral("'' deben tener una longitud de %1 caracteres.").arg(campo.fila.longitud) + kFinLinea +
           QStringLiteral("Valor leído = %1; Longitud leída = %2").arg(valor).arg(valor.size()) + kFinLinea;
}

QString chequearFormato(const Campo& campo, const QString& valor, Estado& estado) {
    const Eleccion& e = campo.eleccionPara(estado);
    if (!e.formatoConocido && estado.formatoDesconocido.isEmpty())
        estado.formatoDesconocido = e.formato;
    const QString mensaje = e.chequeoFormato ? e.chequeoFormato(valor, estado) : QString();
    estado.formatoRechazado = !mensaje.isEmpty();
    return mensaje.isEmpty() ? QString() : dicho(mensaje, valor);
}

QString chequearTipo(const Campo& campo, const QString& valor, Estado& estado) {
    const Eleccion& e = campo.eleccionPara(estado);
    const QString mensaje = e.chequeoTipo ? e.chequeoTipo(valor, estado) : QString();
    return mensaje.isEmpty() ? QString() : dicho(mensaje, valor);
}

QString chequearMinimo(const Campo& campo, const QString& valor, Estado&) {
    return campo.minimo > Numeros::numeroInicial(valor) ? dicho(QStringLiteral("son menores al mínimo!"), valor)
                                                        : QString();
}

QString chequearMaximo(const Campo& campo, const QString& valor, Estado&) {
    return campo.maximo < Numeros::numeroInicial(valor) ? dicho(QStringLiteral("son mayores al máximo!"), valor)
                                                        : QString();
}

QString chequearAceptados(const Campo& campo, const QString& valor, Estado&) {
    if (campo.aceptados.contains(valor))
        return {};
    return dicho(QStringLiteral("no corresponden a los esperados (%1 o %2).")
                     .arg(campo.fila.valorMi.toString(), campo.fila.valorMa.toString()),
                 valor);
}

enum class Cuando { SoloEnBlanco, Siempre, SoloConValor };

struct Clase {
    bool (*aplica)(const Campo& campo);
    // What follows the field's name in the report when the value is refused; empty accepts it.
    QString (*chequeo)(const Campo& campo, const QString& valor, Estado& estado);
    Cuando cuando;
};

// Every kind of field check, in the order a value meets them; each row takes those that apply to it.
// A blank value meets the first two only: the rest need something to read.
const Clase kClases[] = {
    {[](const Campo& c) { return c.fila.requerido; }, chequearFaltante, Cuando::SoloEnBlanco},
    {[](const Campo& c) { return c.controlLongitud; }, chequearLongitud, Cuando::Siempre},
    {[](const Campo&) { return true; }, chequearFormato, Cuando::SoloConValor},
    {[](const Campo&) { return true; }, chequearTipo, Cuando::SoloConValor},
    {[](const Campo& c) { return c.fila.esRango && !c.fila.valorMi.isNull(); }, chequearMinimo, Cuando::SoloConValor},
    {[](const Campo& c) { return c.fila.esRango && !c.fila.valorMa.isNull(); }, chequearMaximo, Cuando::SoloConValor},
    {[](const Campo& c) { return !c.fila.esRango && !c.fila.valorMi.isNull(); }, chequearAceptados,
     Cuando::SoloConValor},
};

} // namespace

ChequeosCampo::ChequeosCampo(ConexionBD& db, const std::vector<FilaDiseno>& diseno, bool anchoFijo,
                             const ClaveDDJJ& declaracion)
    : m_db(db), m_estado(std::make_unique<Estado>()) {
    m_estado->declaracion = declaracion;
    m_campos.reserve(diseno.size());
    for (size_t k = 0; k < diseno.size(); ++k) {
        Campo c;
        c.fila = diseno[k];
        const QString nombre = c.fila.campo.toUpper();
        if (nombre == QLatin1String("CODDOC")) {
            c.papel = Campo::Papel::TipoDocumento;
        } else if (nombre == QLatin1String("CUITAGPER")) {
            c.papel = Campo::Papel::NumeroDocumento;
        }
        c.encabezado = QStringLiteral("los datos del campo ''%1").arg(c.fila.concepto);
        // The last field may be short: its line simply ends sooner.
        c.controlLongitud = anchoFijo && k + 1 != diseno.size();
        if (c.papel == Campo::Papel::NumeroDocumento) {
            c.eleccion = elegir(QStringLiteral("Long"), QStringLiteral("Número"));
            c.siDocumentoCuit = elegir(QStringLiteral("String"), QStringLiteral("CUIT"));
        } else {
            c.eleccion = elegir(c.fila.formato, c.fila.leyTipo);
        }
        c.minimo = Numeros::numeroInicial(c.fila.valorMi.toString());
        c.maximo = Numeros::numeroInicial(c.fila.valorMa.toString());
        c.aceptados = c.fila.valorMi.toString() + c.fila.valorMa.toString();
        for (const Clase& clase : kClases)
            if (clase.aplica(c))
                c.clases.push_back(&clase);
        m_campos.push_back(std::move(c));
    }
}

ChequeosCampo::~ChequeosCampo() = default;

void ChequeosCampo::reservar(qsizetype registros) { m_estado->cuitsLeidos.reserve(registros); }

void ChequeosCampo::chequear(int registro, const QStringList& campos, ResultadoVerificacion& r) {
    Estado& estado = *m_estado;
    for (size_t k = 0; k < m_campos.size(); ++k) {
        const Campo& campo = m_campos[k];
        const QString& valor = campos.at(qsizetype(k));
        if (campo.papel == Campo::Papel::TipoDocumento) {
            const auto documento = leerTipoDocumento(m_db, int(Numeros::numeroInicial(valor)));
            estado.documentoCuit = documento && documento->controlCUIT;
        }
        if (campo.fila.formato.isEmpty())
            continue;
        const bool blanco = QStringView(valor).trimmed().isEmpty();
        for (const Clase* clase : campo.clases) {
            if (clase->cuando == Cuando::SoloEnBlanco && !blanco)
                continue;
            if (clase->cuando == Cuando::SoloConValor && blanco)
                break;
            const QString texto = clase->chequeo(campo, valor, estado);
            if (!texto.isEmpty())
                r.anotarProblema(registro, campo.encabezado + texto);
        }
        if (r.aviso.isEmpty() && !estado.formatoDesconocido.isEmpty())
            r.aviso = QStringLiteral("Se Debe Actualizar el Aplicativo para que Acepte Tipo de Datos ") +
                      estado.formatoDesconocido;
    }
}

#include "Importador.h"

#include "TipoRegistro.h"

#include "ArchivoTexto.h"
#include "ChequeosCampo.h"
#include "ChequeosRegistro.h"
#include "CorteLinea.h"
#include "PadronImportado.h"
#include "RegistrosTemporales.h"
#include "common/RutaSistema.h"
#include "db/ConexionBD.h"
#include "db/Esquema.h"
#include "db/Recordset.h"
#include "db/Sentencia.h"
#include "db/Transaccion.h"
#include "db/UtilesBD.h"

#include <QFile>
#include <QSet>

namespace {

const QString kFinLinea = QStringLiteral("\r\n");

} // namespace

void ResultadoVerificacion::anotarProblema(int registro, const QString& texto) {
    if (problemas++ < kProblemasListados)
        informe += QStringLiteral("Error en Registro %1: ").arg(registro) + texto;
    conProblemas = true;
}

Importador::Importador(ConexionBD& db, int tipoRegistro, ContextoImportacion contexto)
    : m_db(db), m_tipo(tipoRegistro), m_contexto(std::move(contexto)) {
    m_diseno = Diseno::leer(db, tipoRegistro);
}

Importador::~Importador() = default;

int Importador::longitudRegistro() const {
    if (m_longitudConfigurada > 0)
        return m_longitudConfigurada;
    return m_diseno.empty() ? 0 : m_diseno.back().hasta;
}

void Importador::fijarPosiciones(const std::vector<std::pair<int, int>>& posiciones) {
    for (size_t k = 0; k < m_diseno.size() && k < posiciones.size(); ++k) {
        m_diseno[k].desde = posiciones[k].first;
        m_diseno[k].hasta = posiciones[k].second;
    }
}

ResultadoVerificacion Importador::verificar(const QString& ruta, const QString& delimitador,
                                            AvanceImportacion* avance) {
    AvanceImportacion sinAvance;
    AvanceImportacion& av = avance ? *avance : sinAvance;
    ResultadoVerificacion r;
    if (m_diseno.empty()) {
        r.fin = ResultadoVerificacion::Fin::SinDiseno;
        r.conProblemas = true;
        r.informe = QStringLiteral("Error: No hay Registros Cargados en el diseño del Archivo de Entrada.") + kFinLinea;
        return r;
    }
    const Esquema::Tabla* temporal = Diseno::estructuraTemporal(m_tipo);
    if (!temporal) {
        r.fin = ResultadoVerificacion::Fin::Error;
        r.error = QStringLiteral("El tipo de registro %1 no se puede importar.").arg(m_tipo);
        return r;
    }

    QFile archivo;
    QString motivo;
    if (!RutaSistema::abrir(archivo, ruta, QIODevice::ReadOnly, &motivo)) {
        r.fin = ResultadoVerificacion::Fin::Error;
        r.error = QStringLiteral("No se pudo leer el archivo '%1': %2").arg(RutaSistema::mostrable(ruta), motivo);
        return r;
    }
    QString contenido;
    {
        const QByteArray bytes = archivo.readAll();
        archivo.close();
        // Read as one encoding, a file in two would be filed garbled.
        if (const int otra = ArchivoTexto::lineaDeOtraCodificacion(bytes)) {
            r.fin = ResultadoVerificacion::Fin::Detenida;
            r.aviso = QStringLiteral("La Línea %1 de este Archivo No está en la misma Codificación que las anteriores "
                                     "(UTF-8 o Windows-1252),\nVerifique el archivo de entrada!")
                          .arg(otra);
            return r;
        }
        contenido = ArchivoTexto::decodificar(bytes);
    }
    const QStringList lineas = ArchivoTexto::lineas(contenido);

    const CorteLinea corte(m_diseno, delimitador, longitudRegistro());
    ChequeosCampo chequeosCampo(m_db, m_diseno, corte.anchoFijo(), m_contexto.declaracion);
    ChequeosRegistro chequeosRegistro(m_db, m_tipo, m_contexto);
    try {
        Transaccion transaccion(m_db);
        RegistrosTemporales temporales(m_db, *temporal);
        temporales.reservar(lineas.size());
        chequeosCampo.reservar(lineas.size());
        qint64 leidos = 0;
        const qint64 total = contenido.size();
        av.progreso(0, total);
        for (const QString& texto : lineas) {
            if (av.cancelado()) {
                r.fin = ResultadoVerificacion::Fin::Cancelada;
                break;
            }
            const QString rechazo = corte.rechazo(texto, r.lineas + 1);
            if (!rechazo.isEmpty()) {
                r.fin = ResultadoVerificacion::Fin::Detenida;
                r.aviso = rechazo;
                break;
            }
            const int n = ++r.lineas;
            leidos += texto.size() + 1;
            av.progreso(qMin(leidos, total), total);
            av.estado(QStringLiteral("Leyendo Registro ... %1").arg(n));

            const QStringList campos = corte.cortar(texto);
            chequeosCampo.chequear(n, campos, r);
            const QStringList guardados = RegistrosTemporales::guardados(m_diseno, campos);
            av.estado(QStringLiteral("Verificando formato..."));
            const QString respuesta = chequeosRegistro.chequear(guardados);
            if (!respuesta.isEmpty())
                r.anotarProblema(n, respuesta + kFinLinea);
            temporales.agregar(n, guardados, r);
        }
        transaccion.confirmar();
    } catch (const ErrorBD& e) {
        r.fin = ResultadoVerificacion::Fin::Error;
        r.error = e.descripcion();
        return r;
    }
    if (r.fin == ResultadoVerificacion::Fin::Completa) {
        av.progreso(contenido.size(), contenido.size());
        av.estado(QStringLiteral("Lectura Completa ..."));
    }
    return r;
}

bool Importador::cargar(QString* error, AvanceImportacion* avance) {
    AvanceImportacion sinAvance;
    AvanceImportacion& av = avance ? *avance : sinAvance;
    const ClaveDDJJ& dj = m_contexto.declaracion;
    QString destino;
    QStringList columnas;
    QVariantList fijos;
    switch (m_tipo) {
    case TipoRegistro::Operadores:
    case TipoRegistro::Actividades:
    case TipoRegistro::Puestos:
        destino = m_tipo == TipoRegistro::Operadores    ? QStringLiteral("PadronOperadores")
                  : m_tipo == TipoRegistro::Actividades ? QStringLiteral("PadronOperadores_Naiib")
                                                        : QStringLiteral("PadronOperadores_UbicacionDelPuesto");
        columnas = {"Cuit"};
        fijos = {m_contexto.cuitAgente};
        for (const Esquema::Campo& c : Diseno::estructuraTemporal(m_tipo)->campos)
            columnas << c.nombre;
        break;
    case TipoRegistro::Vendedores:
    case TipoRegistro::Compradores:
    case TipoRegistro::Mercaderias: {
        const QStringList clave{"Cuit", "Dj_TipoDJ", "Dj_NroRectif", "Dj_Anio", "Dj_Periodo", "Ope_Cuit"};
        fijos = {m_contexto.cuitAgente,  numero(dj.tipo), dj.rectificativa, dj.anio, dj.periodo,
                 m_contexto.cuitOperador};
        destino = m_tipo == TipoRegistro::Vendedores    ? QStringLiteral("DatosVendedores")
                  : m_tipo == TipoRegistro::Compradores ? QStringLiteral("DatosCompradores")
                                                        : QStringLiteral("DatosMercaderias");
        columnas = clave;
        for (const Esquema::Campo& c : Diseno::estructuraTemporal(m_tipo)->campos)
            columnas << c.nombre;
        break;
    }
    default:
        if (error)
            *error = QStringLiteral("El tipo de registro %1 no se puede importar.").arg(m_tipo);
        return false;
    }
    // Names, descriptions and units of measure are kept in upper case.
    const QSet<QString> mayusculas{QStringLiteral("Ope_RazonSocial"), QStringLiteral("Mer_Descripcion"),
                                   QStringLiteral("Mer_MedidaDescripcion"), QStringLiteral("Pue_Nave"),
                                   QStringLiteral("Pue_Puesto")};
    QStringList nombres, origen;
    for (const QString& c : columnas)
        nombres << literalSql(c);
    for (qsizetype k = 0; k < columnas.size(); ++k) {
        if (k < fijos.size())
            origen << QStringLiteral("?");
        else if (mayusculas.contains(columnas[k]))
            origen << QStringLiteral("%1(%2)").arg(QLatin1String(kFuncionMayusculas), literalSql(columnas[k]));
        else
            origen << literalSql(columnas[k]);
    }
    try {
        Transaccion transaccion(m_db);
        const qint64 registros = m_db.ContarRegistros(tablaTemporal(), QString());
        av.estado(QStringLiteral("Importando Registros a las Bases ... "));
        av.progreso(1, registros);
        const QString seleccion = QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                      .arg(origen.join(QLatin1Char(',')), literalSql(tablaTemporal()));
        // One statement moves every staged record, in the order they were read; an activity's type
        // is taken as its code, and stalls take their operator's next codes, one by one.
        if (m_tipo == TipoRegistro::Actividades)
            PadronImportado::cargarActividades(m_db, seleccion, fijos);
        else if (m_tipo == TipoRegistro::Puestos)
            PadronImportado::cargarPuestos(m_db, seleccion, fijos);
        else
            m_db.EjecutarSQL(QStringLiteral("INSERT INTO %1 (%2) %3")
                                 .arg(literalSql(destino), nombres.join(QLatin1Char(',')), seleccion),
                             fijos);
        av.estado(QStringLiteral("Leyendo Registro ... %1").arg(registros));
        av.progreso(registros, registros);
        transaccion.confirmar();
        av.estado(QStringLiteral("Importación de Datos Finalizada"));
        return true;
    } catch (const ErrorBD& e) {
        if (error)
            *error = e.descripcion();
        return false;
    }
}

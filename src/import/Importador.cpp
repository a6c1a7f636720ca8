/*
 * Verifies the records of one type and then loads them, in two separate steps. Text files and
 * spreadsheets differ only in the source built for them: verificar wraps the cut lines of a text,
 * verificarPlanilla the rows of a sheet, and both hand their source to recorrer, which checks each
 * record and stages it. cargar never opens the file; it moves what the pass left in the staging
 * table, so a verification has to come before it. Outcomes travel in ResultadoVerificacion, or in
 * the error text of cargar.
 */
#include "Importador.h"

#include "TipoRegistro.h"

#include "ArchivoTexto.h"
#include "ChequeosCampo.h"
#include "ChequeosRegistro.h"
#include "CorteLinea.h"
#include "FuenteRegistros.h"
#include "PadronImportado.h"
#include "Planilla.h"
#include "RegistrosPlanilla.h"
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

// The lines of a text file, cut at the layout's positions or delimiters.
class FuenteLineas : public FuenteRegistros {
public:
    FuenteLineas(const QStringList& lineas, const CorteLinea& corte, qint64 total)
        : m_lineas(lineas), m_corte(corte), m_total(total) {}
    Paso siguiente(QStringList& campos, int& numero, QString& motivo) override {
        if (m_indice >= m_lineas.size())
            return Paso::Fin;
        const QString& texto = m_lineas.at(m_indice);
        numero = int(m_indice + 1);
        motivo = m_corte.rechazo(texto, numero);
        if (!motivo.isEmpty())
            return Paso::Detenida;
        ++m_indice;
        // The extra 1 stands for the line end. It is an estimate: a last line with no line end
        // counts one too many, and CR LF one too few, which is why leido() is capped at the total.
        m_leido += texto.size() + 1;
        campos = m_corte.cortar(texto);
        return Paso::Registro;
    }
    bool anchoFijo() const override { return m_corte.anchoFijo(); }
    qint64 leido() const override { return qMin(m_leido, m_total); }
    qint64 total() const override { return m_total; }
    qsizetype previstos() const override { return m_lineas.size(); }

private:
    // Held by reference, so the lines and the cutter must outlive the source; verificar declares
    // both before it.
    const QStringList& m_lineas;
    const CorteLinea& m_corte;
    qint64 m_total;
    qsizetype m_indice = 0;
    qint64 m_leido = 0;
};

} // namespace

void ResultadoVerificacion::anotarProblema(int registro, const QString& texto) {
    // The count is compared before it grows: the 1000th problem sees 999 and is listed, the 1001st
    // sees 1000 and only raises the count.
    const bool listado = problemas++ < kProblemasListados;
    if (listado)
        informe += QStringLiteral("Error en Registro %1: ").arg(registro) + texto;
    if (porRegistro) {
        // The lookup itself creates the entry, so a record whose problems are past the limit still
        // appears in the map, with an empty text.
        QString& suyos = problemasDe[registro];
        if (listado)
            suyos += texto;
    }
    conProblemas = true;
}

Importador::Importador(ConexionBD& db, int tipoRegistro, ContextoImportacion contexto)
    : m_db(db), m_tipo(tipoRegistro), m_contexto(std::move(contexto)),
      m_temporal(Diseno::estructuraTemporal(tipoRegistro)) {
    // The layout is read once, here. fijarPosiciones changes this copy, and later passes cut and
    // check with it.
    m_diseno = Diseno::leer(db, tipoRegistro);
}

Importador::~Importador() = default;

// A length confirmed by the user wins. Otherwise it is the end of the last layout row, as
// fijarPosiciones may have left it: a last row ending at 80 gives 80. An empty layout gives 0.
int Importador::longitudRegistro() const {
    if (m_longitudConfigurada > 0)
        return m_longitudConfigurada;
    return m_diseno.empty() ? 0 : m_diseno.back().hasta;
}

// Pairs match layout rows by index, and whatever exceeds the shorter list is ignored: 3 pairs over
// 5 rows leave the last two as they were. It must run before verificar, which builds its cutter
// from these rows.
void Importador::fijarPosiciones(const std::vector<std::pair<int, int>>& posiciones) {
    for (size_t k = 0; k < m_diseno.size() && k < posiciones.size(); ++k) {
        m_diseno[k].desde = posiciones[k].first;
        m_diseno[k].hasta = posiciones[k].second;
    }
}

// A missing layout is told in the report itself, while a type with no staging table is an error.
// recorrer dereferences m_temporal, so it may run only after this has returned true.
bool Importador::preparado(ResultadoVerificacion& r) const {
    if (m_diseno.empty()) {
        r.fin = ResultadoVerificacion::Fin::SinDiseno;
        r.conProblemas = true;
        r.informe = QStringLiteral("Error: No hay Registros Cargados en el diseño del Archivo de Entrada.") + kFinLinea;
        return false;
    }
    if (!m_temporal) {
        r.fin = ResultadoVerificacion::Fin::Error;
        r.error = QStringLiteral("El tipo de registro %1 no se puede importar.").arg(m_tipo);
        return false;
    }
    return true;
}

ResultadoVerificacion Importador::verificar(const QString& ruta, const QString& delimitador,
                                            AvanceImportacion* avance) {
    AvanceImportacion sinAvance;
    AvanceImportacion& av = avance ? *avance : sinAvance;
    ResultadoVerificacion r;
    if (!preparado(r))
        return r;

    QFile archivo;
    QString motivo;
    if (!RutaSistema::abrir(archivo, ruta, QIODevice::ReadOnly, &motivo)) {
        r.fin = ResultadoVerificacion::Fin::Error;
        r.error = QStringLiteral("No se pudo leer el archivo '%1': %2").arg(RutaSistema::mostrable(ruta), motivo);
        return r;
    }
    QString contenido;
    {
        // The inner block frees the raw bytes once they are decoded, before the text is split into
        // lines.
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
    FuenteLineas fuente(lineas, corte, contenido.size());
    recorrer(fuente, r, av);
    return r;
}

ResultadoVerificacion Importador::verificarPlanilla(const QString& ruta, const MapeoColumnas& mapeo,
                                                    AvanceImportacion* avance, std::vector<FilaPrevia>* previa) {
    AvanceImportacion sinAvance;
    AvanceImportacion& av = avance ? *avance : sinAvance;
    ResultadoVerificacion r;
    r.porRegistro = previa != nullptr;
    if (!preparado(r))
        return r;
    QString motivo;
    std::unique_ptr<LectorPlanilla> lector = Planilla::abrir(ruta, mapeo.hoja, &motivo);
    if (!lector) {
        r.fin = ResultadoVerificacion::Fin::Error;
        r.error = motivo;
        return r;
    }
    try {
        // The source is built inside the try because it works on the database too; an ErrorBD
        // raised there becomes a result with Fin::Error instead of reaching the caller.
        RegistrosPlanilla fuente(m_db, m_diseno, mapeo, *lector, previa);
        recorrer(fuente, r, av);
    } catch (const ErrorBD& e) {
        r.fin = ResultadoVerificacion::Fin::Error;
        r.error = e.descripcion();
    }
    return r;
}

// The whole pass runs in one transaction. A cancelled or stopped pass leaves the loop by break and
// still confirms, so the records staged up to there remain and r.fin tells why it ended. Only an
// ErrorBD leaves without confirming.
void Importador::recorrer(FuenteRegistros& fuente, ResultadoVerificacion& r, AvanceImportacion& av) {
    ChequeosCampo chequeosCampo(m_db, m_diseno, fuente.anchoFijo(), m_contexto.declaracion);
    ChequeosRegistro chequeosRegistro(m_db, m_tipo, m_contexto);
    try {
        Transaccion transaccion(m_db);
        RegistrosTemporales temporales(m_db, *m_temporal);
        temporales.reservar(fuente.previstos());
        chequeosCampo.reservar(fuente.previstos());
        av.progreso(0, fuente.total());
        QStringList campos;
        QString motivo;
        for (;;) {
            if (av.cancelado()) {
                r.fin = ResultadoVerificacion::Fin::Cancelada;
                break;
            }
            int n = 0;
            const FuenteRegistros::Paso paso = fuente.siguiente(campos, n, motivo);
            if (paso == FuenteRegistros::Paso::Fin)
                break;
            if (paso == FuenteRegistros::Paso::Detenida) {
                r.fin = ResultadoVerificacion::Fin::Detenida;
                r.aviso = motivo;
                break;
            }
            if (paso == FuenteRegistros::Paso::Error) {
                r.fin = ResultadoVerificacion::Fin::Error;
                r.error = motivo;
                break;
            }
            // Counts records, while n is the place in the file: in a spreadsheet with its heading
            // in row 1, the first record can be number 2 with lineas at 1. A record that stops the
            // pass is not counted.
            ++r.lineas;
            av.progreso(fuente.leido(), fuente.total());
            av.estado(QStringLiteral("Leyendo Registro ... %1").arg(n));

            chequeosCampo.chequear(n, campos, r);
            // The field checks see the texts as they were read; the record checks and the staging
            // table both get the form to be stored, so what is judged here is what cargar will
            // move.
            const QStringList guardados = RegistrosTemporales::guardados(m_diseno, campos);
            av.estado(QStringLiteral("Verificando formato..."));
            const QString respuesta = chequeosRegistro.chequear(guardados);
            if (!respuesta.isEmpty())
                r.anotarProblema(n, respuesta + kFinLinea);
            // A record is staged even when it has problems, so a full staging table does not mean
            // a good file; exitosa() tells that.
            temporales.agregar(n, guardados, r);
        }
        transaccion.confirmar();
    } catch (const ErrorBD& e) {
        r.fin = ResultadoVerificacion::Fin::Error;
        r.error = e.descripcion();
        return;
    }
    // Completa is the initial value and survives only when the source reached its end. The bar is
    // then set to the total, since the amount read may have ended short of it.
    if (r.fin == ResultadoVerificacion::Fin::Completa) {
        av.progreso(fuente.total(), fuente.total());
        av.estado(QStringLiteral("Lectura Completa ..."));
    }
}

// Builds one SELECT over the staging table, with the key values of the context as bound parameters
// before the staged columns. columnas, origen and the start of fijos run in parallel, so their
// order must stay the same.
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
        break;
    case TipoRegistro::Vendedores:
    case TipoRegistro::Compradores:
    case TipoRegistro::Mercaderias: {
        // These names and the values in fijos pair up by position; a column added to one needs its
        // value at the same place in the other.
        const QStringList clave{"Cuit", "Dj_TipoDJ", "Dj_NroRectif", "Dj_Anio", "Dj_Periodo", "Ope_Cuit"};
        fijos = {m_contexto.cuitAgente,  numero(dj.tipo), dj.rectificativa, dj.anio, dj.periodo,
                 m_contexto.cuitOperador};
        destino = m_tipo == TipoRegistro::Vendedores    ? QStringLiteral("DatosVendedores")
                  : m_tipo == TipoRegistro::Compradores ? QStringLiteral("DatosCompradores")
                                                        : QStringLiteral("DatosMercaderias");
        columnas = clave;
        break;
    }
    default:
        if (error)
            *error = QStringLiteral("El tipo de registro %1 no se puede importar.").arg(m_tipo);
        return false;
    }
    // The staged columns carry the names of the destination's, so one list serves both the INSERT
    // and the SELECT.
    for (const Esquema::Campo& c : m_temporal->campos)
        columnas << c.nombre;
    // Names, descriptions and units of measure are kept in upper case.
    const QSet<QString> mayusculas{QStringLiteral("Ope_RazonSocial"), QStringLiteral("Mer_Descripcion"),
                                   QStringLiteral("Mer_MedidaDescripcion"), QStringLiteral("Pue_Nave"),
                                   QStringLiteral("Pue_Puesto")};
    QStringList nombres, origen;
    for (const QString& c : columnas)
        nombres << literalSql(c);
    // The first fijos.size() columns become placeholders. For sellers, k from 0 to 5 gives six
    // "?", and the staged columns start at k = 6; for operators only k = 0 is a placeholder.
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
        // The placeholders are inside this text, so whichever branch runs it must also be given
        // fijos.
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
        // The final message comes after the confirmation, so the screen does not announce an
        // import that the database then refuses.
        transaccion.confirmar();
        av.estado(QStringLiteral("Importación de Datos Finalizada"));
        return true;
    } catch (const ErrorBD& e) {
        if (error)
            *error = e.descripcion();
        return false;
    }
}

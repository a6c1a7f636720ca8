#include "Importador.h"

#include "ArchivoTexto.h"
#include "ChequeosRegistro.h"
#include "Numeros.h"
#include "agent/ChequeosDocumento.h"
#include "db/ConexionBD.h"
#include "db/Esquema.h"
#include "db/Recordset.h"
#include "db/Sentencia.h"
#include "db/UtilesBD.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace {

const QString kFinLinea = QStringLiteral("\r\n");

QString linea(int n, const QString& texto) { return QStringLiteral("Error en Registro %1: %2").arg(n).arg(texto); }

const Esquema::Tabla* tablaEsquema(const QString& nombre) {
    for (const Esquema::Tabla& t : Esquema::tablas())
        if (t.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// A kept value in the type of its staging column; what cannot be represented stays Null
// (the record has then been reported already).
QVariant valorColumna(const QString& texto, const Esquema::Campo& campo) {
    switch (campo.tipo) {
    case Esquema::Tipo::Texto:
        return campo.nombre.contains(QLatin1String("cuit"), Qt::CaseInsensitive) ? soloDigitos(texto) : texto;
    case Esquema::Tipo::Doble: {
        double v = 0;
        return Numeros::leeComoNumero(texto, &v) ? QVariant(v) : QVariant();
    }
    default: {
        double v = 0;
        if (!Numeros::leeComoNumero(texto, &v) || v != std::floor(v) || std::fabs(v) > 2147483647.0)
            return {};
        return qint64(v);
    }
    }
}

struct Fecha {
    QDate dia;
    bool valida = false;
};

Fecha leerFecha(const QString& texto) {
    static const QRegularExpression patron(QStringLiteral("^\\s*(\\d{1,2})[/-](\\d{1,2})[/-](\\d{2}|\\d{4})\\s*$"));
    const auto m = patron.match(texto);
    if (!m.hasMatch())
        return {};
    int anio = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        anio += anio < 30 ? 2000 : 1900;
    const QDate d(anio, m.captured(2).toInt(), m.captured(1).toInt());
    return {d, d.isValid()};
}

// The checks of one field's value, each answering its message or an empty text.
class ChequeoCampo {
public:
    ChequeoCampo(const DeclaracionActual& dj) : m_dj(dj) {}

    // Format check; desconocido set when the program does not know the format.
    QString formato(const QString& formato, const QString& valor, bool* desconocido) const {
        const QString f = formato.trimmed().toLower();
        *desconocido = false;
        qint64 entero = 0;
        if (f == QLatin1String("cuit"))
            return cuitValido(valor) ? QString() : QStringLiteral(" deben ser CUIT ('99-99999999-9' ó '99 99999999 9')");
        if (f == QLatin1String("byte"))
            return Numeros::leeComoEntero(valor, &entero) && entero >= 0 && entero <= 255
                       ? QString()
                       : QStringLiteral(" deben ser Enteros y estar comprendidos entre '0' y '255'");
        if (f == QLatin1String("integer"))
            return Numeros::leeComoEntero(valor, &entero) && entero >= -32768 && entero <= 32767
                       ? QString()
                       : QStringLiteral(" deben ser Enteros y estar comprendidos entre '-32.768' y '32.767'");
        if (f == QLatin1String("long"))
            return Numeros::leeComoEntero(valor, &entero) && entero >= -2147483648LL && entero <= 2147483647LL
                       ? QString()
                       : QStringLiteral(" deben ser Enteros y estar comprendidos entre '-2.147.483.648' y "
                                        "'2.147.483.647'");
        if (f == QLatin1String("single") || f == QLatin1String("double") || f == QLatin1String("currency")) {
            double v = 0;
            if (!Numeros::leeComoNumero(Numeros::normalizado(valor), &v))
                return QStringLiteral(" deben ser Numéricos");
            if (!Numeros::dosDecimales(v))
                return QStringLiteral(" debe tener dos decimales");
            if (v == 0)
                return QStringLiteral(" debe ser distinto de cero");
            return {};
        }
        if (f == QLatin1String("date"))
            return fecha(valor);
        if (f == QLatin1String("boolean")) {
            // Blanks around the letter are the padding of a fixed-width field.
            const QString t = valor.trimmed();
            return t.size() == 1 && QStringLiteral("01YyNnVvFfSs").contains(t)
                       ? QString()
                       : QStringLiteral(" deben ser del Tipo 'S', 's', 'N', 'n', 'V', 'v', 'F', 'f', '0' o '1'") + kFinLinea;
        }
        if (f == QLatin1String("string"))
            return {};
        *desconocido = true;
        return QStringLiteral(" no tienen un tipo de datos conocido por el sistema");
    }

    QString fecha(const QString& valor) const {
        const Fecha f = leerFecha(valor);
        if (!f.valida)
            return QStringLiteral(" deben ser una Fecha Válida con Formatos 'dd/mm/aaaa' o 'dd-mm-aaaa'") + kFinLinea;
        const QDate primero(m_dj.anio, qBound(1, m_dj.periodo, 12), 1);
        const QDate ultimo = FinDeMes(primero);
        if (f.dia.year() * 12 + f.dia.month() > primero.year() * 12 + primero.month())
            return QStringLiteral(" no pueden superar el período de la DDJJ") + kFinLinea;
        if (f.dia < primero)
            return QStringLiteral(" no son válidos, no alcanzan el mínimo requerido.") + kFinLinea;
        if (f.dia > ultimo)
            return QStringLiteral(" no son válidas, superan el máximo permitido.") + kFinLinea;
        return {};
    }

private:
    const DeclaracionActual& m_dj;
};

} // namespace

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

ResultadoVerificacion Importador::verificar(const QString& ruta, const QString& delimitador, AvanceImportacion* avance) {
    AvanceImportacion sinAvance;
    AvanceImportacion& av = avance ? *avance : sinAvance;
    ResultadoVerificacion r;
    if (m_diseno.empty()) {
        r.fin = ResultadoVerificacion::Fin::SinDiseno;
        r.conProblemas = true;
        r.informe = QStringLiteral("Error: No hay Registros Cargados en el diseño del Archivo de Entrada.") + kFinLinea;
        return r;
    }
    const Esquema::Tabla* temporal = tablaEsquema(tablaTemporal());
    if (!temporal) {
        r.fin = ResultadoVerificacion::Fin::Error;
        r.error = QStringLiteral("El tipo de registro %1 no se puede importar.").arg(m_tipo);
        return r;
    }

    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) {
        r.fin = ResultadoVerificacion::Fin::Error;
        r.error = QStringLiteral("No se pudo leer el archivo '%1': %2").arg(ruta, archivo.errorString());
        return r;
    }
    const QString contenido = ArchivoTexto::decodificar(archivo.readAll());
    archivo.close();
    const QStringList lineas = ArchivoTexto::lineas(contenido);

    const bool delimitado = !delimitador.isEmpty();
    const int longitud = longitudRegistro();
    const int columnas = int(temporal->campos.size());
    ChequeoCampo chequeo(m_contexto.declaracion);
    ChequeosRegistro chequeosRegistro(m_db, m_tipo, m_contexto);
    QSet<QString> cuitsLeidos;
    QSet<QString> registrosLeidos;
    bool tipoDocumentoCuit = false;

    QStringList nombres;
    for (const Esquema::Campo& c : temporal->campos)
        nombres << literalSql(c.nombre);
    const QString insertar = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(literalSql(tablaTemporal()), nombres.join(QLatin1Char(',')),
                                      QStringList(columnas, QStringLiteral("?")).join(QLatin1Char(',')));

    auto problema = [&](const QString& texto) {
        r.informe += texto;
        r.conProblemas = true;
    };

    try {
        m_db.IniciarTransaccion();
        m_db.EjecutarSQL(QStringLiteral("DELETE FROM %1").arg(literalSql(tablaTemporal())));
        Sentencia alta(m_db, insertar, Sentencia::Preparada{});
        qint64 leidos = 0;
        const qint64 total = contenido.size();
        av.progreso(0, total);
        for (const QString& texto : lineas) {
            if (av.cancelado()) {
                r.fin = ResultadoVerificacion::Fin::Cancelada;
                break;
            }
            // Whole-line checks stop the pass.
            if (delimitado) {
                const int cuenta = delimitador.size() == 1 ? int(texto.count(delimitador.at(0))) : 0;
                if (cuenta != int(m_diseno.size())) {
                    r.fin = ResultadoVerificacion::Fin::Detenida;
                    r.aviso = QStringLiteral("No se ha encontrado la cantidad necesaria de Delimitadores,\n"
                                             "Verifique el archivo de entrada!");
                    break;
                }
            } else if (texto.size() > longitud) {
                r.fin = ResultadoVerificacion::Fin::Detenida;
                r.aviso = QStringLiteral("La Longitud de Registro de este Archivo No se Corresponde con la indicada,\n"
                                         "Verifique el archivo de entrada!");
                break;
            }
            const int n = ++r.lineas;
            leidos += texto.size() + 1;
            av.progreso(qMin(leidos, total), total);
            av.estado(QStringLiteral("Leyendo Registro ... %1").arg(n));

            QStringList guardados;
            qsizetype posicion = 0;
            for (int k = 0; k < int(m_diseno.size()); ++k) {
                const FilaDiseno& fila = m_diseno[k];
                const bool ultima = k == int(m_diseno.size()) - 1;
                QString valor;
                if (!fila.formato.isEmpty()) {
                    if (delimitado) {
                        const qsizetype fin = texto.indexOf(delimitador.at(0), posicion);
                        valor = texto.mid(posicion, fin < 0 ? -1 : fin - posicion);
                        posicion = fin < 0 ? texto.size() : fin + 1;
                    } else {
                        valor = fila.desde > 0 ? texto.mid(fila.desde - 1, fila.longitud) : QString();
                    }
                }
                QString formato = fila.formato;
                QString tipo = fila.leyTipo;
                const QString campo = fila.campo.toUpper();
                if (campo == QLatin1String("CODDOC")) {
                    const auto documento = leerTipoDocumento(m_db, int(Numeros::numeroInicial(valor)));
                    tipoDocumentoCuit = documento && documento->controlCUIT;
                } else if (campo == QLatin1String("CUITAGPER")) {
                    tipo = tipoDocumentoCuit ? QStringLiteral("CUIT") : QStringLiteral("Número");
                    formato = tipoDocumentoCuit ? QStringLiteral("String") : QStringLiteral("Long");
                }

                // The value kept for the record: numbers in their regional form, blanks around trimmed.
                QString guardado;
                if (!fila.formato.isEmpty()) {
                    const QString limpio = valor.trimmed();
                    const bool esTexto = fila.formato.compare(QLatin1String("String"), Qt::CaseInsensitive) == 0;
                    double numero = 0;
                    const bool esNumero = Numeros::leeComoNumero(Numeros::normalizado(limpio), &numero);
                    // A number keeps its value even when it starts with "0," (a plain leading-number
                    // reading would make 0,50 a zero); text fields keep what they say.
                    if (esTexto)
                        guardado = limpio;
                    else if (esNumero)
                        guardado = numero == 0 ? QStringLiteral("0") : Numeros::normalizado(limpio);
                    else if (Numeros::numeroInicial(limpio) == 0)
                        guardado = QStringLiteral("0");
                    else
                        guardado = limpio;
                }
                guardados << guardado;
                if (fila.formato.isEmpty())
                    continue;

                const QString encabezado = QStringLiteral("los datos del campo ''%1").arg(fila.concepto);
                const QString leido = QStringLiteral("Valor leído = ") + valor + kFinLinea;
                const bool blanco = valor.trimmed().isEmpty();
                if (fila.requerido && blanco)
                    problema(linea(n, encabezado + QStringLiteral("'' no pueden faltar!") + kFinLinea + leido));
                if (!delimitado && !ultima && valor.size() != fila.longitud)
                    problema(linea(n, encabezado + QStringLiteral("'' deben tener una longitud de %1 caracteres.")
                                                       .arg(fila.longitud) +
                                          kFinLinea +
                                          QStringLiteral("Valor leído = %1; Longitud leída = %2").arg(valor).arg(valor.size()) +
                                          kFinLinea));
                if (blanco)
                    continue;
                bool desconocido = false;
                const QString mensajeFormato = chequeo.formato(formato, valor, &desconocido);
                if (desconocido && r.aviso.isEmpty())
                    r.aviso = QStringLiteral("Se Debe Actualizar el Aplicativo para que Acepte Tipo de Datos ") + formato;
                if (!mensajeFormato.isEmpty())
                    problema(linea(n, encabezado + QStringLiteral("'' ") + mensajeFormato + kFinLinea + leido));

                QString mensajeTipo;
                if (tipo.compare(QLatin1String("CUIT"), Qt::CaseInsensitive) == 0) {
                    if (!cuitValido(valor))
                        mensajeTipo = QStringLiteral("deben ser de la forma ('99-99999999-9')");
                    if (cuitsLeidos.contains(valor))
                        mensajeTipo = QStringLiteral("ya fué informado anteriormente");
                    else
                        cuitsLeidos.insert(valor);
                } else if (tipo.compare(QLatin1String("MAIL"), Qt::CaseInsensitive) == 0 &&
                           !valor.contains(QLatin1Char('@'))) {
                    mensajeTipo = QStringLiteral("no parecen ser válidos");
                }
                if (!mensajeTipo.isEmpty())
                    problema(linea(n, encabezado + QStringLiteral("'' ") + mensajeTipo + kFinLinea + leido));

                if (fila.esRango) {
                    const double v = Numeros::numeroInicial(valor);
                    if (!fila.valorMi.isNull() && Numeros::numeroInicial(fila.valorMi.toString()) > v)
                        problema(linea(n, encabezado + QStringLiteral("'' son menores al mínimo!") + kFinLinea + leido));
                    if (!fila.valorMa.isNull() && Numeros::numeroInicial(fila.valorMa.toString()) < v)
                        problema(linea(n, encabezado + QStringLiteral("'' son mayores al máximo!") + kFinLinea + leido));
                } else if (!fila.valorMi.isNull()) {
                    const QString aceptados = fila.valorMi.toString() + fila.valorMa.toString();
                    if (!aceptados.contains(valor))
                        problema(linea(n, encabezado +
                                              QStringLiteral("'' no corresponden a los esperados (%1 o %2).")
                                                  .arg(fila.valorMi.toString(), fila.valorMa.toString()) +
                                              kFinLinea + leido));
                }
            }

            av.estado(QStringLiteral("Verificando formato..."));
            const QString respuesta = chequeosRegistro.chequear(guardados);
            if (!respuesta.isEmpty())
                problema(linea(n, respuesta) + kFinLinea);

            // Staging, with the duplicate test against the records already read.
            QVariantList valores;
            QStringList claveRegistro;
            for (int k = 0; k < columnas; ++k) {
                const QVariant v = valorColumna(guardados.value(k), temporal->campos[k]);
                valores << v;
                claveRegistro << (v.isNull() ? QStringLiteral("\x1b") : v.toString());
            }
            const QString clave = claveRegistro.join(QChar(0x1f));
            if (registrosLeidos.contains(clave))
                problema(linea(n, QStringLiteral("Registro duplicado.")) + kFinLinea);
            else
                registrosLeidos.insert(clave);
            try {
                alta.ejecutar(valores);
            } catch (const ErrorBD& e) {
                // A record the staging table refuses was reported above or is reported here.
                problema(linea(n, e.descripcion()) + kFinLinea);
            }
        }
        m_db.ConfirmarTransaccion();
    } catch (const ErrorBD& e) {
        try {
            m_db.DeshacerTransaccion();
        } catch (const ErrorBD&) {
        }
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
    const DeclaracionActual& dj = m_contexto.declaracion;
    QString destino;
    QStringList columnas;
    QVariantList fijos;
    switch (m_tipo) {
    case 1:
        destino = QStringLiteral("PadronOperadores");
        columnas = {"Cuit"};
        fijos = {m_contexto.cuitAgente};
        break;
    case 4:
    case 5:
    case 6: {
        const QStringList clave{"Cuit", "Dj_TipoDJ", "Dj_NroRectif", "Dj_Anio", "Dj_Periodo", "Ope_Cuit"};
        fijos = {m_contexto.cuitAgente, dj.tipo, dj.rectificativa, dj.anio, dj.periodo, m_contexto.cuitOperador};
        destino = m_tipo == 4 ? QStringLiteral("DatosVendedores")
                              : m_tipo == 5 ? QStringLiteral("DatosCompradores") : QStringLiteral("DatosMercaderias");
        columnas = clave;
        for (const Esquema::Campo& c : tablaEsquema(tablaTemporal())->campos)
            columnas << c.nombre;
        break;
    }
    default:
        if (error)
            *error = QStringLiteral("El tipo de registro %1 no se puede importar.").arg(m_tipo);
        return false;
    }
    if (m_tipo == 1)
        for (const Esquema::Campo& c : tablaEsquema(tablaTemporal())->campos)
            columnas << c.nombre;
    // Names, descriptions and units of measure are kept in upper case.
    const QSet<QString> mayusculas{QStringLiteral("Ope_RazonSocial"), QStringLiteral("Mer_Descripcion"),
                                   QStringLiteral("Mer_MedidaDescripcion")};
    QStringList nombres;
    for (const QString& c : columnas)
        nombres << literalSql(c);
    try {
        m_db.IniciarTransaccion();
        auto rs = m_db.AbrirRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(literalSql(tablaTemporal())),
                                      {}, ConexionBD::TipoRecordset::Instantanea);
        av.estado(QStringLiteral("Importando Registros a las Bases ... "));
        av.progreso(1, rs->RecordCount());
        Sentencia alta(m_db,
                       QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(literalSql(destino), nombres.join(QLatin1Char(',')),
                                QStringList(columnas.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                       Sentencia::Preparada{});
        int posicion = 0;
        for (rs->MoveFirst(); !rs->AlFinal(); rs->MoveNext()) {
            ++posicion;
            av.estado(QStringLiteral("Leyendo Registro ... %1").arg(posicion));
            QVariantList valores = fijos;
            for (int k = 0; k < rs->CantidadCampos(); ++k) {
                QVariant v = rs->Valor(k);
                if (mayusculas.contains(rs->NombreCampo(k)) && !v.isNull())
                    v = v.toString().toUpper();
                valores << v;
            }
            alta.ejecutar(valores);
            av.progreso(posicion, rs->RecordCount());
        }
        m_db.ConfirmarTransaccion();
        av.estado(QStringLiteral("Importación de Datos Finalizada"));
        return true;
    } catch (const ErrorBD& e) {
        try {
            m_db.DeshacerTransaccion();
        } catch (const ErrorBD&) {
        }
        if (error)
            *error = e.descripcion();
        return false;
    }
}

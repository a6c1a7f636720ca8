#include "ContenidoDDJJ.h"

#include "ErrorSalida.h"
#include "GeneradorXML.h"
#include "Redondeo.h"
#include "db/ConexionBD.h"
#include "db/Sentencia.h"
#include "db/UtilesBD.h"

#include <QDateTime>
#include <QRegularExpression>
#include <limits>
#include <sqlite3.h>
#include <string>
#include <string_view>

#ifndef TOLVANES_REVISION
#define TOLVANES_REVISION 0
#endif

namespace {

QString enBlanco(QString texto) {
    // A line break or tab inside a field would move every later field of the record.
    for (QChar& c : texto)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    return texto;
}

bool nulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

// A number as NUMERO reads it: typed numbers, and text with "." as the decimal separator.
double numeroDe(const QVariant& v) {
    if (nulo(v))
        return 0;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::QString: {
        static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
        const QString t = v.toString().trimmed();
        return numero.match(t).hasMatch() ? t.toDouble() : 0;
    }
    default:
        return 0;
    }
}

QDate fechaDe(const QVariant& v) {
    if (nulo(v))
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    const QString t = v.toString().trimmed();
    QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    return d;
}

// The digits of a whole number: its absolute value, then the decimals' zeros.
std::string digitosEntero(qint64 valor, int decimales) {
    std::string d = std::to_string(valor < 0 ? 0 - quint64(valor) : quint64(valor));
    d.append(std::size_t(decimales), '0');
    return d;
}

// CUITs and codes kept as text: their digits as they are (without the zeros on their left, keeping
// one), then the decimals' zeros; empty when the text is not all digits.
std::string digitosTexto(std::string_view texto, int decimales) {
    if (texto.empty() || texto.find_first_not_of("0123456789") != std::string_view::npos)
        return {};
    std::string d(texto.substr(std::min(texto.find_first_not_of('0'), texto.size() - 1)));
    d.append(std::size_t(decimales), '0');
    return d;
}

// The digits of NUMERO for a value: typed whole numbers skip the decimal rounding.
QString digitosNumero(const QVariant& valor, int decimales) {
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return QString::fromStdString(digitosEntero(valor.toLongLong(), decimales));
    case QMetaType::QString: {
        const std::string d = digitosTexto(valor.toString().toLatin1().toStdString(), decimales);
        if (!d.empty())
            return QString::fromStdString(d);
        return Redondeo::digitos(numeroDe(valor), decimales);
    }
    default:
        return Redondeo::digitos(numeroDe(valor), decimales);
    }
}

QString campoTexto(const QVariant& valor, int ancho) {
    if (nulo(valor))
        return QString(ancho, QLatin1Char(' '));
    return GeneradorXML::mayusculas(enBlanco(valor.toString())).leftJustified(ancho, QLatin1Char(' '));
}

QString campoNumero(const QVariant& valor, int ancho, int decimales) {
    const QString d = digitosNumero(valor, decimales);
    if (d.size() - decimales >= ancho)
        return d;
    return QString(ancho + decimales - d.size(), QLatin1Char('0')) + d;
}

QString campoFecha(const QVariant& valor, int ancho) {
    const QDate dia = fechaDe(valor);
    return dia.isValid() ? dia.toString(QStringLiteral("yyyyMMdd")).rightJustified(ancho, QLatin1Char('0'))
                         : QString(ancho, QLatin1Char('0'));
}

// Whose row a record is, named only when a message needs it.
struct Quien {
    enum Clase { Texto, Operador, Integrante, Vendedor, Comprador, Mercaderia } clase = Texto;
    QVariant a;
    QVariant b;
    QString describir() const;
};

// One record, field after field; a value that does not fit stops the generation with a message
// that names the field and whose row it is.
class Registro {
public:
    Registro(const char* tipo, Quien quien) : m_tipo(tipo), m_quien(std::move(quien)) {
        m_texto.reserve(256);
        m_texto = QLatin1String(tipo);
    }
    Registro& literal(const QString& texto) {
        m_texto += texto;
        return *this;
    }
    Registro& texto(const QVariant& valor, int ancho, const char* campo) {
        return agregar(campoTexto(valor, ancho), valor, ancho, campo, false);
    }
    Registro& numero(const QVariant& valor, int ancho, const char* campo, int decimales = 0) {
        return agregar(campoNumero(valor, ancho, decimales), valor, ancho + decimales, campo, true);
    }
    Registro& fecha(const QVariant& valor, const char* campo) {
        return agregar(campoFecha(valor, 8), valor, 8, campo, false);
    }
    const QString& resultado() const { return m_texto; }

private:
    Registro& agregar(const QString& f, const QVariant& valor, int ancho, const char* campo, bool numerico) {
        if (f.size() != ancho) {
            // The fields' descriptions are written in the source, which is UTF-8.
            QString que = QString::fromUtf8(campo);
            if (numerico)
                que += QStringLiteral(" (%1)").arg(GeneradorXML::textoValor(valor));
            throw ErrorSalida(QStringLiteral("No se puede generar la declaración jurada: el valor de %1 %2 no cabe "
                                             "en las %3 posiciones de su campo (registro %4).")
                                  .arg(que, m_quien.describir())
                                  .arg(ancho)
                                  .arg(QLatin1String(m_tipo)));
        }
        m_texto += f;
        return *this;
    }

    const char* m_tipo;
    Quien m_quien;
    QString m_texto;
};

QString Quien::describir() const {
    const QString cuitA = formatoCuit(a.toString());
    switch (clase) {
    case Operador:
        return QStringLiteral("del operador %1").arg(cuitA);
    case Integrante:
        return QStringLiteral("del integrante %1").arg(cuitA);
    case Vendedor:
        return QStringLiteral("del vendedor %1 del operador %2").arg(formatoCuit(b.toString()), cuitA);
    case Comprador:
        return QStringLiteral("del comprador %1 del operador %2").arg(formatoCuit(b.toString()), cuitA);
    case Mercaderia:
        return QStringLiteral("de la mercadería «%1» del operador %2").arg(b.toString(), cuitA);
    default:
        return a.toString();
    }
}

// A statement whose columns' kinds are read once, not for every value.
class Filas {
public:
    Filas(ConexionBD& db, const QString& sql, const QVariantList& parametros) : m_s(db, sql, parametros) {
        for (int i = 0; i < m_s.columnas(); ++i)
            m_tipos.push_back(tipoDesdeDeclarado(m_s.declarado(i)));
    }
    bool siguiente() { return m_s.siguiente(); }
    QVariant valor(int i) const { return m_s.valor(i, m_tipos[size_t(i)]); }

    // The digits NUMERO writes for column i, zero-padded to ancho + decimales, when the value is
    // one of the usual kinds (text of digits, a whole number, an amount) and fits; otherwise false,
    // and the general path writes it or says why it cannot.
    bool numero(int i, int ancho, int decimales, std::string& salida) const {
        sqlite3_stmt* st = m_s.handle();
        const TipoCampo tipo = m_tipos[size_t(i)];
        std::string d;
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_TEXT:
            if (tipo == TipoCampo::Fecha)
                return false;
            d = digitosTexto(std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                              std::size_t(sqlite3_column_bytes(st, i))),
                             decimales);
            if (d.empty())
                return false;
            break;
        case SQLITE_INTEGER: {
            const qint64 v = sqlite3_column_int64(st, i);
            if (tipo == TipoCampo::Booleano)
                return false;
            d = tipo == TipoCampo::Doble ? Redondeo::digitosTexto(double(v), decimales) : digitosEntero(v, decimales);
            break;
        }
        case SQLITE_FLOAT:
            d = Redondeo::digitosTexto(sqlite3_column_double(st, i), decimales);
            break;
        default:
            return false;
        }
        const std::size_t largo = std::size_t(ancho + decimales);
        if (d.size() > largo)
            return false;
        salida.append(largo - d.size(), '0');
        salida.append(d);
        return true;
    }

private:
    Sentencia m_s;
    std::vector<TipoCampo> m_tipos;
};

} // namespace

int ContenidoDDJJ::revision() { return TOLVANES_REVISION; }

ContenidoDDJJ::ContenidoDDJJ(ConexionBD& declaraciones, ConexionBD& anfitrion, const DeclaracionActual& dj,
                             const QString& razonSocialAgente)
    : m_db(declaraciones), m_anfitrion(anfitrion), m_dj(dj), m_razonSocial(razonSocialAgente.trimmed()) {}

QString ContenidoDDJJ::cadenaSAD(const QVariant& valor, const QString& tipo, int ancho, int decimales) {
    if (tipo.compare(QLatin1String("TEXTO"), Qt::CaseInsensitive) == 0)
        return campoTexto(valor, ancho);
    if (tipo.compare(QLatin1String("NUMERO"), Qt::CaseInsensitive) == 0)
        return campoNumero(valor, ancho, decimales);
    if (tipo.compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0)
        return campoFecha(valor, ancho);
    return nulo(valor) ? QString() : valor.toString();
}

QString ContenidoDDJJ::condicion(const QString& prefijo) const { return condicionClaveDDJJ(prefijo); }

QVariantList ContenidoDDJJ::clave() const { return valoresClaveDDJJ(m_dj); }

void ContenidoDDJJ::verificoDatos() {
    if (!m_db.ExisteRegistro(QStringLiteral("ddjj"), condicion(), clave()))
        throw ErrorSalida(QStringLiteral("La declaración jurada no existe."));
    if (!m_db.ExisteRegistro(QStringLiteral("DatosFormales"), QStringLiteral("Cuit = ?"), {m_dj.cuit}))
        throw ErrorSalida(QStringLiteral("No se puede generar la declaración jurada: faltan los datos formales del "
                                         "agente de información."));
    if (!m_db.ExisteRegistro(QStringLiteral("DatosFirmante"), QStringLiteral("cuit = ?"), {m_dj.cuit}))
        throw ErrorSalida(QStringLiteral("No se puede generar la declaración jurada: faltan los datos del firmante "
                                         "de las declaraciones juradas."));
    if (!m_anfitrion.Abierta())
        throw ErrorSalida(QStringLiteral("No se puede generar la declaración jurada: la base del anfitrión no está "
                                         "abierta."));
}

void ContenidoDDJJ::escribir(xmlNode* raiz, const QString& registro) {
    if (m_documento && raiz == m_documento->raiz())
        m_documento->agregarAlFinal("DATOS", registro);
    else
        DocumentoXml::agregarElemento(raiz, "DATOS", registro);
}

void ContenidoDDJJ::agregar(xmlNode* raiz, int tipo, const QString& registro) {
    escribir(raiz, registro);
    ++m_contadores[tipo];
}

DocumentoXml ContenidoDDJJ::documento(const QVariant& tamanio) {
    DocumentoXml doc;
    xmlNode* raiz = doc.crearRaiz(QStringLiteral("DDJJ-TOLVANES"));
    DocumentoXml::fijarAtributo(raiz, QStringLiteral("TipoXml"), QStringLiteral("XML_"));

    GeneradorXML generador;
    generador.AsignarConexionXml(m_db);
    generador.AgregarSeccionXml(raiz, QStringLiteral("DATOS-CONTROL"));
    xmlNode* control = DocumentoXml::ultimoHijo(raiz);
    const std::pair<const char*, const char*> hijos[] = {
        {"NUMERO-COMPROBANTE", ""}, {"FECHA-CARGA", ""},         {"HORA-CARGA", ""},        {"OPERADOR-CARGA", ""},
        {"PUESTO-CARGA", ""},       {"MARCA-TRANSFERIDO", "NO"}, {"FECHA-TRANSFERIDO", "0"}};
    for (const auto& [nombre, texto] : hijos) {
        generador.AgregarSeccionXml(control, QLatin1String(nombre));
        if (*texto)
            DocumentoXml::agregarTexto(DocumentoXml::ultimoHijo(control), QLatin1String(texto));
    }

    xmlNode* datos = DocumentoXml::agregarElemento(raiz, QStringLiteral("DATOS-APLICATIVO"));
    DocumentoXml::agregarElemento(datos, QStringLiteral("APLICATIVO"), aplicativo());
    DocumentoXml::agregarElemento(datos, QStringLiteral("VERSION"),
                                  QStringLiteral("%1.%2").arg(kVersionMayor).arg(kVersionMenor));
    DocumentoXml::agregarElemento(datos, QStringLiteral("RELEASE"), QString::number(revision()));

    QString select = QStringLiteral(
        "SELECT ? AS 'N-CUIT', ? AS 'C-RAZON-SOCIAL/L50D0', ? AS 'ANIO', ? AS 'PERIODO/L02D0', "
        "? AS 'N-RECTIF/L02D0', ? AS 'C-FORMUL/L04D0', ? AS 'C-CONCEP/L03D0', ? AS 'C-TIPO-MULTA/L01D0', "
        "? AS 'C-DESCRIP-MULTA/L20D0', ? AS 'I-A-PAGAR/L15D1', Dj_FechaVencimiento AS 'F-VENCIM/'");
    QVariantList parametros{m_dj.cuit,
                            m_razonSocial,
                            m_dj.anio,
                            m_dj.periodo,
                            m_dj.rectificativa,
                            m_encabezado.formulario,
                            m_encabezado.concepto,
                            m_encabezado.tipoMulta,
                            m_encabezado.descripcionMulta,
                            m_encabezado.aPagar};
    if (tamanio.isValid()) {
        select += QStringLiteral(", ? AS 'TAMANIO'");
        parametros << tamanio;
    }
    select += QStringLiteral(" FROM ddjj WHERE ") + condicion();
    parametros += clave();
    generador.AgregarSeccionXml(raiz, QStringLiteral("DATOS-WEB"), select, parametros);
    return doc;
}

DocumentoXml ContenidoDDJJ::GenerarXmlTolvanes() {
    verificoDatos();
    m_contadores.fill(0);
    DocumentoXml doc = documento(QVariant());
    m_documento = &doc;
    try {
        registros(doc.raiz());
    } catch (...) {
        m_documento = nullptr;
        throw;
    }
    m_documento = nullptr;
    return doc;
}

void ContenidoDDJJ::registros(xmlNode* raiz) {
    REG_01(raiz);
    REG_02(raiz, 1);
    REG_02(raiz, 2);
    REG_03(raiz);
    REG_04(raiz);
    REG_05(raiz);
    REG_02(raiz, 3);
    REG_07(raiz);
    REG_08(raiz);
    REG_09(raiz);
    REG_10(raiz);
    REG_11(raiz);
    REG_12(raiz);
    REG_90(raiz, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
}

DocumentoXml ContenidoDDJJ::GenerarXmlControl(qint64 tamanio) { return documento(QVariant(tamanio)); }

void ContenidoDDJJ::REG_01(xmlNode* raiz) {
    Filas firmante(m_db,
                   QStringLiteral("SELECT Fir_ApelliyNombre, Fir_Caracter, Fir_TipoDocume, Fir_NroDocume, Fir_Email "
                                  "FROM DatosFirmante WHERE cuit = ? ORDER BY rowid LIMIT 1"),
                   {m_dj.cuit});
    if (!firmante.siguiente())
        throw ErrorSalida(QStringLiteral("No se puede generar la declaración jurada: faltan los datos del firmante "
                                         "de las declaraciones juradas."));
    Filas s(m_db,
            QStringLiteral("SELECT Naj_Codigo, Reg_Codigo, InscripcionIIBB, AltaImpuesto, Iva_Codigo "
                           "FROM DatosFormales WHERE Cuit = ? ORDER BY rowid"),
            {m_dj.cuit});
    while (s.siguiente()) {
        Registro r("01", {Quien::Texto, QStringLiteral("del agente"), {}});
        r.texto(QStringLiteral("TOLVANES"), 8, "el aplicativo")
            .numero(kVersionMayor, 5, "la versión")
            .numero(revision(), 3, "la revisión")
            .numero(m_dj.cuit, 11, "la C.U.I.T.")
            .texto(m_razonSocial, 80, "la razón social")
            .numero(s.valor(0), 2, "Naj_Codigo")
            .fecha(s.valor(3), "AltaImpuesto")
            .numero(s.valor(4), 1, "Iva_Codigo")
            .numero(s.valor(1), 1, "Reg_Codigo")
            .numero(s.valor(2), 10, "InscripcionIIBB")
            .numero(m_dj.tipo == 1 ? 1 : 2, 1, "el tipo de declaración")
            .numero(m_dj.rectificativa, 2, "Dj_NroRectif")
            .numero(m_dj.anio, 4, "Dj_Anio")
            .numero(m_dj.periodo, 2, "Dj_Periodo")
            .texto(firmante.valor(0), 30, "Fir_ApelliyNombre")
            .texto(firmante.valor(1), 15, "Fir_Caracter")
            .numero(firmante.valor(2), 1, "Fir_TipoDocume")
            .texto(firmante.valor(3), 11, "Fir_NroDocume")
            .texto(firmante.valor(4), 50, "Fir_Email");
        agregar(raiz, 1, r.resultado());
    }
}

namespace {
// The columns of an address from t_Calle on, shared by records 02 and 06.
const char* const kColaDomicilio = "d.t_Calle, d.n_Numero, d.b_Sin_Numero, d.n_Ruta, d.t_Km, d.t_Torre, d.t_Piso, "
                                   "d.t_Depto, d.t_Manzana, d.n_Localidad, d.n_Partido, d.n_CPostal, d.n_TelPref, "
                                   "d.n_TelNro, d.n_FaxPref, d.n_FaxNro, d.t_EMail, d.t_Observacion";

void colaDomicilio(Registro& r, const Filas& s, int desde) {
    auto v = [&](int i) { return s.valor(desde + i); };
    const QVariant sinNumero = v(2);
    r.texto(v(0), 40, "t_Calle")
        .numero(v(1), 5, "n_Numero")
        .literal(!nulo(sinNumero) && sinNumero.toBool() ? QStringLiteral("S") : QStringLiteral("N"))
        .texto(v(3), 6, "n_Ruta")
        .texto(v(4), 6, "t_Km")
        .texto(v(5), 3, "t_Torre")
        .texto(v(6), 3, "t_Piso")
        .texto(v(7), 4, "t_Depto")
        .texto(v(8), 3, "t_Manzana")
        .numero(v(9), 5, "n_Localidad")
        .numero(v(10), 4, "n_Partido")
        .numero(v(11), 8, "n_CPostal")
        .texto(v(12), 5, "n_TelPref")
        .texto(v(13), 10, "n_TelNro")
        .texto(v(14), 5, "n_FaxPref")
        .texto(v(15), 10, "n_FaxNro")
        .texto(v(16), 40, "t_EMail")
        .texto(v(17), 60, "t_Observacion");
}
} // namespace

void ContenidoDDJJ::REG_02(xmlNode* raiz, int clase) {
    if (clase == 3) {
        Filas s(m_db,
                QStringLiteral("SELECT d.Int_Cuit, %1 FROM Domicilio d INNER JOIN Integrantes i "
                               "ON i.Int_Cuit = d.Int_Cuit AND i.Cuit = d.Cuit "
                               "WHERE d.Cuit = ? AND d.n_TipoDom = 3 ORDER BY d.rowid")
                    .arg(QLatin1String(kColaDomicilio)),
                {m_dj.cuit});
        while (s.siguiente()) {
            Registro r("06", {Quien::Integrante, s.valor(0), {}});
            r.literal(QStringLiteral("05")).numero(s.valor(0), 11, "Int_Cuit");
            colaDomicilio(r, s, 1);
            agregar(raiz, 6, r.resultado());
        }
        return;
    }
    Filas s(m_db,
            QStringLiteral("SELECT d.n_TipoDom, %1 FROM Domicilio d WHERE d.Cuit = ? AND d.Int_Cuit = ? "
                           "AND d.n_TipoDom = ? ORDER BY d.rowid")
                .arg(QLatin1String(kColaDomicilio)),
            {m_dj.cuit, m_dj.cuit, clase});
    while (s.siguiente()) {
        Registro r("02", {Quien::Texto,
                          clase == 1 ? QStringLiteral("del domicilio fiscal del agente")
                                     : QStringLiteral("del domicilio del agente en el mercado"),
                          {}});
        r.numero(s.valor(0), 1, "n_TipoDom");
        colaDomicilio(r, s, 1);
        agregar(raiz, 2, r.resultado());
    }
}

void ContenidoDDJJ::REG_03(xmlNode* raiz) {
    Filas s(m_anfitrion,
            QStringLiteral("SELECT d.calle, d.nro, d.sector, d.torre, d.piso, d.dtoOfLoc, d.manzana, d.barrio, "
                           "d.tipobarrio, d.localidad, d.partido, d.CodProv, d.CodPostal "
                           "FROM DOMICILIO d INNER JOIN Contribs c ON d.ncontrib = c.nContrib "
                           "WHERE d.domFiscal <> 0 AND c.cuit = ? ORDER BY d.rowid"),
            {formatoCuit(m_dj.cuit)});
    const Quien quien{Quien::Texto, QStringLiteral("del domicilio fiscal que registra el sistema anfitrión"), {}};
    while (s.siguiente()) {
        Registro r("03", quien);
        r.texto(s.valor(0), 20, "calle")
            .texto(s.valor(1), 6, "nro")
            .texto(s.valor(2), 5, "sector")
            .texto(s.valor(3), 5, "torre")
            .texto(s.valor(4), 5, "piso")
            .texto(s.valor(5), 5, "dtoOfLoc")
            .texto(s.valor(6), 5, "manzana")
            .texto(s.valor(7), 20, "barrio")
            .texto(s.valor(8), 1, "tipobarrio")
            .texto(s.valor(9), 15, "localidad")
            .texto(s.valor(10), 50, "partido")
            .numero(s.valor(11), 2, "CodProv")
            .texto(s.valor(12), 8, "CodPostal");
        agregar(raiz, 3, r.resultado());
    }
}

void ContenidoDDJJ::REG_04(xmlNode* raiz) {
    Filas s(m_db,
            QStringLiteral("SELECT a.codNaiib, t.Act_Codigo_XML FROM DatosFormales_Naiib_Sec a "
                           "INNER JOIN TipoActividad t ON t.Act_Codigo = a.Act_Codigo "
                           "WHERE a.Cuit = ? ORDER BY t.Act_Codigo_XML, a.codNaiib"),
            {m_dj.cuit});
    while (s.siguiente()) {
        Registro r("04", {Quien::Texto, QStringLiteral("de una actividad del agente"), {}});
        r.texto(s.valor(0), 6, "codNaiib").texto(s.valor(1), 1, "Act_Codigo_XML");
        agregar(raiz, 4, r.resultado());
    }
}

void ContenidoDDJJ::REG_05(xmlNode* raiz) {
    Filas s(m_db,
            QStringLiteral("SELECT Int_Cuit, Int_Nombre, Int_DNI, Int_Sexo, Eci_Codigo, Car_Codigo "
                           "FROM Integrantes WHERE Cuit = ? ORDER BY rowid"),
            {m_dj.cuit});
    while (s.siguiente()) {
        Registro r("05", {Quien::Integrante, s.valor(0), {}});
        r.literal(QStringLiteral("05"))
            .numero(s.valor(0), 11, "Int_Cuit")
            .texto(s.valor(1), 50, "Int_Nombre")
            .numero(s.valor(2), 8, "Int_DNI")
            .texto(s.valor(3), 1, "Int_Sexo")
            .numero(s.valor(4), 1, "Eci_Codigo")
            .numero(s.valor(5), 2, "Car_Codigo");
        agregar(raiz, 5, r.resultado());
    }
}

void ContenidoDDJJ::REG_07(xmlNode* raiz) {
    Filas s(m_db,
            QStringLiteral("SELECT Ope_Cuit, Ope_RazonSocial, Ope_Nro_ConvMult, Ope_TelPref, Ope_TelNro, "
                           "Est_Codigo, Fic_Codigo, Com_TotalVendidoCF FROM DatosOperadores WHERE %1 "
                           "ORDER BY Ope_Cuit")
                .arg(condicion()),
            clave());
    while (s.siguiente()) {
        Registro r("07", {Quien::Operador, s.valor(0), {}});
        r.numero(s.valor(0), 11, "Ope_Cuit")
            .texto(s.valor(1), 50, "Ope_RazonSocial")
            .texto(s.valor(2), 10, "Ope_Nro_ConvMult")
            .numero(s.valor(3), 5, "Ope_TelPref")
            .numero(s.valor(4), 10, "Ope_TelNro")
            .numero(s.valor(5), 1, "Est_Codigo")
            .numero(s.valor(6), 1, "Fic_Codigo")
            .numero(s.valor(7), 6, "Com_TotalVendidoCF", 2);
        agregar(raiz, 7, r.resultado());
    }
}

void ContenidoDDJJ::REG_08(xmlNode* raiz) {
    Filas s(m_db,
            QStringLiteral("SELECT a.Ope_Cuit, a.codNaiib, t.Act_Codigo_XML FROM DatosOperadores_Naiib_Sec a "
                           "INNER JOIN TipoActividad t ON t.Act_Codigo = a.Act_Codigo WHERE %1 "
                           "ORDER BY a.Ope_Cuit, t.Act_Codigo_XML, a.codNaiib")
                .arg(condicion(QStringLiteral("a"))),
            clave());
    while (s.siguiente()) {
        Registro r("08", {Quien::Operador, s.valor(0), {}});
        r.numero(s.valor(0), 11, "Ope_Cuit").texto(s.valor(1), 6, "codNaiib").texto(s.valor(2), 1, "Act_Codigo_XML");
        agregar(raiz, 8, r.resultado());
    }
}

void ContenidoDDJJ::REG_09(xmlNode* raiz) {
    Filas s(m_db,
            QStringLiteral("SELECT Ope_Cuit, Pue_Nave, Pue_Puesto FROM DatosOperadores_UbicacionDelPuesto "
                           "WHERE %1 ORDER BY Ope_Cuit, Pue_Codigo")
                .arg(condicion()),
            clave());
    int secuencia = 0;
    while (s.siguiente()) {
        Registro r("09", {Quien::Operador, s.valor(0), {}});
        r.numero(s.valor(0), 11, "Ope_Cuit")
            .numero(++secuencia, 7, "el número de puesto")
            .texto(s.valor(1), 50, "Pue_Nave")
            .texto(s.valor(2), 50, "Pue_Puesto");
        agregar(raiz, 9, r.resultado());
    }
}

void ContenidoDDJJ::REG_10(xmlNode* raiz) {
    contraparte(raiz, 10, QStringLiteral("Ven"), QStringLiteral("TotalComprado"));
}

void ContenidoDDJJ::REG_11(xmlNode* raiz) {
    contraparte(raiz, 11, QStringLiteral("Com"), QStringLiteral("TotalVendido"));
}

// Sellers (10) and buyers (11) share one layout: operator, CUIT, operations and total.
void ContenidoDDJJ::contraparte(xmlNode* raiz, int tipo, const QString& prefijo, const QString& total) {
    const QString tabla = tipo == 10 ? QStringLiteral("DatosVendedores") : QStringLiteral("DatosCompradores");
    const QString cuit = prefijo + QStringLiteral("_Cuit");
    const QString cantidad = prefijo + QStringLiteral("_CantOperaciones");
    const QString importe = prefijo + QLatin1Char('_') + total;
    Filas s(m_db,
            QStringLiteral("SELECT Ope_Cuit, %1, %2, %3 FROM %4 WHERE %5 ORDER BY Ope_Cuit, %1")
                .arg(cuit, cantidad, importe, tabla, condicion()),
            clave());
    const QByteArray numero = QByteArray::number(tipo);
    const QByteArray nombreCuit = cuit.toLatin1(), nombreCantidad = cantidad.toLatin1(),
                     nombreImporte = importe.toLatin1();
    std::string rapido;
    while (s.siguiente()) {
        // Nearly every row takes the short way: its fields straight as bytes.
        rapido.assign(numero.constData(), std::size_t(numero.size()));
        if (s.numero(0, 11, 0, rapido) && s.numero(1, 11, 0, rapido) && s.numero(2, 6, 2, rapido) &&
            s.numero(3, 6, 2, rapido)) {
            escribir(raiz, QString::fromLatin1(rapido.data(), qsizetype(rapido.size())));
            ++m_contadores[tipo];
            continue;
        }
        const QVariant operador = s.valor(0), contraparte = s.valor(1);
        Registro r(numero.constData(), {tipo == 10 ? Quien::Vendedor : Quien::Comprador, operador, contraparte});
        r.numero(operador, 11, "Ope_Cuit")
            .numero(contraparte, 11, nombreCuit.constData())
            .numero(s.valor(2), 6, nombreCantidad.constData(), 2)
            .numero(s.valor(3), 6, nombreImporte.constData(), 2);
        agregar(raiz, tipo, r.resultado());
    }
}

void ContenidoDDJJ::REG_12(xmlNode* raiz) {
    Filas s(m_db,
            QStringLiteral("SELECT Ope_Cuit, Mer_Codigo, Mer_Descripcion, Mer_MedidaDescripcion, "
                           "Mer_MedidaValorUnitario, Mer_ExistenciaInicial, Mer_ExistenciaFinal, "
                           "Mer_PeriodoCompras, Mer_PeriodoVentas FROM DatosMercaderias "
                           "WHERE %1 ORDER BY Ope_Cuit, Mer_Codigo")
                .arg(condicion()),
            clave());
    while (s.siguiente()) {
        Registro r("12", {Quien::Mercaderia, s.valor(0), s.valor(2)});
        r.numero(s.valor(0), 11, "Ope_Cuit")
            .texto(s.valor(1), 15, "Mer_Codigo")
            .texto(s.valor(2), 30, "Mer_Descripcion")
            .texto(s.valor(3), 30, "Mer_MedidaDescripcion")
            .numero(s.valor(4), 6, "Mer_MedidaValorUnitario", 2)
            .numero(s.valor(5), 6, "Mer_ExistenciaInicial", 2)
            .numero(s.valor(6), 6, "Mer_ExistenciaFinal", 2)
            .numero(s.valor(7), 6, "Mer_PeriodoCompras", 2)
            .numero(s.valor(8), 6, "Mer_PeriodoVentas", 2);
        agregar(raiz, 12, r.resultado());
    }
}

void ContenidoDDJJ::REG_90(xmlNode* raiz, std::initializer_list<int> tipos) {
    for (int tipo : tipos) {
        Registro r("90", {Quien::Texto, QStringLiteral("de los totales"), {}});
        r.numero(tipo, 2, "el tipo de registro").numero(m_contadores[tipo], 7, "la cantidad de registros");
        // Counts are not records of their own kind.
        escribir(raiz, r.resultado());
    }
}

/*
 * Turns a stored declaration into records and wraps them in an XML document. preparar clears the
 * shared state and runs registros, whose REG_ methods query one kind of data and hand its rows to
 * agregar, which writes and counts a record or adds refusals to m_rechazos. REG_90 closes the
 * sequence with the counts gathered in m_contadores. GenerarXmlTolvanes prepares if that was not
 * done, then returns a stream that joins the XML header, the kept records and the end tag.
 * GenerarXmlControl gives the same header alone, with a size added.
 */
#include "ContenidoDDJJ.h"

#include "ErrorSalida.h"
#include "GeneradorXML.h"
#include "db/ConexionBD.h"
#include "db/Sentencia.h"
#include "db/UtilesBD.h"

#include <QDateTime>
#include <cstring>
#include <string>

#ifndef TOLVANES_REVISION
// Used when the build defines no revision; the value is written in RELEASE and in record 01.
#define TOLVANES_REVISION 0
#endif

namespace {

using namespace RegistroSAD;

bool nulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

// A statement whose columns' kinds are read once, not for every value.
class Filas {
public:
    // m_tipos runs parallel to the columns of the SELECT, so the index that valor and numero take
    // is the column's position, from 0.
    Filas(ConexionBD& db, const QString& sql, const QVariantList& parametros) : m_s(db, sql, parametros) {
        for (int i = 0; i < m_s.columnas(); ++i)
            m_tipos.push_back(tipoDesdeDeclarado(m_s.declarado(i)));
    }
    bool siguiente() { return m_s.siguiente(); }
    // Valid after siguiente() has returned true, and for the row it moved to.
    QVariant valor(int i) const { return m_s.valor(i, m_tipos[size_t(i)]); }

    // The short way for column i written as field campo (RegistroSAD::numeroCrudo).
    bool numero(int i, const Campo& campo, std::string& salida) const {
        // Appends the field to salida. On false the value needs the long way, and what salida
        // holds by then is an incomplete record to be discarded.
        return numeroCrudo(m_s.handle(), i, m_tipos[size_t(i)], campo, salida);
    }

private:
    Sentencia m_s;
    std::vector<TipoCampo> m_tipos;
};

} // namespace

int ContenidoDDJJ::revision() { return TOLVANES_REVISION; }

// Gives the middle of a refusal's sentence, between the field and "no cabe", which is why the
// texts start with "del" or "de la". A seller or buyer is named together with its operator, since
// the same CUIT can appear under several.
QString ContenidoDDJJ::Quien::describir() const {
    using De = Rechazo::Lugar::De;
    const QString operador = formatoCuit(lugar.operador);
    switch (lugar.de) {
    case De::Operador:
    case De::ActividadOperador:
    case De::PuestoOperador:
        return QStringLiteral("del operador %1").arg(operador);
    case De::Integrante:
        return QStringLiteral("del integrante %1").arg(formatoCuit(lugar.cual));
    case De::Vendedor:
        return QStringLiteral("del vendedor %1 del operador %2").arg(formatoCuit(lugar.cual), operador);
    case De::Comprador:
        return QStringLiteral("del comprador %1 del operador %2").arg(formatoCuit(lugar.cual), operador);
    case De::Mercaderia:
        return QStringLiteral("de la mercadería «%1» del operador %2").arg(lugar.cual, operador);
    // The agent's own places bring their text ready from delAgente.
    default:
        return texto;
    }
}

namespace {
using De = Rechazo::Lugar::De;

// The place of an operator's row, read only when a record is refused.
ContenidoDDJJ::Quien deOperador(De de, const QVariant& operador, const QVariant& cual = {}) {
    return {{de, operador.toString(), cual.toString()}, {}};
}
ContenidoDDJJ::Quien delAgente(De de, const QString& texto) { return {{de, {}, {}}, texto}; }
} // namespace

// The name is trimmed once here, because it goes both into record 01 and into the XML header.
ContenidoDDJJ::ContenidoDDJJ(ConexionBD& declaraciones, ConexionBD& anfitrion, const ClaveDDJJ& dj,
                             const QString& razonSocialAgente)
    : m_db(declaraciones), m_anfitrion(anfitrion), m_dj(dj), m_razonSocial(razonSocialAgente.trimmed()) {}

// Goes together with clave(): the placeholders of this condition are bound to those values in that
// order. Queries that join another table pass the alias, as REG_08 does with "a".
QString ContenidoDDJJ::condicion(const QString& prefijo) const { return condicionClaveDDJJ(prefijo); }

QVariantList ContenidoDDJJ::clave() const { return valoresClaveDDJJ(m_dj); }

// Collects the refusals of the whole declaration instead of stopping at the first, so the user can
// see them together. With conservar false it is a check: the records are built and counted but not
// kept, and m_preparado stays false. An empty list means the declaration can be generated.
QList<Rechazo> ContenidoDDJJ::preparar(bool conservar) {
    m_rechazos.clear();
    m_registros = conservar ? std::make_unique<RegistrosComprimidos>() : nullptr;
    // The counters are indexed directly by record type, and would add up over two runs if they
    // were not cleared.
    m_contadores.fill(0);
    m_preparado = false;
    // The field name is left empty because the refusal is about a missing set of data, not about
    // one value.
    const auto falta = [this](Rechazo::Lugar::De de, const QString& mensaje) {
        m_rechazos << Rechazo::en(QString(), mensaje, {de, {}, {}});
    };
    // Missing formal data or a missing signer does not end the run: both can be reported at once,
    // along with the values that do not fit.
    if (!m_db.ExisteRegistro(QStringLiteral("DatosFormales"), QStringLiteral("Cuit = ?"), {m_dj.cuit}))
        falta(De::Agente, QStringLiteral("No se puede generar la declaración jurada: faltan los datos formales del "
                                         "agente de información."));
    if (!m_db.ExisteRegistro(QStringLiteral("DatosFirmante"), QStringLiteral("cuit = ?"), {m_dj.cuit}))
        falta(De::Firmante, QStringLiteral("No se puede generar la declaración jurada: faltan los datos del firmante "
                                           "de las declaraciones juradas."));
    // This one does end it, because REG_03 reads the agent's address from that database.
    if (!m_anfitrion.Abierta()) {
        falta(De::Anfitrion,
              QStringLiteral("No se puede generar la declaración jurada: la base del anfitrión no está abierta."));
        return m_rechazos;
    }
    registros();
    // One refusal is enough to drop the records already gathered, so a partial set cannot reach
    // the document. Those that are kept are finished with terminar before anybody reads them.
    m_preparado = m_rechazos.isEmpty() && conservar;
    if (m_preparado)
        m_registros->terminar();
    else
        m_registros.reset();
    return m_rechazos;
}

// The record is counted even when it is not kept, so a check goes through the same steps as a
// generation.
void ContenidoDDJJ::agregar(int tipo, const QString& registro) {
    if (m_registros)
        m_registros->agregar("DATOS", registro);
    ++m_contadores[tipo];
}

// Writes the record if all its values fit; otherwise adds one refusal for each field that does
// not, and the record is neither kept nor counted. Two long values in one row therefore give two
// refusals. The values must follow the order of disenio.campos, since the positions in fuera index
// both. quien is a function so that the place is worked out just for a refused record.
void ContenidoDDJJ::agregar(int tipo, const RegistroSAD::Disenio& disenio, std::initializer_list<QVariant> valores,
                            const std::function<Quien()>& quien) {
    QList<int> fuera;
    const QString registro = RegistroSAD::escribir(disenio, valores, &fuera);
    if (fuera.isEmpty()) {
        agregar(tipo, registro);
        return;
    }
    const Quien de = quien();
    const QString deQuien = de.describir();
    for (int i : fuera) {
        const RegistroSAD::Campo& campo = disenio.campos[std::size_t(i)];
        // The fields' descriptions are written in the source, which is UTF-8.
        const QString nombre = QString::fromUtf8(campo.nombre);
        QString que = nombre;
        // A number is quoted with its value in brackets after the field's name; for other kinds of
        // field the name stands alone.
        if (campo.clase == RegistroSAD::Clase::Numero)
            que += QStringLiteral(" (%1)").arg(GeneradorXML::textoValor(valores.begin()[i]));
        m_rechazos << Rechazo::en(nombre,
                                  QStringLiteral("No se puede generar la declaración jurada: el valor de %1 %2 "
                                                 "no cabe en las %3 posiciones de su campo (registro %4).")
                                      .arg(que, deQuien)
                                      .arg(campo.largo())
                                      .arg(QLatin1String(disenio.tipo)),
                                  de.lugar);
    }
}

// Builds all of the document except the records. An invalid tamanio leaves TAMANIO out, as the
// declaration needs; the control document passes a valid one.
DocumentoXml ContenidoDDJJ::documento(const QVariant& tamanio) {
    DocumentoXml doc;
    xmlNode* raiz = doc.crearRaiz(QStringLiteral("DDJJ-TOLVANES"));
    DocumentoXml::fijarAtributo(raiz, QStringLiteral("TipoXml"), QStringLiteral("XML_"));

    GeneradorXML generador;
    generador.AsignarConexionXml(m_db);
    generador.AgregarSeccionXml(raiz, QStringLiteral("DATOS-CONTROL"));
    // The section just added is fetched as the root's last child, so nothing may be added to the
    // root between the two calls.
    xmlNode* control = DocumentoXml::ultimoHijo(raiz);
    const std::pair<const char*, const char*> hijos[] = {
        {"NUMERO-COMPROBANTE", ""}, {"FECHA-CARGA", ""},         {"HORA-CARGA", ""},        {"OPERADOR-CARGA", ""},
        {"PUESTO-CARGA", ""},       {"MARCA-TRANSFERIDO", "NO"}, {"FECHA-TRANSFERIDO", "0"}};
    // Of the seven elements, the first five stay empty; MARCA-TRANSFERIDO gets NO and
    // FECHA-TRANSFERIDO gets 0.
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

    // The due date is the one value read from ddjj; the others are bound as constants. The query
    // still needs the declaration's row there, because without it no values come out at all.
    QString select = QStringLiteral(
        "SELECT ? AS 'N-CUIT', ? AS 'C-RAZON-SOCIAL/L50D0', ? AS 'ANIO', ? AS 'PERIODO/L02D0', "
        "? AS 'N-RECTIF/L02D0', ? AS 'C-FORMUL/L04D0', ? AS 'C-CONCEP/L03D0', ? AS 'C-TIPO-MULTA/L01D0', "
        "? AS 'C-DESCRIP-MULTA/L20D0', ? AS 'I-A-PAGAR/L15D1', Dj_FechaVencimiento AS 'F-VENCIM/'");
    // These ten values match the ten placeholders of the SELECT by position, so a column added to
    // one needs its value at the same place in the other.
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
    // This placeholder stands after the first ten and before those of the WHERE, so its value has
    // to be appended before clave().
    if (tamanio.isValid()) {
        select += QStringLiteral(", ? AS 'TAMANIO'");
        parametros << tamanio;
    }
    select += QStringLiteral(" FROM ddjj WHERE ") + condicion();
    parametros += clave();
    generador.AgregarSeccionXml(raiz, QStringLiteral("DATOS-WEB"), select, parametros);
    return doc;
}

namespace {
// The declaration document as it is saved: the header's bytes up to the root's end tag, the
// records, and the end tag, read in that order.
class FlujoDocumento : public Empaquetado::Flujo {
public:
    // The header is copied, but the records are held by reference and must outlive the stream. The
    // text is cut at the last end tag: in 900 bytes with the 16-byte tag at 884, the first 884 go
    // before the records and the last 16 after them. Without that tag the stream cannot be built
    // and an exception is thrown.
    FlujoDocumento(const DocumentoXml& encabezado, RegistrosComprimidos& registros) : m_registros(registros) {
        const QByteArray todo = encabezado.bytes();
        const qsizetype donde = todo.lastIndexOf("</DDJJ-TOLVANES>");
        if (donde < 0)
            throw ErrorSalida(QStringLiteral("No se pudo escribir el documento XML."));
        m_antes = todo.left(donde);
        m_despues = todo.mid(donde);
    }
    // Has to equal what leer delivers in total. With 884 bytes before, 5000 of records and 16
    // after, it is 5900.
    qint64 tamanio() const override { return m_antes.size() + m_registros.tamanio() + m_despues.size(); }
    bool abrir() override {
        // Both positions go back to the start, so the same stream can be read again from its first
        // byte.
        m_parte = 0;
        m_leido = 0;
        return m_registros.abrir();
    }
    // Fills the buffer across the three parts: 0 is the header, 1 the records, 2 the end tag, and
    // 3 means finished. Asked for 1000 bytes with a header of 884, it copies those, moves to part
    // 1 and asks the records for the other 116. It returns fewer than n at the end, 0 once
    // everything was read, and -1 if the records fail.
    qint64 leer(char* datos, qint64 n) override {
        qint64 dado = 0;
        while (dado < n && m_parte < 3) {
            if (m_parte == 1) {
                const qint64 r = m_registros.leer(datos + dado, n - dado);
                if (r < 0)
                    return -1;
                // A short read does not end the records; 0 does, and the loop then goes on with
                // the end tag in the same call.
                if (r == 0)
                    ++m_parte;
                dado += r;
                continue;
            }
            const QByteArray& bytes = m_parte == 0 ? m_antes : m_despues;
            const qint64 parte = std::min(n - dado, bytes.size() - m_leido);
            std::memcpy(datos + dado, bytes.constData() + m_leido, size_t(parte));
            dado += parte;
            m_leido += parte;
            // m_leido serves both the header and the end tag, so it has to be back at 0 before the
            // latter begins.
            if (m_leido == bytes.size()) {
                ++m_parte;
                m_leido = 0;
            }
        }
        return dado;
    }

private:
    RegistrosComprimidos& m_registros;
    QByteArray m_antes;
    QByteArray m_despues;
    int m_parte = 0;
    qint64 m_leido = 0;
};
} // namespace

// If there are refusals, the exception carries the first one; a caller that wants them all calls
// preparar beforehand. The stream reads from m_registros, so this object must outlive it, and
// preparar must not run again while it is in use, since that replaces the records.
std::unique_ptr<Empaquetado::Flujo> ContenidoDDJJ::GenerarXmlTolvanes() {
    if (!m_preparado) {
        const QList<Rechazo> rechazos = preparar();
        if (!rechazos.isEmpty())
            throw ErrorSalida(rechazos.first().mensaje);
    }
    return std::make_unique<FlujoDocumento>(documento(QVariant()), *m_registros);
}

// The order of the calls is the order of the records in the document. REG_90 comes last because it
// reports the counts the others have left.
void ContenidoDDJJ::registros() {
    REG_01();
    REG_02(1);
    REG_02(2);
    REG_03();
    REG_04();
    REG_05();
    // Class 3 writes record 06, the addresses of the members that REG_05 has just written.
    REG_02(3);
    REG_07();
    REG_08();
    REG_09();
    REG_10();
    REG_11();
    REG_12();
    REG_90({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
}

// Needs no prepared records: the size comes from the caller, and the XML holds none of them.
DocumentoXml ContenidoDDJJ::GenerarXmlControl(qint64 tamanio) { return documento(QVariant(tamanio)); }

// Joins two tables into one record: the first signer stored for the agent and the agent's formal
// data.
void ContenidoDDJJ::REG_01() {
    Filas firmante(m_db,
                   QStringLiteral("SELECT Fir_ApelliyNombre, Fir_Caracter, Fir_TipoDocume, Fir_NroDocume, Fir_Email "
                                  "FROM DatosFirmante WHERE cuit = ? ORDER BY rowid LIMIT 1"),
                   {m_dj.cuit});
    // Without a signer the refusal is already said.
    if (!firmante.siguiente())
        return;
    Filas s(m_db,
            QStringLiteral("SELECT Naj_Codigo, Reg_Codigo, InscripcionIIBB, AltaImpuesto, Iva_Codigo "
                           "FROM DatosFormales WHERE Cuit = ? ORDER BY rowid"),
            {m_dj.cuit});
    // The values follow the record's layout and not the SELECT: after Naj_Codigo (0) come
    // AltaImpuesto (3) and Iva_Codigo (4), then Reg_Codigo (1) and InscripcionIIBB (2). An
    // original declaration is written as 1 and any other type as 2.
    while (s.siguiente())
        agregar(1, kRegistro01,
                {QStringLiteral("TOLVANES"), kVersionMayor, revision(), m_dj.cuit, m_razonSocial, s.valor(0),
                 s.valor(3), s.valor(4), s.valor(1), s.valor(2), m_dj.tipo == TipoDDJJ::Original ? 1 : 2,
                 m_dj.rectificativa, m_dj.anio, m_dj.periodo, firmante.valor(0), firmante.valor(1), firmante.valor(2),
                 firmante.valor(3), firmante.valor(4)},
                [] { return delAgente(De::Agente, QStringLiteral("del agente")); });
}

namespace {
// The columns of an address from t_Calle on, shared by records 02 and 06.
const char* const kColaDomicilio = "d.t_Calle, d.n_Numero, d.b_Sin_Numero, d.n_Ruta, d.t_Km, d.t_Torre, d.t_Piso, "
                                   "d.t_Depto, d.t_Manzana, d.n_Localidad, d.n_Partido, d.n_CPostal, d.n_TelPref, "
                                   "d.n_TelNro, d.n_FaxPref, d.n_FaxNro, d.t_EMail, d.t_Observacion";

// A null flag counts as false and gives N.
QString sinNumero(const QVariant& v) { return !nulo(v) && v.toBool() ? QStringLiteral("S") : QStringLiteral("N"); }
} // namespace

// Classes 1 and 2 are the agent's fiscal and market addresses and give record 02; class 3 is the
// members' addresses and gives record 06.
void ContenidoDDJJ::REG_02(int clase) {
    if (clase == 3) {
        // The join leaves out addresses whose member is no longer in Integrantes, so record 06
        // does not name a member without a record 05.
        Filas s(m_db,
                QStringLiteral("SELECT d.Int_Cuit, %1 FROM Domicilio d INNER JOIN Integrantes i "
                               "ON i.Int_Cuit = d.Int_Cuit AND i.Cuit = d.Cuit "
                               "WHERE d.Cuit = ? AND d.n_TipoDom = 3 ORDER BY d.rowid")
                    .arg(QLatin1String(kColaDomicilio)),
                {m_dj.cuit});
        while (s.siguiente()) {
            // Column 0 is the one placed before the shared list, so v(0) is t_Calle, v(2) is
            // b_Sin_Numero and v(17) is t_Observacion. Adding a column to the list shifts these
            // numbers in both branches.
            auto v = [&](int i) { return s.valor(1 + i); };
            agregar(6, kRegistro06,
                    {QStringLiteral("05"),
                     s.valor(0),
                     v(0),
                     v(1),
                     sinNumero(v(2)),
                     v(3),
                     v(4),
                     v(5),
                     v(6),
                     v(7),
                     v(8),
                     v(9),
                     v(10),
                     v(11),
                     v(12),
                     v(13),
                     v(14),
                     v(15),
                     v(16),
                     v(17)},
                    [&] { return deOperador(De::Integrante, {}, s.valor(0)); });
        }
        return;
    }
    // The agent's CUIT is bound twice because its own addresses are stored with Int_Cuit equal to
    // Cuit; that keeps the members' addresses out.
    Filas s(m_db,
            QStringLiteral("SELECT d.n_TipoDom, %1 FROM Domicilio d WHERE d.Cuit = ? AND d.Int_Cuit = ? "
                           "AND d.n_TipoDom = ? ORDER BY d.rowid")
                .arg(QLatin1String(kColaDomicilio)),
            {m_dj.cuit, m_dj.cuit, clase});
    while (s.siguiente()) {
        auto v = [&](int i) { return s.valor(1 + i); };
        agregar(2, kRegistro02,
                {s.valor(0), v(0), v(1), sinNumero(v(2)), v(3), v(4), v(5), v(6), v(7), v(8), v(9), v(10), v(11), v(12),
                 v(13), v(14), v(15), v(16), v(17)},
                [clase] {
                    return clase == 1
                               ? delAgente(De::DomicilioFiscal, QStringLiteral("del domicilio fiscal del agente"))
                               : delAgente(De::DomicilioMercado,
                                           QStringLiteral("del domicilio del agente en el mercado"));
                });
    }
}

void ContenidoDDJJ::REG_03() {
    // This query goes to the host's database, where the CUIT is compared in its formatted form,
    // unlike the plain one bound in the other queries.
    Filas s(m_anfitrion,
            QStringLiteral("SELECT d.calle, d.nro, d.sector, d.torre, d.piso, d.dtoOfLoc, d.manzana, d.barrio, "
                           "d.tipobarrio, d.localidad, d.partido, d.CodProv, d.CodPostal "
                           "FROM DOMICILIO d INNER JOIN Contribs c ON d.ncontrib = c.nContrib "
                           "WHERE d.domFiscal <> 0 AND c.cuit = ? ORDER BY d.rowid"),
            {formatoCuit(m_dj.cuit)});
    while (s.siguiente())
        agregar(3, kRegistro03,
                {s.valor(0), s.valor(1), s.valor(2), s.valor(3), s.valor(4), s.valor(5), s.valor(6), s.valor(7),
                 s.valor(8), s.valor(9), s.valor(10), s.valor(11), s.valor(12)},
                [] {
                    return delAgente(De::Anfitrion,
                                     QStringLiteral("del domicilio fiscal que registra el sistema anfitrión"));
                });
}

void ContenidoDDJJ::REG_04() {
    // The record carries Act_Codigo_XML and not the code stored with the activity. An activity
    // whose code is absent from TipoActividad is dropped by the join.
    Filas s(m_db,
            QStringLiteral("SELECT a.codNaiib, t.Act_Codigo_XML FROM DatosFormales_Naiib_Sec a "
                           "INNER JOIN TipoActividad t ON t.Act_Codigo = a.Act_Codigo "
                           "WHERE a.Cuit = ? ORDER BY t.Act_Codigo_XML, a.codNaiib"),
            {m_dj.cuit});
    while (s.siguiente())
        agregar(4, kRegistro04, {s.valor(0), s.valor(1)},
                [] { return delAgente(De::ActividadAgente, QStringLiteral("de una actividad del agente")); });
}

void ContenidoDDJJ::REG_05() {
    // The members come in the order they were stored. The fixed 05 before the CUIT is the same
    // first value that record 06 takes.
    Filas s(m_db,
            QStringLiteral("SELECT Int_Cuit, Int_Nombre, Int_DNI, Int_Sexo, Eci_Codigo, Car_Codigo "
                           "FROM Integrantes WHERE Cuit = ? ORDER BY rowid"),
            {m_dj.cuit});
    while (s.siguiente())
        agregar(5, kRegistro05,
                {QStringLiteral("05"), s.valor(0), s.valor(1), s.valor(2), s.valor(3), s.valor(4), s.valor(5)},
                [&] { return deOperador(De::Integrante, {}, s.valor(0)); });
}

void ContenidoDDJJ::REG_07() {
    // Sorting by CUIT makes the output independent of the order of entry, and puts operators in
    // the same order as in records 08 to 12.
    Filas s(m_db,
            QStringLiteral("SELECT Ope_Cuit, Ope_RazonSocial, Ope_Nro_ConvMult, Ope_TelPref, Ope_TelNro, "
                           "Est_Codigo, Fic_Codigo, Com_TotalVendidoCF FROM DatosOperadores WHERE %1 "
                           "ORDER BY Ope_Cuit")
                .arg(condicion()),
            clave());
    while (s.siguiente())
        agregar(7, kRegistro07,
                {s.valor(0), s.valor(1), s.valor(2), s.valor(3), s.valor(4), s.valor(5), s.valor(6), s.valor(7)},
                [&] { return deOperador(De::Operador, s.valor(0)); });
}

void ContenidoDDJJ::REG_08() {
    // The alias goes into the condition too, so that the key columns are taken from the activities
    // and not from the joined table.
    Filas s(m_db,
            QStringLiteral("SELECT a.Ope_Cuit, a.codNaiib, t.Act_Codigo_XML FROM DatosOperadores_Naiib_Sec a "
                           "INNER JOIN TipoActividad t ON t.Act_Codigo = a.Act_Codigo WHERE %1 "
                           "ORDER BY a.Ope_Cuit, t.Act_Codigo_XML, a.codNaiib")
                .arg(condicion(QStringLiteral("a"))),
            clave());
    while (s.siguiente())
        agregar(8, kRegistro08, {s.valor(0), s.valor(1), s.valor(2)},
                [&] { return deOperador(De::ActividadOperador, s.valor(0)); });
}

void ContenidoDDJJ::REG_09() {
    Filas s(m_db,
            QStringLiteral("SELECT Ope_Cuit, Pue_Nave, Pue_Puesto FROM DatosOperadores_UbicacionDelPuesto "
                           "WHERE %1 ORDER BY Ope_Cuit, Pue_Codigo")
                .arg(condicion()),
            clave());
    // The number runs through the whole declaration and does not restart with the operator: two
    // stalls of the first and one of the second are 1, 2 and 3. A refused row uses up its number
    // as well.
    int secuencia = 0;
    while (s.siguiente())
        agregar(9, kRegistro09, {s.valor(0), ++secuencia, s.valor(1), s.valor(2)},
                [&] { return deOperador(De::PuestoOperador, s.valor(0)); });
}

void ContenidoDDJJ::REG_10() { contraparte(10, kRegistro10); }

void ContenidoDDJJ::REG_11() { contraparte(11, kRegistro11); }

// Sellers (10) and buyers (11) share one layout: operator, CUIT, operations and total.
void ContenidoDDJJ::contraparte(int tipo, const Disenio& disenio) {
    // The names of fields 1 to 3 in the layout are also the column names of the query, so renaming
    // one there changes the SQL. Column i has to be field i, because the short way below pairs
    // them by index.
    const QString tabla = tipo == 10 ? QStringLiteral("DatosVendedores") : QStringLiteral("DatosCompradores");
    Filas s(m_db,
            QStringLiteral("SELECT Ope_Cuit, %1, %2, %3 FROM %4 WHERE %5 ORDER BY Ope_Cuit, %1")
                .arg(QLatin1String(disenio.campos[1].nombre), QLatin1String(disenio.campos[2].nombre),
                     QLatin1String(disenio.campos[3].nombre), tabla, condicion()),
            clave());
    std::string rapido;
    while (s.siguiente()) {
        // Nearly every row takes the short way: its fields straight as bytes.
        rapido.assign(disenio.tipo);
        // The first value that cannot be written this way stops the loop. The row then starts over
        // in the general agregar, which is the one that can refuse it.
        bool corto = true;
        for (std::size_t i = 0; corto && i < disenio.campos.size(); ++i)
            corto = s.numero(int(i), disenio.campos[i], rapido);
        if (corto) {
            // In a check the row is just counted, which spares building a string that would be
            // thrown away.
            if (m_registros)
                agregar(tipo, QString::fromLatin1(rapido.data(), qsizetype(rapido.size())));
            else
                ++m_contadores[tipo];
            continue;
        }
        // The two CUITs are read once, for the record and for the place of a refusal.
        const QVariant operador = s.valor(0), otro = s.valor(1);
        agregar(tipo, disenio, {operador, otro, s.valor(2), s.valor(3)},
                [&] { return deOperador(tipo == 10 ? De::Vendedor : De::Comprador, operador, otro); });
    }
}

// A refusal names the goods by their description, column 2, because that is what describir puts
// between the quotation marks.
void ContenidoDDJJ::REG_12() {
    Filas s(m_db,
            QStringLiteral("SELECT Ope_Cuit, Mer_Codigo, Mer_Descripcion, Mer_MedidaDescripcion, "
                           "Mer_MedidaValorUnitario, Mer_ExistenciaInicial, Mer_ExistenciaFinal, "
                           "Mer_PeriodoCompras, Mer_PeriodoVentas FROM DatosMercaderias "
                           "WHERE %1 ORDER BY Ope_Cuit, Mer_Codigo")
                .arg(condicion()),
            clave());
    while (s.siguiente())
        agregar(12, kRegistro12,
                {s.valor(0), s.valor(1), s.valor(2), s.valor(3), s.valor(4), s.valor(5), s.valor(6), s.valor(7),
                 s.valor(8)},
                [&] { return deOperador(De::Mercaderia, s.valor(0), s.valor(2)); });
}

// Writes one record for each type given, with its count, even when that is 0: three operators give
// type 7 with 3. These records go straight to m_registros and do not pass through agregar, so they
// leave the counters alone; in a check none is written.
void ContenidoDDJJ::REG_90(std::initializer_list<int> tipos) {
    for (int tipo : tipos) {
        QList<int> fuera;
        // Counts are not records of their own kind, and always fit.
        if (m_registros)
            m_registros->agregar("DATOS", RegistroSAD::escribir(kRegistro90, {tipo, m_contadores[tipo]}, &fuera));
    }
}

/*
 * Fills one XML section from a select: each column becomes a child element or an attribute of the
 * section's element. The column alias carries both the name and, after a slash, the format. For
 * each value, textoValor makes a text in the regional notation, InterpretarAlias splits the alias,
 * and FormatearValorXml gives the text its final shape. esNumero, also in the regional notation,
 * steers the last two, so textoValor has to write numbers in a form that esNumero accepts.
 */
#include "GeneradorXML.h"

#include "DocumentoXml.h"
#include "ErrorSalida.h"
#include "Redondeo.h"
#include "common/Regional.h"
#include "db/ConexionBD.h"
#include "db/Recordset.h"
#include "db/UtilesBD.h"

#include <QDateTime>
#include <cmath>

namespace {
const QString kFecha = QStringLiteral("YYYYMMDD");
const QString kCuit = QStringLiteral("CUIT");
const QString kCData = QStringLiteral("CDATA");

// The format is recognised by the last character of the alias, so a closing quote or bracket left
// in place would hide it: "[Total/C]" has to become "Total/C".
QString sinComillas(const QString& nombre) {
    // The engine hands the alias over without its quotes; a quoted name is accepted as well.
    if (nombre.size() >= 2) {
        const QChar a = nombre.front(), z = nombre.back();
        if ((a == QLatin1Char('\'') && z == QLatin1Char('\'')) || (a == QLatin1Char('"') && z == QLatin1Char('"')) ||
            (a == QLatin1Char('[') && z == QLatin1Char(']')))
            return nombre.mid(1, nombre.size() - 2);
    }
    return nombre;
}

} // namespace

// Letters up to U+00FF whose capital lies beyond it stay as they are: ñ becomes Ñ, but ÿ does not
// become U+0178. This keeps a Latin-1 text within Latin-1.
QString GeneradorXML::mayusculas(const QString& texto) {
    QString salida = texto;
    for (QChar& c : salida) {
        const QChar m = c.toUpper();
        if (m.unicode() <= 0xFF || c.unicode() > 0xFF)
            c = m;
    }
    return salida;
}

// Accepts a sign in first place only, one decimal separator, and thousands separators before it,
// without checking their grouping. With a decimal comma, "1.234,50" passes, while "1,2,3", "5-"
// and a lone "-" do not. At least one ASCII digit is required, so an empty text is not a number.
bool GeneradorXML::esNumero(const QString& texto) {
    const QString t = texto.trimmed();
    const QChar decimal = Regional::ajustes().decimal, miles = Regional::ajustes().miles;
    bool digito = false, separador = false;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            digito = true;
        } else if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && i == 0) {
        } else if (c == decimal) {
            if (separador)
                return false;
            separador = true;
        } else if (c == miles && !separador) {
        } else {
            return false;
        }
    }
    return digito;
}

bool GeneradorXML::esFecha(const QString& texto) { return Regional::leerFecha(texto).isValid(); }

// Numbers lose their sign here, and a Null becomes "0", which later steps treat as a number.
QString GeneradorXML::textoValor(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull())
        return QStringLiteral("0");
    switch (valor.typeId()) {
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return QString::number(std::llabs(valor.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return QString::number(valor.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        // 1250.5 starts as "1250.5000000000" and is trimmed to "1250.5". For 100 the loop removes
        // the decimals and then the point, and stops there because no point is left; without the
        // contains test it would go on to eat the zeros of 100.
        QString t = QString::number(std::fabs(valor.toDouble()), 'f', 10);
        while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
            t.chop(1);
        return t.replace(QLatin1Char('.'), Regional::ajustes().decimal);
    }
    case QMetaType::QDate:
        return Regional::fecha(valor.toDate());
    case QMetaType::QDateTime: {
        const QDateTime m = valor.toDateTime();
        QString t = Regional::fecha(m.date());
        if (m.time() != QTime(0, 0))
            t += m.time().toString(QStringLiteral(" HH:mm:ss"));
        return t;
    }
    default: {
        QString t = valor.toString();
        if (t.startsWith(QLatin1Char('-')) && esNumero(t))
            t.remove(0, 1);
        return t;
    }
    }
}

// A final slash means a date, /C a CUIT, /X a CDATA section, and /LnDm a number of n digits, m of
// them decimals. These endings are tested in that order, and an alias with a slash that fits none
// of them throws ErrorSalida.
QString GeneradorXML::InterpretarAlias(const QString& columna, const QVariant& valor, QString& formato) {
    const QString alias = columna.trimmed().isEmpty() ? columna : sinComillas(columna);
    if (!alias.contains(QLatin1Char('/'))) {
        formato.clear();
        return alias;
    }
    if (alias.endsWith(QLatin1Char('/'))) {
        formato = kFecha;
        return alias.chopped(1);
    }
    if (alias.endsWith(QLatin1Char('C'))) {
        formato = kCuit;
        return alias.chopped(2);
    }
    if (alias.endsWith(QLatin1Char('X'))) {
        formato = kCData;
        return alias.chopped(2);
    }
    const int barra = alias.lastIndexOf(QLatin1Char('/'));
    const QString nombre = alias.left(barra);
    const QString forma = alias.mid(barra + 1);
    // For "Total/L8D2", forma is "L8D2", d is 2, n is 8 and m is 2. A number then gets the format
    // "000000.00": six whole places and two decimals.
    const int d = forma.indexOf(QLatin1Char('D'), 1);
    bool okN = false, okM = false;
    const int n = d > 0 && forma.startsWith(QLatin1Char('L')) ? forma.mid(1, d - 1).toInt(&okN) : 0;
    const int m = d > 0 ? forma.mid(d + 1).toInt(&okM) : 0;
    if (!okN || !okM || n <= 0 || m < 0 || m > n)
        throw ErrorSalida(QStringLiteral("El formato de la columna «%1» no es válido.").arg(alias));
    // A Null takes n zeros with no point, so it fills the same width as a number would. A text
    // that is not a number leaves formato as the caller set it.
    const bool nulo = !valor.isValid() || valor.isNull();
    if (nulo) {
        formato = QString(n, QLatin1Char('0'));
    } else if (esNumero(textoValor(valor))) {
        formato = QString(n - m, QLatin1Char('0'));
        if (m > 0)
            formato += QLatin1Char('.') + QString(m, QLatin1Char('0'));
    }
    return nombre;
}

// Text that is not a number changes only under the CUIT and date formats; any other is returned as
// it came.
QString GeneradorXML::FormatearValorXml(const QString& valor, const QString& formato) {
    if (!esNumero(valor)) {
        if (formato == kCuit)
            return soloDigitos(valor);
        if (formato == kFecha && esFecha(valor))
            return Regional::leerFecha(valor).toString(QStringLiteral("yyyyMMdd"));
        return valor;
    }
    const double numero = Regional::leerNumero(valor);
    QString r;
    const int punto = formato.indexOf(QLatin1Char('.'));
    // A number in a date column, such as the "0" that stands for a Null, is written as an empty
    // date of eight zeros.
    if (formato == kFecha) {
        r = QStringLiteral("00000000");
    } else if (punto >= 0) {
        // The point is implied, not written: 1250.5 under "000000.00" gives the digits 125050,
        // split into 1250 and 50, and ends as "00125050". rightJustified does not cut, so a number
        // with more whole digits than the format widens the field.
        const int decimales = int(formato.mid(punto + 1).count(QLatin1Char('0')));
        const int enteros = int(formato.left(punto).count(QLatin1Char('0')));
        const QString d = Redondeo::digitos(numero, decimales);
        r = d.left(d.size() - decimales).rightJustified(enteros, QLatin1Char('0')) + d.right(decimales);
    } else if (formato == QLatin1String("00")) {
        r = Redondeo::digitos(numero, 0).rightJustified(2, QLatin1Char('0'));
    } else if (formato.isEmpty()) {
        r = valor;
    } else {
        r = Redondeo::parteEntera(numero);
    }
    if (formato != kCData) {
        // The length of the format is the minimum width, less one for its point. That also holds
        // for the word CUIT, which pads a number to four places; CDATA is left out so that its
        // five letters do not count as a width.
        const int posiciones = int(formato.size()) - (punto >= 0 ? 1 : 0);
        r = r.rightJustified(posiciones, QLatin1Char('0'));
    }
    return r;
}

void GeneradorXML::AgregarSeccionXml(xmlNode* padre, const QString& seccion, const QString& select,
                                     const QVariantList& parametros) {
    // Added before the select is looked at, so a section without a select, or without rows, still
    // appears as an empty element.
    xmlNode* elemento = DocumentoXml::agregarElemento(padre, seccion);
    if (select.trimmed().isEmpty())
        return;
    if (!m_conexion)
        throw ErrorSalida(QStringLiteral("No hay conexión para leer la sección %1.").arg(seccion));
    auto rs = m_conexion->AbrirRecordset(select, parametros, ConexionBD::TipoRecordset::Instantanea);
    // Every row writes into the same element; no element is made per row.
    for (rs->MoveFirst(); !rs->AlFinal(); rs->MoveNext()) {
        for (int i = 0; i < rs->CantidadCampos(); ++i) {
            const QVariant valor = rs->Valor(i);
            QString formato = QStringLiteral("0");
            const QString hijo = InterpretarAlias(rs->NombreCampo(i), valor, formato);
            const QString texto = FormatearValorXml(textoValor(valor), formato);
            // Numbers and dates are written exactly as formatted. Other text is put in capitals
            // and, in child elements, trimmed.
            const bool literal = esNumero(texto) || esFecha(texto);
            // An alias such as "attNombre" sets the attribute "Nombre" on the section's own
            // element instead of adding a child.
            if (hijo.startsWith(QLatin1String("att"))) {
                DocumentoXml::fijarAtributo(elemento, hijo.mid(3), literal ? texto : mayusculas(texto));
                continue;
            }
            xmlNode* nodo = DocumentoXml::agregarElemento(elemento, hijo);
            if (literal) {
                DocumentoXml::agregarTexto(nodo, texto);
            } else {
                const QString t = mayusculas(texto).trimmed();
                // The child already exists at this point, so a blank text leaves it in place,
                // empty.
                if (t.isEmpty())
                    continue;
                // Reached only by text that is neither number nor date, so a number in a /X column
                // goes in as plain text.
                if (formato == kCData)
                    DocumentoXml::agregarCData(nodo, t);
                else
                    DocumentoXml::agregarTexto(nodo, t);
            }
        }
    }
}

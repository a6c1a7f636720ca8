/*
 * Turns values into the fixed-width records of the declaration, driven by tables that give the
 * kind and width of each field. escribir walks a table and the values in step, has cadenaSAD
 * format them, and refuses the whole record if a field comes out with the wrong length.
 * numeroCrudo writes a numeric field straight from an SQLite row, or returns false and leaves the
 * output untouched when the value needs the other path. The two paths must give the same digits
 * for the same value, so a change to a number rule has to be made in both.
 */
#include "RegistroSAD.h"

#include "GeneradorXML.h"
#include "Redondeo.h"
#include "db/Fechas.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <array>
#include <sqlite3.h>
#include <string_view>

namespace RegistroSAD {

namespace {

constexpr Clase T = Clase::Texto;
constexpr Clase N = Clase::Numero;
constexpr Clase F = Clase::Fecha;

// Joins two tables at compile time, the fields of a first, so the shared address is written once.
// t_Calle lands at index 1 in k02 and at index 2 in k06.
template <std::size_t A, std::size_t B>
constexpr std::array<Campo, A + B> unir(const std::array<Campo, A>& a, const std::array<Campo, B>& b) {
    std::array<Campo, A + B> todo{};
    for (std::size_t i = 0; i < A; ++i)
        todo[i] = a[i];
    for (std::size_t i = 0; i < B; ++i)
        todo[A + i] = b[i];
    return todo;
}

// Row order is both the layout of the record and the order in which escribir takes the values, so
// inserting or moving a row calls for the same change wherever those values are passed. The two
// positions of the type are not in the table: these widths add up to 245 and the record is 247
// long.
constexpr std::array<Campo, 19> k01{{{"el aplicativo", T, 8},
                                     {"la versión", N, 5},
                                     {"la revisión", N, 3},
                                     {"la C.U.I.T.", N, 11},
                                     {"la razón social", T, 80},
                                     {"Naj_Codigo", N, 2},
                                     {"AltaImpuesto", F, 8},
                                     {"Iva_Codigo", N, 1},
                                     {"Reg_Codigo", N, 1},
                                     {"InscripcionIIBB", N, 10},
                                     {"el tipo de declaración", N, 1},
                                     {"Dj_NroRectif", N, 2},
                                     {"Dj_Anio", N, 4},
                                     {"Dj_Periodo", N, 2},
                                     {"Fir_ApelliyNombre", T, 30},
                                     {"Fir_Caracter", T, 15},
                                     {"Fir_TipoDocume", N, 1},
                                     {"Fir_NroDocume", T, 11},
                                     {"Fir_Email", T, 50}}};

// An address from t_Calle on, the same in records 02 and 06; b_Sin_Numero is written "S" or "N".
constexpr std::array<Campo, 18> kDomicilio{{{"t_Calle", T, 40},
                                            {"n_Numero", N, 5},
                                            {"b_Sin_Numero", T, 1},
                                            {"n_Ruta", T, 6},
                                            {"t_Km", T, 6},
                                            {"t_Torre", T, 3},
                                            {"t_Piso", T, 3},
                                            {"t_Depto", T, 4},
                                            {"t_Manzana", T, 3},
                                            {"n_Localidad", N, 5},
                                            {"n_Partido", N, 4},
                                            {"n_CPostal", N, 8},
                                            {"n_TelPref", T, 5},
                                            {"n_TelNro", T, 10},
                                            {"n_FaxPref", T, 5},
                                            {"n_FaxNro", T, 10},
                                            {"t_EMail", T, 40},
                                            {"t_Observacion", T, 60}}};

constexpr auto k02 = unir(std::array<Campo, 1>{{{"n_TipoDom", N, 1}}}, kDomicilio);
constexpr auto k06 = unir(std::array<Campo, 2>{{{"la clase de integrante", T, 2}, {"Int_Cuit", N, 11}}}, kDomicilio);

constexpr std::array<Campo, 13> k03{{{"calle", T, 20},
                                     {"nro", T, 6},
                                     {"sector", T, 5},
                                     {"torre", T, 5},
                                     {"piso", T, 5},
                                     {"dtoOfLoc", T, 5},
                                     {"manzana", T, 5},
                                     {"barrio", T, 20},
                                     {"tipobarrio", T, 1},
                                     {"localidad", T, 15},
                                     {"partido", T, 50},
                                     {"CodProv", N, 2},
                                     {"CodPostal", T, 8}}};

// codNaiib is text, so zeros on its left survive and a short code is filled on the right: "01111"
// becomes "01111 ", where a numeric field of 6 would give "001111".
constexpr std::array<Campo, 2> k04{{{"codNaiib", T, 6}, {"Act_Codigo_XML", T, 1}}};

constexpr std::array<Campo, 7> k05{{{"la clase de integrante", T, 2},
                                    {"Int_Cuit", N, 11},
                                    {"Int_Nombre", T, 50},
                                    {"Int_DNI", N, 8},
                                    {"Int_Sexo", T, 1},
                                    {"Eci_Codigo", N, 1},
                                    {"Car_Codigo", N, 2}}};

// An amount declared 6, 2 takes eight positions and has no separator: 1234.5 is written
// "00123450", and 999999.99 is the largest that fits.
constexpr std::array<Campo, 8> k07{{{"Ope_Cuit", N, 11},
                                    {"Ope_RazonSocial", T, 50},
                                    {"Ope_Nro_ConvMult", T, 10},
                                    {"Ope_TelPref", N, 5},
                                    {"Ope_TelNro", N, 10},
                                    {"Est_Codigo", N, 1},
                                    {"Fic_Codigo", N, 1},
                                    {"Com_TotalVendidoCF", N, 6, 2}}};

constexpr std::array<Campo, 3> k08{{{"Ope_Cuit", N, 11}, {"codNaiib", T, 6}, {"Act_Codigo_XML", T, 1}}};

constexpr std::array<Campo, 4> k09{
    {{"Ope_Cuit", N, 11}, {"el número de puesto", N, 7}, {"Pue_Nave", T, 50}, {"Pue_Puesto", T, 50}}};

constexpr std::array<Campo, 4> k10{
    {{"Ope_Cuit", N, 11}, {"Ven_Cuit", N, 11}, {"Ven_CantOperaciones", N, 6, 2}, {"Ven_TotalComprado", N, 6, 2}}};

constexpr std::array<Campo, 4> k11{
    {{"Ope_Cuit", N, 11}, {"Com_Cuit", N, 11}, {"Com_CantOperaciones", N, 6, 2}, {"Com_TotalVendido", N, 6, 2}}};

constexpr std::array<Campo, 9> k12{{{"Ope_Cuit", N, 11},
                                    {"Mer_Codigo", T, 15},
                                    {"Mer_Descripcion", T, 30},
                                    {"Mer_MedidaDescripcion", T, 30},
                                    {"Mer_MedidaValorUnitario", N, 6, 2},
                                    {"Mer_ExistenciaInicial", N, 6, 2},
                                    {"Mer_ExistenciaFinal", N, 6, 2},
                                    {"Mer_PeriodoCompras", N, 6, 2},
                                    {"Mer_PeriodoVentas", N, 6, 2}}};

// The fine: named by the fines screen's controls; the file number is five numbers and "00".
constexpr std::array<Campo, 10> k13{{{"cboTipoMulta", N, 1},
                                     {"txtFechaPago", F, 8},
                                     {"txtNroRes", N, 8},
                                     {"txtNroExp1", N, 5},
                                     {"txtNroExp2", N, 1},
                                     {"txtNroExp3", N, 7},
                                     {"txtNroExp4", N, 4},
                                     {"txtNroExp5", N, 4},
                                     {"el cierre del expediente", T, 2},
                                     {"txtTotalImp", N, 8}}};

constexpr std::array<Campo, 2> k90{{{"el tipo de registro", N, 2}, {"la cantidad de registros", N, 7}}};

// Control characters are replaced one for one, so the length stays the same: a carriage return and
// a line feed become two blanks.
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

// The digits of a whole number: its absolute value, then the decimals' zeros.
std::string digitosEntero(qint64 valor, int decimales) {
    // Negating as unsigned avoids the overflow of the lowest qint64, whose absolute value has no
    // signed form. With two decimals, -25 gives "25" and then "2500".
    std::string d = std::to_string(valor < 0 ? 0 - quint64(valor) : quint64(valor));
    d.append(std::size_t(decimales), '0');
    return d;
}

// CUITs and codes kept as text: their digits as they are (without the zeros on their left, keeping
// one), then the decimals' zeros; empty when the text is not all digits.
std::string digitosTexto(std::string_view texto, int decimales) {
    if (texto.empty() || texto.find_first_not_of("0123456789") != std::string_view::npos)
        return {};
    // In a text of zeros the search finds nothing and min falls back on the last position, so
    // "000" keeps "0". "0012" with two decimals gives "1200".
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
        // A text of plain digits never passes through a double, so a long code keeps all its
        // digits. Other text, such as "12.5", gives an empty result here and is parsed and rounded
        // below, to "1250" with two decimals.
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
    // Both helpers keep the length, so the padding is measured on the final text. leftJustified
    // pads but does not cut: a text longer than ancho goes out whole, and escribir notices it by
    // its size.
    return GeneradorXML::mayusculas(enBlanco(valor.toString())).leftJustified(ancho, QLatin1Char(' '));
}

QString campoNumero(const QVariant& valor, int ancho, int decimales) {
    const QString d = digitosNumero(valor, decimales);
    // The integer digits already fill the field or overflow it, so there is nothing to pad. In a
    // 6, 2 field 1000000 gives nine digits against eight and is returned uncut; 25 gives "2500"
    // and gets four zeros below.
    if (d.size() - decimales >= ancho)
        return d;
    return QString(ancho + decimales - d.size(), QLatin1Char('0')) + d;
}

QString campoFecha(const QVariant& valor, int ancho) {
    // A value with no valid day still fills the field: 15/02/2004 is "20040215", a missing date
    // "00000000".
    const QDate dia = Fechas::dia(valor);
    return dia.isValid() ? dia.toString(QStringLiteral("yyyyMMdd")).rightJustified(ancho, QLatin1Char('0'))
                         : QString(ancho, QLatin1Char('0'));
}

} // namespace

// The extern declarations in the header give these constants external linkage; a const at
// namespace scope would otherwise stay local to its source file. Each holds only a view of its
// table, which therefore has to live as long as the program does.
const Disenio kRegistro01{"01", k01};
const Disenio kRegistro02{"02", k02};
const Disenio kRegistro03{"03", k03};
const Disenio kRegistro04{"04", k04};
const Disenio kRegistro05{"05", k05};
const Disenio kRegistro06{"06", k06};
const Disenio kRegistro07{"07", k07};
const Disenio kRegistro08{"08", k08};
const Disenio kRegistro09{"09", k09};
const Disenio kRegistro10{"10", k10};
const Disenio kRegistro11{"11", k11};
const Disenio kRegistro12{"12", k12};
const Disenio kRegistro13{"13", k13};
const Disenio kRegistro90{"90", k90};

// desde with the number of fields gives the position just after the last one, and counting from 1
// the length is one less. Record 04 has fields of 6 and 1: desde(2) is 3 + 7 = 10, so the length
// is 9.
int Disenio::largo() const { return desde(int(campos.size())) - 1; }

int Disenio::desde(int i) const {
    int posicion = 3;
    for (int k = 0; k < i; ++k)
        posicion += campos[std::size_t(k)].largo();
    return posicion;
}

QString cadenaSAD(const QVariant& valor, Clase clase, int ancho, int decimales) {
    switch (clase) {
    case Clase::Texto:
        return campoTexto(valor, ancho);
    case Clase::Numero:
        return campoNumero(valor, ancho, decimales);
    case Clase::Fecha:
        return campoFecha(valor, ancho);
    }
    return {};
}

QString cadenaSAD(const QVariant& valor, const QString& tipo, int ancho, int decimales) {
    if (tipo.compare(QLatin1String("TEXTO"), Qt::CaseInsensitive) == 0)
        return cadenaSAD(valor, Clase::Texto, ancho, decimales);
    if (tipo.compare(QLatin1String("NUMERO"), Qt::CaseInsensitive) == 0)
        return cadenaSAD(valor, Clase::Numero, ancho, decimales);
    if (tipo.compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0)
        return cadenaSAD(valor, Clase::Fecha, ancho, decimales);
    return nulo(valor) ? QString() : valor.toString();
}

QString escribir(const Disenio& disenio, std::initializer_list<QVariant> valores, QList<int>* fueraDeMedida) {
    // Values and fields are matched by position alone. The assert works only in builds that enable
    // it, so the caller must pass exactly one value for each field.
    Q_ASSERT(valores.size() == disenio.campos.size());
    QString registro;
    registro.reserve(disenio.largo());
    registro = QLatin1String(disenio.tipo);
    int i = 0;
    bool cabe = true;
    for (const QVariant& valor : valores) {
        const Campo& campo = disenio.campos[std::size_t(i)];
        const QString texto = cadenaSAD(valor, campo.clase, campo.ancho, campo.decimales);
        // The loop goes on after a misfit so that one call reports all the fields that do not fit.
        // Positions are added to the list without clearing it, and a null pointer just means that
        // the caller does not want them.
        if (texto.size() != campo.largo()) {
            cabe = false;
            if (fueraDeMedida)
                fueraDeMedida->append(i);
        }
        registro += texto;
        ++i;
    }
    return cabe ? registro : QString();
}

// Reads the current row of st, so the last step must have returned a row. NULL and blobs end in
// the default case and are left to the checked way.
bool numeroCrudo(sqlite3_stmt* st, int i, TipoCampo tipo, const Campo& campo, std::string& salida) {
    if (campo.clase != Clase::Numero)
        return false;
    std::string d;
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_TEXT:
        // A column declared Fecha goes the checked way even when its text is all digits.
        if (tipo == TipoCampo::Fecha)
            return false;
        d = digitosTexto(std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                          std::size_t(sqlite3_column_bytes(st, i))),
                         campo.decimales);
        // Text with a sign, a point or a blank comes back empty from digitosTexto; the checked way
        // can still read "12.5" as a decimal.
        if (d.empty())
            return false;
        break;
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(st, i);
        if (tipo == TipoCampo::Booleano)
            return false;
        // A whole number in a Doble column passes through a double, like the SQLITE_FLOAT case; in
        // other columns it keeps all its 64 bits.
        d = tipo == TipoCampo::Doble ? Redondeo::digitosTexto(double(v), campo.decimales)
                                     : digitosEntero(v, campo.decimales);
        break;
    }
    case SQLITE_FLOAT:
        d = Redondeo::digitosTexto(sqlite3_column_double(st, i), campo.decimales);
        break;
    default:
        return false;
    }
    const std::size_t largo = std::size_t(campo.largo());
    // Nothing has been appended yet, so after a false the caller can still write this field the
    // other way into the same text.
    if (d.size() > largo)
        return false;
    salida.append(largo - d.size(), '0');
    salida.append(d);
    return true;
}

} // namespace RegistroSAD

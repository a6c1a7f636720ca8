/*
 * Writes the SQL around a declaration: the three stored queries, the links to the reference
 * tables, the conditions that pick one declaration or one record, and the deletion of a
 * declaration. consultas() builds its list once, from datosFormales and operadores, and serves
 * creoConsultas as well as the creation of the file. condicionDDJJ and condicionRegistro write
 * values into the text, while condicionClaveDDJJ leaves question marks that valoresClaveDDJJ
 * fills. creoConsultas and eliminoDeclaracion turn an ErrorBD into false and a text; vinculoTablas
 * lets it pass to the caller.
 */
#include "Bases.h"

#include "ConexionBD.h"
#include "Esquema.h"
#include "Recordset.h"
#include "Transaccion.h"

#include <QDateTime>

namespace Bases {

const QStringList& tablasReferencia() {
    // Filled on the first call and kept, so the reference returned stays valid for the whole run.
    static const QStringList tablas = [] {
        QStringList nombres;
        for (const Esquema::TablaReferencia& t : Esquema::tablasReferencia())
            nombres << t.nombre;
        return nombres;
    }();
    return tablas;
}

namespace {
QString cuitFormateado(const QString& columna) {
    // An SQL expression, not a value. SQLite counts characters from 1, so 20123456789 comes out as
    // 20-12345678-9.
    return QStringLiteral("substr(%1,1,2) || '-' || substr(%1,3,8) || '-' || substr(%1,11,1)").arg(columna);
}

const char* const kColumnasDomicilio[] = {
    "n_TipoDom",   "b_Empresa", "t_Calle",   "n_Numero",  "b_Sin_Numero", "n_Ruta",    "t_Km",
    "t_Torre",     "t_Piso",    "t_Depto",   "t_Manzana", "n_Localidad",  "n_Partido", "n_CPostal",
    "n_Provincia", "n_TelPref", "n_TelNro",  "n_FaxPref", "n_FaxNro",     "t_EMail",   "t_Observacion",
    "n_NroPdo",    "n_NroPda",  "n_DigitoV", "T_TModif",  "n_TModAB",     "t_Borrado"};

QString datosFormales() {
    QStringList cols{cuitFormateado(QStringLiteral("DatosFormales.Cuit")) + QStringLiteral(" AS CUIT")};
    for (const char* c : {"Naj_Codigo", "Reg_Codigo", "InscripcionIIBB", "AltaImpuesto", "Iva_Codigo"})
        cols << QStringLiteral("DatosFormales.%1 AS %1").arg(QLatin1String(c));
    cols << QStringLiteral("DatosFormales_Naiib_Sec.Act_Codigo AS Act_Codigo")
         << QStringLiteral("TipoActividad.Act_Descripcion AS Act_Descripcion")
         << QStringLiteral("DatosFormales_Naiib_Sec.codNaiib AS codNaiib") << QStringLiteral("Naiib.descrip AS descrip")
         << QStringLiteral("NaturalezaJuridica.Naj_Descripcion AS Naj_Descripcion")
         << QStringLiteral("NaturalezaJuridica.Naj_Tipo AS Naj_Tipo")
         << QStringLiteral("TipoDeRegimen.Reg_Descripcion AS Reg_Descripcion")
         << QStringLiteral("TipoDeRegimen.Reg_Conv_Multilateral AS Reg_Conv_Multilateral")
         << QStringLiteral("TipoDeIVA.Iva_Descripcion AS Iva_Descripcion");
    for (const char* c : kColumnasDomicilio)
        cols << QStringLiteral("Domicilio.%1 AS %1").arg(QLatin1String(c));
    cols << QStringLiteral("Localidad.T_Localidad AS T_Localidad") << QStringLiteral("PPartidos.x_Partido AS X_Partido")
         << QStringLiteral("Provincias.Provincia AS Provincia")
         << QStringLiteral("TipoDeDomicilio.Tdo_Descripcion AS Tdo_Descripcion");
    // Addresses and activities are both joined by Cuit, so they multiply: two addresses and three
    // activities give six rows. The INNER JOINs drop a row whose code has no match; the LEFT JOINs
    // to TipoDeIVA and TipoDeRegimen keep it with nulls in the description.
    return QStringLiteral(
               "SELECT %1 FROM DatosFormales "
               "INNER JOIN DatosFormales_Naiib_Sec ON DatosFormales_Naiib_Sec.Cuit = DatosFormales.Cuit "
               "LEFT JOIN TipoDeIVA ON TipoDeIVA.Iva_Codigo = DatosFormales.Iva_Codigo "
               "LEFT JOIN TipoDeRegimen ON TipoDeRegimen.Reg_Codigo = DatosFormales.Reg_Codigo "
               "INNER JOIN NaturalezaJuridica ON NaturalezaJuridica.Naj_Codigo = DatosFormales.Naj_Codigo "
               "INNER JOIN Naiib ON Naiib.codNaiib = DatosFormales_Naiib_Sec.codNaiib "
               "INNER JOIN Domicilio ON Domicilio.Int_Cuit = DatosFormales.Cuit AND DatosFormales.Cuit = Domicilio.Cuit "
               "INNER JOIN Localidad ON Localidad.Id_Localidad = Domicilio.n_Localidad "
               "INNER JOIN PPartidos ON PPartidos.c_Partido = Domicilio.n_Partido "
               "INNER JOIN Provincias ON Provincias.Codigo = Domicilio.n_Provincia "
               "INNER JOIN TipoDeDomicilio ON TipoDeDomicilio.Tdo_Codigo = Domicilio.n_TipoDom "
               "INNER JOIN TipoActividad ON TipoActividad.Act_Codigo = DatosFormales_Naiib_Sec.Act_Codigo "
               "ORDER BY Domicilio.n_TipoDom, DatosFormales_Naiib_Sec.Act_Codigo")
        .arg(cols.join(QStringLiteral(", ")));
}

QString operadores(bool declarados) {
    const QString ope = declarados ? QStringLiteral("DatosOperadores") : QStringLiteral("PadronOperadores");
    const QString pue =
        ope + (declarados ? QStringLiteral("_UbicacionDelPuesto") : QStringLiteral("_UbicacionDelPuesto"));
    const QString act =
        declarados ? QStringLiteral("DatosOperadores_Naiib_Sec") : QStringLiteral("PadronOperadores_Naiib");
    // A declared operator belongs to one declaration, so its joins need the whole declaration key.
    // By the two CUITs alone, an operator in two declarations with one position in each would give
    // four rows instead of two.
    QStringList enlace = declarados ? QStringList{QStringLiteral("Ope_Cuit"),  QStringLiteral("Dj_Periodo"),
                                                  QStringLiteral("Dj_Anio"),   QStringLiteral("Dj_NroRectif"),
                                                  QStringLiteral("Dj_TipoDJ"), QStringLiteral("Cuit")}
                                    : QStringList{QStringLiteral("Ope_Cuit"), QStringLiteral("Cuit")};
    // For PadronOperadores_Naiib this gives "PadronOperadores.Ope_Cuit =
    // PadronOperadores_Naiib.Ope_Cuit AND PadronOperadores.Cuit = PadronOperadores_Naiib.Cuit".
    auto union_ = [&](const QString& otra) {
        QStringList partes;
        for (const QString& c : enlace)
            partes << QStringLiteral("%1.%3 = %2.%3").arg(ope, otra, c);
        return partes.join(QStringLiteral(" AND "));
    };
    QStringList cols{cuitFormateado(ope + QStringLiteral(".Cuit")) + QStringLiteral(" AS CUIT")};
    if (declarados)
        for (const char* c : {"Dj_TipoDJ", "Dj_NroRectif", "Dj_Anio", "Dj_Periodo"})
            cols << QStringLiteral("%1.%2 AS %2").arg(ope, QLatin1String(c));
    cols << cuitFormateado(ope + QStringLiteral(".Ope_Cuit")) + QStringLiteral(" AS OPE_CUIT");
    for (const char* c :
         {"Ope_RazonSocial", "Ope_TelPref", "Ope_TelNro", "Ope_Nro_ConvMult", "Est_Codigo", "Fic_Codigo"})
        cols << QStringLiteral("%1.%2 AS %2").arg(ope, QLatin1String(c));
    cols << QStringLiteral("TipoDeEstado.Est_Descripcion AS Est_Descripcion")
         << QStringLiteral("TipoFiguraComercial.Fic_Descripcion AS Fic_Descripcion");
    for (const char* c : {"Pue_Codigo", "Pue_Nave", "Pue_Puesto"})
        cols << QStringLiteral("%1.%2 AS %2").arg(pue, QLatin1String(c));
    cols << QStringLiteral("%1.Act_Codigo AS Act_Codigo").arg(act)
         << QStringLiteral("TipoActividad.Act_Descripcion AS Act_Descripcion")
         << QStringLiteral("%1.codNaiib AS codNaiib").arg(act) << QStringLiteral("Naiib.descrip AS descrip");
    // The joins are all inner: an operator lacking a position, an activity or a known state code
    // is absent from the result. Positions and activities multiply here as well, two of each
    // giving four rows.
    return QStringLiteral("SELECT %1 FROM %2 "
                          "INNER JOIN TipoDeEstado ON TipoDeEstado.Est_Codigo = %2.Est_Codigo "
                          "INNER JOIN TipoFiguraComercial ON TipoFiguraComercial.Fic_Codigo = %2.Fic_Codigo "
                          "INNER JOIN %3 ON %4 "
                          "INNER JOIN %5 ON %6 "
                          "INNER JOIN Naiib ON Naiib.codNaiib = %5.codNaiib "
                          "INNER JOIN TipoActividad ON TipoActividad.Act_Codigo = %5.Act_Codigo "
                          "ORDER BY %3.Pue_Codigo, %5.Act_Codigo")
        .arg(cols.join(QStringLiteral(", ")), ope, pue, union_(pue), act, union_(act));
}
} // namespace

const std::vector<Consulta>& consultas() {
    // The names act as keys: completarConsultas compares them with what the file holds, so a query
    // renamed here would be added beside the old one.
    static const std::vector<Consulta> lista{{QStringLiteral("vw_DatosFormales_D"), datosFormales()},
                                             {QStringLiteral("vw_DatosOperadores_D"), operadores(true)},
                                             {QStringLiteral("vw_PadronOperadores_D"), operadores(false)}};
    return lista;
}

void vinculoTablas(ConexionBD& declaraciones, const QString& rutaReferencia) {
    for (const QString& tabla : tablasReferencia())
        declaraciones.VincularTabla(rutaReferencia, tabla);
}

bool creoConsultas(ConexionBD& declaraciones, QString* error) {
    try {
        Transaccion t(declaraciones);
        for (const Consulta& c : consultas())
            declaraciones.CrearConsulta(c.nombre, c.sql);
        // Reached only when every query was stored; an ErrorBD before it skips the confirmation
        // and leaves through the catch.
        t.confirmar();
        return true;
    } catch (const ErrorBD& e) {
        if (error)
            *error = e.descripcion();
        return false;
    }
}

} // namespace Bases

QString condicionDDJJ(const ClaveDDJJ& dj, const QString& prefijo) {
    const QString p = prefijo.isEmpty() ? QString() : prefijo + QLatin1Char('.');
    // The first arg fills %1 and %2 together; each later one fills the lowest number left, so the
    // calls must follow the order year, period, type, rectification. With prefix T the text starts
    // "T.cuit='20123456789' and T.Dj_Anio=2020".
    return QStringLiteral(
               "%1cuit='%2' and %1Dj_Anio=%3 and %1Dj_Periodo=%4 and %1Dj_TipoDj= %5 and %1Dj_NroRectif = %6")
        .arg(p, dj.cuit)
        .arg(dj.anio)
        .arg(dj.periodo)
        .arg(numero(dj.tipo))
        .arg(dj.rectificativa);
}

QString condicionClaveDDJJ(const QString& prefijo) {
    return QStringLiteral(
               "%1Cuit = ? AND %1Dj_TipoDJ = ? AND %1Dj_NroRectif = ? AND %1Dj_Anio = ? AND %1Dj_Periodo = ?")
        .arg(prefijo.isEmpty() ? QString() : prefijo + QLatin1Char('.'));
}

QVariantList valoresClaveDDJJ(const ClaveDDJJ& dj) {
    // Same order as the question marks in condicionClaveDDJJ: CUIT, type, rectification, year,
    // period. Change one and the other must follow.
    return {dj.cuit, numero(dj.tipo), dj.rectificativa, dj.anio, dj.periodo};
}

QString cambioSeparador(const QString& texto, const QString& separador) {
    const QString otro = separador == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(",");
    // Only the first separator is changed, and nothing if the wanted one is already there. Asked
    // for a point, "1234,5" becomes "1234.5" and "1,234.5" stays.
    if (!texto.contains(separador) && texto.contains(otro)) {
        QString cambiado = texto;
        cambiado.replace(cambiado.indexOf(otro), 1, separador);
        return cambiado;
    }
    return texto;
}

QString condicionRegistro(Recordset& rs) {
    // An empty recordset gives an empty text, which a caller must tell apart from a condition.
    if (rs.RecordCount() == 0)
        return {};
    // This moves the caller's recordset when it has no current record.
    if (!rs.HayActual())
        rs.MoveFirst();
    QStringList partes;
    for (int i = 0; i < rs.CantidadCampos(); ++i) {
        const QString nombre = literalSql(rs.NombreCampo(i));
        const QVariant v = rs.Valor(i);
        // In SQL "= NULL" is never true, so nulls need their own test.
        if (!v.isValid() || v.isNull()) {
            partes << nombre + QStringLiteral(" Is Null");
            continue;
        }
        switch (rs.Tipo(i)) {
        case TipoCampo::Entero16:
        case TipoCampo::Entero32:
        case TipoCampo::Doble: {
            // Seventeen significant digits bring the same double back: 0.1 is written
            // 0.10000000000000001. Fewer could make the equality miss the stored value.
            QString texto = v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17) : v.toString();
            if (texto.contains(QLatin1Char(',')))
                texto = cambioSeparador(texto, QStringLiteral("."));
            partes << nombre + QLatin1Char('=') + texto;
            break;
        }
        case TipoCampo::Booleano:
            partes << nombre + QLatin1Char('=') + (v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        // julianday gives 2451544.5 for both '2000-01-01' and '2000-01-01 00:00:00', which differ
        // as text.
        case TipoCampo::Fecha:
            // Stored days and moments compare alike through their day number.
            partes << QStringLiteral("julianday(%1)=julianday('%2')")
                          .arg(nombre, v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            break;
        default:
            // Quotes inside the text are doubled so that they do not end the literal: d'or becomes
            // 'd''or'.
            partes << nombre + QStringLiteral("='") + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) +
                          QLatin1Char('\'');
        }
    }
    return partes.join(QStringLiteral(" and "));
}

bool eliminoDeclaracion(ConexionBD& db, const QString& cuit, int anio, int periodo, const QString& tipo,
                        int rectificativa, QString* error, const std::function<void()>& alAvanzar) {
    // One flag serves two checks: it ends false when tipo is not a whole number or when cuit has a
    // character that is not a digit. A tipo of " 2 " passes, while a cuit of "20-12345678-9" is
    // refused before the database is touched.
    bool tipoNumerico = false;
    const int numeroTipo = tipo.trimmed().toInt(&tipoNumerico);
    const QString digitosCuit = cuit;
    for (QChar c : digitosCuit)
        if (!c.isDigit())
            tipoNumerico = false;
    if (!tipoNumerico) {
        if (error)
            *error = QStringLiteral("La declaración jurada indicada no es válida.");
        return false;
    }
    const QString condicion =
        QStringLiteral("cuit='%1' and Dj_anio=%2 and Dj_periodo=%3 and Dj_TipoDJ=%4 and Dj_NroRectif=%5")
            .arg(cuit)
            .arg(anio)
            .arg(periodo)
            .arg(numeroTipo)
            .arg(rectificativa);
    try {
        Transaccion t(db);
        // The tables are found by their columns, not by a list: one with all five key columns is
        // included, as DatosOperadores is, and a new table of that kind would be too.
        for (const QString& tabla : db.Tablas()) {
            const QStringList campos = db.Campos(tabla);
            bool todas = true;
            // Case is ignored because the same column is written Dj_anio here and Dj_Anio in other
            // queries.
            for (const char* c : {"cuit", "Dj_anio", "Dj_periodo", "Dj_TipoDJ", "Dj_NroRectif"})
                todas = todas && campos.contains(QLatin1String(c), Qt::CaseInsensitive);
            if (!todas)
                continue;
            db.EjecutarSQL(QStringLiteral("DELETE FROM %1 WHERE %2").arg(literalSql(tabla), condicion));
            // Called after each table deleted from and before confirmar, so progress is not yet a
            // finished deletion. The test is needed because calling an empty std::function throws.
            if (alAvanzar)
                alAvanzar();
        }
        t.confirmar();
        return true;
    } catch (const ErrorBD& e) {
        if (error)
            *error = e.descripcion();
        return false;
    }
}

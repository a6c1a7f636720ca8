/*
 * Describes the declaration database's tables in short text definitions, parses them once into
 * Tabla values and turns those into CREATE TABLE statements. GeneraBase runs the statements on a
 * new file in list order, so the list is both the schema and the creation order. The same
 * definitions serve to recognise existing files: leerEstructura reads the tables and columns a
 * file has, then esDeclaraciones and examinarReferencia compare them with the declaration and
 * reference lists. A column changed in a definition therefore changes what is created and also
 * which files are accepted.
 */
#include "Esquema.h"

#include "ConexionBD.h"

#include <QFile>
#include <algorithm>
#include <sqlite3.h>

namespace Esquema {

namespace {

// "Nombre:T11:RV" — type T<width>, I16, I32, B (byte), D (double), F (date), L (boolean);
// R required, V empty text allowed.
std::vector<Campo> campos(const QString& definicion) {
    std::vector<Campo> lista;
    // Shared fragments such as kOperador end in a blank so that more fields can follow; skipping
    // empty parts drops the empty piece when nothing does, as in PadronOperadores.
    for (const QString& item : definicion.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList partes = item.split(QLatin1Char(':'));
        Campo c{partes[0], Tipo::Texto};
        // Read without a check, so each item needs at least a name and a type code.
        const QString t = partes[1];
        if (t.startsWith(QLatin1Char('T'))) {
            c.tipo = Tipo::Texto;
            // "T11" loses its letter and gives a width of 11, which sqlCreacion enforces with a
            // length check.
            c.ancho = t.mid(1).toInt();
        } else if (t == QLatin1String("I16")) {
            c.tipo = Tipo::Entero16;
        } else if (t == QLatin1String("I32")) {
            c.tipo = Tipo::Entero32;
        } else if (t == QLatin1String("B")) {
            c.tipo = Tipo::Byte;
        } else if (t == QLatin1String("D")) {
            c.tipo = Tipo::Doble;
        } else if (t == QLatin1String("F")) {
            c.tipo = Tipo::Fecha;
        } else {
            // L lands here, and so does any code not matched above: a new type code needs its own
            // branch before this one.
            c.tipo = Tipo::Booleano;
        }
        // value(2) gives an empty string when an item has no third part, so both flags stay false.
        // "RV" sets both: the field may not be null but may be empty.
        const QString banderas = partes.value(2);
        c.requerido = banderas.contains(QLatin1Char('R'));
        c.vacioPermitido = banderas.contains(QLatin1Char('V'));
        lista.push_back(c);
    }
    return lista;
}

// Begins every table that hangs from one operator of one declaration. The blank at the end
// separates it from the fields appended to it.
const char* const kDeclaracion = "Cuit:T11 Dj_TipoDJ:I16 Dj_NroRectif:I32 Dj_Anio:I32 Dj_Periodo:I16 Ope_Cuit:T11 ";
// The key over those same columns, spelt exactly alike because sqlCreacion looks key names up with
// regard to case. It has no blank at the end: what is appended brings its own in front.
const char* const kClaveDeclaracion = "Cuit Dj_TipoDJ Dj_NroRectif Dj_Anio Dj_Periodo Ope_Cuit";
const char* const kOperador = "Ope_RazonSocial:T50:R Ope_TelPref:T5:V Ope_TelNro:D Ope_Nro_ConvMult:T10:V "
                              "Est_Codigo:I32 Fic_Codigo:I32 ";
const char* const kMercaderia = "Mer_Codigo:T15:V Mer_Descripcion:T30:R Mer_MedidaDescripcion:T30:R "
                                "Mer_MedidaValorUnitario:D Mer_ExistenciaInicial:D Mer_ExistenciaFinal:D "
                                "Mer_PeriodoCompras:D Mer_PeriodoVentas:D";

// The key is split keeping empty parts, so its names need exactly one blank between them. An empty
// key must become an empty list: splitting it would give one empty name, and sqlCreacion would
// then write a primary key over it.
Tabla tabla(const char* nombre, const QString& definicion, const QString& clave) {
    return Tabla{QString::fromUtf8(nombre), campos(definicion),
                 clave.isEmpty() ? QStringList() : clave.split(QLatin1Char(' '))};
}

Tabla posterior(Tabla t) {
    t.posterior = true;
    return t;
}

// Order matters here. GeneraBase creates the tables in this sequence and esDeclaraciones takes the
// first one, DatosCompradores, as the mark of a file made by the program, so new tables belong at
// the end. The Tmp_ tables have no key and therefore accept repeated rows.
std::vector<Tabla> construir() {
    const QString dj = QString::fromUtf8(kDeclaracion);
    const QString claveDj = QString::fromUtf8(kClaveDeclaracion);
    return {
        tabla("DatosCompradores", dj + "Com_Cuit:T11 Com_CantOperaciones:I32 Com_TotalVendido:D",
              claveDj + " Com_Cuit"),
        tabla("DatosFirmante",
              "cuit:T11 Fir_ApelliyNombre:T30 Fir_Caracter:T15 Fir_TipoDocume:I32 Fir_NroDocume:T13 "
              "Fir_Email:T50:V",
              "cuit"),
        tabla("DatosFormales",
              "Cuit:T11 Naj_Codigo:I32 Reg_Codigo:I32 InscripcionIIBB:T10:V AltaImpuesto:F Iva_Codigo:I32", "Cuit"),
        tabla("DatosFormales_Naiib_Sec", "Cuit:T11 codNaiib:T6:R Act_Codigo:I32", "Cuit codNaiib Act_Codigo"),
        tabla("DatosMercaderias", dj + kMercaderia, claveDj + " Mer_Codigo"),
        tabla("DatosOperadores", dj + kOperador + "Com_TotalVendidoCF:D Ope_Imp_Estado:T1:V", claveDj),
        tabla("DatosOperadores_Naiib_Sec", dj + "codNaiib:T6:R Act_Codigo:I32", claveDj + " codNaiib Act_Codigo"),
        tabla("DatosOperadores_UbicacionDelPuesto", dj + "Pue_Codigo:I32 Pue_Nave:T50:V Pue_Puesto:T50:V",
              claveDj + " Pue_Codigo"),
        tabla("DatosVendedores", dj + "Ven_Cuit:T11 Ven_CantOperaciones:I32 Ven_TotalComprado:D",
              claveDj + " Ven_Cuit"),
        tabla("ddjj",
              "cuit:T11 Dj_TipoDJ:I16 Dj_NroRectif:I32 Dj_Anio:I32 Dj_Periodo:I16 Dj_FechaGenerada:F "
              "Dj_FechaVencimiento:F Dj_Generada:T2 Dj_Hora:F",
              "cuit Dj_TipoDJ Dj_NroRectif Dj_Anio Dj_Periodo"),
        tabla("Domicilio",
              "Cuit:T11:R Int_Cuit:T11:R n_TipoDom:I16 b_Empresa:T1:V t_Calle:T40:V n_Numero:I16 b_Sin_Numero:L "
              "n_Ruta:I16 t_Km:T6:V t_Torre:T3:V t_Piso:T3:V t_Depto:T4:V t_Manzana:T3:V n_Localidad:I16 "
              "n_Partido:I16 n_CPostal:I16 n_Provincia:I16 n_TelPref:T5:V n_TelNro:I32 n_FaxPref:T5:V "
              "n_FaxNro:I32 t_EMail:T40:V t_Observacion:T60:V n_NroPdo:T3 n_NroPda:T6 n_DigitoV:I16 "
              "T_TModif:T1:RV n_TModAB:I16 t_Borrado:T1:V",
              "Cuit Int_Cuit n_TipoDom"),
        tabla("PadronOperadores", QStringLiteral("Cuit:T11 Ope_Cuit:T11 ") + kOperador, "Cuit Ope_Cuit"),
        tabla("PadronOperadores_Naiib", "Cuit:T11 Ope_Cuit:T11 codNaiib:T6:R Act_Codigo:I32",
              "Cuit Ope_Cuit codNaiib Act_Codigo"),
        tabla("PadronOperadores_UbicacionDelPuesto",
              "Cuit:T11 Ope_Cuit:T11 Pue_Codigo:I32 Pue_Nave:T50:V Pue_Puesto:T50:V", "Cuit Ope_Cuit Pue_Codigo"),
        tabla("Integrantes",
              "Cuit:T11:R Int_Cuit:T11:R Int_Nombre:T50:R Int_DNI:T9:R Car_Codigo:I32:R Int_Sexo:T1:R "
              "Eci_Codigo:I32",
              "Cuit Int_Cuit"),
        tabla("liqMulta",
              QStringLiteral("cuit:T13 DJ_Anio:I16 DJ_Periodo:I16 DJ_TipoDJ:I32 DJ_NroRectif:I32 Tipo:I32 "
                             "Secuencia:B nroRes:I32 caract:I32 tipoExp:I32 nroExp:I32 añoExp:I16 alcance:I32 "
                             "doble:T50 importe:D fechaPago:F FechaProceso:F"),
              "cuit DJ_Anio DJ_Periodo DJ_TipoDJ DJ_NroRectif Tipo"),
        tabla("Tmp_DatosCompradores", "Com_Cuit:T11 Com_CantOperaciones:I32 Com_TotalVendido:D", {}),
        tabla("Tmp_DatosMercaderias", kMercaderia, {}),
        tabla("Tmp_PadronOperadores", QStringLiteral("Ope_Cuit:T11 ") + kOperador, {}),
        tabla("Tmp_PadronOperadores_Naiib", "codNaiib:T6:R Act_Codigo:I32", {}),
        tabla("Tmp_PadronOperadores_UbicacionDelPuesto", "Pue_Nave:T50:V Pue_Puesto:T50:V", {}),
        tabla("Tmp_DatosVendedores", "Ven_Cuit:T11 Ven_CantOperaciones:I32 Ven_TotalComprado:D", {}),
        posterior(tabla("ddjj_Cambios",
                        "cuit:T11 Dj_TipoDJ:I16 Dj_NroRectif:I32 Dj_Anio:I32 Dj_Periodo:I16 Dj_FechaCambio:F",
                        "cuit Dj_TipoDJ Dj_NroRectif Dj_Anio Dj_Periodo")),
        posterior(tabla("ddjj_Revisiones",
                        "cuit:T11 Dj_TipoDJ:I16 Dj_NroRectif:I32 Dj_Anio:I32 Dj_Periodo:I16 Rev_Fecha:F "
                        "Rev_Errores:I32 Rev_Avisos:I32",
                        "cuit Dj_TipoDJ Dj_NroRectif Dj_Anio Dj_Periodo")),
    };
}

QString id(const QString& nombre) { return literalSql(nombre); }

// SQLite does not hold a column to its declared type, so the check does. The range alone would let
// 1.5 into a byte column, since it lies between 0 and 255; typeof refuses it because it is stored
// as a real.
QString rangoEntero(const QString& c, qint64 minimo, qint64 maximo) {
    return QStringLiteral("typeof(%1) = 'integer' AND %1 BETWEEN %2 AND %3").arg(c).arg(minimo).arg(maximo);
}

} // namespace

// Built at the first call and kept until the program ends, so references to it stay valid and the
// positions given by indiceDeclaracion keep their meaning.
const std::vector<Tabla>& tablas() {
    static const std::vector<Tabla> todas = construir();
    return todas;
}

// Holds names without types, because these tables are compared here and not created from this
// list. Its order also decides which absent table examinarReferencia reports.
const std::vector<TablaReferencia>& tablasReferencia() {
    static const std::vector<TablaReferencia> todas = [] {
        const char* const definiciones[][2] = {
            {"MsgConfig", "Id Activo Mensaje NombreAplicativo"},
            {"Naiib", "codNaiib descrip"},
            {"NaturalezaJuridica", "Naj_Codigo Naj_Descripcion Naj_Tipo"},
            {"Importacion", "idTipoReg Orden conCepto Campo desde hasta longitud Requerido LeyTipo formato EsRango "
                            "ValorMi ValorMa"},
            {"CPostal_lnk_Localidad", "Id_CPostal Id_Localidad"},
            {"CPostal_lnk_Pdos", "Id_CPostal Id_Partido Id_Localidad"},
            {"CPostal_lnk_Provincia", "Id_CPostal Id_Provincia"},
            {"CPostales", "n_CPostal"},
            {"Localidad", "Id_Localidad T_Localidad"},
            {"PPartidos", "c_Partido x_Partido"},
            {"Provincias", "Codigo Provincia"},
            {"Sexo", "Sex_Codigo Sex_Descripcion"},
            {"TipoMulta", "codigo descrip"},
            {"CodBarras", "caracter digitos"},
            {"TipoActividad", "Act_Codigo Act_Descripcion Act_Codigo_XML"},
            {"TipoDocume", "idTipoDoc descrip controlCUIT soloNumeros largoMaximo mascara nacPF nacPJ extPF extPJ"},
            {"TipoFiguraComercial", "Fic_Codigo Fic_Descripcion"},
            {"TipoDDJJ", "IdTipoDJ descrip"},
            {"TipoDeCargo", "Car_Codigo Car_Descripcion Car_Cantidad"},
            {"TipoDeDomicilio", "Tdo_Codigo Tdo_Descripcion"},
            {"TipoDeEstado", "Est_Codigo Est_Descripcion"},
            {"TipoDeEstadoCivil", "Eci_Codigo Eci_Descripcion"},
            {"TipoDeIVA", "Iva_Codigo Iva_Descripcion"},
            {"TipoDeRegimen", "Reg_Codigo Reg_Descripcion Reg_Conv_Multilateral"},
            {"Vencimientos", "v_anio v_periodo v_fechavencimiento"},
        };
        std::vector<TablaReferencia> lista;
        for (const auto& d : definiciones)
            lista.push_back({QString::fromUtf8(d[0]), QString::fromUtf8(d[1]).split(QLatin1Char(' '))});
        return lista;
    }();
    return todas;
}

// Works in two passes: the table names first, then the columns of each. When it returns false the
// structure may be partly filled, so its content means something only after true.
bool leerEstructura(sqlite3* db, const QString& esquema, Estructura* estructura) {
    estructura->clear();
    const QString e = literalSql(esquema);
    sqlite3_stmt* tablas = nullptr;
    // In LIKE an underscore stands for any character; escaping it limits the exclusion to names
    // that really begin with "sqlite_". Without the escape a table called "sqlitex1" would be left
    // out too.
    const QByteArray sql = QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                          "'sqlite\\_%' ESCAPE '\\' ORDER BY rowid")
                               .arg(e)
                               .toUtf8();
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &tablas, nullptr);
    // Entered only if the preparation gave SQLITE_OK, and repeated while rows arrive. If it
    // failed, the statement is still null, no step is made, and finalizing null does nothing.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(tablas);
        if (rc == SQLITE_ROW)
            estructura->push_back(
                {QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(tablas, 0))), QStringList()});
    }
    sqlite3_finalize(tablas);
    // SQLITE_DONE is the one code that means the list was read to its end; a failed preparation or
    // an error between rows leaves another code in rc.
    if (rc != SQLITE_DONE)
        return false;
    // Bound by reference, so the column names go straight into the caller's structure.
    for (auto& [tabla, columnas] : *estructura) {
        sqlite3_stmt* info = nullptr;
        const QByteArray pragma = QStringLiteral("PRAGMA %1.table_info(%2)").arg(e, literalSql(tabla)).toUtf8();
        rc = sqlite3_prepare_v2(db, pragma.constData(), -1, &info, nullptr);
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = sqlite3_step(info);
            // In the result of table_info column 0 is the ordinal and column 1 the name.
            if (rc == SQLITE_ROW)
                columnas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
        }
        sqlite3_finalize(info);
        if (rc != SQLITE_DONE)
            return false;
    }
    return true;
}

namespace {
// Names are matched without regard to case, as everywhere in the program.
bool mismasColumnas(QStringList tiene, QStringList espera) {
    // The lists came by value, so lowering and sorting them leaves the caller's untouched. Sorting
    // makes the order of the columns irrelevant, but one column more or less still makes the lists
    // differ.
    for (QString& c : tiene)
        c = c.toLower();
    for (QString& c : espera)
        c = c.toLower();
    tiene.sort();
    espera.sort();
    return tiene == espera;
}

QStringList columnasDe(const Tabla& t) {
    QStringList columnas;
    for (const Campo& c : t.campos)
        columnas << c.nombre;
    return columnas;
}

// Gives the position in tablas(), which esDeclaraciones uses as an index into its flags, or -1 for
// a name that is not a declaration table.
int indiceDeclaracion(const QString& nombre) {
    const auto& todas = tablas();
    for (std::size_t i = 0; i < todas.size(); ++i)
        if (todas[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}
} // namespace

bool esDeclaraciones(const Estructura& estructura) {
    // One flag for each known table, to notice a repeated one and to know at the end whether the
    // first was found. A file without tables leaves them all false and is refused.
    std::vector<bool> presentes(tablas().size(), false);
    for (const auto& [tabla, columnas] : estructura) {
        // The table of stored queries is not in tablas(), so it has to be dealt with before the
        // lookup, which would take it for a foreign table.
        if (tabla.compare(QLatin1String(kTablaConsultas), Qt::CaseInsensitive) == 0) {
            if (!mismasColumnas(columnas, {QStringLiteral("Nombre"), QStringLiteral("Instruccion")}))
                return false;
            continue;
        }
        const int i = indiceDeclaracion(tabla);
        // The test for a negative index must come first, since the other two use it as a
        // subscript. Tables that are absent do not refuse the file here; unknown, repeated or
        // altered ones do.
        if (i < 0 || presentes[std::size_t(i)] || !mismasColumnas(columnas, columnasDe(tablas()[std::size_t(i)])))
            return false;
        presentes[std::size_t(i)] = true;
    }
    // Every creation begins with the first table; a file of ours that lost another is still ours.
    return presentes.front();
}

// Unlike esDeclaraciones, this passes over tables found in neither list. A declaration table
// settles the matter at once, even if reference tables were already seen.
Referencia examinarReferencia(const Estructura& estructura) {
    Referencia r;
    bool alguna = false;
    for (const auto& [tabla, columnas] : estructura) {
        if (indiceDeclaracion(tabla) >= 0) {
            r.ajena = true;
            return r;
        }
        for (const TablaReferencia& t : tablasReferencia()) {
            if (t.nombre.compare(tabla, Qt::CaseInsensitive) != 0)
                continue;
            alguna = true;
            if (!mismasColumnas(columnas, t.columnas)) {
                r.ajena = true;
                return r;
            }
        }
    }
    // Without this a file with no reference table at all, even an empty one, would be reported as
    // a reference database that merely lacks MsgConfig, the first of the list.
    if (!alguna) {
        r.ajena = true;
        return r;
    }
    // Stops at the first gap in list order: a file lacking both Sexo and TipoDDJJ reports Sexo.
    // With nothing missing, falta stays empty.
    for (const TablaReferencia& t : tablasReferencia()) {
        const bool esta = std::any_of(estructura.begin(), estructura.end(), [&](const auto& e) {
            return e.first.compare(t.nombre, Qt::CaseInsensitive) == 0;
        });
        if (!esta) {
            r.falta = t.nombre;
            break;
        }
    }
    return r;
}

// Writes one definition per field and then the primary key, because SQLite wants table constraints
// after the columns. The tables are ordinary ones that keep their rowid, which Recordset needs to
// find the row it changes.
QString sqlCreacion(const Tabla& t) {
    QStringList columnas;
    for (const Campo& c : t.campos) {
        const QString n = id(c.nombre);
        // Names each check after table, field and class, as in "liqMulta.importe.tipo", and SQLite
        // gives that name in its error message. The IS NULL part is needed because typeof(NULL) is
        // 'null', so the type checks would otherwise refuse null; forbidding null is left to NOT
        // NULL.
        auto regla = [&](const char* clase, const QString& condicion) {
            return QStringLiteral(" CONSTRAINT %1 CHECK (%2 IS NULL OR (%3))")
                .arg(id(t.nombre + QLatin1Char('.') + c.nombre + QLatin1Char('.') + QLatin1String(clase)), n,
                     condicion);
        };
        QString def = n;
        switch (c.tipo) {
        case Tipo::Texto:
            // SQLite ignores the width in TEXT(11), hence the length check that follows. NOCASE
            // also applies to the primary key, so "ab1" and "AB1" in a key column count as the
            // same value.
            def += QStringLiteral(" TEXT(%1) COLLATE NOCASE").arg(c.ancho);
            def += regla("ancho", QStringLiteral("length(%1) <= %2").arg(n).arg(c.ancho));
            // A field without V refuses the empty string but may still be null, unless NOT NULL is
            // added below.
            if (!c.vacioPermitido)
                def += regla("vacio", n + QStringLiteral(" <> ''"));
            break;
        case Tipo::Entero16:
            // An insert that leaves the column out stores 0, not null; the other integer types do
            // the same.
            def += QStringLiteral(" SMALLINT DEFAULT 0") + regla("tipo", rangoEntero(n, -32768, 32767));
            break;
        case Tipo::Entero32:
            def += QStringLiteral(" INTEGER DEFAULT 0") + regla("tipo", rangoEntero(n, -2147483648LL, 2147483647LL));
            break;
        case Tipo::Byte:
            def += QStringLiteral(" TINYINT DEFAULT 0") + regla("tipo", rangoEntero(n, 0, 255));
            break;
        case Tipo::Doble:
            def += QStringLiteral(" DOUBLE");
            // The one number of this type with a default; in the others a column left out of an
            // insert is null. The comparison regards case, so renaming the table or field in its
            // definition would lose the default.
            if (t.nombre == QLatin1String("liqMulta") && c.nombre == QLatin1String("importe"))
                def += QStringLiteral(" DEFAULT 0.0");
            // Integral values may reach the check before the column's affinity makes them real.
            def += regla("tipo", QStringLiteral("typeof(%1) IN ('real', 'integer')").arg(n));
            break;
        case Tipo::Fecha:
            // Accepts two shapes, "2024-03-05" and "2024-03-05 14:30:00". A "T" in the middle or a
            // time without seconds is refused. DATETIME gives the column numeric affinity, but
            // such text is not a number and so stays text.
            def += QStringLiteral(" DATETIME") +
                   regla("tipo", QStringLiteral("typeof(%1) = 'text' AND (%1 GLOB "
                                                "'[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]' OR %1 GLOB "
                                                "'[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] "
                                                "[0-2][0-9]:[0-5][0-9]:[0-5][0-9]')")
                                     .arg(n));
            break;
        case Tipo::Booleano:
            // There is no default, so a flag left out of an insert stays null and can be told from
            // 0.
            def += QStringLiteral(" BOOLEAN") + regla("tipo", n + QStringLiteral(" IN (0, 1)"));
            break;
        }
        // SQLite allows nulls in such a primary key and treats them as different from each other,
        // so key fields must be NOT NULL or repeated keys could enter. This covers key fields
        // whose definitions have no R.
        if (c.requerido || t.clave.contains(c.nombre))
            def += QStringLiteral(" NOT NULL");
        columnas << def;
    }
    if (!t.clave.isEmpty()) {
        QStringList clave;
        for (const QString& k : t.clave)
            clave << id(k);
        columnas << QStringLiteral("CONSTRAINT PrimaryKey PRIMARY KEY (%1)").arg(clave.join(QStringLiteral(", ")));
    }
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(id(t.nombre), columnas.join(QStringLiteral(",\n  ")));
}

} // namespace Esquema

void GeneraBase(const QString& ruta) {
    // Has to come before opening: with SQLITE_OPEN_CREATE, SQLite opens a file that already exists
    // without complaint.
    if (QFile::exists(ruta))
        throw ErrorBD(CodigoError::General, QStringLiteral("La base de datos '%1' ya existe.").arg(ruta));
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The error is translated while the connection is still open, since traducirError receives it,
    // and only then is the handle closed. SQLite usually hands back a handle even when opening
    // fails, so that path closes it too.
    auto fallar = [&](int codigo) {
        const ErrorBD e = traducirError(db, codigo);
        sqlite3_close_v2(db);
        throw e;
    };
    if (rc != SQLITE_OK)
        fallar(rc);
    // There is no surrounding transaction, so each table is committed on its own. If the tenth
    // fails, the first nine remain in the file, and esDeclaraciones still recognises it.
    for (const Esquema::Tabla& t : Esquema::tablas()) {
        rc = sqlite3_exec(db, Esquema::sqlCreacion(t).toUtf8().constData(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            fallar(rc);
    }
    sqlite3_close_v2(db);
}

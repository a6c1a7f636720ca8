/*
 * Reads the layouts that say where each value sits in an import line, supplies the matching
 * staging tables, and checks positions typed by the user. The layouts live in the database table
 * Importacion; completar fills in the types missing there from a table embedded in the program,
 * after which leer can find them. The position check works only on the rows and texts it is given
 * and stores nothing.
 */
#include "Diseno.h"

#include "TipoRegistro.h"

#include "db/ConexionBD.h"
#include "db/Esquema.h"
#include "db/Recordset.h"
#include "db/TablaDeTexto.h"
#include "db/Transaccion.h"
#include "db/UtilesBD.h"

#include <QFile>
#include <QSet>

namespace Diseno {

// Values are read by column number below, so the SELECT list and those indexes must change
// together.
std::vector<FilaDiseno> leer(ConexionBD& db, int tipoRegistro) {
    auto rs =
        db.AbrirRecordset(QStringLiteral("SELECT Orden, conCepto, Campo, desde, hasta, longitud, Requerido, LeyTipo, "
                                         "formato, EsRango, ValorMi, ValorMa FROM Importacion "
                                         "WHERE idTipoReg = ? ORDER BY Orden"),
                          {tipoRegistro}, ConexionBD::TipoRecordset::Instantanea);
    std::vector<FilaDiseno> filas;
    for (rs->MoveFirst(); !rs->AlFinal(); rs->MoveNext()) {
        FilaDiseno f;
        f.orden = rs->Valor(0).toInt();
        f.concepto = rs->Valor(1).toString();
        f.campo = rs->Valor(2).toString();
        f.desde = rs->Valor(3).toInt();
        f.hasta = rs->Valor(4).toInt();
        // A heading is known by a null length, which has to be tested before toInt turns null into
        // 0; a stored length of 0 does not make a heading.
        f.esTitulo = rs->Valor(5).isNull();
        f.longitud = rs->Valor(5).toInt();
        f.requerido = rs->Valor(6).toBool();
        f.leyTipo = rs->Valor(7).toString();
        f.formato = rs->Valor(8).toString();
        f.esRango = rs->Valor(9).toBool();
        // A null limit stays a null QVariant, so that a limit not given can be told from one that
        // is an empty text.
        f.valorMi = rs->Valor(10).isNull() ? QVariant() : QVariant(rs->Valor(10).toString());
        f.valorMa = rs->Valor(11).isNull() ? QVariant() : QVariant(rs->Valor(11).toString());
        filas.push_back(f);
    }
    return filas;
}

QString tablaTemporal(int tipoRegistro) {
    switch (tipoRegistro) {
    case TipoRegistro::Operadores:
        return QStringLiteral("Tmp_PadronOperadores");
    case TipoRegistro::Actividades:
        return QStringLiteral("Tmp_PadronOperadores_Naiib");
    case TipoRegistro::Puestos:
        return QStringLiteral("Tmp_PadronOperadores_UbicacionDelPuesto");
    case TipoRegistro::Vendedores:
        return QStringLiteral("Tmp_DatosVendedores");
    case TipoRegistro::Compradores:
        return QStringLiteral("Tmp_DatosCompradores");
    case TipoRegistro::Mercaderias:
        return QStringLiteral("Tmp_DatosMercaderias");
    default:
        return {};
    }
}

const Esquema::Tabla* estructuraTemporal(int tipoRegistro) {
    // The name is compared without regard to case, and an unknown type, whose name is empty,
    // matches nothing. The pointer refers to the element inside Esquema::tablas(), so that list
    // has to outlast its use.
    const auto delArchivo = [](int tipo) -> const Esquema::Tabla* {
        const QString nombre = tablaTemporal(tipo);
        for (const Esquema::Tabla& t : Esquema::tablas())
            if (!nombre.isEmpty() && t.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
                return &t;
        return nullptr;
    };
    // The file's staging tables of activities and stalls have no column for their operator: records
    // of many operators are staged in the connection's own copy, which adds it in front. An
    // activity's type is staged as written (1, P or Principal) and taken as its code when loaded.
    const auto conOperador = [&](int tipo) {
        // The table is copied so that the shared schema stays unchanged. Both types that come
        // through here must be present in it, since the result is dereferenced at once.
        Esquema::Tabla copia = *delArchivo(tipo);
        copia.campos.insert(copia.campos.begin(), Esquema::Campo{QStringLiteral("Ope_Cuit"), Esquema::Tipo::Texto, 11});
        for (Esquema::Campo& c : copia.campos)
            if (c.nombre == QLatin1String("Act_Codigo"))
                c = Esquema::Campo{c.nombre, Esquema::Tipo::Texto, 10};
        return copia;
    };
    // Both copies are built on the first call, whatever type is asked for, and live until the
    // program ends, so the pointers handed out stay valid.
    static const Esquema::Tabla actividades = conOperador(TipoRegistro::Actividades);
    static const Esquema::Tabla puestos = conOperador(TipoRegistro::Puestos);
    switch (tipoRegistro) {
    case TipoRegistro::Actividades:
        return &actividades;
    case TipoRegistro::Puestos:
        return &puestos;
    default:
        return delArchivo(tipoRegistro);
    }
}

// Compares by record type, not by row: a type with even one row in the database is left alone, and
// a type with none receives all of its rows.
QList<int> completar(ConexionBD& referencia) {
    QFile archivo(QStringLiteral(":/datos/Importacion.tsv"));
    TablaDeTexto propia;
    QString problema;
    if (!archivo.open(QIODevice::ReadOnly) ||
        !TablaDeTexto::leer(QString::fromUtf8(archivo.readAll()), &propia, &problema))
        throw ErrorBD(CodigoError::General,
                      QStringLiteral("El diseño de importación del programa no se pudo leer: %1").arg(problema));
    // The schema name is put in front so that the statements reach this connection's own table and
    // not one of the same name in another schema.
    const QString tabla = literalSql(referencia.esquema()) + QStringLiteral(".Importacion");
    QSet<int> presentes;
    {
        auto rs = referencia.AbrirRecordset(QStringLiteral("SELECT DISTINCT idTipoReg FROM %1").arg(tabla), {},
                                            ConexionBD::TipoRecordset::Instantanea);
        for (int f = 0; f < rs->RecordCount(); ++f)
            presentes.insert(rs->ValorEn(f, 0).toInt());
    }
    const qsizetype tipo = propia.columnas.indexOf(QStringLiteral("idTipoReg"));
    QStringList nombres;
    for (const QString& c : propia.columnas)
        nombres << literalSql(c);
    QList<int> agregados;
    // These point into propia.filas, which must not change until the inserts are done.
    std::vector<const QVariantList*> faltan;
    for (const QVariantList& fila : propia.filas) {
        const int t = fila.value(tipo).toInt();
        if (presentes.contains(t))
            continue;
        if (!agregados.contains(t))
            agregados << t;
        faltan.push_back(&fila);
    }
    // With nothing to add no transaction is opened, so a complete database is only read.
    if (faltan.empty())
        return agregados;
    Transaccion transaccion(referencia);
    // There is one placeholder per column, three columns giving "?,?,?", and the values are bound
    // in the order of the embedded table's own header. An insert that throws leaves before
    // confirmar is reached.
    for (const QVariantList* fila : faltan)
        referencia.EjecutarSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(tabla, nombres.join(QLatin1Char(',')),
                                        QStringList(nombres.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                               *fila);
    transaccion.confirmar();
    return agregados;
}

// Works in passes, each relying on the one before: positions are readable, then each range fits
// its length, then neighbours do not overlap. The first failure ends the check and names the row
// and column to correct. If the lists differ in length, only the rows present in both are checked.
ResultadoConfiguracion chequearConfiguracion(const std::vector<FilaDiseno>& filas, const std::vector<Posiciones>& pos) {
    ResultadoConfiguracion r;
    const int n = int(qMin(filas.size(), pos.size()));
    auto falla = [&](int fila, int columna, const QString& texto) {
        r.ok = false;
        r.fila = fila;
        r.columna = columna;
        r.mensaje = texto;
        return r;
    };
    // The end of the last row is required first because it becomes the record length. This is the
    // one failure marked as an error.
    if (n == 0 || pos[n - 1].hasta.trimmed().isEmpty()) {
        r.ok = false;
        r.esError = true;
        r.mensaje = QStringLiteral("Falta la posición final del último concepto.");
        return r;
    }
    // Text that is not a number gives 0 here; on a data row the loop below then reports it.
    r.longitudRegistro = pos[n - 1].hasta.trimmed().toInt();
    auto numero = [](const QString& t, bool* ok) { return t.trimmed().toInt(ok); };
    std::vector<int> desde(n), hasta(n);
    for (int i = 0; i < n; ++i) {
        bool okD = false, okH = false;
        desde[i] = numero(pos[i].desde, &okD);
        hasta[i] = numero(pos[i].hasta, &okH);
        // A heading may have blank or zero positions, but a positive one would claim characters
        // that no value uses.
        if (filas[i].esTitulo) {
            if ((okD && desde[i] > 0) || (okH && hasta[i] > 0))
                return falla(i, 4,
                             QStringLiteral("[Error: 0] Este Concepto no es posición de datos: ") + filas[i].concepto);
            continue;
        }
        if (!okD)
            return falla(i, 4, QStringLiteral("[Error: 1] Debe Delimitar el campo del Concepto: ") + filas[i].concepto);
        if (!okH)
            return falla(i, 5, QStringLiteral("[Error: 2] Debe Delimitar el campo del Concepto: ") + filas[i].concepto);
    }
    for (int i = 0; i < n; ++i) {
        if (filas[i].esTitulo)
            continue;
        // Starts count from 1, and a field must end at or after its start.
        if (desde[i] <= 0 || hasta[i] < desde[i])
            return falla(i, 4,
                         QStringLiteral("[Error: 3] Debe Delimitar correctamente el campo del Concepto: ") +
                             filas[i].concepto);
        // Both ends belong to the field: 1 to 11 is 11 - 1 + 1 = 11 characters, while 1 to 10
        // would fail for a length of 11.
        if (hasta[i] - desde[i] + 1 != filas[i].longitud)
            return falla(i, 5, QStringLiteral("[Error: 4] No Coincide la Longitud del Concepto: ") + filas[i].concepto);
    }
    // Compares a data row with the row after it, or with the one beyond when a single heading
    // stands between. Fields at 1 to 11 and 11 to 40 share character 11 and fail; starting the
    // second at 12 passes.
    for (int i = 0; i + 1 < n; ++i) {
        if (filas[i].esTitulo)
            continue;
        int j = i + 1;
        // The bound keeps j within the rows when the heading is the last one.
        if (filas[j].esTitulo && j + 1 < n)
            ++j;
        if (filas[j].esTitulo)
            continue;
        if (desde[i] < desde[j] && hasta[i] >= desde[j])
            return falla(j, 4,
                         QStringLiteral("[Error: 5] Los campos de los Conceptos '%1' y '%2' se Superponen.")
                             .arg(filas[i].concepto, filas[j].concepto));
    }
    return r;
}

} // namespace Diseno

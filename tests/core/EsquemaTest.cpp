/*
 * Creates a new database and checks what its schema promises: the tables and their order, primary
 * keys, and the limits the engine puts on each value. Every fixture test gets its own file,
 * generated and then opened in SetUp, and most rules are probed by trying an insert and comparing
 * the error number. The last test needs no database; it compares the reference tables declared in
 * the program with the headers of the data files in the source tree.
 */
#include "db/Esquema.h"
#include "apoyo/Entorno.h"
#include "db/Recordset.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class EsquemaFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GeneraBase(entorno.ruta(QStringLiteral("Tolvanes.mdb")));
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test runs on a
        // closed connection.
        ASSERT_EQ(db.Abrir(entorno.ruta(QStringLiteral("Tolvanes.mdb")), QStringLiteral("korb"), {}), 0);
    }
    // Answers the error number of an insert, 0 when it was accepted.
    int insertar(const QString& sql, const QVariantList& valores) {
        try {
            db.EjecutarSQL(sql, valores);
            return 0;
        } catch (const ErrorBD& e) {
            return e.numero();
        }
    }
    // Declared before db, so the connection is destroyed before the environment that holds its
    // file.
    Entorno entorno{false};
    ConexionBD db;
};

} // namespace

TEST_F(EsquemaFixture, BaseNuevaTieneLas24TablasVaciasSinConsultasNiClave) {
    EXPECT_FALSE(db.Protegida());
    const QStringList tablas = db.Tablas();
    ASSERT_EQ(tablas.size(), 24);
    EXPECT_EQ(tablas.first(), QStringLiteral("DatosCompradores"));
    // Positions are checked as well as names: a table inserted in the middle of the schema would
    // shift the ones after it.
    EXPECT_EQ(tablas.at(9), QStringLiteral("ddjj"));
    EXPECT_EQ(tablas.at(21), QStringLiteral("Tmp_DatosVendedores"));
    // Added after files were in use: last, where the start-up adds them to an older file.
    EXPECT_EQ(tablas.at(22), QStringLiteral("ddjj_Cambios"));
    EXPECT_EQ(tablas.last(), QStringLiteral("ddjj_Revisiones"));
    for (const QString& t : tablas)
        EXPECT_EQ(db.ContarRegistros(t, QString()), 0) << t.toStdString();
    EXPECT_TRUE(db.Consultas().isEmpty());
}

TEST_F(EsquemaFixture, ClavesPrimariasEnSuOrden) {
    // The order of the key columns is part of the check: ddjj puts type and rectification before
    // year and period, liqMulta puts them after. Asking for DDJJ also shows that letter case does
    // not matter in table names.
    EXPECT_EQ(db.ClavePrimaria(QStringLiteral("DDJJ")),
              (QStringList{"cuit", "Dj_TipoDJ", "Dj_NroRectif", "Dj_Anio", "Dj_Periodo"}));
    EXPECT_EQ(db.ClavePrimaria(QStringLiteral("Domicilio")), (QStringList{"Cuit", "Int_Cuit", "n_TipoDom"}));
    EXPECT_EQ(db.ClavePrimaria(QStringLiteral("liqMulta")),
              (QStringList{"cuit", "DJ_Anio", "DJ_Periodo", "DJ_TipoDJ", "DJ_NroRectif", "Tipo"}));
    EXPECT_TRUE(db.ClavePrimaria(QStringLiteral("Tmp_PadronOperadores")).isEmpty());
    // The field comes first and the table second. Both are written in a different letter case here
    // and must still be found.
    EXPECT_TRUE(db.TieneCampo(QStringLiteral("OPE_CUIT"), QStringLiteral("padronoperadores")));
    EXPECT_TRUE(db.TieneCampo(QString::fromUtf8("añoExp"), QStringLiteral("liqMulta")));
}

TEST_F(EsquemaFixture, ElMotorHaceCumplirTiposAnchosRequeridosYValoresPorDefecto) {
    const QString ddjj = QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, "
                                        "Dj_Generada) VALUES (?, ?, ?, ?, ?, ?)");
    const QString domicilio = QStringLiteral("INSERT INTO Domicilio (Cuit, Int_Cuit, n_TipoDom, T_TModif, t_Calle) "
                                             "VALUES (?, ?, ?, ?, ?)");
    const QString multa = QStringLiteral("INSERT INTO liqMulta (cuit, Tipo, Secuencia) VALUES (?, ?, ?)");
    // The cases run in order on one database, so the repeated key depends on the row inserted just
    // before it. The other refused declarations use months of their own, so a duplicate key cannot
    // be the reason for their error. Limits are probed from both sides where possible: a CUIT of
    // 13 characters enters liqMulta and one of 14 does not, and T_TModif accepts an empty text but
    // not null. 70000 is beyond the int16 maximum of 32767, and -1 is below the range of a byte.
    struct Caso {
        const char* que;
        QString sql;
        QVariantList valores;
        int error;
    } casos[] = {
        {"declaración válida", ddjj, {"30712345671", 1, 0, 2026, 11, "No"}, 0},
        {"clave repetida", ddjj, {"30712345671", 1, 0, 2026, 11, "No"}, CodigoError::ClaveDuplicada},
        {"texto más ancho que su campo",
         ddjj,
         {"30712345671", 1, 0, 2026, 10, "Nop"},
         CodigoError::CampoDemasiadoChico},
        {"texto vacío donde no se admite", ddjj, {"30712345671", 1, 0, 2026, 9, ""}, CodigoError::CadenaVacia},
        {"mes fuera de int16", ddjj, {"30712345671", 1, 0, 2026, 70000, "No"}, CodigoError::ConversionDeTipo},
        {"número que no es número", ddjj, {"30712345671", "uno", 0, 2026, 8, "No"}, CodigoError::ConversionDeTipo},
        {"domicilio sin T_TModif",
         domicilio,
         {"30712345671", "30712345671", 1, QVariant(), "X"},
         CodigoError::CampoRequerido},
        {"domicilio con T_TModif vacío", domicilio, {"30712345671", "30712345671", 1, "", "X"}, 0},
        {"calle de 41 caracteres",
         domicilio,
         {"30712345671", "30712345671", 2, "", QString(41, 'A')},
         CodigoError::CampoDemasiadoChico},
        {"multa con CUIT de 13", multa, {"30-71234567-1", 1, 1}, 0},
        {"multa con CUIT de 14", multa, {"30-71234567-12", 2, 1}, CodigoError::CampoDemasiadoChico},
        {"byte negativo", multa, {"30712345671", 3, -1}, CodigoError::ConversionDeTipo},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(insertar(c.sql, c.valores), c.error) << c.que;

    // Reads the accepted row of Tipo 1, whose insert left these three columns out: the first two
    // read as zero, while doble has no default and stays null.
    auto multaRs = db.AbrirRecordset(QStringLiteral("SELECT nroRes, importe, doble FROM liqMulta WHERE Tipo = 1"));
    EXPECT_EQ(multaRs->Valor(0).toInt(), 0);
    EXPECT_EQ(multaRs->Valor(1).toDouble(), 0.0);
    EXPECT_TRUE(multaRs->Valor(2).isNull());
}

TEST_F(EsquemaFixture, LasFechasYLosSiNoSeGuardanEnSuFormaLegible) {
    db.EjecutarSQL(
        QStringLiteral("INSERT INTO ddjj (cuit, Dj_Anio, Dj_Periodo, Dj_FechaGenerada, Dj_Hora, Dj_Generada) "
                       "VALUES ('30712345671', 2026, 1, ?, ?, 'Si')"),
        {QDate(2026, 2, 3), QDateTime(QDate(2026, 2, 3), QTime(14, 5, 6))});
    auto rs = db.AbrirRecordset(QStringLiteral("SELECT Dj_FechaGenerada, Dj_Hora, typeof(Dj_Hora) AS t FROM ddjj"));
    // A date stored without a time reads back as midnight of that day.
    EXPECT_EQ(rs->Valor(0).toDateTime(), QDateTime(QDate(2026, 2, 3), QTime(0, 0)));
    EXPECT_EQ(rs->Valor(1).toDateTime(), QDateTime(QDate(2026, 2, 3), QTime(14, 5, 6)));
    // Dates are kept as text, not as a number of days or seconds, so they can be read straight
    // from the file.
    EXPECT_EQ(rs->Valor(2).toString(), QStringLiteral("text"));
    // A date with day and month first is refused. The test asks only for some error, whatever its
    // number.
    EXPECT_NE(insertar(QStringLiteral("INSERT INTO ddjj (cuit, Dj_Anio, Dj_Periodo, Dj_FechaGenerada) VALUES "
                                      "('30712345671', 2026, 2, '03/02/2026')"),
                       {}),
              0);
    EXPECT_EQ(insertar(QStringLiteral("INSERT INTO Domicilio (Cuit, Int_Cuit, T_TModif, b_Sin_Numero) VALUES "
                                      "('1', '1', '', ?)"),
                       {true}),
              0);
    // A yes/no column accepts true, as the previous insert shows, but not another integer such as
    // 5.
    EXPECT_EQ(insertar(QStringLiteral("INSERT INTO Domicilio (Cuit, Int_Cuit, n_TipoDom, T_TModif, b_Sin_Numero) "
                                      "VALUES ('1', '1', 2, '', 5)"),
                       {}),
              CodigoError::ConversionDeTipo);
}

// What the program expects of each reference table is what the build makes of data/: the table of
// its columns and the first line of each file stay together.
TEST(Esquema, LasTablasDeReferenciaSonLasDeLosDatos) {
    // TOLVANES_FUENTES is a macro set by the build with the root of the source tree, so the test
    // reads the real data files.
    const QDir datos(QDir(QStringLiteral(TOLVANES_FUENTES)).filePath(QStringLiteral("data")));
    QStringList archivos = datos.entryList({QStringLiteral("*.tsv")}, QDir::Files);
    QStringList esperadas;
    for (const Esquema::TablaReferencia& t : Esquema::tablasReferencia()) {
        esperadas << t.nombre + QStringLiteral(".tsv");
        QFile f(datos.filePath(t.nombre + QStringLiteral(".tsv")));
        QStringList columnas;
        // The first line holds tab-separated definitions. Each is cut at its first space and
        // stripped of asterisks, so "Codigo* N" would give "Codigo". If the file cannot be opened
        // the list stays empty and the comparison below fails.
        if (f.open(QIODevice::ReadOnly))
            for (const QString& definicion : QString::fromUtf8(f.readLine()).trimmed().split(QLatin1Char('\t')))
                columnas << definicion.section(QLatin1Char(' '), 0, 0).remove(QLatin1Char('*'));
        EXPECT_EQ(columnas, t.columnas) << t.nombre.toStdString();
    }
    // Both lists are sorted the same way, so only the contents count. The comparison catches a
    // table without a file as well as a file that no table declares.
    archivos.sort(Qt::CaseInsensitive);
    esperadas.sort(Qt::CaseInsensitive);
    EXPECT_EQ(archivos, esperadas);
}

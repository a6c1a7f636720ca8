/*
 * Checks the path from a stored declaration to its zip: the file name, the characters allowed in
 * the agent's name, the rejections found while preparing, the archive itself and the row that
 * records it. The fixture fixes the clock, opens a session and loads an agent with a complete
 * January 2024 declaration, which the tests generate into a temporary folder. Preparing reads and
 * checks the data; generating writes the archive and then leaves the date, time and due date in
 * the ddjj row. Several tests therefore compare that row before and after, next to the files in
 * the folder.
 */
#include "output/Generacion.h"
#include "apoyo/DeclaracionDatos.h"
#include "apoyo/Entorno.h"
#include "common/Carpetas.h"
#include "common/Reloj.h"
#include "db/Recordset.h"
#include "output/Empaquetado.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace DeclaracionDatos;

TEST(GeneracionReglas, NombreBase) {
    struct Caso {
        const char* prueba;
        ClaveDDJJ dj;
        const char* secuencia;
        const char* esperado;
    };
    // Year and month are joined with the month padded to two digits, so 2004 and 1 give 200401.
    // The blanks and hyphens at the end belong to the name, and the number 3 of the amendment
    // appears as RECT 3.
    const Caso casos[] = {
        {"original: TIPODJ, blanco, texto, guion y dos blancos",
         {QStringLiteral("20123456789"), TipoDDJJ::Original, 0, 2004, 1},
         "Original",
         "CUIT 20123456789 - PERIODO 200401 - TIPODJ Original -  "},
        {"rectificativa: TIPODJ pegado y RECT con guion",
         {QStringLiteral("20123456789"), TipoDDJJ::Rectificativa, 3, 2004, 11},
         "Rectificativa",
         "CUIT 20123456789 - PERIODO 200411 - TIPODJRectificativa - RECT 3- "},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Generacion::nombreBase(c.dj, QLatin1String(c.secuencia)), QLatin1String(c.esperado)) << c.prueba;
}

TEST(GeneracionReglas, RazonSocialConCaracteresDelFiltro) {
    struct Caso {
        const char* razon;
        bool valida;
    };
    // Accented vowels, Ü and Ñ pass, but not every Latin letter does: Ç is refused, like double
    // quotes, the plus sign and the euro sign.
    const Caso casos[] = {
        {"MERCADO CONCENTRADOR DE VALDELUNA S.A.", true},
        {"García & Hijos (Ñandú) #2; A/B-C:D,E@F_G\\H'", true},
        {"  con blancos alrededor  ", true},
        {"Comillas \"dobles\"", false},
        {"Más+menos", false},
        {"Ça va", false},
        {"Euro €", false},
        {"ÁÉÍÓÚÜ áéíóúü", true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Generacion::razonSocialValida(QString::fromUtf8(c.razon)), c.valida) << c.razon;
}

namespace {
class Generar : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is fixed before anything else because generation stores this moment in the
        // row, and the tests compare it to the second.
        Reloj::fijar(QDateTime(QDate(2024, 2, 10), QTime(10, 30, 15)));
        entorno.iniciar(sesion);
        cargar(sesion, QStringLiteral("agente"));
        cargar(sesion, QStringLiteral("completa"), enero2024());
    }
    void TearDown() override {
        sesion.cerrarTodo();
        Reloj::fijar({});
    }
    // Reads the row straight from the database. The tests use the positions of the SELECT: 0 is
    // the generated mark, 1 the date, 2 the time and 3 the due date, so reordering the columns
    // breaks them.
    QVariantList fila() {
        auto rs = sesion.declaraciones.AbrirRecordset(
            QStringLiteral("SELECT Dj_Generada, Dj_FechaGenerada, Dj_Hora, Dj_FechaVencimiento FROM ddjj WHERE "
                           "Dj_Anio = 2024 AND Dj_Periodo = 1"));
        QVariantList v;
        for (int i = 0; i < rs->CantidadCampos(); ++i)
            v << rs->Valor(i);
        return v;
    }
    QStringList zips() const { return QDir(destino.path()).entryList({QStringLiteral("*.zip")}, QDir::Files); }

    Entorno entorno;
    Sesion sesion;
    QTemporaryDir destino;
};
} // namespace

TEST_F(Generar, VencimientoDelPeriodo) {
    // A period without a due date, such as January 2019, gives an empty optional instead of an
    // invalid date. The presence check must stop the test because the next lines dereference the
    // value.
    const auto v = Generacion::buscoVencimiento(sesion.declaraciones, 2024, 1);
    ASSERT_TRUE(v.has_value());
    EXPECT_TRUE(v->isValid());
    EXPECT_EQ(v->year(), 2024);
    EXPECT_FALSE(Generacion::buscoVencimiento(sesion.declaraciones, 2019, 1).has_value());
    EXPECT_EQ(Generacion::obtenerTipoDj(sesion.declaraciones, TipoDDJJ::Rectificativa),
              QStringLiteral("Rectificativa"));
}

namespace {
// Flattens each rejection to control and message in one text, so a failed comparison shows both. A
// rejection without a control starts with the colon, as the ones for missing formal data and
// signatory do.
QStringList textos(const QList<Rechazo>& rechazos) {
    QStringList t;
    for (const Rechazo& r : rechazos)
        t << r.control + QStringLiteral(": ") + r.mensaje;
    return t;
}

} // namespace

// Problems planted in a declaration come back all at once, in the order of the records; the first
// is the one the screens show.
TEST_F(Generar, PrepararDevuelveTodosLosRechazosDeUnaVez) {
    const QString razonSocial = sesion.razonSocialAgente;
    struct Caso {
        const char* prueba;
        QStringList sql;
        QString razonSocial;
        ClaveDDJJ dj;
        QStringList esperados;
    };
    const QString sinOperadores =
        QStringLiteral("Debe tener cargados los Operadores,\rantes de generar la declaración jurada.");
    // The oversized values sit just past their limits: nine digits where Int_DNI takes 8, 81
    // letters where the agent's name takes 80, twelve digits where Fir_NroDocume takes 11. The
    // last two cases also carry an invalid name, yet expect a single rejection, because a penalty
    // declaration or a missing one ends the checks at once.
    const Caso casos[] = {
        {"nada que objetar", {}, razonSocial, enero2024(), {}},
        {"razón social, un DNI y un importe",
         {QStringLiteral("UPDATE Integrantes SET Int_DNI = '123456789'"),
          QStringLiteral("UPDATE DatosOperadores SET Com_TotalVendidoCF = 1000000 WHERE Ope_Cuit = '20222333444'")},
         QStringLiteral("Nombre \"raro\""),
         enero2024(),
         {QStringLiteral("razonSocialAgente: ") + Generacion::mensajeRazonSocial(),
          QStringLiteral("Int_DNI: ") + noCabe("Int_DNI (123456789) del integrante 27-20111222-3", 8, "05"),
          QStringLiteral("Com_TotalVendidoCF: ") +
              noCabe("Com_TotalVendidoCF (1000000) del operador 20-22233344-4", 8, "07")}},
        {"dos valores del mismo registro",
         {QStringLiteral("UPDATE DatosFirmante SET Fir_NroDocume = '123456789012'")},
         QString(81, QLatin1Char('M')),
         enero2024(),
         {QStringLiteral("la razón social: ") + noCabe("la razón social del agente", 80, "01"),
          QStringLiteral("Fir_NroDocume: ") + noCabe("Fir_NroDocume del agente", 11, "01")}},
        {"sin operadores, datos formales ni firmante",
         {QStringLiteral("DELETE FROM DatosOperadores"), QStringLiteral("DELETE FROM DatosFormales"),
          QStringLiteral("DELETE FROM DatosFirmante")},
         razonSocial,
         enero2024(),
         {QStringLiteral("DatosOperadores: ") + sinOperadores,
          QStringLiteral(": No se puede generar la declaración jurada: faltan los datos formales del agente de "
                         "información."),
          QStringLiteral(": No se puede generar la declaración jurada: faltan los datos del firmante de las "
                         "declaraciones juradas.")}},
        {"de multas: sólo eso",
         {},
         QStringLiteral("Nombre \"raro\""),
         {QStringLiteral("30712345671"), TipoDDJJ::Multa, 0, 2024, 1},
         {QStringLiteral("Dj_TipoDJ: ") + Generacion::mensajeMultas()}},
        {"una declaración que no existe: sólo eso",
         {},
         QStringLiteral("Nombre \"raro\""),
         {QStringLiteral("30712345671"), TipoDDJJ::Original, 0, 2024, 7},
         {QStringLiteral("ddjj: La declaración jurada no existe.")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.prueba);
        // The planted changes live in a transaction that is undone after preparing, so each case
        // starts from the complete declaration. Preparing must therefore read through this same
        // connection.
        sesion.declaraciones.IniciarTransaccion();
        for (const QString& sql : c.sql)
            sesion.declaraciones.EjecutarSQL(sql);
        // This overload takes the agent's name as an argument, which lets a case try a bad one
        // without altering the session.
        const Generacion::Preparacion p =
            Generacion::preparar(sesion.declaraciones, sesion.anfitrion, c.dj, c.razonSocial);
        sesion.declaraciones.DeshacerTransaccion();
        EXPECT_EQ(textos(p.rechazos), c.esperados);
        // The three views of the outcome must agree: ready exactly when there are no rejections,
        // and the first reason equal to the first message in the list, or empty.
        EXPECT_EQ(p.lista(), c.esperados.isEmpty());
        EXPECT_EQ(p.primerMotivo(), c.esperados.isEmpty() ? QString() : p.rechazos.value(0).mensaje);
    }
}

// A prepared declaration is generated twice without reading it again: a value changed meanwhile is
// not in the second archive.
TEST_F(Generar, LaDeclaracionPreparadaSeLeeUnaSolaVez) {
    const Generacion::Preparacion p = Generacion::preparar(sesion, enero2024());
    ASSERT_TRUE(p.lista());
    EXPECT_EQ(p.preparada->base, QStringLiteral("CUIT 30712345671 - PERIODO 202401 - TIPODJ Original -  "));
    const Generacion::Resultado primera =
        Generacion::generar(sesion.declaraciones, *p.preparada, QDate(2024, 2, 15), destino.path(), false);
    ASSERT_TRUE(primera.ok) << primera.mensaje.toStdString();
    const QByteArray antes = leerArchivo(primera.ruta);
    // The second run produces the same name and does not ask for overwriting, so the first archive
    // has to be out of the way.
    ASSERT_TRUE(QFile::remove(primera.ruta));
    // Nine digits would be rejected if the declaration were prepared again, so a success below
    // with equal bytes shows that only the prepared copy was used.
    sesion.declaraciones.EjecutarSQL(QStringLiteral("UPDATE Integrantes SET Int_DNI = '123456789'"));
    const Generacion::Resultado segunda =
        Generacion::generar(sesion.declaraciones, *p.preparada, QDate(2024, 2, 15), destino.path(), false);
    ASSERT_TRUE(segunda.ok) << segunda.mensaje.toStdString();
    EXPECT_EQ(leerArchivo(segunda.ruta), antes);
}

TEST_F(Generar, CarpetaPorDefectoSeCreaAlUsarla) {
    const QString esperada = QDir(Carpetas::programa()).filePath(QStringLiteral("30712345671"));
    // Checking that the folder is absent first proves that the call itself creates it. The folder
    // name keeps only the digits: 30-71234567-1 gives 30712345671.
    EXPECT_FALSE(QFileInfo::exists(esperada));
    EXPECT_EQ(Generacion::carpetaPorDefecto(QStringLiteral("30-71234567-1")), esperada);
    EXPECT_TRUE(QFileInfo(esperada).isDir());
}

TEST_F(Generar, MarcaLaDeclaracionSoloConElArchivoHecho) {
    const QVariantList antes = fila();
    EXPECT_EQ(antes.value(0).toString(), QStringLiteral("No"));
    const Generacion::Resultado r = Generacion::generar(sesion, enero2024(), QDate(2024, 2, 15), destino.path());
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(r.mensaje, QStringLiteral("La Declaración Jurada ha sido generada con éxito."));
    EXPECT_TRUE(QFileInfo::exists(r.ruta));
    const QVariantList despues = fila();
    EXPECT_EQ(despues.value(0).toString(), QStringLiteral("Si"));
    // The generation date and time come from the fixed clock, the 10th of February, while the due
    // date is the one passed in, the 15th. The time column holds the full date and time.
    EXPECT_EQ(despues.value(1).toDateTime().date(), QDate(2024, 2, 10));
    EXPECT_EQ(despues.value(2).toDateTime(), QDateTime(QDate(2024, 2, 10), QTime(10, 30, 15)));
    EXPECT_EQ(despues.value(3).toDateTime().date(), QDate(2024, 2, 15));
    // Only the beginning is compared, because what follows the underscore depends on the contents
    // of the archive.
    EXPECT_TRUE(QFileInfo(r.ruta).fileName().startsWith(
        QStringLiteral("CUIT 30712345671 - PERIODO 202401 - TIPODJ Original -  _")));
}

TEST_F(Generar, UnFalloDejaLaDeclaracionComoEstaba) {
    struct Caso {
        const char* prueba;
        QString carpeta;
    };
    // On Linux /proc takes no new files even from root, whereas a folder with its write permission
    // removed would not stop a test run as root.
    const Caso casos[] = {{"carpeta inexistente", destino.filePath(QStringLiteral("falta"))},
                          {"carpeta donde no se puede escribir", QStringLiteral("/proc")}};
    const QVariantList antes = fila();
    for (const Caso& c : casos) {
        const Generacion::Resultado r = Generacion::generar(sesion, enero2024(), QDate(2024, 2, 15), c.carpeta);
        EXPECT_FALSE(r.ok) << c.prueba;
        EXPECT_FALSE(r.mensaje.isEmpty()) << c.prueba;
        EXPECT_EQ(fila(), antes) << c.prueba;
        // A transaction left open would hide the failure here and catch the statements of the next
        // operation, so it must be closed on the error path too.
        EXPECT_FALSE(sesion.declaraciones.EnTransaccion()) << c.prueba;
    }
}

TEST_F(Generar, MismoDiaMismosDatosMismoArchivoYChoque) {
    const Generacion::Resultado primera = Generacion::generar(sesion, enero2024(), QDate(), destino.path());
    ASSERT_TRUE(primera.ok) << primera.mensaje.toStdString();
    const QByteArray bytes = leerArchivo(primera.ruta);

    // Later the same day: the same bytes, so the same name; without overwriting it is a collision
    // and the row keeps the first generation's time.
    Reloj::fijar(QDateTime(QDate(2024, 2, 10), QTime(18, 0)));
    // Overwriting is off unless asked for, so this call must refuse and leave both the file and
    // the row as they were.
    const Generacion::Resultado choque = Generacion::generar(sesion, enero2024(), QDate(), destino.path());
    EXPECT_FALSE(choque.ok);
    EXPECT_EQ(choque.mensaje, Empaquetado::mensajeColision());
    EXPECT_EQ(fila().value(2).toDateTime().time(), QTime(10, 30, 15));
    EXPECT_EQ(zips().size(), 1);

    const Generacion::Resultado otra = Generacion::generar(sesion, enero2024(), QDate(), destino.path(), true);
    ASSERT_TRUE(otra.ok) << otra.mensaje.toStdString();
    EXPECT_EQ(otra.ruta, primera.ruta);
    EXPECT_EQ(leerArchivo(otra.ruta), bytes);
    // Overwriting with identical bytes still counts as a new generation: the row moves from
    // 10:30:15 to 18:00 although the archive does not change. The time of day therefore cannot be
    // part of the contents.
    EXPECT_EQ(fila().value(2).toDateTime().time(), QTime(18, 0));

    // Another due date is another document: with overwriting it replaces the earlier archive.
    const Generacion::Resultado nueva =
        Generacion::generar(sesion, enero2024(), QDate(2024, 2, 20), destino.path(), true);
    ASSERT_TRUE(nueva.ok);
    EXPECT_NE(nueva.ruta, primera.ruta);
    // The new due date changes the bytes and so the name, which means that replacing has to remove
    // the earlier file and not just write over it.
    EXPECT_EQ(zips(), QStringList{QFileInfo(nueva.ruta).fileName()});
}

TEST_F(Generar, LaDeMultasNoSeGeneraAqui) {
    const ClaveDDJJ multas{QStringLiteral("30712345671"), TipoDDJJ::Multa, 0, 2024, 1};
    const Generacion::Resultado r = Generacion::generar(sesion, multas, QDate(), destino.path());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensaje, Generacion::mensajeMultas());
    // A refusal must come before any file is written, so the folder is checked as well as the
    // message.
    EXPECT_TRUE(zips().isEmpty());
}

// The last generation's archive is the newest written of the declaration's names in any of the folders
// given; another declaration's archive, however new, is not it.
TEST_F(Generar, ElUltimoArchivoEsElMasNuevoDeLaDeclaracionEnSusCarpetas) {
    QTemporaryDir otra;
    const auto plantar = [](const QString& carpeta, const QString& nombre, const QDateTime& escrito) {
        QFile f(QDir(carpeta).filePath(nombre));
        // The data is flushed before the time is set; otherwise closing the file would write the
        // pending bytes and move the modification time to the present.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write("zip") == 3 && f.flush() &&
                    f.setFileTime(escrito, QFileDevice::FileModificationTime))
            << nombre.toStdString();
        return f.fileName();
    };
    const QString base = Generacion::nombreBase(enero2024(), QStringLiteral("Original"));
    const QString febrero =
        Generacion::nombreBase({enero2024().cuit, TipoDDJJ::Original, 0, 2024, 2}, QStringLiteral("Original"));
    const QDate dia(2024, 2, 1);
    // The dates run against the order of the names: _a is from the 1st, _b from the 5th and _c
    // from the 3rd of February, while _d is from the 10th but belongs to another period. Choosing
    // by name or ignoring the period would give a different answer.
    plantar(destino.path(), base + QStringLiteral("_a.zip"), dia.startOfDay());
    const QString masNueva = plantar(otra.path(), base + QStringLiteral("_b.zip"), dia.addDays(4).startOfDay());
    const QString enDestino = plantar(destino.path(), base + QStringLiteral("_c.zip"), dia.addDays(2).startOfDay());
    plantar(otra.path(), febrero + QStringLiteral("_d.zip"), dia.addDays(9).startOfDay());

    ConexionBD& db = sesion.declaraciones;
    EXPECT_EQ(Generacion::ultimoArchivo(db, enero2024(), {destino.path(), QString(), otra.path()}).toStdString(),
              masNueva.toStdString());
    // With only the first folder given, _b is out of reach and _c wins over _a, the 3rd against
    // the 1st.
    EXPECT_EQ(Generacion::ultimoArchivo(db, enero2024(), {destino.path()}).toStdString(), enDestino.toStdString());
    // No archive of the March declaration was planted, so the answer is an empty path, not the
    // newest file of some other declaration.
    EXPECT_EQ(Generacion::ultimoArchivo(db, marzo2024(), {destino.path(), otra.path()}).toStdString(), "");
}

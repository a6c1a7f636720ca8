/*
 * Exercises the multa command from end to end: adding, listing, generating and deleting fines, and
 * the messages for what it refuses. The fixture loads an agent and inserts one declaration of type
 * 3 for January 2024, then closes the session so the command-line runs work on the files. The
 * tests mostly go through the helper multa(), which fixes the agent and period, and build a fine's
 * options with fine(). Reading back the payment form needs pdftotext, pdftoppm and zbarimg.
 */
#include "apoyo/DeclaracionDatos.h"
#include "apoyo/Entorno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace DeclaracionDatos;

namespace {

// The batch program runs on today's real clock: payment dates lie far ahead.
class CliMulta : public ::testing::Test {
protected:
    // The declaration is inserted straight into ddjj with Dj_Generada set to 'No'. The test of the
    // missing payment form reads that mark back with the same key values, so the two must be
    // changed together.
    void SetUp() override {
        Sesion sesion;
        entorno.iniciar(sesion);
        cargar(sesion, QStringLiteral("agente"));
        sesion.declaraciones.EjecutarSQL(
            QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada) "
                           "VALUES ('30712345671', 3, 0, 2024, 1, 'No')"));
        sesion.cerrarTodo();
    }
    // Appends the caller's options after the fixed ones. The period is always 1, so a test that
    // needs another has to call correrCli itself.
    Entorno::Corrida multa(const QString& accion, const QStringList& mas = {}) {
        return entorno.correrCli(QStringList{QStringLiteral("multa"), accion, QStringLiteral("--cuit"), Entorno::kCuit,
                                             QStringLiteral("--anio"), QStringLiteral("2024"),
                                             QStringLiteral("--periodo"), QStringLiteral("1")} +
                                 mas);
    }
    // The options that agregar gets in each of these tests. The amount uses a decimal comma, so
    // the default 1234,5 is listed as 1.234,5 and appears on the payment form as 1.234,50.
    static QStringList fine(const char* tipo, const char* importe = "1234,5") {
        return {QStringLiteral("--tipo-multa"), QLatin1String(tipo),         QStringLiteral("--fecha-pago"),
                QStringLiteral("20/02/2099"),   QStringLiteral("--importe"), QLatin1String(importe)};
    }
    Entorno entorno;
};

TEST_F(CliMulta, AgregarListarGenerarYEliminar) {
    Entorno::Corrida c =
        multa(QStringLiteral("agregar"),
              fine("2") + QStringList{QStringLiteral("--resolucion"), QStringLiteral("4521"),
                                      QStringLiteral("--expediente"), QStringLiteral("2360/1/123456/2023/")});
    ASSERT_EQ(c.codigo, 0) << c.todo().toStdString();

    c = multa(QStringLiteral("listar"));
    ASSERT_EQ(c.codigo, 0) << c.todo().toStdString();
    EXPECT_EQ(c.salida.trimmed().split(QLatin1Char('\n')).value(1),
              QStringLiteral("2\tMulta por omisión\t00004521\t02360/1/0123456/2023/\t20/02/2099\t1.234,5"));

    QTemporaryDir destino;
    c = multa(QStringLiteral("generar"),
              {QStringLiteral("--tipo-multa"), QStringLiteral("2"), QStringLiteral("--destino"), destino.path()});
    ASSERT_EQ(c.codigo, 0) << c.todo().toStdString();
    // generar prints the path of the archive on its first line and that of the payment form on its
    // second.
    const QString archivo = c.salida.trimmed().split(QLatin1Char('\n')).first();
    EXPECT_TRUE(QFileInfo::exists(archivo)) << archivo.toStdString();
    // The name is checked just up to the underscore, since what follows it is not fixed by this
    // test. 202401 is the year followed by the two-digit period.
    EXPECT_TRUE(QFileInfo(archivo).fileName().startsWith(
        QLatin1String("CUIT 30712345671 - PERIODO 202401 - MULTA 2 (PRES PAGO)_")));
    // The payment form beside it: its barcode, rendered from the PDF at 300 dpi, reads back as the
    // 50 digits printed under it, and the fine's data are in its text.
    const QString pdf = c.salida.trimmed().split(QLatin1Char('\n')).value(1);
    // value(1) gives an empty string when there is no second line, so a missing form fails here
    // and does not crash the test.
    ASSERT_TRUE(QFileInfo::exists(pdf)) << c.todo().toStdString();
    EXPECT_EQ(QFileInfo(pdf).completeBaseName(), QFileInfo(archivo).completeBaseName());
    QByteArray texto;
    // -layout keeps the arrangement of the page, so what is printed on one row of the form stays
    // on one row of the text.
    ASSERT_EQ(ejecutar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &texto), 0);
    const QString leido = QString::fromUtf8(texto);
    EXPECT_TRUE(leido.contains(QStringLiteral("FORMULARIO DE PAGO"))) << leido.toStdString();
    EXPECT_TRUE(leido.contains(QStringLiteral("1.234,50"))) << leido.toStdString();
    QTemporaryDir paginas;
    // With -singlefile, pdftoppm writes one page and adds only the extension to the given name,
    // which is why zbarimg can be handed formulario.png.
    ASSERT_EQ(ejecutar(QStringLiteral("pdftoppm"),
                       {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                        QStringLiteral("-singlefile"), pdf, paginas.filePath(QStringLiteral("formulario"))}),
              0);
    QByteArray leidoZbar;
    ASSERT_EQ(ejecutar(QStringLiteral("zbarimg"),
                       {QStringLiteral("--quiet"), QStringLiteral("--raw"),
                        paginas.filePath(QStringLiteral("formulario.png"))},
                       &leidoZbar),
              0);
    // zbarimg may add notices of its own to what it read.
    const QString digitos =
        QRegularExpression(QStringLiteral("\\b\\d{50}\\b")).match(QString::fromLatin1(leidoZbar)).captured();
    // The word boundaries accept a run of exactly 50 digits, not part of a longer one. Without a
    // match, digitos is empty, and an empty string is found in any text, so this size check is the
    // one that would fail.
    EXPECT_EQ(digitos.size(), 50) << leidoZbar.toStdString();
    EXPECT_TRUE(leido.contains(digitos)) << "the digits are printed under the bars";

    c = multa(QStringLiteral("eliminar"), {QStringLiteral("--tipo-multa"), QStringLiteral("2")});
    EXPECT_EQ(c.codigo, 0) << c.todo().toStdString();
    // The same deletion again: the first one must really have removed the fine, so the second
    // finds none and ends with 1.
    c = multa(QStringLiteral("eliminar"), {QStringLiteral("--tipo-multa"), QStringLiteral("2")});
    EXPECT_EQ(c.codigo, 1);
    EXPECT_EQ(c.errores.trimmed(), QStringLiteral("La multa no existe."));
}

TEST_F(CliMulta, LosControlesDeAceptarRechazanConSusMensajes) {
    struct Caso {
        const char* prueba;
        QStringList argumentos;
        int codigo;
        const char* mensaje;
    };
    // Values that cannot be read, such as 12,3x or 12/x, end with 2; readable values that break a
    // rule end with 1. The amount 0,04 is above zero but is refused like 0, because what counts is
    // the amount as stored. "12////" has its separators in place and fails for its empty parts.
    const Caso casos[] = {
        {"importe cero", fine("1", "0"), 1, "El campo debe ser mayor a 0."},
        {"importe que se guarda como cero", fine("1", "0,04"), 1, "El campo debe ser mayor a 0."},
        {"expediente incompleto", fine("1") + QStringList{QStringLiteral("--expediente"), QStringLiteral("12////")}, 1,
         "El nro de expediente no es correcto."},
        {"expediente mal escrito", fine("1") + QStringList{QStringLiteral("--expediente"), QStringLiteral("12/x")}, 2,
         "--expediente debe tener la forma"},
        {"importe que no es un numero", fine("1", "12,3x"), 2, "--importe"},
        {"tipo inexistente", fine("9"), 1, "El tipo de multa 9 no existe."},
    };
    for (const Caso& k : casos) {
        const Entorno::Corrida c = multa(QStringLiteral("agregar"), k.argumentos);
        EXPECT_EQ(c.codigo, k.codigo) << k.prueba << ": " << c.todo().toStdString();
        EXPECT_TRUE(c.errores.contains(QString::fromUtf8(k.mensaje))) << k.prueba << ": " << c.todo().toStdString();
    }
    // This succeeds only if none of the refused rows had stored a fine of type 1, since a second
    // one of the same type is turned down.
    ASSERT_EQ(multa(QStringLiteral("agregar"), fine("1")).codigo, 0);
    // Another resolution number does not make it a different fine: the type alone decides that it
    // is already loaded for the period.
    const Entorno::Corrida otra =
        multa(QStringLiteral("agregar"), fine("1") + QStringList{QStringLiteral("--resolucion"), QStringLiteral("7")});
    EXPECT_EQ(otra.codigo, 1);
    EXPECT_EQ(otra.errores.trimmed(), QStringLiteral("La multa ya se encuentra cargada para este período."));
}

// The archive and its payment form go together: a form that cannot be made leaves no archive and
// the declaration as it was.
TEST_F(CliMulta, SinFormularioDePagoNoQuedaElArchivoNiLaMarca) {
    ASSERT_EQ(multa(QStringLiteral("agregar"), fine("2")).codigo, 0);
    // Takes away the template of the payment form, so generar fails at that step. The assertion
    // makes sure the template was there to begin with.
    ASSERT_TRUE(QFile::remove(entorno.ruta(QStringLiteral("r111.rpt"))));
    QTemporaryDir destino;
    const Entorno::Corrida c = multa(QStringLiteral("generar"), {QStringLiteral("--tipo-multa"), QStringLiteral("2"),
                                                                 QStringLiteral("--destino"), destino.path()});
    EXPECT_EQ(c.codigo, 1) << c.todo().toStdString();
    EXPECT_EQ(c.errores.trimmed(), QStringLiteral("Ha especificado un informe que no existe."));
    // Hidden files are included, so a partly written archive under a temporary name would count as
    // left behind.
    EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    // Opened after the run has ended, to read the declaration's mark from the database itself and
    // not from the program's output.
    Sesion sesion;
    entorno.iniciar(sesion);
    EXPECT_EQ(sesion.declaraciones
                  .BuscarValor(QStringLiteral("ddjj"), QStringLiteral("Dj_Generada"), condicionClaveDDJJ(), QString(),
                               valoresClaveDDJJ({QStringLiteral("30712345671"), TipoDDJJ::Multa, 0, 2024, 1}))
                  .toString(),
              QStringLiteral("No"));
    sesion.cerrarTodo();
}

TEST_F(CliMulta, SoloEnDeclaracionesDeMultasExistentes) {
    // The fixture inserted its declaration for period 1 only, so period 5 has none and listing
    // must fail, not print an empty list.
    const Entorno::Corrida c = entorno.correrCli(QStringList{
        QStringLiteral("multa"), QStringLiteral("listar"), QStringLiteral("--cuit"), Entorno::kCuit,
        QStringLiteral("--anio"), QStringLiteral("2024"), QStringLiteral("--periodo"), QStringLiteral("5")});
    EXPECT_EQ(c.codigo, 1);
    EXPECT_EQ(c.errores.trimmed(), QStringLiteral("La declaración jurada no existe."));
}

} // namespace

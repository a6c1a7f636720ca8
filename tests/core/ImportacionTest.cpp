/*
 * Drives the text-file importer through its two phases: verification reads a file, stages its
 * records in Tmp_ tables and returns a ResultadoVerificacion, and a separate load then writes the
 * real tables. The tests write small generated files to a temporary directory, verify them against
 * the layout rows in the Importacion table, and compare the exact Spanish messages, counters and
 * stored values. Loading is called on the same Importador that has just verified the file. Records
 * come from builder functions whose padding must match the fixed-width layouts. The last test
 * needs no database and checks field positions in memory.
 */
#include "apoyo/Entorno.h"
#include "db/Recordset.h"
#include "import/ArchivoTexto.h"
#include "import/Importador.h"
#include "import/Informe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The check digit has to be valid, or the operator comparison would be masked by a check-digit
// error. With weights 5,4,3,2,7,6,5,4,3,2 the first ten digits sum to 42; 42 mod 11 is 9, and 11 -
// 9 gives the final 2.
const QString kOperador = QStringLiteral("20111111112");
const QString kFin = QStringLiteral("\r\n");

// Builds a 29-character seller record: 11 for the CUIT, 6 for the quantity, 12 for the total. Only
// the CUIT is cut to its width; a longer quantity or total makes the whole record longer, which
// the importer treats as a wrong record length.
QString vendedor(const QString& cuit, const QString& cantidad, const QString& total) {
    return cuit.leftJustified(11, QLatin1Char(' '), true) + cantidad.rightJustified(6) + total.rightJustified(12);
}

// Builds a 135-character goods record: 15 + 30 + 30 for the texts, 12 for the unit price and four
// quantities of 12. The three texts are cut to fit, so an overlong one cannot shift the columns
// after it; the numbers are not cut.
QString mercaderia(const QString& codigo, const QString& descripcion, const QString& unidad, const QString& unitario,
                   const QString& cantidad = QStringLiteral("10")) {
    QString l = codigo.leftJustified(15, QLatin1Char(' '), true) +
                descripcion.leftJustified(30, QLatin1Char(' '), true) +
                unidad.leftJustified(30, QLatin1Char(' '), true) + unitario.rightJustified(12);
    // The same value fills all four quantity columns, so passing "0" makes every one of them zero.
    for (int i = 0; i < 4; ++i)
        l += cantidad.rightJustified(12);
    return l;
}

// Builds an 88-character operator record: 11 + 50 + 5 + 10 + 10 + 1 + 1. The phone prefix and
// number are constants, with the prefix padded by one blank so the load can be seen to trim it.
// estado and figura are appended unpadded and must be exactly one character each.
QString operador(const QString& cuit, const QString& nombre, const QString& conv = QString(),
                 const QString& estado = QStringLiteral("1"), const QString& figura = QStringLiteral("1")) {
    return cuit.leftJustified(11) + nombre.leftJustified(50, QLatin1Char(' '), true) + QStringLiteral("0221 ") +
           QStringLiteral("4512345").rightJustified(10) + conv.leftJustified(10) + estado + figura;
}

// Gives each test its own environment, session, temporary directory and declaration context.
// Members are destroyed in reverse order, so the session goes before the environment that started
// it; keep entorno declared first.
class ImportacionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The session must be started before the next lines copy its agent CUIT into the context.
        entorno.iniciar(sesion);
        contexto.cuitAgente = sesion.cuitAgente;
        // The declaration covers November 2026. The date cases depend on it: 15/11/2026 is
        // accepted, 01/12/2026 is past the period and 31/10/2026 is before it.
        contexto.declaracion = ClaveDDJJ{sesion.cuitAgente, TipoDDJJ::Original, 0, 2026, 11};
        contexto.cuitOperador = kOperador;
    }
    // Writes the bytes untouched, so a test controls encoding, line ends and NULs itself. The
    // counter gives each call a new name, so a path returned earlier still holds its own content
    // for a second verification.
    QString archivo(const QByteArray& bytes) {
        const QString ruta = QDir(dir.path()).filePath(QStringLiteral("f%1.txt").arg(++m_archivos));
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        // The QFile destructor closes and flushes the file as the function returns, so the
        // importer opens a complete file.
        return ruta;
    }
    // Puts CR LF between the lines and after the last one, then encodes as UTF-8. That final line
    // end does not add a blank record.
    QString archivo(const QStringList& lineas) { return archivo(lineas.join(kFin).append(kFin).toUtf8()); }
    // The type selects the layout by idTipoReg: 1 goes with operador(), 4 with vendedor() and 6
    // with mercaderia(). A null delimiter means fixed width. The Importador is local, so a test
    // that also loads the file has to create its own and keep it.
    ResultadoVerificacion verificar(int tipo, const QStringList& lineas, const QString& delimitador = {}) {
        Importador imp(sesion.declaraciones, tipo, contexto);
        return imp.verificar(archivo(lineas), delimitador);
    }
    // Edits one field of the layout in the test's database; call it before verificar(), which
    // builds a new Importador. A column name cannot be a bound parameter, so it is inserted into
    // the SQL text and must be a literal from the test, while the values are bound.
    void cambiarDiseno(int tipo, int orden, const QString& columna, const QVariant& valor) {
        sesion.declaraciones.EjecutarSQL(
            QStringLiteral("UPDATE Importacion SET %1 = ? WHERE idTipoReg = ? AND Orden = ?").arg(columna),
            {valor, tipo, orden});
    }
    qint64 contar(const QString& tabla) { return sesion.declaraciones.ContarRegistros(tabla, QString()); }

    Entorno entorno;
    Sesion sesion;
    ContextoImportacion contexto;
    QTemporaryDir dir;
    int m_archivos = 0;
};

} // namespace

TEST_F(ImportacionFixture, ArchivoCorrectoSeVerificaYSeCarga) {
    // Dashes and blanks in a CUIT need a delimited file: a fixed-width CUIT field holds 11 digits.
    const QStringList lineas{QStringLiteral("20-22222222-3;3;1500,50;"), QStringLiteral("20 33333333 4;1;10.1;"),
                             QStringLiteral("27333333339;12;1.234,56;"), QStringLiteral("20444444445;1;0,50;")};
    // One importer serves both phases: cargar() takes no file, it works from what verificar() left
    // behind.
    Importador imp(sesion.declaraciones, 4, contexto);
    const QString ruta = archivo(lineas);
    const ResultadoVerificacion r = imp.verificar(ruta, QStringLiteral(";"));
    // ASSERT rather than EXPECT, because loading after a failed verification would only bury the
    // real cause under later failures.
    ASSERT_TRUE(r.exitosa()) << r.informe.toStdString();
    EXPECT_EQ(r.lineas, 4);
    EXPECT_EQ(contar(QStringLiteral("Tmp_DatosVendedores")), 4);
    EXPECT_EQ(contar(QStringLiteral("DatosVendedores")), 0); // nothing real before confirming
    QString error;
    ASSERT_TRUE(imp.cargar(&error)) << error.toStdString();
    auto rs = sesion.declaraciones.AbrirRecordset(
        QStringLiteral("SELECT Ven_Cuit, Ven_CantOperaciones, Ven_TotalComprado, Ope_Cuit, Dj_Periodo FROM "
                       "DatosVendedores ORDER BY Ven_Cuit"));
    // Ordering by CUIT makes the positions below predictable: 20222222223, 20333333334,
    // 20444444445, 27333333339. The last row is therefore the one with 1.234,56 and the row before
    // it the one with 0,50.
    ASSERT_EQ(rs->RecordCount(), 4);
    // The dashes typed in the file are gone: the stored CUIT is the bare 11 digits.
    EXPECT_EQ(rs->Valor(0).toString(), QStringLiteral("20222222223"));
    EXPECT_EQ(rs->Valor(1).toInt(), 3);
    EXPECT_DOUBLE_EQ(rs->Valor(2).toDouble(), 1500.5);
    // The operator and the period are not in the file; they come from the context set up by the
    // fixture.
    EXPECT_EQ(rs->Valor(3).toString(), kOperador);
    EXPECT_EQ(rs->Valor(4).toInt(), 11);
    rs->MoveLast();
    EXPECT_DOUBLE_EQ(rs->Valor(2).toDouble(), 1234.56);
    rs->MovePrevious();
    EXPECT_DOUBLE_EQ(rs->Valor(2).toDouble(), 0.5); // not the zero its leading digit suggests

    // The same file again: every line names the seller already declared, and nothing loads.
    Importador otra(sesion.declaraciones, 4, contexto);
    const ResultadoVerificacion r2 = otra.verificar(ruta, QStringLiteral(";"));
    EXPECT_FALSE(r2.exitosa());
    EXPECT_EQ(r2.informe.count(QStringLiteral("No puede repetirse el vendedor ")), 4);

    // Uses the first, successful result, not r2. The date and time are passed in, so the header
    // text does not depend on the clock.
    const QString texto = Informe::deVerificacion(r, ruta, QDateTime(QDate(2026, 12, 1), QTime(9, 5)));
    EXPECT_TRUE(texto.startsWith(QStringLiteral("- Día: 01/12/2026 - - - - - - - - Hora:09:05\r\n\r\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral(" -                      Se Importarán 4 registro(s).\r\n\r\n")));
    EXPECT_TRUE(texto.endsWith(
        QStringLiteral("-   FIN   - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -")));
}

// Each case spoils one thing in an otherwise acceptable seller record and looks for its message.
// Some cases expect the full text with the value read, others just the distinctive fragment.
// Spacing counts: some messages have two blanks after the field name, and the value read is quoted
// with its padding, so "10.123" appears after six blanks of its 12-character column.
TEST_F(ImportacionFixture, MensajesDeCampo) {
    const QString cuitV = QStringLiteral("''C.U.I.T. del Vendedor''");
    const QString total = QStringLiteral("''Total Comprado''");
    // In the prefix case 25111111114 has a correct check digit (62 mod 11 is 7, and 11 - 7 is 4),
    // so the prefix alone causes the rejection. The short-field case stops after 13 characters,
    // leaving 2 of the 6 that the quantity needs.
    struct Caso {
        const char* que;
        QString linea;
        QString esperado;
    } casos[] = {
        // Once, with the reason.
        {"dígito verificador", vendedor("20111111113", "1", "1,00"),
         "Error en Registro 1: los datos del campo " + cuitV + "  deben ser CUIT ('99-99999999-9' ó '99 99999999 9')" +
             ": el dígito verificador no corresponde a los diez primeros" + kFin + "Valor leído = 20111111113" + kFin},
        {"prefijo 25", vendedor("25111111114", "1", "1,00"), " deben ser CUIT ('99-99999999-9' ó '99 99999999 9')"},
        {"campo requerido ausente", vendedor("20222222223", "", "1,00"),
         "Error en Registro 1: los datos del campo ''Cantidad de Operaciones'' no pueden faltar!" + kFin +
             "Valor leído =       " + kFin},
        {"tres decimales", vendedor("20222222223", "1", "10.123"),
         "Error en Registro 1: los datos del campo " + total + "  debe tener dos decimales" + kFin +
             "Valor leído =       10.123" + kFin},
        {"letras en un número", vendedor("20222222223", "abc", "1,00"),
         "''Cantidad de Operaciones''  deben ser Enteros y estar comprendidos entre '-2.147.483.648' y '2.147.483.647'"},
        {"cantidad cero (chequeo del registro)", vendedor("20222222223", "0", "1,00"),
         "Error en Registro 1: La cantidad de operaciones debe ser distinto de cero" + kFin},
        {"sobre el máximo", vendedor("20222222223", "1", "1000000,00"),
         "Error en Registro 1: los datos del campo ''Total Comprado'' son mayores al máximo!" + kFin +
             "Valor leído =   1000000,00" + kFin},
        {"bajo el mínimo", vendedor("20222222223", "-1", "1,00"), "''Cantidad de Operaciones'' son menores al mínimo!"},
        {"mismo CUIT que el agente", vendedor("30712345671", "1", "1,00"),
         "CUIT del vendedor no puede ser igual al CUIT del contribuyente que declara"},
        {"mismo CUIT que el operador", vendedor(kOperador, "1", "1,00"),
         "CUIT del vendedor no puede ser igual al CUIT del operador"},
        {"campo corto antes del último",
         QStringLiteral("20222222223") + QStringLiteral("12") + QStringLiteral("x").repeated(0),
         "Error en Registro 1: los datos del campo ''Cantidad de Operaciones'' deben tener una longitud de 6 caracteres." +
             kFin + "Valor leído = 12; Longitud leída = 2" + kFin},
    };
    // EXPECT lets the loop go on after a failure, and c.que names the case that failed.
    for (const Caso& c : casos) {
        const ResultadoVerificacion r = verificar(4, {c.linea});
        EXPECT_FALSE(r.exitosa()) << c.que;
        EXPECT_TRUE(r.informe.contains(c.esperado)) << c.que << "\n" << r.informe.toStdString();
    }
}

// A CUIT of the right form whose check digit is wrong is one problem, with its reason.
TEST_F(ImportacionFixture, UnCuitConDigitoVerificadorErroneoEsUnSoloProblema) {
    // The count guards against the form message and the digit message being reported as two
    // problems; the reason has to be joined to the one message.
    const ResultadoVerificacion r = verificar(4, {vendedor("20111111113", "1", "1,00")});
    EXPECT_EQ(r.problemas, 1) << r.informe.toStdString();
    EXPECT_EQ(r.informe.count(QStringLiteral("el dígito verificador no corresponde")), 1);
    // Not of the form at all: no reason about a digit.
    const ResultadoVerificacion otra = verificar(4, {vendedor("2011111", "1", "1,00")});
    EXPECT_FALSE(otra.informe.contains(QStringLiteral("dígito verificador"))) << otra.informe.toStdString();
}

// Uses the third seller field, the total, as a test bench: its declared format is rewritten for
// each case and the same column is verified again. The cases sit on the edges of each type, such
// as 255 and 256 for Byte, or 2147483647 and 2147483648 for Long.
TEST_F(ImportacionFixture, FormatosDelDiseno) {
    struct Caso {
        const char* formato;
        const char* valor;
        const char* mensaje; // empty: accepted
    } casos[] = {
        {"Byte", "255", ""},
        {"Byte", "256", " deben ser Enteros y estar comprendidos entre '0' y '255'"},
        {"Byte", "1.5", " deben ser Enteros y estar comprendidos entre '0' y '255'"},
        {"Integer", "-32768", ""},
        {"Integer", "32768", " deben ser Enteros y estar comprendidos entre '-32.768' y '32.767'"},
        {"Long", "2147483647", ""},
        {"Long", "2147483648", " deben ser Enteros y estar comprendidos entre '-2.147.483.648' y '2.147.483.647'"},
        {"Double", "10.1", ""},
        {"Double", "10,10", ""},
        {"Double", "1.234,56", ""},
        {"Double", "10.123", " debe tener dos decimales"},
        {"Double", "0", " debe ser distinto de cero"},
        {"Single", "abc", " deben ser Numéricos"},
        {"Date", "15/11/2026", ""},
        {"Date", "1-11-2026", ""},
        {"Date", "01/12/2026", " no pueden superar el período de la DDJJ\r\n"},
        {"Date", "31/10/2026", " no son válidos, no alcanzan el mínimo requerido.\r\n"},
        {"Date", "31/11/2026", " deben ser una Fecha Válida con Formatos 'dd/mm/aaaa' o 'dd-mm-aaaa'\r\n"},
        {"Boolean", "Y", ""},
        {"Boolean", "SI", " deben ser del Tipo 'S', 's', 'N', 'n', 'V', 'v', 'F', 'f', '0' o '1'\r\n"},
        {"String", "cualquiera", ""},
    };
    // Lifts the field's own limits so that the format alone decides. With the limits in place a
    // total of 1000000,00 is already over the maximum, yet here 2147483647 must pass as Long and
    // -32768 as Integer.
    cambiarDiseno(4, 3, QStringLiteral("EsRango"), false);
    cambiarDiseno(4, 3, QStringLiteral("ValorMi"), QVariant());
    for (const Caso& c : casos) {
        cambiarDiseno(4, 3, QStringLiteral("formato"), QLatin1String(c.formato));
        const ResultadoVerificacion r = verificar(4, {vendedor("20222222223", "1", QLatin1String(c.valor))});
        const QString campo = QStringLiteral("Error en Registro 1: los datos del campo ''Total Comprado'' ");
        // An empty message means that no error may name this field; errors about other things are
        // not examined. The unbraced if/else around the EXPECT macros is fine because GoogleTest
        // writes them to avoid a dangling else.
        if (*c.mensaje)
            EXPECT_TRUE(r.informe.contains(campo + QString::fromUtf8(c.mensaje))) << c.formato << " " << c.valor << "\n"
                                                                                  << r.informe.toStdString();
        else
            EXPECT_FALSE(r.informe.contains(campo)) << c.formato << " " << c.valor << "\n" << r.informe.toStdString();
    }
    // A format the importer does not know is a fault of the layout, not of a record, so it is
    // reported through aviso and conProblemas.
    cambiarDiseno(4, 3, QStringLiteral("formato"), QStringLiteral("Hexadecimal"));
    const ResultadoVerificacion r = verificar(4, {vendedor("20222222223", "1", "1")});
    EXPECT_EQ(r.aviso, QStringLiteral("Se Debe Actualizar el Aplicativo para que Acepte Tipo de Datos Hexadecimal"));
    EXPECT_TRUE(r.conProblemas);
}

TEST_F(ImportacionFixture, RepetidosDentroDelArchivo) {
    const ResultadoVerificacion r =
        verificar(4, {vendedor("20222222223", "1", "1,00"), vendedor("20222222223", "2", "3,00"),
                      vendedor("20333333334", "1", "1,00"), vendedor("20333333334", "1", "1,00")});
    EXPECT_TRUE(
        r.informe.contains(QStringLiteral("Error en Registro 2: los datos del campo ''C.U.I.T. del Vendedor'' ya "
                                          "fué informado anteriormente\r\n")));
    EXPECT_TRUE(r.informe.contains(QStringLiteral("Error en Registro 4: Registro duplicado.\r\n")));
    EXPECT_FALSE(r.informe.contains(QStringLiteral("Error en Registro 1:")));
    EXPECT_EQ(contar(QStringLiteral("Tmp_DatosVendedores")), 4); // every record is staged, passed or not
}

TEST_F(ImportacionFixture, LineasQueDetienenLaLectura) {
    ResultadoVerificacion r =
        verificar(4, {vendedor("20222222223", "1", "1,00"), vendedor("20333333334", "1", "1,00") + "X"});
    EXPECT_EQ(r.fin, ResultadoVerificacion::Fin::Detenida);
    EXPECT_EQ(r.aviso,
              QStringLiteral("La Longitud de Registro de este Archivo No se Corresponde con la indicada,\n"
                             "Verifique el archivo de entrada!\nLínea 2: tiene 30 caracteres; el registro, 29."));
    EXPECT_EQ(r.lineas, 1);
    EXPECT_FALSE(r.exitosa());

    r = verificar(4, {QStringLiteral("20222222223;1;1,00;"), QStringLiteral("20333333334;1;1,00")},
                  QStringLiteral(";"));
    EXPECT_EQ(r.fin, ResultadoVerificacion::Fin::Detenida);
    EXPECT_TRUE(r.aviso.startsWith(QStringLiteral("No se ha encontrado la cantidad necesaria de Delimitadores,\n")));
    EXPECT_TRUE(r.aviso.endsWith(QStringLiteral("\nLínea 2: tiene 2 delimitadores «;» y deben ser 3.")))
        << r.aviso.toStdString();
    // The saved report says it too, where the user keeps it.
    const QString informe = Informe::deVerificacion(r, QStringLiteral("v.txt"), QDateTime(QDate(2026, 12, 1), QTime()));
    EXPECT_TRUE(informe.contains(QStringLiteral("No se ha encontrado la cantidad necesaria de Delimitadores,\r\n"
                                                "Verifique el archivo de entrada!\r\nLínea 2: tiene 2 delimitadores")))
        << informe.toStdString();

    // An empty field between two delimiters keeps the delimiter count right, so reading completes
    // and the gap is an ordinary error of record 2.
    r = verificar(4, {QStringLiteral("20-22222222-3;1;1,00;"), QStringLiteral("20333333334;;2,50;")},
                  QStringLiteral(";"));
    EXPECT_EQ(r.fin, ResultadoVerificacion::Fin::Completa);
    EXPECT_TRUE(
        r.informe.contains(QStringLiteral("Error en Registro 2: los datos del campo ''Cantidad de Operaciones'' no "
                                          "pueden faltar!")));
    EXPECT_FALSE(r.informe.contains(QStringLiteral("Registro 1")));

    // The last field of a fixed-width line may be short; the line is still read.
    r = verificar(4, {QStringLiteral("20222222223     1  1,5")});
    EXPECT_TRUE(r.exitosa()) << r.informe.toStdString();
}

// The same two records must be read alike whatever the encoding and line end. The second case has
// no final line end and still counts 2 lines. Latin-1 stands in for Windows-1252 because both give
// the accented letters used here the same bytes.
TEST_F(ImportacionFixture, FinesDeLineaYCodificaciones) {
    const QString l1 = mercaderia("A1", "Ñandú en lata", "Unidad", "12,50");
    const QString l2 = mercaderia("B2", "Pimentón dulce", "Kilogramo", "3,00");
    struct Caso {
        const char* que;
        QByteArray bytes;
    } casos[] = {
        {"UTF-8 con CR LF", (l1 + "\r\n" + l2 + "\r\n").toUtf8()},
        {"UTF-8 con marca y LF", "\xEF\xBB\xBF" + (l1 + "\n" + l2).toUtf8()},
        {"Windows-1252 con CR", (l1 + "\r" + l2 + "\r").toLatin1()},
    };
    for (const Caso& c : casos) {
        Importador imp(sesion.declaraciones, 6, contexto);
        const ResultadoVerificacion r = imp.verificar(archivo(c.bytes), QString());
        EXPECT_TRUE(r.exitosa()) << c.que << "\n" << r.informe.toStdString();
        EXPECT_EQ(r.lineas, 2) << c.que;
        // Reads the staging table, so the decoded text is checked without loading the file.
        EXPECT_EQ(sesion.declaraciones
                      .BuscarValor(QStringLiteral("Tmp_DatosMercaderias"), QStringLiteral("Mer_Descripcion"),
                                   QStringLiteral("Mer_Codigo = 'A1'"), QString())
                      .toString(),
                  QStringLiteral("Ñandú en lata"))
            << c.que;
    }
    ArchivoTexto::Codificacion cod;
    // The byte E9 followed by a blank is not valid UTF-8, which forces the fallback. The byte 80
    // then tells Windows-1252, where it is the euro sign, from Latin-1, where it is a control
    // code.
    EXPECT_EQ(ArchivoTexto::decodificar(QByteArray("caf\xe9 \x80", 6), &cod), QString::fromUtf8("café €"));
    EXPECT_EQ(cod, ArchivoTexto::Codificacion::Windows1252);
    // CR LF counts as one line end, and CR or LF alone also ends a line.
    EXPECT_EQ(ArchivoTexto::lineas(QStringLiteral("a\r\nb\rc\nd")), (QStringList{"a", "b", "c", "d"}));
    // A final line end adds no line, but a blank line before it is kept: two CR LF after "a" give
    // "a" and one empty line.
    EXPECT_EQ(ArchivoTexto::lineas(QStringLiteral("a\r\n\r\n")), (QStringList{"a", ""}));
}

TEST_F(ImportacionFixture, BasuraNuncaRompeLaLectura) {
    // The junk is reproducible. 7919 mod 256 is 239, an odd step, so each run of 256 bytes goes
    // through every byte value once and the 4096 bytes hold each value 16 times.
    QByteArray basura;
    for (int i = 0; i < 4096; ++i)
        basura += char((i * 7919) % 256);
    // Explicit lengths keep the NUL bytes, since a constructor from a plain C string would stop at
    // the first one. The last case is a good-looking record with a NUL after the CUIT, which
    // pushes the rest one place to the right.
    const QByteArray casos[] = {QByteArray(), QByteArray("\0\0\0", 3), basura, QByteArray(200000, 'x'),
                                QByteArray("20222222223\0     1        1,00\n", 31)};
    for (const QByteArray& bytes : casos)
        for (const QString& delimitador : {QString(), QStringLiteral(";")}) {
            Importador imp(sesion.declaraciones, 4, contexto);
            const ResultadoVerificacion r = imp.verificar(archivo(bytes), delimitador);
            // Any ending except Error is accepted: junk may be reported or may stop the reading,
            // but must not end as an internal failure.
            EXPECT_NE(r.fin, ResultadoVerificacion::Fin::Error) << r.error.toStdString();
            // For an empty file the test only demands that it does not end in Error; whether it
            // counts as a success is left open.
            if (!bytes.isEmpty()) {
                EXPECT_FALSE(r.exitosa());
            }
        }
    EXPECT_EQ(contar(QStringLiteral("DatosVendedores")), 0);
}

TEST_F(ImportacionFixture, ChequeosDeMercaderias) {
    // The code is blank as well, yet only the price message is expected. The order in which the
    // record checks report is therefore part of what this test fixes.
    ResultadoVerificacion r = verificar(6, {mercaderia("", "Papa", "kg", "1,125")});
    EXPECT_TRUE(
        r.informe.contains(QStringLiteral("Error en Registro 1: El Valor Unitario debe tener dos decimales\r\n")));
    EXPECT_FALSE(r.informe.contains(QStringLiteral("El código es obligatorio.")));

    r = verificar(6, {mercaderia("A1", "Papa", "kg", "1,00", "0")});
    EXPECT_TRUE(
        r.informe.contains(QStringLiteral("Error en Registro 1: La Existencia Inicial en Unidades es obligatoria.")));

    r = verificar(6, {mercaderia("A1", "Papa {negra}", "kg", "1,00")});
    EXPECT_TRUE(r.informe.contains(QStringLiteral("Existen caracteres no permitidos en Mercadería Descripción")));

    // Two lines with one code verify, and the load stops on the key: nothing of the file stays.
    Importador imp(sesion.declaraciones, 6, contexto);
    r = imp.verificar(
        archivo(QStringList{mercaderia("A1", "Papa", "kg", "1,00"), mercaderia("A1", "Batata", "kg", "2,00")}),
        QString());
    ASSERT_TRUE(r.exitosa()) << r.informe.toStdString();
    QString error;
    // The staged rows passed verification, so the repeated code comes out only at load time. The
    // zero count below requires the first row to be undone along with the second.
    EXPECT_FALSE(imp.cargar(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("duplicados")));
    EXPECT_EQ(contar(QStringLiteral("DatosMercaderias")), 0);

    Importador bien(sesion.declaraciones, 6, contexto);
    ASSERT_TRUE(
        bien.verificar(archivo(QStringList{mercaderia("A1", "Papa negra", "kilogramo", "1,00")}), QString()).exitosa());
    ASSERT_TRUE(bien.cargar(&error));
    // The load stores the description in capitals, although the file has it in mixed case.
    EXPECT_EQ(
        sesion.declaraciones
            .BuscarValor(QStringLiteral("DatosMercaderias"), QStringLiteral("Mer_Descripcion"), QString(), QString())
            .toString(),
        QStringLiteral("PAPA NEGRA"));
    // The new line has another code and a lower-case description and still counts as repeated, so
    // the match with declared goods does not rest on the code or on letter case.
    r = verificar(6, {mercaderia("Z9", "papa negra", "kg", "1,00")});
    EXPECT_TRUE(r.informe.contains(QStringLiteral("No puede repetirse la mercadería ")));
}

// A goods code holds only the characters the code box lets through; a NUL is one more outside that set.
TEST_F(ImportacionFixture, CaracteresDelCodigoDeMercaderia) {
    // The NULs are added as QChar so that they are part of the string's length. In the case with a
    // NUL at the end, the blanks that fill the 15-character field come after it, so trimming
    // blanks alone does not remove it.
    struct Caso {
        const char* que;
        QString codigo;
        bool aceptado;
    } casos[] = {
        {"letras, dígitos y signos permitidos", QString::fromUtf8("ab-1/2.ñÓ"), true},
        {"NUL en medio", QStringLiteral("A") + QChar(0) + QStringLiteral("B"), false},
        {"NUL al final", QStringLiteral("A1") + QChar(0), false},
        {"signo fuera del conjunto", QStringLiteral("A*1"), false},
        {"carácter de control", QStringLiteral("A") + QChar(1) + QStringLiteral("1"), false},
    };
    for (const Caso& c : casos) {
        const ResultadoVerificacion r = verificar(6, {mercaderia(c.codigo, "Papa", "kg", "1,00")});
        EXPECT_EQ(r.exitosa(), c.aceptado) << c.que << "\n" << r.informe.toStdString();
        // Compares two booleans, so the message must be present for each refused code and absent
        // for each accepted one.
        EXPECT_EQ(r.informe.contains(
                      QStringLiteral("Error en Registro 1: Existen caracteres no permitidos en Mercadería Código\r\n")),
                  !c.aceptado)
            << c.que << "\n"
            << r.informe.toStdString();
    }
}

// A file in two encodings cannot be read without garbling one of them: it is refused at the first
// line whose encoding disagrees with the lines before it.
TEST_F(ImportacionFixture, CodificacionMezcladaSeRechaza) {
    const QString l1 = mercaderia(QString::fromUtf8("CÓD1"), QString::fromUtf8("ÑANDÚ"), "UNIDAD", "1,00");
    const QString l2 = mercaderia(QString::fromUtf8("CÓD2"), QString::fromUtf8("PIMENTÓN"), "KILO", "2,00");
    // Pure ASCII lines have the same bytes in both encodings, so they fit with either and must not
    // settle or upset the choice.
    const QByteArray a3 = mercaderia("A3", "PAPA", "KG", "1,00").toUtf8();
    const QByteArray a4 = mercaderia("A4", "BATATA", "KG", "1,00").toUtf8();
    struct Caso {
        const char* que;
        QByteArray bytes;
        int linea; // the line refused; 0: the file is read
    } casos[] = {
        {"Latin-1 y luego UTF-8", l1.toLatin1() + "\r\n" + l2.toUtf8() + "\r\n", 2},
        {"UTF-8 y luego Latin-1", l1.toUtf8() + "\n" + l2.toLatin1() + "\n", 2},
        {"líneas ASCII entre medio, fin CR", a3 + "\r" + l1.toLatin1() + "\r" + a4 + "\r" + l2.toUtf8() + "\r", 4},
        {"líneas en blanco cuentan", l1.toUtf8() + "\r\n\r\n\r\n" + l2.toLatin1(), 4},
        {"marca UTF-8 y una línea Latin-1", "\xEF\xBB\xBF" + a3 + "\r\n" + l2.toLatin1() + "\r\n", 2},
        {"todo Latin-1", a3 + "\r\n" + l1.toLatin1() + "\r\n" + l2.toLatin1() + "\r\n", 0},
        {"todo UTF-8 con marca", "\xEF\xBB\xBF" + l1.toUtf8() + "\r\n" + l2.toUtf8() + "\r\n", 0},
    };
    for (const Caso& c : casos) {
        Importador imp(sesion.declaraciones, 6, contexto);
        const ResultadoVerificacion r = imp.verificar(archivo(c.bytes), QString());
        if (c.linea == 0) {
            EXPECT_TRUE(r.exitosa()) << c.que << "\n" << r.informe.toStdString();
            // Being accepted is not enough: looking up the accented code and comparing the
            // description shows that the text was decoded correctly.
            EXPECT_EQ(sesion.declaraciones
                          .BuscarValor(QStringLiteral("Tmp_DatosMercaderias"), QStringLiteral("Mer_Descripcion"),
                                       QStringLiteral("Mer_Codigo = ?"), QString(), {QString::fromUtf8("CÓD2")})
                          .toString(),
                      QString::fromUtf8("PIMENTÓN"))
                << c.que;
            continue;
        }
        EXPECT_EQ(r.fin, ResultadoVerificacion::Fin::Detenida) << c.que;
        EXPECT_FALSE(r.exitosa()) << c.que;
        EXPECT_EQ(r.aviso, QStringLiteral("La Línea %1 de este Archivo No está en la misma Codificación que las "
                                          "anteriores (UTF-8 o Windows-1252),\nVerifique el archivo de entrada!")
                               .arg(c.linea))
            << c.que << ": " << r.aviso.toStdString();
        // The refusal comes before any record is counted, even when earlier lines were good. A
        // wrong record length, in contrast, keeps the count of the lines already read.
        EXPECT_EQ(r.lineas, 0) << c.que;
    }
}

// A file of bad lines lists its first problems and counts the rest: the report does not grow with
// the file, and its totals are those of the whole file.
TEST_F(ImportacionFixture, InformeAcotadoConMuchasLineasMalas) {
    // Verifies a seller file of n blank lines. Each CR LF is a line of its own, so the importer
    // sees exactly n records.
    const auto blancas = [&](int n) {
        Importador imp(sesion.declaraciones, 4, contexto);
        return imp.verificar(archivo(QByteArray("\r\n").repeated(n)), QString());
    };
    // What the first blank line costs, and every one after it (a repeated record as well).
    const ResultadoVerificacion una = blancas(1), dos = blancas(2);
    // Taken from real runs instead of being written as constants, so a change in the seller checks
    // does not break the arithmetic below.
    const int primera = una.problemas, cadaOtra = dos.problemas - una.problemas;
    ASSERT_GT(primera, 0);
    ASSERT_GT(cadaOtra, 0);
    // With two lines the problems stay under the listing limit, so una and dos hold complete
    // counts and the report needs no closing line about unlisted errors.
    ASSERT_LT(dos.problemas, ResultadoVerificacion::kProblemasListados);
    EXPECT_EQ(Informe::problemas(dos), dos.informe);

    const int limite = ResultadoVerificacion::kProblemasListados;
    // Both sizes are sure to pass the limit: each line costs at least one problem, so 2 * limite
    // lines give at least twice what is listed.
    for (const int n : {2 * limite, 4 * limite}) {
        const ResultadoVerificacion r = blancas(n);
        EXPECT_FALSE(r.exitosa());
        EXPECT_EQ(r.lineas, n);
        // The first line costs primera and each of the other n - 1 costs cadaOtra. The total has
        // to cover the whole file, not just the problems listed.
        EXPECT_EQ(r.problemas, primera + (n - 1) * cadaOtra) << n;
        EXPECT_EQ(r.problemasSinListar(), r.problemas - limite) << n;
        const QString mas =
            QStringLiteral("... y %1 error(es) más, que no se listan: este informe muestra solo los primeros %2.\r\n")
                .arg(r.problemas - limite)
                .arg(limite);
        const QString informe = Informe::problemas(r);
        EXPECT_EQ(informe.count(QStringLiteral("Error en Registro ")), limite) << n;
        EXPECT_TRUE(informe.endsWith(mas)) << n << "\n" << informe.right(300).toStdString();
        EXPECT_EQ(informe.count(QStringLiteral("que no se listan")), 1) << n;
        // The listed lines are the same whatever the file's length.
        EXPECT_EQ(r.informe, blancas(limite).informe) << n;
        const QString completo =
            Informe::deVerificacion(r, QStringLiteral("blancas.txt"), QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
        EXPECT_TRUE(
            completo.contains(mas + QStringLiteral("\r\n - RESULTADO: La Verificación del archivo\nblancas.txt")))
            << n;
    }
}

TEST_F(ImportacionFixture, ChequeosDeOperadores) {
    // The CUIT is the agent's own and the name is blank, but just the CUIT message is expected; as
    // with goods, the order of the record checks matters.
    ResultadoVerificacion r = verificar(1, {operador("30712345671", "", "", "9", "0")});
    EXPECT_TRUE(r.informe.contains(QStringLiteral(
        "Error en Registro 1: CUIT del operador no puede ser igual al CUIT del contribuyente que declara\r\n")));
    EXPECT_FALSE(r.informe.contains(QStringLiteral("Debe existir la razón social")));

    // Accents, the ampersand and the full stop are all acceptable in an operator's name.
    r = verificar(1, {operador("20222222223", "Pérez & Cía.", "", "1", "1")});
    EXPECT_TRUE(r.exitosa()) << r.informe.toStdString();

    // An estado of 3 is reported twice, once by the field's list of expected values and once by
    // the check of the whole record; neither suppresses the other.
    r = verificar(1, {operador("20222222223", "Pérez", "", "3", "1")});
    EXPECT_TRUE(r.informe.contains(QStringLiteral("''Estado'' no corresponden a los esperados (1 o 2).")));
    EXPECT_TRUE(r.informe.contains(QStringLiteral("Error en Registro 1: No existe el estado \r\n")));

    Importador imp(sesion.declaraciones, 1, contexto);
    ASSERT_TRUE(imp.verificar(archivo(QStringList{operador("20222222223", "Pérez e hijos", "", "1", "2")}), QString())
                    .exitosa());
    QString error;
    ASSERT_TRUE(imp.cargar(&error)) << error.toStdString();
    auto rs = sesion.declaraciones.AbrirRecordset(QStringLiteral("SELECT * FROM PadronOperadores"));
    ASSERT_EQ(rs->RecordCount(), 1);
    // The Cuit column takes the agent from the context, not the operator's CUIT read from the
    // file.
    EXPECT_EQ(rs->Valor(QStringLiteral("Cuit")).toString(), sesion.cuitAgente);
    EXPECT_EQ(rs->Valor(QStringLiteral("Ope_RazonSocial")).toString(), QStringLiteral("PÉREZ E HIJOS"));
    EXPECT_EQ(rs->Valor(QStringLiteral("Ope_TelPref")).toString(), QStringLiteral("0221"));
    EXPECT_EQ(rs->Valor(QStringLiteral("Fic_Codigo")).toInt(), 2);
    // The name is different, so the repetition is recognised without it, by the CUIT already
    // loaded above.
    r = verificar(1, {operador("20222222223", "Otro", "", "1", "1")});
    EXPECT_TRUE(r.informe.contains(QStringLiteral("No puede repetirse el operador ")));
}

TEST_F(ImportacionFixture, SinDisenoYCancelacion) {
    // Removes the layout rows of type 5 for this test's database, so there is nothing to read the
    // file with. That must end as SinDiseno and not as a list of record errors.
    sesion.declaraciones.EjecutarSQL(QStringLiteral("DELETE FROM Importacion WHERE idTipoReg = 5"));
    ResultadoVerificacion r = verificar(5, {vendedor("20222222223", "1", "1,00")});
    EXPECT_EQ(r.fin, ResultadoVerificacion::Fin::SinDiseno);
    EXPECT_EQ(r.informe, QStringLiteral("Error: No hay Registros Cargados en el diseño del Archivo de Entrada.\r\n"));

    // Answers false twice and true from the third call on. The importer asks once before each
    // record, so two records are read and lineas ends at 2.
    struct Cancelar : AvanceImportacion {
        int vistas = 0;
        bool cancelado() override { return ++vistas > 2; }
    } avance;
    Importador imp(sesion.declaraciones, 4, contexto);
    QStringList muchas;
    // The ten records are identical, but duplicates do not stop the reading, so the cancellation
    // is what ends it.
    for (int i = 0; i < 10; ++i)
        muchas << vendedor(QStringLiteral("20222222223"), "1", "1,00");
    r = imp.verificar(archivo(muchas), QString(), &avance);
    EXPECT_EQ(r.fin, ResultadoVerificacion::Fin::Cancelada);
    EXPECT_EQ(r.lineas, 2);
    EXPECT_TRUE(Informe::resultadoVerificacion(r, QStringLiteral("x.txt"))
                    .startsWith(QStringLiteral(
                        " - RESULTADO: La Importación del Archivo x.txt ha sido cancelada por el usuario.")));
}

// Checks the positions a user gives for each concept against its declared length, with a title row
// between two data rows of 11 and 6 characters. Positions start at 1 and include both ends: 1 to
// 11 is 11 characters and 12 to 17 is 6, for a record of 17.
TEST(ConfiguracionDiseno, Errores) {
    std::vector<FilaDiseno> filas(3);
    filas[0].concepto = QStringLiteral("A");
    filas[0].longitud = 11;
    filas[1].concepto = QStringLiteral("Título");
    filas[1].esTitulo = true;
    filas[2].concepto = QStringLiteral("B");
    filas[2].longitud = 6;
    // In fila, -1 means the configuration is accepted and -2 that it is refused without fixing the
    // message; other values are the row to blame. For example, 1 to 10 is only 10 characters for
    // A, and 11 to 16 has the right length for B but shares position 11 with A, where the later
    // row is blamed.
    struct Caso {
        std::vector<Diseno::Posiciones> pos;
        const char* mensaje;
        int fila;
    } casos[] = {
        {{{"1", "11"}, {"", ""}, {"12", "17"}}, "", -1},
        {{{"1", "11"}, {"5", ""}, {"12", "17"}}, "[Error: 0] Este Concepto no es posición de datos: Título", 1},
        {{{"x", "11"}, {"", ""}, {"12", "17"}}, "[Error: 1] Debe Delimitar el campo del Concepto: A", 0},
        {{{"1", "11"}, {"", ""}, {"12", "1a"}}, "", -2},
        {{{"5", "4"}, {"", ""}, {"12", "17"}}, "[Error: 3] Debe Delimitar correctamente el campo del Concepto: A", 0},
        {{{"1", "10"}, {"", ""}, {"12", "17"}}, "[Error: 4] No Coincide la Longitud del Concepto: A", 0},
        {{{"1", "11"}, {"", ""}, {"11", "16"}}, "[Error: 5] Los campos de los Conceptos 'A' y 'B' se Superponen.", 2},
    };
    for (const Caso& c : casos) {
        const Diseno::ResultadoConfiguracion r = Diseno::chequearConfiguracion(filas, c.pos);
        if (c.fila == -1) {
            EXPECT_TRUE(r.ok) << r.mensaje.toStdString();
            EXPECT_EQ(r.longitudRegistro, 17);
        } else if (c.fila == -2) {
            EXPECT_FALSE(r.ok);
        } else {
            EXPECT_EQ(r.mensaje, QString::fromUtf8(c.mensaje));
            EXPECT_EQ(r.fila, c.fila);
        }
    }
}

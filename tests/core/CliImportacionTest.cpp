/*
 * Runs the command line's "importar" on small files built by each test and checks its exit code,
 * its messages and the rows left in the database. The fixture stores one declared operator, writes
 * the input files under distinct names, runs the command, and opens a new session to count what
 * was loaded. Most tests follow that path with fixed-width, delimited, CSV or XLSX input. Those
 * that need special file names or reduced rights start the program through QProcess instead,
 * pointing it at the same installation with an environment variable. One test exercises the
 * conversion of file names on its own.
 */
#include "apoyo/Entorno.h"
#include "apoyo/LibroXlsx.h"
#include "apoyo/Montaje.h"
#include "common/RutaSistema.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class CliImportacion : public ::testing::Test {
protected:
    void SetUp() override {
        Sesion sesion;
        entorno.iniciar(sesion);
        // Sellers are imported under an operator of a declaration, so this row has to exist first.
        // Its year, period, type and operator are the ones kDeclaracion names; change both
        // together.
        sesion.declaraciones.EjecutarSQL(
            QStringLiteral(
                "INSERT INTO DatosOperadores (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Ope_Cuit, "
                "Ope_RazonSocial, Est_Codigo, Fic_Codigo) VALUES (?, 1, 0, 2026, 11, '20111111112', 'OP', 1, 1)"),
            {Entorno::kCuitDigitos});
        // The session is closed before the command opens the same data.
        sesion.cerrarTodo();
    }
    // The counter gives each call its own name, so a test can hold several files at once. The
    // extension matters: .csv and .xlsx are read as spreadsheets. The QFile closes when the
    // function returns, which flushes the bytes before the command reads them.
    QString archivo(const QByteArray& bytes, const char* extension = "txt") {
        const QString ruta =
            QDir(entorno.anfitrion()).filePath(QStringLiteral("entrada%1.%2").arg(++m_n).arg(QLatin1String(extension)));
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return ruta;
    }
    Entorno::Corrida correr(const QStringList& args) {
        return entorno.correrCli(QStringList{"importar", "--cuit", Entorno::kCuit} + args);
    }
    // Opens a session of its own on each call, so the count is what the command left stored and
    // not something held from before.
    qint64 vendedores() {
        Sesion s;
        entorno.iniciar(s);
        return s.declaraciones.ContarRegistros(QStringLiteral("DatosVendedores"), QString());
    }
    Entorno entorno;
    int m_n = 0;
};

// Names the declaration and operator that SetUp inserts. The operator carries hyphens here and is
// stored as bare digits.
const QStringList kDeclaracion{"--anio", "2026", "--periodo", "11", "--tipo", "1", "--operador", "20-11111111-2"};

} // namespace

TEST_F(CliImportacion, VerificaCargaYRechaza) {
    // Fixed-width lines of 29 characters: 11 for the CUIT, 6 for the number of operations and 12
    // for the total, the last two padded on the left. "20222222223", "     3" and "     1500,50"
    // make up the first one.
    const QString bueno = archivo("20222222223     3     1500,50\r\n20333333334     1       10,10\r\n");
    Entorno::Corrida r = correr(QStringList{"--registro", "4", "--archivo", bueno, "--solo-verificar"} + kDeclaracion);
    EXPECT_EQ(r.codigo, 0) << r.errores.toStdString();
    EXPECT_TRUE(
        r.salida.contains(QStringLiteral("ha sido exitosa.\n -                      Se Importarán 2 registro(s).")));
    // A verification reports what would be imported but must leave the table empty; the same file
    // is then loaded for real.
    EXPECT_EQ(vendedores(), 0);

    const QString informe = QDir(entorno.anfitrion()).filePath(QStringLiteral("informe.txt"));
    r = correr(QStringList{"--registro", "4", "--archivo", bueno, "--informe", informe} + kDeclaracion);
    EXPECT_EQ(r.codigo, 0) << r.errores.toStdString();
    EXPECT_TRUE(r.salida.contains(QStringLiteral("Se Importaron 2 registro(s).")));
    EXPECT_EQ(vendedores(), 2);
    QFile guardado(informe);
    ASSERT_TRUE(guardado.open(QIODevice::ReadOnly));
    // The saved report ends its lines in CR LF, while the text on standard output, checked above,
    // uses a bare LF.
    EXPECT_TRUE(guardado.readAll().contains("registro(s).\r\n"));

    // The same file again is refused line by line and loads nothing more.
    r = correr(QStringList{"--registro", "4", "--archivo", bueno} + kDeclaracion);
    EXPECT_EQ(r.codigo, 1);
    // One refusal for each of the two lines, because both sellers were stored by the previous run.
    EXPECT_EQ(r.salida.count(QStringLiteral("No puede repetirse el vendedor ")), 2);
    EXPECT_TRUE(r.salida.contains(QStringLiteral("ha fracasado, ningún Registro se Importará.")));
    EXPECT_EQ(vendedores(), 2);
}

TEST_F(CliImportacion, DelimitadoYErroresDeUso) {
    // Delimited input may carry hyphens in the CUIT and a delimiter after the last field.
    const QString delimitado = archivo("20-44444444-5;2;3,00;\n");
    // 40 characters against the 29 of a seller's line, so the length check stops the reading.
    const QString largo = archivo(QByteArray(40, '1') + "\n");
    Entorno::Corrida r =
        correr(QStringList{"--registro", "4", "--archivo", delimitado, "--delimitador", ";"} + kDeclaracion);
    EXPECT_EQ(r.codigo, 0) << r.todo().toStdString();

    // Code 2 answers a mistake in the options and code 1 an import that was understood but could
    // not be done. The undeclared operator has a valid CUIT, so it is refused for not being in the
    // declaration and not for its digits.
    struct Caso {
        const char* que;
        QStringList args;
        int codigo;
        const char* texto;
    } casos[] = {
        {"registro desconocido",
         {"--registro", "7", "--archivo", delimitado},
         2,
         "--registro debe ser 1, 2, 3, 4, 5 o 6."},
        {"falta el archivo", {"--registro", "1"}, 2, "Falta --archivo."},
        {"falta la declaración", {"--registro", "4", "--archivo", delimitado}, 2, "Falta --anio."},
        {"archivo inexistente", QStringList{"--registro", "4", "--archivo", "/no/existe.txt"} + kDeclaracion, 1,
         "No se pudo localizar el archivo especificado."},
        {"operador no declarado",
         {"--registro", "4", "--archivo", delimitado, "--anio", "2026", "--periodo", "11", "--tipo", "1", "--operador",
          "20222222223"},
         1,
         "no forma parte de la declaración jurada indicada"},
        {"línea que detiene la lectura", QStringList{"--registro", "4", "--archivo", largo} + kDeclaracion, 1,
         "La Longitud de Registro de este Archivo No se Corresponde con la indicada,"},
    };
    for (const Caso& c : casos) {
        r = correr(c.args);
        EXPECT_EQ(r.codigo, c.codigo) << c.que;
        EXPECT_TRUE(r.todo().contains(QString::fromUtf8(c.texto))) << c.que << ": " << r.todo().toStdString();
    }
}

// Builds cells with their text inline, so the book needs no table of shared strings. They carry no
// reference attribute, so a cell's column follows from its position in the row. The text goes in
// unescaped: it must not contain '<' or '&'.
QByteArray celdas(std::initializer_list<const char*> textos) {
    QByteArray fila;
    for (const char* t : textos)
        fila += QByteArray("<c t=\"inlineStr\"><is><t>") + t + "</t></is></c>";
    return fila;
}

// A spreadsheet is read as the command line says (sheet, heading row, columns by heading or by
// letter); the columns that loaded it are proposed for the next file of that record type.
TEST_F(CliImportacion, PlanillasConSusColumnas) {
    LibroXlsx::Libro libro;
    // The wanted sheet is the second one, so the import succeeds only if --hoja is obeyed.
    libro.hojas = {QStringLiteral("Resumen"), QStringLiteral("Vendedores")};
    libro.filas = {"<row r=\"1\">" + celdas({"nada"}) + "</row>",
                   "<row r=\"1\">" + celdas({"Documento", "Ops", "Importe"}) + "</row><row r=\"2\">" +
                       celdas({"20-22222222-3"}) + "<c><v>3</v></c><c><v>1500.5</v></c></row>"};
    const QString xlsx = archivo(LibroXlsx::bytes(libro), "xlsx");
    // Mixes the accepted forms: a field by its identifier or by its caption, a column by its
    // letter or by its heading, with upper and lower case treated alike. "cantidad de
    // operaciones=Ops" thus becomes column B, as the output shows.
    Entorno::Corrida r = correr(QStringList{"--registro", "4", "--archivo", xlsx, "--hoja", "Vendedores", "--columnas",
                                            "Ven_Cuit=A,cantidad de operaciones=Ops,Ven_TotalComprado=importe"} +
                                kDeclaracion);
    EXPECT_EQ(r.codigo, 0) << r.todo().toStdString();
    EXPECT_TRUE(r.salida.contains(QStringLiteral("  Cantidad de Operaciones (Ven_CantOperaciones): B: Ops")))
        << r.salida.toStdString();
    EXPECT_TRUE(r.salida.contains(QStringLiteral("Se Importaron 1 registro(s).")));
    EXPECT_EQ(vendedores(), 1);

    // The next file, its columns in another order and a title above them, with no options: the
    // columns are found by the headings used last.
    const QString csv = archivo("Vendedores de noviembre;;\r\nImporte;Documento;Ops\r\n10,5;20333333334;1\r\n", "csv");
    // Only --columnas is left out; --fila-encabezado 2 still skips the title. The CUIT was chosen
    // as letter A in the first file, yet here it is found in B: what is remembered is the heading
    // "Documento", not the position.
    r = correr(QStringList{"--registro", "4", "--archivo", csv, "--fila-encabezado", "2"} + kDeclaracion);
    EXPECT_EQ(r.codigo, 0) << r.todo().toStdString();
    EXPECT_TRUE(r.salida.contains(QStringLiteral("  C.U.I.T. del Vendedor (Ven_Cuit): B: Documento")))
        << r.salida.toStdString();
    EXPECT_EQ(vendedores(), 2);

    // Options that do not fit the kind of file, or a heading row out of range, give code 2. What
    // can only be known by looking at the record type's fields or at the file itself gives code 1.
    // The last case shows that the extension decides the reader: plain text named .xlsx is refused
    // as a broken zip, not read as text.
    struct Caso {
        const char* que;
        QStringList args;
        int codigo;
        const char* texto;
    } casos[] = {
        {"hoja de un texto",
         {"--archivo", archivo("x", "txt"), "--hoja", "Uno"},
         2,
         "--hoja, --fila-encabezado y --columnas son para un archivo .csv o .xlsx, sin --delimitador."},
        {"hoja con delimitador",
         {"--archivo", csv, "--delimitador", ";", "--hoja", "Uno"},
         2,
         "--hoja, --fila-encabezado y --columnas son para un archivo .csv o .xlsx, sin --delimitador."},
        {"fila negativa",
         {"--archivo", csv, "--fila-encabezado", "-1"},
         2,
         "--fila-encabezado debe ser un número entre 0 y 1048576."},
        {"campo desconocido",
         {"--archivo", csv, "--columnas", "Com_Cuit=A"},
         1,
         "«Com_Cuit» no es un campo de este tipo de registro; sus campos son Ven_Cuit, Ven_CantOperaciones, "
         "Ven_TotalComprado."},
        {"campo requerido sin columna",
         {"--archivo", archivo("A;B;C\r\n1;2;3\r\n", "csv")},
         1,
         "Falta elegir la columna de los campos requeridos «C.U.I.T. del Vendedor», «Cantidad de Operaciones», "
         "«Total Comprado»."},
        {"hoja inexistente",
         {"--archivo", xlsx, "--hoja", "Otra"},
         1,
         "La planilla no tiene una hoja «Otra»; sus hojas son «Resumen», «Vendedores»."},
        {"un texto con nombre de planilla",
         {"--archivo", archivo("20444444445;1;1,00;\r\n", "xlsx")},
         1,
         "El archivo no es una planilla XLSX: no tiene la forma de un archivo zip."},
    };
    for (const Caso& c : casos) {
        r = correr(QStringList{"--registro", "4"} + c.args + kDeclaracion);
        EXPECT_EQ(r.codigo, c.codigo) << c.que << ": " << r.todo().toStdString();
        EXPECT_TRUE(r.errores.contains(QString::fromUtf8(c.texto))) << c.que << ": " << r.todo().toStdString();
    }
    // Still the two sellers loaded above: none of the refused cases added a row.
    EXPECT_EQ(vendedores(), 2);
}

// A book whose sheet inflates beyond what it declares loads nothing, though its first rows are good.
TEST_F(CliImportacion, UnaPlanillaQueInflaDeMasNoCargaNada) {
    LibroXlsx::Libro libro;
    // The good rows come first and 4 MiB of blanks follow them, so a reader that loaded rows as it
    // went would already have taken one when the excess shows up.
    libro.filas = {"<row r=\"1\">" + celdas({"C.U.I.T.", "Cantidad", "Total comprado"}) + "</row><row r=\"2\">" +
                   celdas({"20222222223"}) + "<c><v>1</v></c><c><v>2</v></c></row>" + QByteArray(4 << 20, ' ')};
    // The book is built as separate parts, not with bytes(), so that the declared size of one of
    // them can be changed before zipping. Only the sheet lies: it declares 4096 bytes and holds
    // more than 4,194,304.
    std::vector<LibroXlsx::Parte> partes = LibroXlsx::partes(libro);
    for (LibroXlsx::Parte& p : partes)
        if (p.nombre.endsWith("sheet1.xml"))
            p.declarado = 4096;
    const Entorno::Corrida r =
        correr(QStringList{"--registro", "4", "--archivo", archivo(LibroXlsx::zip(partes), "xlsx")} + kDeclaracion);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.errores.contains(
        QStringLiteral("La planilla está dañada: su parte «xl/worksheets/sheet1.xml» es más larga de lo que declara.")))
        << r.todo().toStdString();
    EXPECT_EQ(vendedores(), 0);
}

// A disk that fills up during an import stops it with that reason, never as if the user had
// cancelled it.
TEST_F(CliImportacion, DiscoLlenoNoEsUnaCancelacion) {
    // The installation moves onto a file system with little room beyond its files.
    QMap<QString, QByteArray> instalacion;
    qint64 total = 0;
    // The files are read into memory before mounting, because a file system mounted on the folder
    // hides what was there.
    for (const QString& nombre : QDir(entorno.programa()).entryList(QDir::Files)) {
        QFile f(entorno.ruta(nombre));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        instalacion.insert(nombre, f.readAll());
        total += instalacion.value(nombre).size();
    }
    // Room for the installation's own files plus 64 KiB, far less than the records loaded below
    // need.
    const Montaje chico = Montaje::chico(entorno.programa(), int(total) + 64 * 1024);
    // Without a mount the disk cannot be made to fill up, so the test is skipped and not failed.
    if (!chico.listo())
        GTEST_SKIP() << Montaje::razonSinMontaje();
    // The new file system starts out empty: the installation is put back before the command needs
    // it.
    for (auto i = instalacion.cbegin(); i != instalacion.cend(); ++i) {
        QFile f(entorno.ruta(i.key()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(i.value()), i.value().size());
    }
    // Verifying writes nothing to the installation; loading the records fills the disk.
    QByteArray lineas;
    // The loop counts bytes, not numbers tried: each line takes 31 with its CR LF, so it ends at
    // exactly 40,000 lines however many numbers are skipped. As n only grows, no CUIT repeats, and
    // the import is not refused for duplicate sellers.
    for (qint64 n = 30000000; lineas.size() < 40000 * 31; ++n) {
        // Distinct valid CUITs: each with its check digit.
        const QByteArray base = "20" + QByteArray::number(n);
        const int pesos[] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
        int suma = 0;
        for (int k = 0; k < 10; ++k)
            suma += (base[k] - '0') * pesos[k];
        // The check digit is 11 minus the remainder of the weighted sum, or 0 when there is none.
        // For 30000000 the sum is 19, the remainder 8 and the digit 3, giving 20300000003. For
        // 30000002 the sum is 23 and the remainder 1, which would need the digit 10, so that
        // number is passed over.
        const int digito = suma % 11 == 0 ? 0 : 11 - suma % 11;
        if (digito < 10)
            lineas += base + QByteArray::number(digito) + "     3     1500,50\r\n";
    }
    const QString grande = archivo(lineas);
    const Entorno::Corrida r = correr(QStringList{"--registro", "4", "--archivo", grande} + kDeclaracion);
    // Code 1 is also what refused records give, so the reason has to be checked in the text.
    EXPECT_EQ(r.codigo, 1);
    EXPECT_FALSE(r.todo().contains(QStringLiteral("cancelada por el usuario"))) << r.todo().toStdString();
    EXPECT_TRUE(r.errores.contains(QStringLiteral("No queda espacio en el disco"))) << r.todo().toStdString();
}

// A report that does not fit where it is saved says so in Spanish.
TEST_F(CliImportacion, InformeQueNoCabeLoDiceEnCastellano) {
    const QString carpeta = QDir(entorno.anfitrion()).filePath(QStringLiteral("llena"));
    // 8192 bytes are too few for 400 refusals: "Error en Registro 1: " alone takes 21 characters,
    // and 400 times that is already 8400.
    const Montaje chico = Montaje::chico(carpeta, 8192);
    if (!chico.listo())
        GTEST_SKIP() << Montaje::razonSinMontaje();
    // Every line is refused, so the report runs to many pages.
    const QString malo = archivo(QByteArray("20222222224     3     1500,50\r\n").repeated(400));
    const QString informe = QDir(carpeta).filePath(QStringLiteral("informe.txt"));
    const Entorno::Corrida r =
        correr(QStringList{"--registro", "4", "--archivo", malo, "--informe", informe} + kDeclaracion);
    // The refused lines alone would give code 1, so it is the message below that proves the failed
    // save was reported.
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(
        r.errores.contains(QStringLiteral("No se pudo escribir «%1»: no queda espacio en el disco.").arg(informe)))
        << r.errores.toStdString();
    // "Unknown" would mean that an untranslated English error text had reached the user.
    EXPECT_FALSE(r.errores.contains(QStringLiteral("Unknown"))) << r.errores.toStdString();
}

// However many lines are bad, the command lists the first problems and says how many more there were.
TEST_F(CliImportacion, InformeAcotado) {
    // Each blank line counts as a bad record, so 3000 of them go well past the limit of 1000
    // listed errors.
    const QString blancas = archivo(QByteArray("\r\n").repeated(3000));
    const QString informe = QDir(entorno.anfitrion()).filePath(QStringLiteral("informe.txt"));
    const Entorno::Corrida r = correr(
        QStringList{"--registro", "4", "--archivo", blancas, "--informe", informe, "--solo-verificar"} + kDeclaracion);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.salida.count(QStringLiteral("Error en Registro ")), 1000);
    // The number of errors left out is matched as any digits, so only the wording and the place of
    // the notice are fixed: after the last listed error and before the result.
    EXPECT_TRUE(r.salida.contains(QRegularExpression(
        QStringLiteral("\n\\.\\.\\. y \\d+ error\\(es\\) más, que no se listan: este informe muestra solo los "
                       "primeros 1000\\.\n\n - RESULTADO: La Verificación del archivo\n"))))
        << r.salida.right(600).toStdString();
    QFile guardado(informe);
    ASSERT_TRUE(guardado.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(guardado.readAll());
    // The saved report keeps the same limit as the output, with a single notice.
    EXPECT_EQ(texto.count(QStringLiteral("Error en Registro ")), 1000);
    EXPECT_EQ(texto.count(QStringLiteral("que no se listan")), 1);
}

// A name is the system's bytes: one written on a Latin-1 system is not UTF-8, and still names its file.
TEST_F(CliImportacion, RutasConBytesQueNoSonUtf8) {
    const QByteArray carpeta = QFile::encodeName(entorno.anfitrion());
    const QByteArray entrada = carpeta + "/vendedores_a\xf1o.txt";
    const QByteArray contenido = "20222222223     3     1500,50\r\n";
    // Created through the system call, since the name must reach the disk with its single byte
    // 0xF1 and not pass through a QString on the way.
    const int fd = ::open(entrada.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, contenido.constData(), size_t(contenido.size())), contenido.size());
    ::close(fd);
    // QProcess passes its arguments as UTF-8: the shell writes the Latin-1 bytes itself. The report
    // goes to a relative name, from the caller's folder.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // This run does not go through correr(), so the test itself has to tell the command which
    // installation to use.
    env.insert(QStringLiteral("TOLVANES_CARPETA"), entorno.programa());
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(entorno.anfitrion());
    // After -c and its script, sh takes the next argument as $0 and the one after it as $1: the
    // program and the CUIT. The octal \361 that printf expands is the byte 0xF1 (3*64 + 6*8 + 1 =
    // 241). With exec the command replaces the shell, so the exit code read below is its own.
    p.start(QStringLiteral("/bin/sh"),
            QStringList{"-c",
                        "exec \"$0\" importar --cuit \"$1\" --registro 4 --anio 2026 --periodo 11 --tipo 1 --operador "
                        "20111111112 --solo-verificar --archivo \"$(printf 'vendedores_a\\361o.txt')\" "
                        "--informe \"$(printf 'informe_a\\361o.txt')\"",
                        Entorno::programaConstruido(QStringLiteral("tolvanes-cli")), Entorno::kCuit});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString salida = QString::fromUtf8(p.readAllStandardOutput());
    const QString errores = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << errores.toStdString() << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("Se Importarán 1 registro(s)."))) << salida.toStdString();
    struct stat st {};
    // Asks for the report by its exact bytes: a name converted to UTF-8 on the way would be a
    // different file and would not be found.
    EXPECT_EQ(::stat((carpeta + "/informe_a\xf1o.txt").constData(), &st), 0);
    EXPECT_GT(st.st_size, 0);
    // The temporary folder's removal goes through Qt, which cannot name these files.
    ::unlink(entrada.constData());
    ::unlink((carpeta + "/informe_a\xf1o.txt").constData());
}

// Names read from the system go back to the same bytes, UTF-8 or not.
TEST(RutaSistema, LosBytesDeUnNombreVuelvenIguales) {
    // Beside plain ASCII and well-formed UTF-8 there are bytes that never form a character, a
    // sequence cut short ("a\xc3"), an encoded surrogate, and a valid four-byte character followed
    // by a stray byte.
    const QByteArray casos[] = {"/tmp/simple.txt", "/tmp/caf\xc3\xa9.txt", "/tmp/caf\xe9.txt",    "\xff\xfe",
                                "a\xc3",           "\xed\xa0\x80",         "\xf0\x9f\x98\x80\xe9"};
    for (const QByteArray& bytes : casos) {
        const QString texto = RutaSistema::desdeBytes(bytes);
        EXPECT_EQ(RutaSistema::aBytes(texto), bytes) << bytes.toHex().toStdString();
        // The text from desdeBytes need not be valid Unicode, since it has to carry back bytes
        // that are not UTF-8; what is shown to the user does.
        EXPECT_EQ(RutaSistema::mostrable(texto).toUtf8().isValidUtf8(), true);
    }
    EXPECT_EQ(RutaSistema::desdeBytes("/tmp/caf\xc3\xa9.txt"), QString::fromUtf8("/tmp/café.txt"));
    // For display, a byte that cannot be decoded turns into U+FFFD. That loses the original byte,
    // so this form does not serve to open the file.
    EXPECT_EQ(RutaSistema::mostrable(RutaSistema::desdeBytes("caf\xe9")), QString::fromUtf8("caf\xef\xbf\xbd"));
}

// A file that cannot be read is refused with the system's reason said in Spanish. Root reads any
// file, so as root the command runs without the right to pass over a file's permissions.
TEST_F(CliImportacion, UnArchivoQueNoSePuedeLeerSeRechazaEnCastellano) {
    const QString ilegible = archivo("20111111112;1;100\r\n");
    // Takes away every permission, the owner's read permission included.
    ASSERT_TRUE(QFile(ilegible).setPermissions(QFile::Permissions()));
    QStringList orden{Entorno::programaConstruido(QStringLiteral("tolvanes-cli")),
                      "importar",
                      "--cuit",
                      Entorno::kCuit,
                      "--registro",
                      "4",
                      "--archivo",
                      ilegible,
                      "--delimitador",
                      ";"};
    orden += kDeclaracion;
    // setpriv's own options go first and the command with its arguments after them. Both
    // capabilities have to be dropped, since either one alone is enough to read a file without
    // permission.
    if (::getuid() == 0)
        orden = QStringList{"--bounding-set", "-dac_override,-dac_read_search"} + orden;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TOLVANES_CARPETA"), entorno.programa());
    // Under this locale the system's own texts are in English, so the check for "Permission" below
    // can tell whether one slipped through.
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    // When not root, takeFirst() removes the program from the list. start() takes the arguments by
    // reference, so it sees the list already shortened and the program is not passed to itself as
    // an argument.
    p.start(::getuid() == 0 ? QStringLiteral("setpriv") : orden.takeFirst(), orden);
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString errores = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 1) << errores.toStdString();
    EXPECT_TRUE(errores.contains(QStringLiteral("No se pudo leer el archivo '%1': permiso denegado").arg(ilegible)))
        << errores.toStdString();
    EXPECT_FALSE(errores.contains(QStringLiteral("Permission"))) << errores.toStdString();
}

// The register's activities and stalls come in by batch as well, without a declaration: each file
// names its operators.
TEST_F(CliImportacion, ActividadesYPuestosDelPadron) {
    {
        Sesion s;
        entorno.iniciar(s);
        s.declaraciones.EjecutarSQL(
            QStringLiteral("INSERT INTO PadronOperadores (Cuit, Ope_Cuit, Ope_RazonSocial, Est_Codigo, Fic_Codigo) "
                           "VALUES (?, '20111111112', 'OP', 1, 1)"),
            {Entorno::kCuitDigitos});
        s.cerrarTodo();
    }
    // Fixed width: CUIT, code and type.
    Entorno::Corrida r =
        correr({"--registro", "2", "--archivo", archivo("201111111124610111\r\n201111111124610122\r\n")});
    EXPECT_EQ(r.codigo, 0) << r.todo().toStdString();
    EXPECT_TRUE(r.salida.contains(QStringLiteral("Se Importaron 2 registro(s).")));
    r = correr({"--registro", "3", "--archivo", archivo("20111111112;A;1;\n20111111112;A;2;\n"), "--delimitador", ";"});
    EXPECT_EQ(r.codigo, 0) << r.todo().toStdString();
    // A second principal activity is refused and nothing of the file comes in.
    r = correr({"--registro", "2", "--archivo", archivo("20111111112;461013;2;\n20111111112;461014;1;\n"),
                "--delimitador", ";"});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.salida.contains(QStringLiteral("Error en Registro 2: Ya existe la actividad principal")))
        << r.salida.toStdString();

    Sesion s;
    entorno.iniciar(s);
    // Still the two activities of the first file, which confirms that 461013 did not stay behind
    // from the refused one.
    EXPECT_EQ(s.declaraciones.ContarRegistros(QStringLiteral("PadronOperadores_Naiib"), QString()), 2);
    EXPECT_EQ(s.declaraciones.ContarRegistros(QStringLiteral("PadronOperadores_UbicacionDelPuesto"),
                                              QStringLiteral("Pue_Codigo IN (1, 2)")),
              2);
}

/*
 * Renders reports to PDF and reads them back with pdftotext and pdffonts, so both programs must be
 * installed. The fixture fixes the clock, starts a session and loads an agent. Its tests take a
 * PedidoInforme from Fichas or write a template of their own, pass it to Reporte::preparar, which
 * gathers the data and reports errors, and let escribirPdf draw the pages. Two groups of cases run
 * template texts that must end in a given error code or show a given text. The closing tests cover
 * error messages and formula assignments and need no database.
 */
#include "printing/Reporte.h"
#include "apoyo/DeclaracionDatos.h"
#include "apoyo/Entorno.h"
#include "common/Reloj.h"
#include "printing/ErrorInforme.h"
#include "printing/Fichas.h"
#include "printing/Formulas.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace DeclaracionDatos;

namespace {

// Where the sheets rendered by the tests are kept for a person to look at.
QString carpetaCapturas() {
    // TOLVANES_BIN is a folder fixed when the tests are built; the sheets go beside it, and
    // cleanPath removes the ".." from the answer. They stay there after the run, so renderizar has
    // to deal with files left by an earlier one.
    const QString carpeta = QDir(QStringLiteral(TOLVANES_BIN)).filePath(QStringLiteral("../capturas/informes"));
    QDir().mkpath(carpeta);
    return QDir::cleanPath(carpeta);
}

// The PDF's text as pdftotext reads it, blanks and line breaks made single blanks.
QString textoPdf(const QString& pdf, int primera = 0, int ultima = 0) {
    QStringList args;
    // Pages count from 1, so 0 is free to mean the whole document. ultima is used only when
    // primera is given.
    if (primera)
        args << QStringLiteral("-f") << QString::number(primera) << QStringLiteral("-l") << QString::number(ultima);
    args << pdf << QStringLiteral("-");
    QByteArray salida;
    EXPECT_EQ(ejecutar(QStringLiteral("pdftotext"), args, &salida), 0);
    // With each run of blanks reduced to one, an expected text may span several cells or lines of
    // the sheet. The ends are trimmed too, so a search for a text with a blank after it needs one
    // added at the end.
    return QString::fromUtf8(salida).simplified();
}

class Reportes : public ::testing::Test {
protected:
    void SetUp() override {
        // The sheets print the moment of printing. With the clock fixed first, the agent's sheet
        // can be checked for 05/03/2024 14:30.
        Reloj::fijar(QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
        entorno.iniciar(sesion);
        cargar(sesion, QStringLiteral("agente"));
    }
    void TearDown() override {
        sesion.cerrarTodo();
        // The clock is shared by the whole process; left fixed, it would reach the tests that run
        // after this one.
        Reloj::fijar({});
    }

    // Renders the request to build/capturas/informes/<nombre>.pdf; answers the path.
    QString renderizar(const PedidoInforme& pedido, const QString& nombre, int* paginas = nullptr) {
        const QString ruta = QDir(carpetaCapturas()).filePath(nombre + QStringLiteral(".pdf"));
        // escribirPdf refuses a file that exists unless it is told to replace it, and the sheet of
        // an earlier run may still be here.
        QFile::remove(ruta);
        // escribirPdf answers the number of pages drawn, which callers receive through paginas if
        // they pass it.
        const int n = Reporte::preparar(pedido, sesion.declaraciones).escribirPdf(ruta);
        if (paginas)
            *paginas = n;
        return ruta;
    }

    void sql(const QString& sentencia, const QVariantList& valores = {}) {
        sesion.declaraciones.EjecutarSQL(sentencia, valores);
    }

    // Adds an operator of the session's agent with one activity and the given number of stalls.
    // Stalls are numbered from 1 and grouped ten to a Nave by (i - 1) / 10 + 1: stall 10 is in
    // Nave 1, stall 11 in Nave 2. Tests that look for rows rely on this numbering.
    void operador(const QString& cuit, const QString& nombre, int puestos) {
        sql(QStringLiteral("INSERT INTO PadronOperadores (Cuit, Ope_Cuit, Ope_RazonSocial, Ope_TelPref, Ope_TelNro, "
                           "Ope_Nro_ConvMult, Est_Codigo, Fic_Codigo) VALUES (?, ?, ?, '', 0, '', 1, 1)"),
            {Entorno::kCuitDigitos, cuit, nombre});
        sql(QStringLiteral("INSERT INTO PadronOperadores_Naiib (Cuit, Ope_Cuit, codNaiib, Act_Codigo) "
                           "VALUES (?, ?, '461011', 1)"),
            {Entorno::kCuitDigitos, cuit});
        for (int i = 1; i <= puestos; ++i)
            sql(QStringLiteral("INSERT INTO PadronOperadores_UbicacionDelPuesto (Cuit, Ope_Cuit, Pue_Codigo, "
                               "Pue_Nave, Pue_Puesto) VALUES (?, ?, ?, ?, ?)"),
                {Entorno::kCuitDigitos, cuit, i, QStringLiteral("Nave %1").arg((i - 1) / 10 + 1),
                 QStringLiteral("Puesto %1").arg(i)});
    }

    // Declared before sesion and therefore destroyed after it, so the environment outlasts the
    // session that was started from it.
    Entorno entorno;
    Sesion sesion;
};

} // namespace

TEST_F(Reportes, LaHojaDelAgenteSeLeeConSusDatosAcentosYEnie) {
    // The apostrophe would end a quoted constant too early if the name were pasted into one as it
    // stands, and the Á checks that accents survive as far as the page.
    sesion.razonSocialAgente = QStringLiteral("Mercado Concentrador D'Ávila S.A.");
    int paginas = 0;
    const QString texto = textoPdf(renderizar(Fichas::datosAgente(sesion), QStringLiteral("datformd"), &paginas));
    EXPECT_EQ(paginas, 1);
    // The list mixes the template's fixed headings with stored values, so a sheet that was drawn
    // but not filled in fails as well.
    for (const char* esperado :
         {"DATOS DEL AGENTE DE INFORMACIÓN", "Mercado Concentrador D'Ávila S.A.", "30-71234567-1",
          "Av. de los Tolvanes", "2450", "Ruta 9", "Calle Ñandú", "Pérez, Ana María", "Presidente", "20111222",
          "ana@mercado.example", "461012", "Fecha de impresión: 05/03/2024 14:30", "Página 1 de 1", "DOMICILIO FISCAL",
          "DOMICILIO EN EL MERCADO", "INTEGRANTES", "ACTIVIDADES", "27-20111222-3"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

TEST_F(Reportes, LaHojaDelAgenteMuestraSoloSusFilas) {
    // Another agent kept in the same file: none of its rows may reach this agent's sheet.
    sql(QStringLiteral("INSERT INTO Integrantes (Cuit, Int_Cuit, Int_Nombre, Int_DNI, Car_Codigo, Int_Sexo) "
                       "VALUES ('30999999991', '20999999990', 'Ajeno Otro', '9999999', 1, 'M')"));
    const QString texto = textoPdf(renderizar(Fichas::datosAgente(sesion), QStringLiteral("datformd-otro")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Ajeno Otro")));
    // Shows that the other name is missing because its row was filtered out, and not because the
    // sheet came out without members.
    EXPECT_TRUE(texto.contains(QStringLiteral("Pérez, Ana María")));
}

TEST_F(Reportes, LaHojaDelPadronMuestraSoloSuOperador) {
    const QString texto =
        textoPdf(renderizar(Fichas::operadorPadron(sesion, QStringLiteral("20222333444")), QStringLiteral("padoperd")));
    for (const char* esperado : {"PADRÓN DE OPERADORES", "20-22233344-4", "Frutas del Norte S.R.L.", "Puesto 12",
                                 "Puesto 14", "461011", "461013", "011 45551234", "9011234567"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("García"))) << "another operator's data";
    EXPECT_FALSE(texto.contains(QStringLiteral("Puesto 2 <esquina>")));
}

TEST_F(Reportes, UnApostrofoYLosNombresLargosLleganEnterosALaPagina) {
    // As long as the columns allow: words wrap inside their box, and a word wider than the box
    // breaks inside it, never over the next box.
    const QString largo = QStringLiteral("Distribuidora Frutihortícola Hnos Ñúñez y Asoc SRL");
    // Fifty letters without a blank, as long as largo, so there is no place between words where
    // the line could be broken.
    const QString sinBlancos = QStringLiteral("ÑANDÚ").repeated(10);
    // Guards the test's own data: a shorter name would no longer reach the limit this test is
    // about.
    ASSERT_EQ(largo.size(), 50);
    operador(QStringLiteral("20333444555"), QStringLiteral("L'Abeille Ñandú S.A."), 1);
    operador(QStringLiteral("20444555666"), largo, 1);
    operador(QStringLiteral("20666777888"), sinBlancos, 1);
    // Puts the same unbroken word in a table cell too, so the sheet has to break it there as well
    // as in the operator's name.
    sql(QStringLiteral("UPDATE PadronOperadores_UbicacionDelPuesto SET Pue_Nave = ? WHERE Ope_Cuit = '20666777888'"),
        {sinBlancos});
    EXPECT_TRUE(textoPdf(renderizar(Fichas::operadorPadron(sesion, QStringLiteral("20333444555")),
                                    QStringLiteral("padoperd-apostrofo")))
                    .contains(QStringLiteral("L'Abeille Ñandú S.A.")));
    EXPECT_TRUE(textoPdf(renderizar(Fichas::operadorPadron(sesion, QStringLiteral("20444555666")),
                                    QStringLiteral("padoperd-largo")))
                    .contains(largo));
    // Where the word was broken between lines, the extracted text has a blank. All blanks are
    // removed before looking for the name in one piece.
    const QString partido = textoPdf(renderizar(Fichas::operadorPadron(sesion, QStringLiteral("20666777888")),
                                                QStringLiteral("padoperd-sin-blancos")))
                                .remove(u' ');
    EXPECT_TRUE(partido.contains(sinBlancos)) << "the name, whole";
}

TEST_F(Reportes, MuchosPuestosOcupanDosPaginasConLosEncabezadosRepetidos) {
    operador(QStringLiteral("20555666777"), QStringLiteral("Puestero Mayor"), 60);
    int paginas = 0;
    const QString pdf = renderizar(Fichas::operadorPadron(sesion, QStringLiteral("20555666777")),
                                   QStringLiteral("padoperd-puestos"), &paginas);
    // The checks below read page 2 and expect a total of 2, so the test stops here if the count is
    // another.
    ASSERT_EQ(paginas, 2);
    const QString primera = textoPdf(pdf, 1, 1);
    const QString segunda = textoPdf(pdf, 2, 2);
    EXPECT_TRUE(primera.contains(QStringLiteral("Página 1 de 2")));
    EXPECT_TRUE(segunda.contains(QStringLiteral("Página 2 de 2")));
    // The headings come before the rows in reading order, so finding them in the text of page 2
    // alone shows that they were drawn again.
    EXPECT_TRUE(segunda.contains(QStringLiteral("Nº Nave Puesto"))) << "headings again:\n" << segunda.toStdString();
    // The blank after the number keeps "Puesto 1" from being found inside "Puesto 10". The page
    // texts are joined because a stall may be on either one.
    for (int i = 1; i <= 60; ++i)
        EXPECT_TRUE((primera + u' ' + segunda).contains(QStringLiteral("Puesto %1 ").arg(i))) << i;
}

// A table of hundreds of rows is drawn in stretches of tables: every row once, in order, and the
// headings at the top of every page.
TEST_F(Reportes, UnaTablaDeCientosDeFilasLasMuestraTodasEnOrdenConSusEncabezados) {
    operador(QStringLiteral("20555666777"), QStringLiteral("Puestero Mayor"), 250);
    int paginas = 0;
    const QString pdf = renderizar(Fichas::operadorPadron(sesion, QStringLiteral("20555666777")),
                                   QStringLiteral("padoperd-muchos-puestos"), &paginas);
    // With more than three pages the table has to cross several page breaks, not just one.
    ASSERT_GT(paginas, 3);
    QString todo;
    for (int i = 1; i <= paginas; ++i) {
        const QString pagina = textoPdf(pdf, i, i);
        EXPECT_TRUE(pagina.contains(QStringLiteral("Nº Nave Puesto"))) << "page " << i;
        // The added blank lets the last row of a page match a search text that ends in a blank,
        // since textoPdf trims the end.
        todo += pagina + u' ';
    }
    qsizetype desde = 0;
    for (int i = 1; i <= 250; ++i) {
        // The first arg fills both %1 and the second fills %2: for 11 the text is " 11 Nave 2
        // Puesto 11 ". The blanks at both ends keep it from matching part of a longer number.
        const QString fila = QStringLiteral(" %1 Nave %2 Puesto %1 ").arg(i).arg((i - 1) / 10 + 1);
        // Starting from where the previous row was found makes the order count: a row that is
        // missing or out of place gives -1, which is less than desde.
        const qsizetype donde = todo.indexOf(fila, desde);
        EXPECT_GE(donde, desde) << "stall " << i;
        EXPECT_EQ(todo.count(fila), 1) << "stall " << i;
        // max keeps desde where it was when a row is not found, so one missing row does not turn
        // the search for the following ones back to the start.
        desde = std::max(desde, donde);
    }
}

TEST_F(Reportes, LaHojaDelOperadorDeclaradoEsLaDeLaDeclaracionActual) {
    ClaveDDJJ dj = enero2024();
    // Loads the declaration's data on top of the agent that SetUp has already loaded.
    cargar(sesion, QStringLiteral("completa"), dj);
    const QString texto = textoPdf(
        renderizar(Fichas::operadorDeclarado(sesion, dj, QStringLiteral("20-22233344-4")), QStringLiteral("datoperd")));
    for (const char* esperado :
         {"DECLARACIÓN JURADA DE OPERADORES", "Frutas del Norte S.R.L.", "1/2024", "Puesto 12", "Puesto 14", "461013"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();

    dj.periodo = 2; // a declaration the operator is not in
    // An operator who is not in the declaration gives a sheet without his stalls, not an error:
    // preparar and escribirPdf both complete.
    EXPECT_FALSE(textoPdf(renderizar(Fichas::operadorDeclarado(sesion, dj, QStringLiteral("20222333444")),
                                     QStringLiteral("datoperd-vacia")))
                     .contains(QStringLiteral("Puesto 12")));
}

TEST_F(Reportes, ElDetalleDeLaMultaMuestraSusFormulas) {
    // The three rows inserted below share this declaration and differ in Tipo, 1 to 3. The number
    // beside dj in each {dj, n} picks one of them.
    const ClaveDDJJ dj{Entorno::kCuitDigitos, TipoDDJJ::Multa, 0, 2024, 2};
    sql(QStringLiteral("INSERT INTO liqMulta (cuit, DJ_Anio, DJ_Periodo, DJ_TipoDJ, DJ_NroRectif, Tipo, nroRes, "
                       "caract, tipoExp, nroExp, \"añoExp\", alcance, doble, importe, fechaPago) VALUES "
                       "(?, 2024, 2, 3, 0, 1, 123, 4, NULL, 5678, 2023, 2, 'A', 15000.5, '2024-02-20')"),
        {Entorno::kCuitDigitos});
    // Saved without a file number: its five parts Null.
    sql(QStringLiteral("INSERT INTO liqMulta (cuit, DJ_Anio, DJ_Periodo, DJ_TipoDJ, DJ_NroRectif, Tipo, nroRes, "
                       "caract, tipoExp, nroExp, \"añoExp\", alcance, importe, fechaPago) VALUES "
                       "(?, 2024, 2, 3, 0, 2, 77, NULL, NULL, NULL, NULL, NULL, 10, '2024-02-21')"),
        {Entorno::kCuitDigitos});
    // A file number whose character is 0.
    sql(QStringLiteral("INSERT INTO liqMulta (cuit, DJ_Anio, DJ_Periodo, DJ_TipoDJ, DJ_NroRectif, Tipo, nroRes, "
                       "caract, tipoExp, nroExp, \"añoExp\", alcance, doble, importe, fechaPago) VALUES "
                       "(?, 2024, 2, 3, 0, 3, 78, 0, 1, 4455, 2022, 0, '00', 10, '2024-02-22')"),
        {Entorno::kCuitDigitos});
    const QString con = textoPdf(renderizar(Fichas::detalleMulta(sesion, {dj, 1}), QStringLiteral("rpdetmul")));
    // A single part that is Null shows as a dash: tipoExp is Null in this row and gives "Tipo: -".
    // The amount 15000.5 gets its thousands dot but no padding, and prints as 15.000,5.
    for (const char* esperado :
         {"C.U.I.T: 30712345671", "Nombre y apellido: Pérez, Ana María", "En carácter de: Presidente",
          "Tipo de multa: Multa por incumplimiento de deberes formales", "Nro de resolución: 123",
          "Carácter : 4 Tipo: - Número: 5678 Año: 2023 Alcance: 2 Doble: A", "Fecha de pago: 20/02/2024",
          "Importe: 15.000,5"})
        EXPECT_TRUE(con.contains(QString::fromUtf8(esperado))) << esperado << "\n" << con.toStdString();
    // With all the parts Null there are no dashes either: the label of the file number is followed
    // at once by the label of the payment date.
    const QString sin = textoPdf(renderizar(Fichas::detalleMulta(sesion, {dj, 2}), QStringLiteral("rpdetmul-sin")));
    EXPECT_TRUE(sin.contains(QStringLiteral("Nro de expediente: Fecha de pago: 21/02/2024")))
        << "nothing after the file number's label:\n"
        << sin.toStdString();
    const QString cero =
        textoPdf(renderizar(Fichas::detalleMulta(sesion, {dj, 3}), QStringLiteral("rpdetmul-caracter-cero")));
    // Zero is a value and not an absence. A check that took 0 for "no file number" would lose this
    // whole line, and "00" must keep both its digits.
    EXPECT_TRUE(cero.contains(QStringLiteral("Carácter : 0 Tipo: 1 Número: 4455 Año: 2022 Alcance: 0 Doble: 00")))
        << cero.toStdString();
}

TEST_F(Reportes, UnaLineaLargaSinBlancosLlegaEnteraYSeCortaSoloEnElBordeDelCuadro) {
    // 7 letters repeated 400 times make a run of 2800 letters with no blank in it, far wider than
    // a page.
    const QString largo = QStringLiteral("palabra").repeated(400);
    PedidoInforme pedido;
    pedido.reporte = entorno.ruta(QStringLiteral("larga.rpt"));
    QFile f(pedido.reporte);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("[informe]\ntitulo = Larga\n[texto]\nlinea = %1\n").arg(largo).toUtf8());
    // The engine opens the template by its path while f is still in scope, so the text has to be
    // flushed to the file first.
    f.close();
    QByteArray salida;
    // textoPdf would join the lines into one. This test needs them as they are on the page, hence
    // its own call with -layout.
    ASSERT_EQ(
        ejecutar(QStringLiteral("pdftotext"),
                 {QStringLiteral("-layout"), renderizar(pedido, QStringLiteral("linea-larga")), QStringLiteral("-")},
                 &salida),
        0);
    // The lines of the run: only its letters (the title and the page's heading and foot have others).
    static const QRegularExpression deLaCorrida(QStringLiteral("^[palbr]+$"));
    QString juntos;
    qsizetype masLargo = 0;
    for (const QString& r : QString::fromUtf8(salida).split(u'\n'))
        if (deLaCorrida.match(r.trimmed()).hasMatch()) {
            juntos += r.trimmed();
            masLargo = std::max(masLargo, r.trimmed().size());
        }
    // The pieces joined in reading order must give back the 2800 letters: a letter lost at a
    // break, or drawn twice, would show here.
    EXPECT_EQ(juntos, largo) << "whole, and nothing the page does not show";
    // Without this, breaking after every few letters would pass as well, since the joined text
    // would be the same.
    EXPECT_GT(masLargo, 80) << "each line filled to the box's edge";
}

TEST_F(Reportes, LasFuentesVanIncrustadasYElTextoSeSelecciona) {
    const QString pdf = renderizar(Fichas::datosAgente(sesion), QStringLiteral("datformd-fuentes"));
    QByteArray salida;
    ASSERT_EQ(ejecutar(QStringLiteral("pdffonts"), {pdf}, &salida), 0);
    // The first two lines that pdffonts prints are the column titles and a row of dashes, so the
    // fonts start at the third.
    const QStringList filas = QString::fromUtf8(salida).split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(filas.isEmpty());
    // The three words are the columns emb, sub and uni, followed by the object number. Embedding
    // and the Unicode map must be yes, the latter so that text can be selected and copied; a font
    // may be a subset or complete.
    for (const QString& fila : filas)
        EXPECT_TRUE(fila.contains(QRegularExpression(QStringLiteral("\\byes\\s+(yes|no)\\s+yes\\s+\\d+"))))
            << "embedded, with its text map: " << fila.toStdString();
}

namespace {

struct CasoError {
    const char* nombre;
    const char* plantilla; // the template's text; nullptr for none
    // The formulas passed along with the request, as opposed to those that the template declares
    // in its [formulas] section.
    QList<Formula> formulas;
    int codigo;
    const char* mensaje = nullptr; // what the user reads, when the case says it
};

// Reportes is already a Test, so only the parameter interface is added; deriving from
// TestWithParam would bring in a second Test base.
class ErroresDelMotor : public Reportes, public ::testing::WithParamInterface<CasoError> {};

const QString kSencilla = QStringLiteral("[informe]\ntitulo = Prueba\norigen = vw_PadronOperadores_D\n"
                                         "[formulas]\nuno =\n[datos Datos]\ncampo = Nombre | {Ope_RazonSocial}\n");

} // namespace

TEST_P(ErroresDelMotor, RespondeSuCodigo) {
    const CasoError& c = GetParam();
    PedidoInforme pedido;
    pedido.reporte = entorno.ruta(QStringLiteral("prueba.rpt"));
    if (c.plantilla) {
        // f closes at the end of this block, before preparar opens the file. When plantilla is
        // null no file is made, which is the missing template case.
        QFile f(pedido.reporte);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.plantilla);
    }
    pedido.formulas = c.formulas;
    // A query that fails only when its row is read: the engine overflows.
    sql(QStringLiteral("CREATE TEMP VIEW IF NOT EXISTS vw_Roto AS SELECT abs(-9223372036854775807 - 1) AS x"));
    try {
        // The errors have to come out of preparar itself: no case gets as far as escribirPdf, so a
        // faulty template never leaves a half-made PDF.
        Reporte::preparar(pedido, sesion.declaraciones);
        FAIL() << "no error";
    } catch (const ErrorInforme& e) {
        EXPECT_EQ(e.codigo(), c.codigo) << e.what();
        EXPECT_FALSE(e.mensaje().isEmpty());
        if (c.mensaje) {
            EXPECT_EQ(e.mensaje(), QString::fromUtf8(c.mensaje));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reportes, ErroresDelMotor,
    ::testing::Values(
        CasoError{"MissingTemplate", nullptr, {}, 20504, "Ha especificado un informe que no existe."},
        CasoError{"NotATemplate",
                  "\x89PNG\r\n",
                  {},
                  20507,
                  "El archivo especificado es incorrecto. (plantilla «prueba.rpt»: no está en UTF-8)"},
        CasoError{"UnknownSection",
                  "[informe]\ntitulo = x\n[grafico]\n",
                  {},
                  20507,
                  "El archivo especificado es incorrecto. (plantilla «prueba.rpt», línea 3: sección desconocida "
                  "«grafico»)"},
        CasoError{"UnknownColumn",
                  "[informe]\ntitulo = x\norigen = vw_PadronOperadores_D\n[datos D]\ncampo = a | {NoHay}\n",
                  {},
                  20507,
                  "El archivo especificado es incorrecto. (plantilla «prueba.rpt», línea 5: no hay columna NoHay)"},
        CasoError{"UnknownColumnOfAFixedCondition",
                  "[informe]\ntitulo = x\norigen = vw_PadronOperadores_D\n\n[datos D]\ncampo = a | {CUIT}\n"
                  "donde = NoHay = 1\n",
                  {},
                  20507,
                  "El archivo especificado es incorrecto. (plantilla «prueba.rpt», línea 7: vw_PadronOperadores_D no "
                  "tiene la columna NoHay)"},
        CasoError{"UnknownDistinctColumn",
                  "[informe]\ntitulo = x\norigen = vw_PadronOperadores_D\n[tabla T]\ndistinto = NoHay\n"
                  "columna = C | {CUIT} | 100\n",
                  {},
                  20507,
                  "El archivo especificado es incorrecto. (plantilla «prueba.rpt», línea 5: no hay columna NoHay)"},
        CasoError{"ATableWithoutSource",
                  "[informe]\ntitulo = x\n[tabla T]\ncolumna = C | fijo | 100\n",
                  {},
                  20507,
                  "El archivo especificado es incorrecto. (plantilla «prueba.rpt», línea 3: la sección lee filas y no "
                  "tiene origen)"},
        CasoError{"LettersInABarcode",
                  "[informe]\ntitulo = x\n[formulas]\nb = 12AB\n[barras Pago]\ncodigo = {@b}\n",
                  {},
                  20540,
                  "El código de barras debe tener sólo dígitos, en cantidad par y no más de 90. (plantilla "
                  "«prueba.rpt», línea 6: «12AB»)"},
        CasoError{"AnOddNumberOfBarcodeDigits", "[informe]\ntitulo = x\n[barras Pago]\ncodigo = 123\n", {}, 20540},
        CasoError{
            "AnEmptyBarcode", "[informe]\ntitulo = x\n[formulas]\nb =\n[barras Pago]\ncodigo = {@b}\n", {}, 20540},
        CasoError{"MoreBarcodeDigitsThanTheSymbologyTakes",
                  "[informe]\ntitulo = x\n[barras Pago]\ncodigo = "
                  "1234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234\n",
                  {},
                  20540},
        CasoError{"UndeclaredFormulaInTemplate", "[informe]\ntitulo = x\n[texto]\nlinea = {@nadie}\n", {}, 20507},
        CasoError{"FormulaTheTemplateDoesNotKnow",
                  "[informe]\ntitulo = Prueba\norigen = vw_PadronOperadores_D\n[formulas]\nuno =\n",
                  {{QStringLiteral("dos"), QStringLiteral("x")}},
                  20510},
        CasoError{"MissingStoredQuery",
                  "[informe]\ntitulo = x\norigen = vw_NoExiste\n[datos D]\ncampo = a | {b}\n",
                  {},
                  20537,
                  "La tabla especificada no se encuentra. (plantilla «prueba.rpt», línea 3: no hay consulta "
                  "vw_NoExiste)"},
        CasoError{
            "FailingDatabase", "[informe]\ntitulo = x\norigen = vw_Roto\n[datos D]\ncampo = a | {x}\n", {}, 20533}),
    [](const auto& info) { return std::string(info.param.nombre); });

namespace {

// One template that must be drawn without error, although its table has nothing to show.
struct CasoPintura {
    const char* nombre;
    const char* plantilla;
    const char* esperado; // a text the page shows
};

class PlantillasQuePintan : public Reportes, public ::testing::WithParamInterface<CasoPintura> {};

} // namespace

TEST_P(PlantillasQuePintan, PintanUnaPaginaConSuTexto) {
    const CasoPintura& c = GetParam();
    PedidoInforme pedido;
    pedido.reporte = entorno.ruta(QStringLiteral("prueba.rpt"));
    QFile f(pedido.reporte);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.plantilla);
    // renderizar reads the template through its path, so the text must be in the file before that
    // call.
    f.close();
    const QString pdf = renderizar(pedido, QStringLiteral("pintura-") + QLatin1String(c.nombre));
    EXPECT_TRUE(textoPdf(pdf).contains(QString::fromUtf8(c.esperado))) << textoPdf(pdf).toStdString();
}

// A table without columns is not an error. It shows its vacio text, or "Sin datos." when the
// template gives none, and the sections after it are still drawn: "listo" follows on the same
// page.
INSTANTIATE_TEST_SUITE_P(
    Reportes, PlantillasQuePintan,
    ::testing::Values(
        CasoPintura{"ATableWithoutColumnsOrRows",
                    "[informe]\ntitulo = x\norigen = vw_PadronOperadores_D\n[tabla Nada]\ndonde = CUIT = nadie\n"
                    "vacio = Sin columnas.\n",
                    "Sin columnas."},
        CasoPintura{"ATableWithoutColumnsShowsItsEmptyText",
                    "[informe]\ntitulo = x\norigen = vw_PadronOperadores_D\n[tabla Nada]\n[texto]\nlinea = listo\n",
                    "Sin datos. listo"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Reportes, UnaSeleccionSobreUnaColumnaQueLaConsultaNoTieneEsErrorDeFormula) {
    PedidoInforme pedido = Fichas::operadorPadron(sesion, QStringLiteral("20222333444"));
    // The template is valid here and the fault lies in the request's selection. That is why the
    // code is 20515 and not the 20507 given for an unknown column in a template.
    pedido.seleccion.append({QStringLiteral("NoEsColumna"), 1});
    try {
        Reporte::preparar(pedido, sesion.declaraciones);
        FAIL();
    } catch (const ErrorInforme& e) {
        EXPECT_EQ(e.codigo(), 20515);
    }
}

TEST_F(Reportes, UnArchivoDeSalidaExistenteNoSeTocaSalvoAlReemplazar) {
    // Prepared once and written several times below: a refused output does not use up the report.
    const Reporte r =
        Reporte::preparar(Fichas::operadorPadron(sesion, QStringLiteral("20222333444")), sesion.declaraciones);
    const QString ruta = entorno.ruta(QStringLiteral("salida.pdf"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("mío");
    f.close();
    try {
        r.escribirPdf(ruta);
        FAIL();
    } catch (const ErrorInforme& e) {
        // The refusal comes before the file is touched, as the comparison with its old bytes below
        // confirms.
        EXPECT_EQ(e.codigo(), 20514);
        EXPECT_EQ(e.mensaje(), QStringLiteral("El nombre especificado para la impresión a archivo ya existe. Debe "
                                              "eliminar el archivo e imprimir otra vez o especificar otro diferente."));
    }
    EXPECT_EQ(leerArchivo(ruta), QByteArray("mío"));
    // With true as second argument the existing file is replaced, and the answer is again the
    // number of pages.
    EXPECT_EQ(r.escribirPdf(ruta, true), 1);
    EXPECT_TRUE(leerArchivo(ruta).startsWith("%PDF"));
    try {
        // A missing folder is reported with its own code.
        r.escribirPdf(entorno.ruta(QStringLiteral("no/hay/carpeta.pdf")));
        FAIL();
    } catch (const ErrorInforme& e) {
        EXPECT_EQ(e.codigo(), 20530);
    }
}

TEST(MensajesDelMotor, CadaCodigoTieneSuMensajeYLosDesconocidosNinguno) {
    EXPECT_EQ(ErrorInforme::mensajeDe(20504), QStringLiteral("Ha especificado un informe que no existe."));
    EXPECT_EQ(ErrorInforme::mensajeDe(20507), QStringLiteral("El archivo especificado es incorrecto."));
    EXPECT_EQ(ErrorInforme::mensajeDe(20510),
              QStringLiteral("El nombre del fórmula especificado no es válido o no existe."));
    EXPECT_EQ(ErrorInforme::mensajeDe(20526), QStringLiteral("No ha especificado una impresora predeterminada. "
                                                             "Especifique una a través del Panel de control de "
                                                             "Windows."));
    EXPECT_EQ(ErrorInforme::mensajeDe(20533), QStringLiteral("Algo ha ido mal con la base de datos que ha "
                                                             "especificado. Necesita verificarla con el comando "
                                                             "Base de datos|Verificar."));
    // These codes share one general text, in contrast to the ones above, which have a message
    // each.
    for (int codigo : {20501, 20503, 20508, 20511, 20512, 20517, 20538, 20999})
        EXPECT_EQ(ErrorInforme::mensajeDe(codigo), QStringLiteral("Error interno.")) << codigo;
    // A code without a message gives an empty text and not "Error interno.", so a caller can tell
    // the two apart.
    for (int codigo : {0, 20516, 20523, 20528, 20700, 3022})
        EXPECT_TRUE(ErrorInforme::mensajeDe(codigo).isEmpty()) << codigo;
}

namespace {
struct CasoFormula {
    const char* nombre;
    const char* asignacion;
    const char* formula; // expected name; nullptr when the text is not a formula
    const char* valor;
};
class LecturaDeFormulas : public ::testing::TestWithParam<CasoFormula> {};
} // namespace

TEST_P(LecturaDeFormulas, LeeElNombreYElValorORechaza) {
    const CasoFormula& c = GetParam();
    // For a text that is not a formula, leer must throw; answering an empty or shortened formula
    // would reach FAIL.
    if (!c.formula) {
        try {
            Formulas::leer(QString::fromUtf8(c.asignacion));
            FAIL() << "accepted";
        } catch (const ErrorInforme& e) {
            EXPECT_EQ(e.codigo(), 20515);
        }
        return;
    }
    const Formula f = Formulas::leer(QString::fromUtf8(c.asignacion));
    EXPECT_EQ(f.nombre, QString::fromUtf8(c.formula));
    EXPECT_EQ(f.valor, QString::fromUtf8(c.valor));
}

// What is read is a name, an equals sign and a quoted constant, bare or inside toText(), or
// several joined by +. Either kind of quote can enclose the other, which is how EscapedQuotes
// yields a'b"c. In toText('D'Alessandro') the inner apostrophe closes the constant, and the
// assignment is refused instead of being cut down to D. Blanks around the name are dropped, while
// those inside the constant are kept, as in EmptyValue.
INSTANTIATE_TEST_SUITE_P(
    Formulas, LecturaDeFormulas,
    ::testing::Values(
        CasoFormula{"TextConstant", "datDJ1= toText('C.U.I.T: 30712345671')", "datDJ1", "C.U.I.T: 30712345671"},
        CasoFormula{"PlainQuoted", "txtBarra='12ab'", "txtBarra", "12ab"},
        CasoFormula{"EscapedQuotes", "txtBarra='a'+toText(\"'\")+'b'+toText('\"')+'c'", "txtBarra", "a'b\"c"},
        CasoFormula{"AccentsKept", "razonsocial = toText('Peña y Núñez')", "razonsocial", "Peña y Núñez"},
        CasoFormula{"EmptyValue", "datReg3= toText('Nro de expediente: ')", "datReg3", "Nro de expediente: "},
        CasoFormula{"BareApostropheInAValue", "razonsocial= toText('D'Alessandro')", nullptr, nullptr},
        CasoFormula{"UnclosedConstant", "x= toText('abc)", nullptr, nullptr},
        CasoFormula{"NoEqualsSign", "x toText('a')", nullptr, nullptr},
        CasoFormula{"NotAConstant", "x= 12", nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.nombre); });

// asignoFormula and leer must undo each other for any of these values. The one holding both kinds
// of quote cannot be written as a single constant, since either quote would end it.
TEST(AsignoFormula, CualquierValorVuelveEntero) {
    for (const QString& valor : {QStringLiteral("O'Brien"), QStringLiteral("\"comillas\""), QStringLiteral("'\"'"),
                                 QStringLiteral("sin nada"), QString()}) {
        const Formula f = Formulas::leer(Formulas::asignoFormula(QStringLiteral("txtBarra"), valor));
        // QString treats a null and an empty text as equal, so QString() passes if it comes back
        // as an empty value.
        EXPECT_EQ(f.valor, valor) << valor.toStdString();
    }
}

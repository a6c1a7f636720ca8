/*
 * Feeds CSV bytes and small XLSX books to the spreadsheet readers and compares what comes out as
 * plain text. CSV cases hand their bytes straight to LectorCsv, while XLSX cases build a book,
 * write it to a temporary directory and open it through Planilla::abrir. Accepted input is
 * flattened by leidas into one string per row plus a closing error, so a single expected list
 * covers both the rows and how the reading ended. The hostile books at the end are compared by
 * their error message alone, whether it comes from opening or from reading.
 */
#include "import/Planilla.h"
#include "apoyo/DeclaracionDatos.h"
#include "apoyo/LibroXlsx.h"
#include "apoyo/NombreCaso.h"
#include "import/LectorCsv.h"
#include "import/LectorXlsx.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each row read as "number:cell|cell", and the reading's error last.
QStringList leidas(LectorPlanilla& lector) {
    // The flattening loses some detail: a row with no cells and a row with one empty cell both
    // give "2:", and a bar inside a cell looks like a separator. Cases that depend on such a
    // difference need another check.
    QStringList filas;
    FilaPlanilla fila;
    while (lector.siguiente(fila))
        filas << QString::number(fila.numero) + QLatin1Char(':') + fila.celdas.join(QLatin1Char('|'));
    // A false from siguiente ends the loop both at the end of the data and on a failure, so
    // error() is what tells them apart. Rows read before the failure stay in the list ahead of it.
    if (!lector.error().isEmpty())
        filas << QStringLiteral("error: ") + lector.error();
    return filas;
}

// Decodes the literals as UTF-8, so accented expectations such as "1:á|€" hold as long as the
// compiler sees and emits this source as UTF-8.
QStringList lista(std::initializer_list<const char*> textos) {
    QStringList l;
    for (const char* t : textos)
        l << QString::fromUtf8(t);
    return l;
}

// The table fills this by position, so a new field belongs at the end, or each entry must change.
struct CasoCsv {
    const char* prueba;
    // Raw bytes rather than a QString, because the encoding is part of what is tested: á arrives
    // as C3 A1 in one case and as E1 in another.
    QByteArray bytes;
    QStringList esperado;
};

// Row numbers count records, not physical lines: "uno\r\ndos" spans two lines, yet the next row is
// 2. A blank line does take a number, so "a;b\n\nc;d\n" ends in row 3. In "a,b;c,d" the comma
// separates and the semicolon stays in the cell. Trailing separators keep their empty cells, so
// "a;;" gives three.
const CasoCsv kCsv[] = {
    {"separador dentro de comillas", "a;\"b;c\";d\r\n", lista({"1:a|b;c|d"})},
    {"comillas dobladas", "\"dijo \"\"hola\"\"\";x\n", lista({"1:dijo \"hola\"|x"})},
    {"salto de linea dentro de comillas", "\"uno\r\ndos\";x\r\ny;z\r\n", lista({"1:uno\r\ndos|x", "2:y|z"})},
    {"coma como separador", "a,b;c,d\n", lista({"1:a|b;c|d"})},
    {"tabulador como separador", "a\tb,c\td\n", lista({"1:a|b,c|d"})},
    {"UTF-8 con marca de orden", "\xEF\xBB\xBF\xC3\xA1;\xC3\xA9\n", lista({"1:á|é"})},
    {"Windows-1252", "\xE1;\x80\n", lista({"1:á|€"})},
    {"campos vacios y separador final", "a;;\n;\n", lista({"1:a||", "2:|"})},
    {"ultima linea sin fin de linea y finales CR", "a;b\rc;d", lista({"1:a|b", "2:c|d"})},
    {"comillas en medio de un campo se toman tal cual", "ab\"c;d\n", lista({"1:ab\"c|d"})},
    {"linea en blanco entre filas", "a;b\n\nc;d\n", lista({"1:a|b", "2:", "3:c|d"})},
    {"comillas sin cerrar", "a;b\n\"c;d\n",
     lista({"1:a|b", "error: La fila 2 del archivo abre comillas que no se cierran."})},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of CasoCsv.
// Without it a failure would print the bytes of the struct.
void PrintTo(const CasoCsv& c, std::ostream* os) { *os << c.prueba; }

class LecturaCsv : public ::testing::TestWithParam<CasoCsv> {};

TEST_P(LecturaCsv, FilasLeidas) {
    LectorCsv lector(GetParam().bytes);
    // Joining with newlines and converting to std::string lets GoogleTest print a readable
    // line-by-line difference instead of the innards of a QString.
    EXPECT_EQ(leidas(lector).join(QLatin1Char('\n')).toStdString(),
              GetParam().esperado.join(QLatin1Char('\n')).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Casos, LecturaCsv, ::testing::ValuesIn(kCsv), NombrePorDescripcion());

// The first line is valid UTF-8, but the lone E1 in the second is not, so no single encoding fits
// both as meant. The problem must be known right after construction, before a row is asked for,
// and then no row may come out, not even the good first one.
TEST(LecturaCsv, UnArchivoEnDosCodificacionesNoSeLee) {
    LectorCsv lector("\xC3\xA1;b\n\xE1;c\n");
    EXPECT_TRUE(lector.problemaInicial().startsWith(QStringLiteral("La Línea 2 de este Archivo No está en la misma")));
    FilaPlanilla fila;
    EXPECT_FALSE(lector.siguiente(fila));
}

// Styles: 0 general, 1 a built-in date, 2 a date of its own, 3 a built-in time, 4 a number of its own.
const QByteArray kEstilos = "<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"[$-2C0A]dd/mm/yyyy;@\"/>"
                            "<numFmt numFmtId=\"165\" formatCode=\"#,##0.00&quot;d&quot;\"/></numFmts>"
                            "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>"
                            "<cellXfs count=\"5\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/>"
                            "<xf numFmtId=\"20\"/><xf numFmtId=\"165\"/></cellXfs>";

// filas holds bare row elements. A cell's s attribute is an index into the cellXfs of kEstilos,
// and with t="s" its value is an index into textos.
struct CasoXlsx {
    const char* prueba;
    QByteArray filas;
    QStringList esperado;
    // Three default texts. Index 1 is split into runs that must join as "Razón ", keeping the
    // preserved space and dropping the phonetic rPh. Index 2 carries the escape _x000D_, which
    // must become a carriage return.
    QByteArray textos = "<si><t>C.U.I.T.</t></si><si><r><t>Raz</t></r><r><rPr/><t xml:space=\"preserve\">ón "
                        "</t></r><rPh><t>x</t></rPh></si><si><t>uno_x000D_dos</t></si>";
    // The 1904 system starts 1462 days later, so 44879 there and 46341 in the usual one (44879 +
    // 1462) are both 15/11/2026.
    bool fecha1904 = false;
};

// Style 2 turns 46341.75 into 15/11/2026 and drops the time, while style 3 leaves 0.5 a number.
// Style 9 is past the five cellXfs, and its cell reads as a plain 7. Cells without a reference
// follow the previous one, so after B2 comes C2 and the row is "2:|3|4". An empty row element
// gives nothing, but a row with just a styled blank cell gives "5:". A row reaching XFE is lost
// whole, including its valid XFD cell.
const CasoXlsx kXlsx[] = {
    {"textos compartidos con partes y fonetica",
     "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" "
     "t=\"s\"><v>1</v></c><c r=\"C1\" t=\"s\"><v>2</v></c></row>",
     lista({"1:C.U.I.T.|Razón |uno\rdos"})},
    {"textos en linea", "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>en línea</t></is></c></row>",
     lista({"2:en línea"})},
    {"numeros con coma decimal y quince digitos",
     "<row r=\"1\"><c r=\"A1\"><v>1500.5</v></c><c r=\"B1\"><v>20222222223</v></c><c r=\"C1\">"
     "<v>0.30000000000000004</v></c><c r=\"D1\"><v>-3</v></c><c r=\"E1\"><v>1E-3</v></c><c r=\"F1\">"
     "<v>2.0222222223E10</v></c></row>",
     lista({"1:1500,5|20222222223|0,3|-3|0,001|20222222223"})},
    {"fechas por su estilo y horas como numeros",
     "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>46341</v></c><c r=\"B1\" s=\"2\"><v>46341.75</v></c><c r=\"C1\" "
     "s=\"3\"><v>0.5</v></c><c r=\"D1\" s=\"4\"><v>2.5</v></c><c r=\"E1\" s=\"9\"><v>7</v></c></row>",
     lista({"1:15/11/2026|15/11/2026|0,5|2,5|7"})},
    {"fechas del sistema 1904", "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>44879</v></c></row>", lista({"1:15/11/2026"}), "",
     true},
    {"booleanos errores y fechas ISO",
     "<row r=\"1\"><c r=\"A1\" t=\"b\"><v>1</v></c><c r=\"B1\" t=\"b\"><v>0</v></c><c r=\"C1\" t=\"e\">"
     "<v>#N/A</v></c><c r=\"D1\" t=\"d\"><v>2026-11-15T00:00:00</v></c></row>",
     lista({"1:1|0|#N/A|15/11/2026"})},
    {"formulas por su ultimo valor",
     "<row r=\"1\"><c r=\"A1\"><f>1+2</f><v>3</v></c><c r=\"B1\" t=\"str\"><f>\"a\"&amp;\"b\"</f><v>ab</v></c>"
     "<c r=\"C1\"><f>1/0</f></c><c r=\"D1\"><v>4</v></c></row>",
     lista({"1:3|ab||4"})},
    {"celdas y filas sin referencia",
     "<row><c><v>1</v></c><c><v>2</v></c></row><row><c r=\"B2\"><v>3</v></c>"
     "<c><v>4</v></c></row>",
     lista({"1:1|2", "2:|3|4"})},
    {"columnas salteadas y filas vacias",
     "<row r=\"3\"><c r=\"A3\"><v>1</v></c><c r=\"D3\"><v>2</v></c></row><row r=\"4\"/><row r=\"5\"><c r=\"A5\" "
     "s=\"1\"/></row>",
     lista({"3:1|||2", "5:"})},
    {"texto compartido inexistente",
     "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"2\"><c r=\"B2\" t=\"s\">"
     "<v>7</v></c></row>",
     lista({"1:1", "error: La planilla está dañada: la celda B2 de la hoja «Hoja1» remite a un texto compartido "
                   "que no existe."})},
    {"una celda mas alla de la ultima columna",
     "<row r=\"1\"><c r=\"XFD1\"><v>1</v></c><c r=\"XFE1\"><v>2</v></c></row>",
     lista({"error: La fila 1 de la hoja «Hoja1» tiene celdas más allá de la última columna de una planilla (XFD, "
            "la 16.384.ª)."})},
    {"una fila mas alla de la ultima", "<row r=\"1048577\"><c><v>1</v></c></row>",
     lista({"error: La hoja «Hoja1» tiene filas más allá de la última de una planilla (1.048.576)."})},
    {"XML mal formado", "<row r=\"1\"><c><v>1</v></row>",
     lista({"error: La planilla está dañada: su parte «xl/worksheets/sheet1.xml» no es XML válido."})},
};

void PrintTo(const CasoXlsx& c, std::ostream* os) { *os << c.prueba; }

class LecturaXlsx : public ::testing::TestWithParam<CasoXlsx> {
protected:
    // GoogleTest builds a fresh fixture for each case, so the same file name never collides. As a
    // member it also outlives the reader, which is local to the test body.
    QTemporaryDir dir;
};

TEST_P(LecturaXlsx, FilasLeidas) {
    LibroXlsx::Libro libro;
    // One entry per sheet; the sheet keeps its default name, which the expected errors quote as
    // «Hoja1».
    libro.filas = {GetParam().filas};
    libro.textos = GetParam().textos;
    libro.estilos = kEstilos;
    libro.fecha1904 = GetParam().fecha1904;
    const QString ruta = dir.filePath(QStringLiteral("libro.xlsx"));
    ASSERT_TRUE(LibroXlsx::escribir(ruta, LibroXlsx::bytes(libro)));
    QString error;
    auto lector = Planilla::abrir(ruta, QString(), &error);
    // An assertion, not an expectation, because the next statement dereferences the reader.
    ASSERT_TRUE(lector) << error.toStdString();
    EXPECT_EQ(leidas(*lector).join(QLatin1Char('\n')).toStdString(),
              GetParam().esperado.join(QLatin1Char('\n')).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Casos, LecturaXlsx, ::testing::ValuesIn(kXlsx), NombrePorDescripcion());

// A plain TEST does not use the fixture, hence its own directory. It is declared first so that it
// is removed after the readers are destroyed.
TEST(LecturaXlsx, HojasEnElOrdenDelLibroYLaElegidaPorSuNombre) {
    QTemporaryDir dir;
    LibroXlsx::Libro libro;
    libro.hojas = {QStringLiteral("Resumen"), QStringLiteral("Vendedores año 2026")};
    // Each sheet holds a different value in the same cell, so the value read shows which sheet was
    // opened: an empty name must give 1, from the first sheet, and the second sheet's name must
    // give 2.
    libro.filas = {"<row r=\"1\"><c><v>1</v></c></row>", "<row r=\"1\"><c><v>2</v></c></row>"};
    const QString ruta = dir.filePath(QStringLiteral("libro.xlsx"));
    ASSERT_TRUE(LibroXlsx::escribir(ruta, LibroXlsx::bytes(libro)));
    QString error;
    EXPECT_EQ(Planilla::hojas(ruta, &error), libro.hojas);
    auto primera = Planilla::abrir(ruta, QString(), &error);
    ASSERT_TRUE(primera);
    EXPECT_EQ(leidas(*primera), lista({"1:1"}));
    auto elegida = Planilla::abrir(ruta, QStringLiteral("Vendedores año 2026"), &error);
    ASSERT_TRUE(elegida);
    EXPECT_EQ(leidas(*elegida), lista({"1:2"}));
    EXPECT_FALSE(Planilla::abrir(ruta, QStringLiteral("Otra"), &error));
    EXPECT_EQ(error,
              QStringLiteral("La planilla no tiene una hoja «Otra»; sus hojas son «Resumen», «Vendedores año 2026»."));
}

// A book another program writes (Debian's python3-openpyxl: shared texts, date styles, a formula it
// never calculated) reads as a spreadsheet shows it.
TEST(LecturaXlsx, UnLibroDeOtroProgramaSeLeeComoLoMuestra) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("otro.xlsx"));
    // With -c, Python places the arguments after the script from sys.argv[1] on, so ruta arrives
    // there. The default sheet is renamed and comes first, which makes the later choice by name
    // meaningful.
    const QString guion = QStringLiteral(R"(
import sys, datetime, openpyxl
libro = openpyxl.Workbook()
libro.active.title = "Notas"
hoja = libro.create_sheet("Vendedores")
hoja.append(["C.U.I.T.", "Cantidad", "Total", "Fecha", "Activo", "Suma"])
hoja.append(["20-22222222-3", 3, 1500.5, datetime.date(2026, 11, 15), True, "=B2*2"])
hoja.append(["Ñandú\nSA", 0.1 + 0.2, -2.5e-3, datetime.datetime(2026, 11, 30, 18, 45), False, None])
hoja["A5"] = "después de una fila vacía"
libro.save(sys.argv[1])
)");
    QByteArray salida;
    // Needs an interpreter at this path with openpyxl installed; otherwise the test fails rather
    // than being skipped, and the program's output is shown.
    ASSERT_EQ(
        DeclaracionDatos::ejecutar(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), guion, ruta}, &salida), 0)
        << salida.toStdString();
    QString error;
    EXPECT_EQ(Planilla::hojas(ruta, &error), (QStringList{"Notas", "Vendedores"}));
    auto lector = Planilla::abrir(ruta, QStringLiteral("Vendedores"), &error);
    ASSERT_TRUE(lector) << error.toStdString();
    // Row 2 ends at its fifth cell because the formula in F2 has no stored value, and row 4 is
    // absent because nothing was written there. The sum 0.1 + 0.2 must read as 0,3, and the
    // datetime loses its 18:45.
    EXPECT_EQ(leidas(*lector).join(QLatin1Char('\n')).toStdString(), "1:C.U.I.T.|Cantidad|Total|Fecha|Activo|Suma\n"
                                                                     "2:20-22222222-3|3|1500,5|15/11/2026|1\n"
                                                                     "3:Ñandú\nSA|0,3|-0,0025|30/11/2026|0\n"
                                                                     "5:después de una fila vacía");
}

// Indices start at zero, and the letters count in base 26 without a zero digit: XFD is 24·676 +
// 6·26 + 4 = 16384, less one, 16383. Lower case is accepted; a column past XFD or text with a
// digit gives -1.
TEST(Planilla, LetrasDeColumna) {
    EXPECT_EQ(Planilla::letra(0), QStringLiteral("A"));
    EXPECT_EQ(Planilla::letra(25), QStringLiteral("Z"));
    EXPECT_EQ(Planilla::letra(26), QStringLiteral("AA"));
    EXPECT_EQ(Planilla::letra(16383), QStringLiteral("XFD"));
    EXPECT_EQ(Planilla::columnaDeLetra(QStringLiteral("xfd")), 16383);
    EXPECT_EQ(Planilla::columnaDeLetra(QStringLiteral("AB")), 27);
    EXPECT_EQ(Planilla::columnaDeLetra(QStringLiteral("XFE")), -1);
    EXPECT_EQ(Planilla::columnaDeLetra(QStringLiteral("A1")), -1);
}

// Books a reader must refuse whole, with a Spanish message, before or while it reads them.
struct CasoHostil {
    const char* prueba;
    // A function, so each book is built when its case runs and freed afterwards. Stored as bytes,
    // the largest ones would all be held in memory from program start.
    std::function<QByteArray()> bytes;
    // Compared whole, so rewording a message or changing a limit it quotes means updating it here.
    const char* mensaje;
};

LibroXlsx::Libro unaHoja(const QByteArray& filas = "<row r=\"1\"><c><v>1</v></c></row>") {
    LibroXlsx::Libro l;
    l.filas = {filas};
    return l;
}

QByteArray sinParte(const QByteArray& nombre) {
    std::vector<LibroXlsx::Parte> partes = LibroXlsx::partes(unaHoja());
    // The name must match exactly; a mistyped one removes nothing and leaves a valid book.
    std::erase_if(partes, [&](const LibroXlsx::Parte& p) { return p.nombre == nombre; });
    return LibroXlsx::zip(partes);
}

// Replaces a whole part, root element included, and sets its declared size apart from its data, so
// that the two can disagree.
QByteArray conParte(const QByteArray& nombre, const QByteArray& datos, qint64 declarado,
                    const LibroXlsx::Libro& libro = unaHoja()) {
    std::vector<LibroXlsx::Parte> partes = LibroXlsx::partes(libro);
    bool cambiada = false;
    for (LibroXlsx::Parte& p : partes)
        if (p.nombre == nombre) {
            p.datos = datos;
            p.declarado = declarado;
            cambiada = true;
        }
    // A part the book does not have is added instead of being silently ignored.
    if (!cambiada)
        partes.push_back({nombre, datos, declarado});
    return LibroXlsx::zip(partes);
}

QByteArray hojaConTextos(const QByteArray& textos) {
    LibroXlsx::Libro l = unaHoja();
    // Takes just the si items, unlike conParte, which needs the enclosing sst as well.
    l.textos = textos;
    return LibroXlsx::bytes(l);
}

const QByteArray kHoja = "xl/worksheets/sheet1.xml";
const QByteArray kTextos = "xl/sharedStrings.xml";

const CasoHostil kHostiles[] = {
    {"un archivo que no es zip", [] { return QByteArray("C.U.I.T.;Total\r\n20222222223;10\r\n"); },
     "El archivo no es una planilla XLSX: no tiene la forma de un archivo zip."},
    {"sin el libro", [] { return sinParte("xl/workbook.xml"); },
     "La planilla está incompleta: le falta su parte «xl/workbook.xml»."},
    {"sin las relaciones del libro", [] { return sinParte("xl/_rels/workbook.xml.rels"); },
     "La planilla está incompleta: le falta su parte «xl/_rels/workbook.xml.rels»."},
    {"sin la hoja", [] { return sinParte(kHoja); },
     "La planilla está incompleta: le falta su parte «xl/worksheets/sheet1.xml»."},
    {"textos compartidos que declaran cien megas",
     [] {
         LibroXlsx::Libro l = unaHoja();
         l.textos = "<si><t>a</t></si>";
         // The part holds a few bytes but declares 100 · 2^20, so the refusal must come from the
         // declared size, above the 64 MB limit.
         return conParte(kTextos, "<sst><si><t>a</t></si></sst>", 100LL << 20, l);
     },
     "La planilla es demasiado grande: su parte «xl/sharedStrings.xml» ocupa 100 MB descomprimida, y se leen "
     "hasta 64 MB."},
    {"mas textos compartidos que los admitidos",
     [] { return hojaConTextos(QByteArray("<si/>").repeated(LectorXlsx::kMaxTextosCompartidos + 1)); },
     "La planilla es demasiado grande: tiene más de 2.000.000 textos compartidos, y se leen hasta 2.000.000."},
    {"bomba que declara menos de lo que infla",
     [] {
         // The opposite lie: more than 50 MB of data declared as 2000 bytes. Spaces between
         // elements are valid XML, so the length is the one thing wrong.
         return conParte(kHoja,
                         "<worksheet><sheetData><row r=\"1\"><c><v>1</v></c></row>" + QByteArray(50 << 20, ' ') +
                             "</sheetData></worksheet>",
                         2000);
     },
     "La planilla está dañada: su parte «xl/worksheets/sheet1.xml» es más larga de lo que declara."},
    {"hoja que declara mas de un giga", [] { return conParte(kHoja, "<worksheet/>", 0xF0000000LL); },
     "La planilla es demasiado grande: su parte «xl/worksheets/sheet1.xml» ocupa 3840 MB descomprimida, y se "
     "leen hasta 1024 MB."},
    {"una fila de cien mil columnas",
     [] {
         // The cells carry no reference, so their columns are counted, and the 16385th is the
         // first one out of range.
         return LibroXlsx::bytes(unaHoja("<row r=\"1\">" + QByteArray("<c><v>1</v></c>").repeated(100000) + "</row>"));
     },
     "La fila 1 de la hoja «Hoja1» tiene celdas más allá de la última columna de una planilla (XFD, la 16.384.ª)."},
    {"entidades que se multiplican",
     [] {
         // The expansion is small, ten times ten characters, so size limits are not what stops it:
         // the mere presence of a DTD must be refused.
         return conParte(kHoja,
                         "<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
                         "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><worksheet><sheetData><row><c t=\"inlineStr\"><is>"
                         "<t>&b;</t></is></c></row></sheetData></worksheet>",
                         -1);
     },
     "La planilla está dañada: su parte «xl/worksheets/sheet1.xml» declara un DTD, que una planilla no lleva."},
    {"libro sin hojas de calculo",
     [] {
         LibroXlsx::Libro l;
         // A default Libro already names a sheet, so the list has to be emptied.
         l.hojas.clear();
         return LibroXlsx::bytes(l);
     },
     "La planilla no tiene hojas de cálculo."},
};

void PrintTo(const CasoHostil& c, std::ostream* os) { *os << c.prueba; }

class PlanillaHostil : public ::testing::TestWithParam<CasoHostil> {};

TEST_P(PlanillaHostil, SeRechazaConSuMotivo) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("hostil.xlsx"));
    ASSERT_TRUE(LibroXlsx::escribir(ruta, GetParam().bytes()));
    QString error;
    auto lector = Planilla::abrir(ruta, QString(), &error);
    // Some books are refused on opening, with error already filled in, and others partway through
    // reading. In the second case the rows are discarded and the reader's own error is taken once
    // siguiente returns false.
    if (lector) {
        FilaPlanilla fila;
        while (lector->siguiente(fila)) {
        }
        error = lector->error();
    }
    EXPECT_EQ(error.toStdString(), GetParam().mensaje);
}

INSTANTIATE_TEST_SUITE_P(Casos, PlanillaHostil, ::testing::ValuesIn(kHostiles), NombrePorDescripcion());

} // namespace

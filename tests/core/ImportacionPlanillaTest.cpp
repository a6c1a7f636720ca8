/*
 * Checks the road from a spreadsheet, XLSX or CSV, to the tables of a declaration. Headings are
 * matched to layout fields, the resulting MapeoColumnas goes with the file to
 * Importador::verificarPlanilla, which stages the rows in a temporary table, and cargar then takes
 * them to their final table. The fixture shares one session and one import context among its
 * helpers, and SetUp must fill both before a helper is used. Expected rows mostly come from
 * another route: the same records as delimited text, or the rows read before an export.
 */
#include "apoyo/Entorno.h"
#include "apoyo/LibroXlsx.h"
#include "apoyo/NombreCaso.h"
#include "db/Recordset.h"
#include "export/Exportacion.h"
#include "export/Listados.h"
#include "import/Importador.h"
#include "import/MapeoColumnas.h"
#include "import/Planilla.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Exportacion::Clase;
using Exportacion::Columna;

namespace {

// The context and the rows seeded by sembrar must share this operator. An import takes the
// operator from the context, not from the file, and the round trip compares that column as well.
const QString kOperador = QStringLiteral("20111111112");

FilaDiseno fila(const char* concepto, const char* campo, bool requerido = true) {
    FilaDiseno f;
    f.concepto = QString::fromUtf8(concepto);
    f.campo = QString::fromUtf8(campo);
    f.formato = QStringLiteral("String");
    f.requerido = requerido;
    return f;
}

// nivel is 2 when the heading is the whole concept or the field name, 1 when it only abbreviates,
// begins or extends the concept, and 0 when it does not name the field.
struct CasoParecido {
    const char* prueba;
    const char* concepto;
    const char* campo;
    const char* encabezado;
    int nivel;
};

// Case, accents, dots and extra blanks do not count, so "cuit del vendedor" is a full match.
// "Conv. Mult." reaches 1 because its words shorten Convenio and Multilateral in that order.
// Position matters too: "Código actividad" starts with the concept and gets 1, while "Descripción
// del código" ends with it and gets 0.
const CasoParecido kParecidos[] = {
    {"el mismo concepto sin mayusculas ni puntos", "C.U.I.T. del Vendedor", "Ven_Cuit", "cuit del vendedor", 2},
    {"sin acentos y con blancos de mas", "Razón Social", "Ope_RazonSocial", "  RAZON   SOCIAL ", 2},
    {"el nombre del campo", "C.U.I.T. del Vendedor", "Ven_Cuit", "ven_cuit", 2},
    {"una abreviatura del concepto", "C.U.I.T. del Vendedor", "Ven_Cuit", "C.U.I.T.", 1},
    {"palabras abreviadas en orden", "Nro. de Convenio Multilateral", "Ope_Nro_ConvMult", "Conv. Mult.", 1},
    {"el comienzo del concepto", "Existencia Inicial en Unidades", "Mer_ExistenciaInicial", "Existencia Inicial", 1},
    {"el concepto entero y algo mas", "Código", "Act_Codigo", "Código actividad", 1},
    {"el concepto al final no lo nombra", "Código", "Mer_Codigo", "Descripción del código", 0},
    {"otra persona no es el vendedor", "C.U.I.T. del Vendedor", "Ven_Cuit", "C.U.I.T. del Operador", 0},
    {"otra existencia no es la inicial", "Existencia Inicial en Unidades", "Mer_ExistenciaInicial", "Existencia Final",
     0},
    {"una palabra parecida no alcanza", "Prefijo Telefónico", "Ope_TelPref", "Teléfono", 0},
    {"una letra sola no nombra", "C.U.I.T. del Vendedor", "Ven_Cuit", "C", 0},
    {"solo palabras vacias no nombran", "Cantidad de Operaciones", "Ven_CantOperaciones", "de", 0},
    {"un encabezado vacio no nombra", "Cantidad de Operaciones", "Ven_CantOperaciones", "", 0},
};

void PrintTo(const CasoParecido& c, std::ostream* os) { *os << c.prueba; }

class Parecido : public ::testing::TestWithParam<CasoParecido> {};

TEST_P(Parecido, NivelDelEncabezado) {
    const CasoParecido& c = GetParam();
    EXPECT_EQ(Mapeo::parecido(fila(c.concepto, c.campo), QString::fromUtf8(c.encabezado)), c.nivel);
}

INSTANTIATE_TEST_SUITE_P(Casos, Parecido, ::testing::ValuesIn(kParecidos), NombrePorDescripcion());

class ImportacionPlanilla : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come first: the lines below copy the agent's CUIT out of the session it starts.
        entorno.iniciar(sesion);
        contexto.cuitAgente = sesion.cuitAgente;
        // Year 2026 and period 11 are also written into the rows of sembrar. If the two drift
        // apart, the export finds none of the seeded rows.
        contexto.declaracion = ClaveDDJJ{sesion.cuitAgente, TipoDDJJ::Original, 0, 2026, 11};
        contexto.cuitOperador = kOperador;
    }
    std::vector<FilaDiseno> diseno(int tipo) { return Diseno::leer(sesion.declaraciones, tipo); }
    QString ruta(const QString& nombre) { return QDir(dir.path()).filePath(nombre); }
    // A spreadsheet written by the program's own export: a heading row, numbers as number cells.
    QString planilla(const QString& nombre, const std::vector<Columna>& columnas, const QList<QVariantList>& filas) {
        const QString r = ruta(nombre);
        // The position is held through a shared pointer so that copies of the callback advance the
        // same counter. It also lets a lambda that is not mutable move it.
        auto i = std::make_shared<qsizetype>(0);
        QString error;
        const qint64 escritas = Exportacion::escribir(
            r, Exportacion::formatoDe(r), columnas,
            [&filas, i](QVariantList& f) {
                // Returning false tells the writer that there are no more rows. filas can be
                // captured by reference because the writing ends before this function returns.
                if (*i >= filas.size())
                    return false;
                f = filas.at((*i)++);
                return true;
            },
            true, &error);
        // Not an ASSERT, because those return without a value and cannot be used in a function
        // that returns a QString.
        EXPECT_EQ(escritas, filas.size()) << error.toStdString();
        return r;
    }
    QString texto(const QString& nombre, const QByteArray& bytes) {
        const QString r = ruta(nombre);
        // The bytes are written as given whatever the extension, so this helper serves text, CSV
        // and damaged XLSX files alike.
        EXPECT_TRUE(LibroXlsx::escribir(r, bytes));
        return r;
    }
    // The mapping the headings of a file's first row propose.
    MapeoColumnas mapeoPropuesto(int tipo, const QString& archivo) {
        std::vector<FilaPlanilla> primeras;
        QString error;
        // Only the first row is read, from a sheet left unnamed. The helper therefore suits files
        // with their headings in row 1; a test with a title above them builds its mapping by hand.
        EXPECT_TRUE(Planilla::primeras(archivo, QString(), 1, primeras, &error)) << error.toStdString();
        MapeoColumnas m;
        m.columnas = Mapeo::porEncabezados(diseno(tipo), Planilla::celdasDe(primeras, 1));
        return m;
    }
    ResultadoVerificacion verificarPlanilla(int tipo, const QString& archivo,
                                            std::vector<FilaPrevia>* previa = nullptr) {
        // The importer ends with this call, but the rows it staged stay in the connection's
        // temporary table, where preparados reads them. A test that goes on to cargar keeps an
        // importer of its own instead.
        Importador imp(sesion.declaraciones, tipo, contexto);
        return imp.verificarPlanilla(archivo, mapeoPropuesto(tipo, archivo), nullptr, previa);
    }
    // The staged records of the last verification, one text per record.
    QStringList preparados(int tipo) {
        // Ordering by rowid gives the rows in the order they were staged, so two lists can be
        // compared position by position.
        return filas(QStringLiteral("SELECT * FROM temp.%1 ORDER BY rowid").arg(Diseno::tablaTemporal(tipo)));
    }
    QStringList filas(const QString& sql) {
        QStringList r;
        auto rs = sesion.declaraciones.AbrirRecordset(sql, {}, ConexionBD::TipoRecordset::Instantanea);
        for (rs->MoveFirst(); !rs->AlFinal(); rs->MoveNext()) {
            QStringList valores;
            // A null gets a visible mark so that it cannot pass for an empty text when two rows
            // are compared.
            for (int k = 0; k < rs->CantidadCampos(); ++k)
                valores << (rs->Valor(k).isNull() ? QStringLiteral("<nulo>") : rs->Valor(k).toString());
            r << valores.join(QLatin1Char('|'));
        }
        return r;
    }
    qint64 contar(const char* tabla) {
        return sesion.declaraciones.ContarRegistros(QString::fromUtf8(tabla), QString());
    }

    // Members are destroyed in reverse order, so the session goes before the environment that
    // started it.
    Entorno entorno;
    Sesion sesion;
    ContextoImportacion contexto;
    QTemporaryDir dir;
};

// The headings the program's own lists export name every field of the record type they import
// to; a first column naming the operator of each row is left out.
TEST_F(ImportacionPlanilla, LosEncabezadosDeLasListasExportadasNombranCadaCampo) {
    struct Caso {
        int tipo;
        QStringList encabezados;
        // One entry per layout field, holding the column that feeds it, or -1 for none. In type 1
        // the two telephone fields have no heading, and Figura Comercial, column 2 of the list,
        // feeds the last field. In type 4 column 0 names the operator and no field takes it.
        std::vector<int> esperado;
    } casos[] = {
        {4, {"C.U.I.T. del Operador", "C.U.I.T.", "Cantidad de operaciones", "Total comprado"}, {1, 2, 3}},
        {5, {"C.U.I.T.", "Cantidad de operaciones", "Total vendido"}, {0, 1, 2}},
        {6,
         {"Código", "Descripción", "Unidad de Medida", "Valor Unitario", "Existencia Inicial", "Existencia Final",
          "Compras del Período", "Ventas del Período"},
         {0, 1, 2, 3, 4, 5, 6, 7}},
        {1, {"C.U.I.T.", "Razón Social", "Figura Comercial", "Conv. Mult.", "Estado"}, {0, 1, -1, -1, 3, 4, 2}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Mapeo::porEncabezados(diseno(c.tipo), c.encabezados), c.esperado) << c.tipo;
}

TEST_F(ImportacionPlanilla, ColumnasNombradasYCamposFaltantes) {
    const std::vector<FilaDiseno> d = diseno(4);
    const QStringList encabezados{"C.U.I.T.", "Total", "IVA"};
    EXPECT_EQ(Mapeo::columnaNombrada(QStringLiteral("total"), encabezados), 1);
    EXPECT_EQ(Mapeo::columnaNombrada(QStringLiteral("IVA"), encabezados), 2) << "a heading wins over letters";
    // Letters count as in a spreadsheet: A is 1 and B is 2, so "ab" is 1 * 26 + 2 = 28, or 27
    // counted from 0. The result may lie beyond the three headings given.
    EXPECT_EQ(Mapeo::columnaNombrada(QStringLiteral("ab"), encabezados), 27);
    EXPECT_EQ(Mapeo::columnaNombrada(QStringLiteral("Otra cosa"), encabezados), -1);

    std::vector<int> columnas;
    QString error;
    // The left side may be a field name or its concept, and the right side a letter or a heading;
    // blanks around the signs are ignored.
    ASSERT_TRUE(
        Mapeo::leerColumnas(QStringLiteral("Ven_Cuit=A, total comprado = total"), d, encabezados, columnas, &error))
        << error.toStdString();
    // The field that was not mentioned stays at -1, and that is how faltantes finds it.
    EXPECT_EQ(columnas, (std::vector<int>{0, -1, 1}));
    EXPECT_EQ(Mapeo::faltantes(d, columnas),
              QStringLiteral("Falta elegir la columna del campo requerido «Cantidad de Operaciones»."));
    // With nothing chosen all three required fields are listed, and the message changes to the
    // plural.
    columnas.assign(3, -1);
    EXPECT_EQ(Mapeo::faltantes(d, columnas),
              QStringLiteral("Falta elegir la columna de los campos requeridos «C.U.I.T. del Vendedor», «Cantidad de "
                             "Operaciones», «Total Comprado»."));

    EXPECT_FALSE(Mapeo::leerColumnas(QStringLiteral("Ven_Cuit"), d, encabezados, columnas, &error));
    EXPECT_EQ(error, QStringLiteral("Cada columna se indica como CAMPO=COLUMNA: «Ven_Cuit» no lo es."));
    // Com_Cuit is a field of the buyers' record, type 5, so type 4 refuses it and lists the names
    // it does accept.
    EXPECT_FALSE(Mapeo::leerColumnas(QStringLiteral("Com_Cuit=A"), d, encabezados, columnas, &error));
    EXPECT_EQ(error, QStringLiteral("«Com_Cuit» no es un campo de este tipo de registro; sus campos son Ven_Cuit, "
                                    "Ven_CantOperaciones, Ven_TotalComprado."));
    EXPECT_FALSE(Mapeo::leerColumnas(QStringLiteral("Ven_Cuit=Otra cosa"), d, encabezados, columnas, &error));
    EXPECT_EQ(error, QStringLiteral("La columna «Otra cosa» (de Ven_Cuit) no es un encabezado de la planilla ni una "
                                    "letra de columna."));
}

// What an agent chose is proposed again for his next file of that record type: a column found by
// its heading wherever it moved, by its letter when the file has no headings.
TEST_F(ImportacionPlanilla, ElMapeoRecordadoSeProponeParaElSiguienteArchivo) {
    const std::vector<FilaDiseno> d = diseno(4);
    EXPECT_FALSE(Mapeo::recordado(sesion.cuitAgente, 4));
    MapeoColumnas elegido;
    elegido.hoja = QStringLiteral("Datos");
    elegido.filaEncabezado = 2;
    // Read by field: the CUIT comes from column 0, "Documento"; the number of operations from
    // column 2, "Ops"; the total from column 1, "Importe".
    elegido.columnas = {0, 2, 1};
    Mapeo::recordar(sesion.cuitAgente, 4, d, elegido, {"Documento", "Importe", "Ops"});
    EXPECT_FALSE(Mapeo::recordado(sesion.cuitAgente, 5)) << "each record type keeps its own";
    EXPECT_FALSE(Mapeo::recordado(QStringLiteral("20111111112"), 4)) << "each agent keeps his own";
    const auto r = Mapeo::recordado(sesion.cuitAgente, 4);
    // Fatal because the result is dereferenced from here on.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->hoja, QStringLiteral("Datos"));
    EXPECT_EQ(r->filaEncabezado, 2);
    // The same headings in another order: "Documento" is now column 1, "Ops" 0 and "Importe" 2, so
    // the columns follow the headings and not the old positions.
    EXPECT_EQ(Mapeo::propuesta(r, d, {"Ops", "Documento", "Importe"}), (std::vector<int>{1, 0, 2}));
    // With no headings to look for, the remembered positions 0, 2 and 1 come back as they were.
    EXPECT_EQ(Mapeo::propuesta(r, d, {}), (std::vector<int>{0, 2, 1}));
    // A heading not found leaves its field to the headings' own proposal.
    EXPECT_EQ(Mapeo::propuesta(r, d, {"Documento", "Total comprado", "Cantidad"}), (std::vector<int>{0, 2, 1}));
    // "Importe" is gone and "Otra" names no field, so the total gets -1. Its old position 1 is not
    // reused, since that column now holds something else.
    EXPECT_EQ(Mapeo::propuesta(r, d, {"Documento", "Otra", "Ops"}), (std::vector<int>{0, 2, -1}));
}

struct CasoEquivalente {
    const char* prueba;
    int tipo;
    std::vector<Columna> columnas;
    QList<QVariantList> filas; // in the spreadsheet
    QStringList lineas;        // the same records as a delimited text
};

// Each text line ends in a delimiter because every layout field needs one. A number cell and its
// written form must stage alike: 1234.56 and "1.234,56", or 1500.5 and "1500,50". The operators'
// spreadsheet has no column for the multilateral agreement, which the text shows as an empty fifth
// field; its null cells are empty fields as well.
const CasoEquivalente kEquivalentes[] = {
    {"vendedores",
     4,
     {{"C.U.I.T.", Clase::Texto}, {"Cantidad", Clase::Entero}, {"Total comprado", Clase::Numero}},
     {{"20-22222222-3", 3, 1500.5}, {"20333333334", 1, 0.5}, {"27333333339", 12, 1234.56}},
     {"20-22222222-3;3;1500,50;", "20333333334;1;0,50;", "27333333339;12;1.234,56;"}},
    {"compradores",
     5,
     {{"C.U.I.T. del Comprador", Clase::Texto}, {"Cantidad de Operaciones", Clase::Entero}, {"Total", Clase::Numero}},
     {{"20222222223", 2, 99.99}, {"20-33333333-4", 7, 10.0}},
     {"20222222223;2;99,99;", "20-33333333-4;7;10;"}},
    {"mercaderias",
     6,
     {{"Código", Clase::Texto},
      {"Descripción", Clase::Texto},
      {"Unidad de Medida", Clase::Texto},
      {"Valor Unitario", Clase::Numero},
      {"Existencia Inicial", Clase::Numero},
      {"Existencia Final", Clase::Numero},
      {"Compras del Período", Clase::Numero},
      {"Ventas del Período", Clase::Numero}},
     {{"A-1", "Tomate; perita", "Cajón", 12.5, 10, 20.25, 5, 1.5}, {"B-2", "Papa", "Bolsa", 3.0, 1, 2, 3, 4}},
     {"A-1;Tomate  perita;Cajón;12,50;10;20,25;5;1,5;", "B-2;Papa;Bolsa;3;1;2;3;4;"}},
    {"operadores del padron",
     1,
     {{"C.U.I.T.", Clase::Texto},
      {"Razón Social", Clase::Texto},
      {"Prefijo Telefónico", Clase::Entero},
      {"Número de Teléfono", Clase::Numero},
      {"Estado", Clase::Entero},
      {"Figura Comercial", Clase::Entero}},
     {{"20-22222222-3", "Gómez e hijos", 221, 4512345, 1, 3}, {"20333333334", "Pérez", QVariant(), QVariant(), 2, 9}},
     {"20-22222222-3;Gómez e hijos;221;4512345;;1;3;", "20333333334;Pérez;;;;2;9;"}},
};

void PrintTo(const CasoEquivalente& c, std::ostream* os) { *os << c.prueba; }

// The base fixture is a plain Test, so the parameter comes in through WithParamInterface; this way
// both kinds of test share the same helpers.
class RegistrosDePlanilla : public ImportacionPlanilla, public ::testing::WithParamInterface<CasoEquivalente> {};

// A spreadsheet's rows are checked and staged exactly as the same records in a delimited text.
TEST_P(RegistrosDePlanilla, SePreparanComoLosDeUnTextoDelimitado) {
    const CasoEquivalente& c = GetParam();
    // A copy, because the case table is constant and one cell may have to change.
    QList<QVariantList> filas = c.filas;
    if (c.tipo == 6) // the delimited text cannot hold its separator: the same text without it
        filas[0][1] = QStringLiteral("Tomate  perita");
    Importador imp(sesion.declaraciones, c.tipo, contexto);
    const ResultadoVerificacion deTexto = imp.verificar(
        texto(QStringLiteral("datos.txt"), c.lineas.join(QStringLiteral("\r\n")).toUtf8()), QStringLiteral(";"));
    ASSERT_TRUE(deTexto.exitosa()) << deTexto.informe.toStdString() << deTexto.aviso.toStdString();
    // Read before the loop: each later verification of this type replaces the staged rows, and
    // these are the yardstick for both files.
    const QStringList esperados = preparados(c.tipo);
    ASSERT_EQ(esperados.size(), c.filas.size());
    for (const char* nombre : {"datos.xlsx", "datos.csv"}) {
        const QString archivo = planilla(QString::fromUtf8(nombre), c.columnas, filas);
        const ResultadoVerificacion r = verificarPlanilla(c.tipo, archivo);
        EXPECT_TRUE(r.exitosa()) << nombre << r.informe.toStdString() << r.error.toStdString();
        // The heading row is not counted: only the records are.
        EXPECT_EQ(r.lineas, c.filas.size()) << nombre;
        EXPECT_EQ(preparados(c.tipo), esperados) << nombre;
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, RegistrosDePlanilla, ::testing::ValuesIn(kEquivalentes), NombrePorDescripcion());

// A record is reported by its row in the spreadsheet; blank rows are left out; the preview gets
// every row and the problems of each.
TEST_F(ImportacionPlanilla, CadaProblemaNombraSuFilaDeLaPlanilla) {
    // Row 1 is a title, row 2 the headings and row 4 is blank. Records stand in rows 3, 5 and 6,
    // and row 5 is the bad one: its CUIT has a wrong check digit and its number of operations is
    // 0.
    const QString archivo = texto(QStringLiteral("vendedores.csv"), "Listado de vendedores;;\r\n"
                                                                    "C.U.I.T.;Cantidad;Total comprado\r\n"
                                                                    "20222222223;3;10,50\r\n"
                                                                    ";;\r\n"
                                                                    "20111111113;0;5\r\n"
                                                                    "20333333334;1;7\r\n");
    MapeoColumnas m;
    // Counted from 1, like the rows of a spreadsheet; reading of records begins below it.
    m.filaEncabezado = 2;
    m.columnas = {0, 1, 2};
    std::vector<FilaPrevia> previa;
    Importador imp(sesion.declaraciones, 4, contexto);
    const ResultadoVerificacion r = imp.verificarPlanilla(archivo, m, nullptr, &previa);
    EXPECT_FALSE(r.exitosa());
    EXPECT_EQ(r.lineas, 3);
    // The number is 5, the row in the sheet, although this is only the second record read.
    EXPECT_TRUE(
        r.informe.startsWith(QStringLiteral("Error en Registro 5: los datos del campo ''C.U.I.T. del Vendedor''")))
        << r.informe.toStdString();
    // The preview holds good and bad records alike, in file order, so index 1 is the record of row
    // 5. The size check is fatal because that index is used next.
    ASSERT_EQ(previa.size(), 3u);
    EXPECT_EQ(previa[1].fila, 5);
    EXPECT_EQ(previa[1].campos, (QStringList{"20111111113", "0", "5"}));
    // Problems are keyed by sheet row, and rows without any have no key. Both faults of row 5 are
    // gathered under the one key.
    EXPECT_EQ(r.problemasDe.keys(), QList<int>{5});
    EXPECT_TRUE(
        r.problemasDe.value(5).contains(QStringLiteral("La cantidad de operaciones debe ser distinto de cero")));
}

// A state and a commercial figure come as the lists show them (their descriptions) or as codes.
TEST_F(ImportacionPlanilla, EstadoYFiguraComercialPorSuDescripcion) {
    const QString archivo = texto(QStringLiteral("padron.csv"), "C.U.I.T.;Razón Social;Estado;Figura Comercial\r\n"
                                                                "20222222223;Uno;ACTIVO;Cooperativa de productores\r\n"
                                                                "20333333334;Dos;2;Mayorista\r\n"
                                                                "20444444445;Tres;Inactivo;1\r\n");
    const ResultadoVerificacion r = verificarPlanilla(1, archivo);
    // The report below is not empty, yet this map is: it is filled when a preview is requested,
    // and the helper was called without one.
    EXPECT_EQ(r.problemasDe.size(), 0); // not asked for
    // Any other text meets the checks as it is.
    EXPECT_TRUE(
        r.informe.startsWith(QStringLiteral("Error en Registro 4: los datos del campo ''Estado''  deben ser Enteros")))
        << r.informe.toStdString();
    EXPECT_FALSE(r.informe.contains(QStringLiteral("Registro 2"))) << r.informe.toStdString();
    EXPECT_FALSE(r.informe.contains(QStringLiteral("Registro 3"))) << r.informe.toStdString();
    const QStringList staged = preparados(1);
    // All three rows are staged, even the one with an error.
    ASSERT_EQ(staged.size(), 3);
    // The last two staged columns are the state and the figure. "ACTIVO" has become 1 and
    // "Cooperativa de productores" 9; in the next row the code 2 stays as it is and "Mayorista"
    // becomes 2.
    EXPECT_TRUE(staged[0].endsWith(QStringLiteral("|1|9"))) << staged[0].toStdString();
    EXPECT_TRUE(staged[1].endsWith(QStringLiteral("|2|2"))) << staged[1].toStdString();
}

struct CasoIdaYVuelta {
    const char* prueba;
    int tipo;
    Listados::Tabla tabla;
    const char* archivo;
    bool deUnOperador; // exported with --operador, else every operator with a first column naming it
};

// The extension of archivo selects the format. Exports with and without the operator column are
// both covered, and the mapping has to cope with either.
const CasoIdaYVuelta kIdaYVuelta[] = {
    {"vendedores en XLSX", 4, Listados::Tabla::Vendedores, "v.xlsx", false},
    {"vendedores en CSV", 4, Listados::Tabla::Vendedores, "v.csv", true},
    {"compradores en XLSX", 5, Listados::Tabla::Compradores, "c.xlsx", true},
    {"compradores en CSV", 5, Listados::Tabla::Compradores, "c.csv", false},
    {"mercaderias en XLSX", 6, Listados::Tabla::Mercaderias, "m.xlsx", false},
    {"mercaderias en CSV", 6, Listados::Tabla::Mercaderias, "m.csv", true},
    {"operadores declarados al padron en XLSX", 1, Listados::Tabla::Operadores, "o.xlsx", false},
    {"operadores declarados al padron en CSV", 1, Listados::Tabla::Operadores, "o.csv", false},
};

void PrintTo(const CasoIdaYVuelta& c, std::ostream* os) { *os << c.prueba; }

class IdaYVuelta : public ImportacionPlanilla, public ::testing::WithParamInterface<CasoIdaYVuelta> {
protected:
    // Sorted by the record's own key, so the comparison does not depend on the order in which rows
    // were inserted before and after the import.
    QString consulta(int tipo) {
        const QString clave = QStringLiteral(" WHERE Cuit = '%1'").arg(sesion.cuitAgente);
        switch (tipo) {
        case 4:
            return "SELECT Ope_Cuit, Ven_Cuit, Ven_CantOperaciones, Ven_TotalComprado FROM DatosVendedores" + clave +
                   " ORDER BY Ven_Cuit";
        case 5:
            return "SELECT Ope_Cuit, Com_Cuit, Com_CantOperaciones, Com_TotalVendido FROM DatosCompradores" + clave +
                   " ORDER BY Com_Cuit";
        case 6:
            return "SELECT Ope_Cuit, Mer_Codigo, Mer_Descripcion, Mer_MedidaDescripcion, Mer_MedidaValorUnitario, "
                   "Mer_ExistenciaInicial, Mer_ExistenciaFinal, Mer_PeriodoCompras, Mer_PeriodoVentas FROM "
                   "DatosMercaderias" +
                   clave + " ORDER BY Mer_Codigo";
        // Type 1 reads the register and any other value the declared operators. Both queries
        // select the same seven columns, so their results can be compared directly.
        default:
            return "SELECT Ope_Cuit, Ope_RazonSocial, Ope_TelPref, Ope_TelNro, Ope_Nro_ConvMult, Est_Codigo, "
                   "Fic_Codigo FROM " +
                   QString(tipo == 1 ? "PadronOperadores" : "DatosOperadores") + clave + " ORDER BY Ope_Cuit";
        }
    }
    void sembrar(int tipo) {
        // The opening values shared by the inserts for types 4 to 6: the agent, the four that
        // identify the declaration, and the operator. The rows are positional, so their order must
        // follow that of the table's columns.
        const QString dj = QStringLiteral("'%1', 1, 0, 2026, 11, '%2'").arg(sesion.cuitAgente, kOperador);
        QStringList sql;
        switch (tipo) {
        case 4:
            sql << "INSERT INTO DatosVendedores VALUES (" + dj + ", '20222222223', 3, 1500.5)"
                << "INSERT INTO DatosVendedores VALUES (" + dj + ", '27333333339', 12, 0.1)";
            break;
        case 5:
            sql << "INSERT INTO DatosCompradores VALUES (" + dj + ", '20222222223', 1, 99.99)"
                << "INSERT INTO DatosCompradores VALUES (" + dj + ", '20333333334', 999999, 999999.99)";
            break;
        case 6:
            // Chosen to be awkward in a CSV: a description that contains the semicolon, and the
            // code "002", which must come back as text with its zeros.
            sql << "INSERT INTO DatosMercaderias VALUES (" + dj +
                       ", 'A-1', 'TOMATE; PERITA (EXTRA)', 'CAJÓN', 12.5, 10.25, 20, 5, 1.5)"
                << "INSERT INTO DatosMercaderias VALUES (" + dj + ", '002', 'PAPA', 'BOLSA', 3, 1, 2, 3, 4)";
            break;
        default:
            // The list shows no telephone: those an import makes of none.
            for (const char* valores :
                 {"'20222222223', 'GÓMEZ E HIJOS', 0, 0, '9021234563', 1, 9", "'20333333334', 'PÉREZ', 0, 0, '', 2, 1"})
                sql << QStringLiteral(
                           "INSERT INTO DatosOperadores (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, "
                           "Ope_Cuit, Ope_RazonSocial, Ope_TelPref, Ope_TelNro, Ope_Nro_ConvMult, "
                           "Est_Codigo, Fic_Codigo) VALUES ('%1', 1, 0, 2026, 11, %2)")
                           .arg(sesion.cuitAgente, QString::fromUtf8(valores));
        }
        for (const QString& s : sql)
            sesion.declaraciones.EjecutarSQL(s);
    }
};

// What the program exports, imported back, gives the same rows.
TEST_P(IdaYVuelta, LoExportadoSeImportaIgual) {
    const CasoIdaYVuelta& c = GetParam();
    sembrar(c.tipo);
    // Operators leave from one table and arrive in another, so type 1 reads its source with 0 here
    // and its destination with 1 at the end.
    const QString origen = consulta(c.tipo == 1 ? 0 : c.tipo);
    const QStringList antes = filas(origen);
    ASSERT_EQ(antes.size(), 2);

    Listados::Pedido pedido;
    pedido.tabla = c.tabla;
    pedido.cuit = sesion.cuitAgente;
    pedido.dj = contexto.declaracion;
    // An empty operator asks for the rows of every operator, and the file then begins with a
    // column naming each one.
    pedido.operador = c.deUnOperador ? kOperador : QString();
    const QString archivo = ruta(QString::fromUtf8(c.archivo));
    QString error;
    ASSERT_EQ(Listados::exportar(sesion.declaraciones, pedido, archivo, Exportacion::formatoDe(archivo), false, &error),
              2)
        << error.toStdString();
    // The rows go; the declared operators stay, and the register receives them.
    const char* tablas[] = {"", "", "", "", "DatosVendedores", "DatosCompradores", "DatosMercaderias"};
    // The table is emptied so that the rows compared at the end can only come from the import. For
    // operators the source stays, because the destination is the register.
    if (c.tipo != 1)
        sesion.declaraciones.EjecutarSQL(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tablas[c.tipo])));

    const ResultadoVerificacion r = verificarPlanilla(c.tipo, archivo);
    ASSERT_TRUE(r.exitosa()) << r.informe.toStdString() << r.error.toStdString();
    // Verified again on an importer that stays alive, since cargar is called on the same object
    // that did the verification; the one inside the helper is already gone.
    Importador imp(sesion.declaraciones, c.tipo, contexto);
    ASSERT_TRUE(imp.verificarPlanilla(archivo, mapeoPropuesto(c.tipo, archivo)).exitosa());
    ASSERT_TRUE(imp.cargar(&error)) << error.toStdString();
    // Joined into one text so that a failure shows the differing rows line by line.
    EXPECT_EQ(filas(consulta(c.tipo)).join(QLatin1Char('\n')).toStdString(),
              antes.join(QLatin1Char('\n')).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Casos, IdaYVuelta, ::testing::ValuesIn(kIdaYVuelta), NombrePorDescripcion());

// A spreadsheet that cannot be read whole loads nothing, even when its first rows were good.
TEST_F(ImportacionPlanilla, UnaPlanillaHostilNoCargaNada) {
    LibroXlsx::Libro libro;
    // The shared strings hold a single entry, index 0. Row 2 refers to it and is good; row 3 asks
    // for index 1, which does not exist, so the damage only appears after a valid record has been
    // read.
    libro.textos = "<si><t>20222222223</t></si>";
    libro.filas = {"<row r=\"1\"><c t=\"inlineStr\"><is><t>C.U.I.T.</t></is></c><c t=\"inlineStr\"><is><t>Cantidad"
                   "</t></is></c><c t=\"inlineStr\"><is><t>Total comprado</t></is></c></row>"
                   "<row r=\"2\"><c t=\"s\"><v>0</v></c><c><v>1</v></c><c><v>2</v></c></row>"
                   "<row r=\"3\"><c t=\"s\"><v>1</v></c><c><v>1</v></c><c><v>2</v></c></row>"};
    const QString danado = texto(QStringLiteral("danado.xlsx"), LibroXlsx::bytes(libro));
    std::vector<LibroXlsx::Parte> partes = LibroXlsx::partes(libro);
    for (LibroXlsx::Parte& p : partes)
        if (p.nombre.endsWith("sheet1.xml")) {
            // A mebibyte of blanks inside the sheet data: XML allows white space there, so the
            // sheet grows without changing its cells.
            p.datos.insert(p.datos.indexOf("</sheetData>"), QByteArray(1 << 20, ' '));
            // The declared size is 524288 bytes less than the real one, so the part turns out
            // longer than it claims when it is unpacked.
            p.declarado = p.datos.size() - (1 << 19);
        }
    const QString bomba = texto(QStringLiteral("bomba.xlsx"), LibroXlsx::zip(partes));
    for (const QString& archivo : {danado, bomba}) {
        Importador imp(sesion.declaraciones, 4, contexto);
        MapeoColumnas m;
        m.columnas = {0, 1, 2};
        const ResultadoVerificacion r = imp.verificarPlanilla(archivo, m);
        // A damaged file ends as an error with its own message, apart from the problems of single
        // records that go into the report.
        EXPECT_EQ(r.fin, ResultadoVerificacion::Fin::Error) << archivo.toStdString();
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("La planilla está dañada: "))) << r.error.toStdString();
        EXPECT_FALSE(r.exitosa());
    }
    EXPECT_EQ(contar("DatosVendedores"), 0);
}

} // namespace

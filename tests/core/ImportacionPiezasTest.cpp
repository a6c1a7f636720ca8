// The pieces of an import pass on their own: cutting a line, checking its fields, the values a
// record keeps.
#include "apoyo/Entorno.h"
#include "db/ConexionBD.h"
#include "import/ChequeosCampo.h"
#include "import/CorteLinea.h"
#include "import/RegistrosTemporales.h"

#include <gtest/gtest.h>

namespace {

// CR LF as the exact line ending of a report. It has to be defined above kCampos, whose
// initializer calls error() and so reads it: globals of one source file are initialized in order
// of definition.
const QString kFin = QStringLiteral("\r\n");

// A test name from a case's description: letters and digits, words joined by underscores.
template <typename Caso> std::string nombreDelCaso(const ::testing::TestParamInfo<Caso>& info) {
    // Form D splits an accented letter into its base letter and a combining mark. The loop then
    // drops only the mark, so "número" gives "numero"; without this step the whole letter would
    // go.
    const QString texto = QString::fromUtf8(info.param.que).normalized(QString::NormalizationForm_D);
    std::string nombre;
    for (const QChar c : texto) {
        // The ASCII limit comes first because isLetterOrNumber also accepts letters of other
        // alphabets, which GoogleTest does not allow in a name. Punctuation falls through both
        // branches, so "delimitado: el" becomes "delimitado_el". Two descriptions that differ only
        // in punctuation would clash, and names must be unique within a suite.
        if (c.unicode() < 128 && c.isLetterOrNumber())
            nombre += char(c.unicode());
        else if (c.isSpace() && !nombre.empty() && nombre.back() != '_')
            nombre += '_';
    }
    return nombre;
}

// Failures name the case by its description.
template <typename Caso> void imprimirCaso(const Caso& caso, std::ostream* os) { *os << caso.que; }

// A layout row that takes a value; a null formato makes a heading.
FilaDiseno fila(const char* concepto, const char* formato, int desde = 0, int longitud = 0) {
    FilaDiseno f;
    f.concepto = QString::fromUtf8(concepto);
    f.formato = QString::fromUtf8(formato);
    f.desde = desde;
    f.longitud = longitud;
    // The last position is inclusive: start 4 and length 2 end at 5.
    f.hasta = desde + longitud - 1;
    // Only the length decides this. The delimited layouts of kCampos give none, so their rows
    // carry the mark too and are still expected to be checked.
    f.esTitulo = longitud == 0;
    return f;
}

// Three rows, the middle one a heading: fixed width at 1-3 and 4-5.
const std::vector<FilaDiseno> kConTitulo{fila("A", "String", 1, 3), fila("Título", ""), fila("B", "Long", 4, 2)};

// An empty delimitador means fixed width, and only then does longitudRegistro matter. campos has
// one entry per layout row, with an empty one for the heading, and is not looked at when rechazada
// is true.
struct CasoCorte {
    const char* que;
    const char* delimitador;
    int longitudRegistro;
    const char* linea;
    bool rechazada;
    QStringList campos;
};

// In fixed width, "abc1" fills 1-3 with "abc" and leaves only "1" for 4-5: a short line is cut, a
// long one is refused. With ";" the three layout rows require exactly three delimiters, so
// "abc;12;;" passes and "abc;12;" does not. The last line holds ";;" three times and must be
// refused all the same.
const CasoCorte kCortes[] = {
    {"ancho fijo en sus posiciones", "", 10, "abc12", false, {"abc", "", "12"}},
    {"ancho fijo con blancos conservados", "", 5, " a  1", false, {" a ", "", " 1"}},
    {"ancho fijo corto deja el último campo incompleto", "", 5, "abc1", false, {"abc", "", "1"}},
    {"ancho fijo muy corto deja campos vacíos", "", 5, "ab", false, {"ab", "", ""}},
    {"ancho fijo del largo del registro", "", 5, "abc12", false, {"abc", "", "12"}},
    {"ancho fijo más largo que el registro se rechaza", "", 5, "abc123", true, {}},
    {"delimitado: el título no toma campo pero cuenta un delimitador", ";", 0, "abc;12;;", false, {"abc", "", "12"}},
    {"delimitado con campos vacíos", ";", 0, ";;;", false, {"", "", ""}},
    {"delimitado conserva blancos", ";", 0, " a ; 1 ;;", false, {" a ", "", " 1 "}},
    {"delimitado con un delimitador de menos se rechaza", ";", 0, "abc;12;", true, {}},
    {"delimitado con un delimitador de más se rechaza", ";", 0, "abc;12;;;", true, {}},
    {"delimitador de dos caracteres nunca alcanza", ";;", 0, "abc;;12;;;;", true, {}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the case
// type; otherwise a failure would show the raw bytes of the struct.
void PrintTo(const CasoCorte& c, std::ostream* os) { imprimirCaso(c, os); }

class Corte : public ::testing::TestWithParam<CasoCorte> {};

TEST_P(Corte, cortarLinea) {
    const CasoCorte& c = GetParam();
    const CorteLinea corte(kConTitulo, QString::fromUtf8(c.delimitador), c.longitudRegistro);
    const QString linea = QString::fromUtf8(c.linea);
    // An empty answer means that the line is accepted. The comparison below works both ways: a
    // missing refusal fails as much as an unexpected one, and the text received is shown.
    const QString rechazo = corte.rechazo(linea);
    EXPECT_EQ(!rechazo.isEmpty(), c.rechazada) << rechazo.toStdString();
    // A refused line is never cut, so no case says what cortar gives for one.
    if (!c.rechazada) {
        EXPECT_EQ(corte.cortar(linea), c.campos);
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, Corte, ::testing::ValuesIn(kCortes), nombreDelCaso<CasoCorte>);

// This plain test does not collide with the parameterized suite above, which is registered with
// its prefix as Casos/Corte.
TEST(Corte, rechazosConSuAvisoYSuLinea) {
    // The second argument is the line number that the message repeats. "abc123" has 6 characters
    // against a record length of 5, and both numbers must appear.
    EXPECT_EQ(CorteLinea(kConTitulo, QString(), 5).rechazo(QStringLiteral("abc123"), 7),
              QStringLiteral("La Longitud de Registro de este Archivo No se Corresponde con la indicada,\n"
                             "Verifique el archivo de entrada!\n"
                             "Línea 7: tiene 6 caracteres; el registro, 5."));
    // The number of delimiters required is the number of layout rows, heading included: 3 here,
    // while "a;bc" has 1.
    EXPECT_EQ(CorteLinea(kConTitulo, QStringLiteral(";"), 0).rechazo(QStringLiteral("a;bc"), 12),
              QStringLiteral("No se ha encontrado la cantidad necesaria de Delimitadores,\n"
                             "Verifique el archivo de entrada!\n"
                             "Línea 12: tiene 1 delimitadores «;» y deben ser %1.")
                  .arg(kConTitulo.size()));
}

struct CasoGuardado {
    const char* que;
    const char* formato;
    const char* texto;
    const char* guardado;
};

// Text is only trimmed, so " 0.50 " keeps its point, while a numeric format turns "10.1" into
// "10,1". A numeric value that does not begin with a number becomes "0", as "abc" does, but
// "12abc" stays for a later check to judge. The lower-case "string" shows that the case of the
// format does not matter.
const CasoGuardado kGuardados[] = {
    {"texto sin blancos alrededor", "String", "  Papa negra  ", "Papa negra"},
    {"texto que parece número queda como vino", "string", " 0.50 ", "0.50"},
    {"coma decimal con cero adelante conserva su valor", "Currency", "  0,50", "0,50"},
    {"punto decimal pasa a coma", "Double", "10.1", "10,1"},
    {"separador de miles se conserva", "Currency", "1.234,56", "1.234,56"},
    {"ceros a la izquierda de un cero quedan en 0", "Long", " 000", "0"},
    {"letras sin número al principio quedan en 0", "Long", "abc", "0"},
    {"número seguido de letras queda como vino", "Long", " 12abc ", "12abc"},
    {"negativo", "Long", "-3", "-3"},
    {"blanco en un campo numérico queda en 0", "Long", "   ", "0"},
};

void PrintTo(const CasoGuardado& c, std::ostream* os) { imprimirCaso(c, os); }

class Guardado : public ::testing::TestWithParam<CasoGuardado> {};

TEST_P(Guardado, valorGuardado) {
    const CasoGuardado& c = GetParam();
    // The heading row is handed a value, "ignorado", to prove that it is discarded while the list
    // still keeps one entry per row.
    const std::vector<FilaDiseno> diseno{fila("Campo", c.formato, 1, 12), fila("Título", "")};
    const QStringList guardados =
        RegistrosTemporales::guardados(diseno, {QString::fromUtf8(c.texto), QStringLiteral("ignorado")});
    // Fatal on purpose: the two lines below index the list.
    ASSERT_EQ(guardados.size(), 2);
    EXPECT_EQ(guardados[0], QString::fromUtf8(c.guardado));
    EXPECT_TRUE(guardados[1].isEmpty()) << "a heading keeps nothing";
}

INSTANTIATE_TEST_SUITE_P(Casos, Guardado, ::testing::ValuesIn(kGuardados), nombreDelCaso<CasoGuardado>);

// Field checks that only a layout other than the shipped ones reaches: document types, mail, several
// CUIT fields, several unknown formats. Each case checks records in order and expects the whole report.
struct CasoCampos {
    // Each inner list of registros has one text per row of diseno. An empty informe stands for a
    // run with no problems, and an empty aviso for no notice.
    const char* que;
    std::vector<FilaDiseno> diseno;
    bool anchoFijo;
    std::vector<QStringList> registros;
    QString informe;
    QString aviso;
};

FilaDiseno conCampo(FilaDiseno f, const char* campo, const char* leyTipo = "", bool requerido = false) {
    f.campo = QString::fromUtf8(campo);
    f.leyTipo = QString::fromUtf8(leyTipo);
    f.requerido = requerido;
    return f;
}

// With esRango the two values are the bounds; without it they are the two accepted values. A null
// QVariant means that there is no second one and prints as nothing, which gives the "(1 o )"
// expected below.
FilaDiseno conValores(FilaDiseno f, bool esRango, const QVariant& mi, const QVariant& ma) {
    f.esRango = esRango;
    f.valorMi = mi;
    f.valorMa = ma;
    return f;
}

// dicho brings its own leading blanks, one or two depending on the check, so it is joined without
// a separator. The value read goes on a second line, and both lines end in kFin.
QString error(int registro, const char* campo, const QString& dicho, const char* leido) {
    return QStringLiteral("Error en Registro %1: los datos del campo ''%2''")
               .arg(registro)
               .arg(QString::fromUtf8(campo)) +
           dicho + kFin + QStringLiteral("Valor leído = ") + QString::fromUtf8(leido) + kFin;
}

// This row's value decides how kNroDoc is checked in the same record: the cases expect a CUIT
// check for types 1 and 2, a whole number for 3, and neither for 99.
const FilaDiseno kTipoDoc = conCampo(fila("Tipo de Documento", "Byte", 1, 2), "CodDoc");
const FilaDiseno kNroDoc = conCampo(fila("Número de Documento", "String", 3, 13), "CuitAgPer", "Texto");

// In the first case record 2 is good and record 3 repeats its number, so only the repeat is
// reported; with type 3 a repeated 12345678 passes. In the reversed range 9 to 1, the value 5 is
// below 9 and above 1 and gets both errors. In the last case column A is blank in record 1, so the
// first unknown format met is Octal, although Hexadecimal comes first in the layout.
const CasoCampos kCampos[] = {
    {"documento de un tipo que controla CUIT se chequea como CUIT",
     {kTipoDoc, kNroDoc},
     false,
     {{"1", "20111111113"}, {"2", "20111111112"}, {"1", "20111111112"}},
     error(1, "Número de Documento",
           " deben ser de la forma ('99-99999999-9'): el dígito verificador no corresponde a los diez primeros",
           "20111111113") +
         error(3, "Número de Documento", " ya fué informado anteriormente", "20111111112"),
     {}},
    {"documento de un tipo sin control de CUIT se chequea como número entero",
     {kTipoDoc, kNroDoc},
     false,
     {{"3", "20-11111111-2"}, {"3", "12345678"}, {"3", "12345678"}},
     error(1, "Número de Documento",
           "  deben ser Enteros y estar comprendidos entre '-2.147.483.648' y '2.147.483.647'", "20-11111111-2"),
     {}},
    {"tipo de documento inexistente no controla CUIT", {kTipoDoc, kNroDoc}, false, {{"99", "12345678"}}, {}, {}},
    {"un CUIT repetido en otro campo de tipo CUIT también se informa",
     {conCampo(fila("Vendedor", "Cuit"), "", "CUIT"), conCampo(fila("Comprador", "Cuit"), "", "cuit")},
     false,
     {{"20222222223", "20222222223"}},
     error(1, "Comprador", " ya fué informado anteriormente", "20222222223"),
     {}},
    {"correo sin arroba",
     {conCampo(fila("Correo", "String"), "", "Mail")},
     false,
     {{"a@b"}, {"sin arroba"}},
     error(2, "Correo", " no parecen ser válidos", "sin arroba"),
     {}},
    {"blanco requerido de ancho fijo falta y además es corto",
     {conCampo(fila("Cantidad", "Long", 1, 6), "", "", true), fila("Total", "Long", 7, 6)},
     true,
     {{"  ", ""}},
     error(1, "Cantidad", " no pueden faltar!", "  ") +
         QStringLiteral("Error en Registro 1: los datos del campo ''Cantidad'' deben tener una longitud de 6 "
                        "caracteres.") +
         kFin + QStringLiteral("Valor leído =   ; Longitud leída = 2") + kFin,
     {}},
    {"blanco no requerido no se chequea",
     {conValores(fila("Cantidad", "Long"), true, "1", "9")},
     false,
     {{"   "}},
     {},
     {}},
    {"fuera de un rango al revés es menor y mayor a la vez",
     {conValores(fila("Cantidad", "Long"), true, "9", "1")},
     false,
     {{"5"}},
     error(1, "Cantidad", " son menores al mínimo!", "5") + error(1, "Cantidad", " son mayores al máximo!", "5"),
     {}},
    {"valores aceptados sin segundo valor",
     {conValores(fila("Estado", "Byte"), false, "1", QVariant())},
     false,
     {{"1"}, {"2"}},
     error(2, "Estado", " no corresponden a los esperados (1 o ).", "2"),
     {}},
    {"el aviso nombra el primer formato desconocido",
     {fila("A", " Hexadecimal "), fila("B", "Octal")},
     false,
     {{"", "7"}, {"1", ""}},
     error(1, "B", "  no tienen un tipo de datos conocido por el sistema", "7") +
         error(2, "A", "  no tienen un tipo de datos conocido por el sistema", "1"),
     QStringLiteral("Se Debe Actualizar el Aplicativo para que Acepte Tipo de Datos Octal")},
};

void PrintTo(const CasoCampos& c, std::ostream* os) { imprimirCaso(c, os); }

// The document types come from the program's own Sistema.mdb.
class Campos : public ::testing::TestWithParam<CasoCampos> {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no check runs against a
        // database that did not open.
        ASSERT_EQ(
            sistema.Abrir(entorno.ruta(QStringLiteral("Sistema.mdb")), QStringLiteral("korb"), {.soloLectura = true}),
            0);
    }
    // Declared before sistema so that it is destroyed after it: the connection goes first, then
    // the environment that gave the path of its file.
    Entorno entorno{false};
    ConexionBD sistema;
};

TEST_P(Campos, chequearCampos) {
    const CasoCampos& c = GetParam();
    // One checker and one result serve all records of a case. That is what lets a repeated CUIT be
    // noticed in a later record and lets the report grow in record order.
    ChequeosCampo chequeos(sistema, c.diseno, c.anchoFijo,
                           ClaveDDJJ{Entorno::kCuitDigitos, TipoDDJJ::Original, 0, 2026, 11});
    ResultadoVerificacion r;
    // Records are numbered from 1 in the reports, hence the added one.
    for (size_t k = 0; k < c.registros.size(); ++k)
        chequeos.chequear(int(k) + 1, c.registros[k], r);
    EXPECT_EQ(r.informe, c.informe);
    EXPECT_EQ(r.conProblemas, !c.informe.isEmpty());
    EXPECT_EQ(r.aviso, c.aviso);
}

INSTANTIATE_TEST_SUITE_P(Casos, Campos, ::testing::ValuesIn(kCampos), nombreDelCaso<CasoCampos>);

} // namespace

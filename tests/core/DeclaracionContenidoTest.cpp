/*
 * Generates declarations from loaded cases and checks the documents that come out, from whole
 * files down to single characters. The path is the same in most tests: cargar fills the session's
 * database, generar writes an archive into a temporary folder, declaracion and control take the
 * two documents out of it, and registros cuts the first into its fixed-width records. The
 * formatting of a value and the record layouts are also tested directly, without generating
 * anything. Rejected generations must name their cause and leave the destination folder empty.
 */
#include "apoyo/DeclaracionDatos.h"
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"
#include "common/Reloj.h"
#include "output/ContenidoDDJJ.h"
#include "output/Empaquetado.h"
#include "output/ErrorSalida.h"
#include "output/Generacion.h"
#include "output/RegistroSAD.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace DeclaracionDatos;

namespace {

// Gives each test its own environment, session and destination folder. Only the agent is loaded
// here: a test must load a declaration before it calls generar.
class Contenido : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is fixed before anything else runs, so that whatever is taken from it comes
        // out the same each time; the comparison byte by byte depends on that.
        Reloj::fijar(QDateTime(QDate(2024, 2, 10), QTime(10, 30)));
        entorno.iniciar(sesion);
        cargar(sesion, QStringLiteral("agente"));
    }
    void TearDown() override {
        sesion.cerrarTodo();
        // The fixed time is set through a static call and would outlive this fixture, so it is
        // replaced with an empty QDateTime.
        Reloj::fijar({});
    }

    // Without a due date a null QDate is passed on. A failure comes back in the result, as ok
    // false and a mensaje, and ruta is for use only when ok is true.
    Generacion::Resultado generar(const ClaveDDJJ& dj, const QDate& vencimiento = {}) {
        return Generacion::generar(sesion, dj, vencimiento, destino.path());
    }

    // The declaration document inside an archive and the control document beside it.
    static QByteArray declaracion(const QByteArray& archivo) {
        // Two steps, because the declaration sits in an archive that is itself an entry of the
        // outer one; the control document is an entry of the outer archive directly.
        return entrada(entrada(archivo, Empaquetado::kInterno), Empaquetado::kDeclaracion);
    }
    static QByteArray control(const QByteArray& archivo) { return entrada(archivo, Empaquetado::kControl); }

    // Returns the text of each DATOS element in document order. Latin-1 gives one character per
    // byte, so positions in these strings are the positions in the document, accented letters
    // included.
    QStringList registros(const QByteArray& documento) {
        QStringList lista;
        const QString texto = QString::fromLatin1(documento);
        static const QRegularExpression datos(QStringLiteral("<DATOS>([^<]*)</DATOS>"));
        // The escapes are undone before any record is measured, since a escaped sign takes up
        // several characters but counts as one in the layout. The ampersand goes last: a literal
        // &lt; in the data is written &amp;lt; and must come back as &lt;, while the reverse order
        // would turn it into a bare sign.
        for (auto it = datos.globalMatch(texto); it.hasNext();)
            lista << it.next()
                         .captured(1)
                         .replace(QLatin1String("&lt;"), QLatin1String("<"))
                         .replace(QLatin1String("&gt;"), QLatin1String(">"))
                         .replace(QLatin1String("&amp;"), QLatin1String("&"));
        return lista;
    }

    Entorno entorno;
    Sesion sesion;
    QTemporaryDir destino;
};

// Compares with the case's expected file; TOLVANES_ACTUALIZAR_CASOS=1 writes it instead.
void compararConCaso(const QString& caso, const QString& nombre, const QByteArray& obtenido) {
    const QString ruta = QDir(carpetaCaso(caso)).filePath(nombre);
    // Only the variable's presence is looked at, not its value. In this mode nothing is compared,
    // so a passing run says nothing about the contents.
    if (qEnvironmentVariableIsSet("TOLVANES_ACTUALIZAR_CASOS")) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(obtenido);
        return;
    }
    const QByteArray esperado = leerArchivo(ruta);
    // A missing or empty expected file is a failure and not a match with nothing. ASSERT leaves
    // only this function, so the caller still goes on to its next document.
    ASSERT_FALSE(esperado.isEmpty()) << ruta.toStdString();
    EXPECT_TRUE(obtenido == esperado) << caso.toStdString() << "/" << nombre.toStdString() << " difiere:\n"
                                      << obtenido.toStdString();
}

} // namespace

// One test per case folder with a declaration, named by the folder.
class CarpetaCaso : public Contenido, public ::testing::WithParamInterface<std::string> {};

TEST_P(CarpetaCaso, DaLosDocumentosEsperadosByteAByte) {
    const QString caso = QString::fromStdString(GetParam());
    QDate vencimiento;
    // The case supplies both the key of its declaration and its due date, and the same key has to
    // be used for loading and for generating.
    const ClaveDDJJ dj = declaracionDelCaso(caso, &vencimiento);
    cargar(sesion, caso, dj);
    const Generacion::Resultado r = generar(dj, vencimiento);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    const QByteArray archivo = leerArchivo(r.ruta);
    compararConCaso(caso, QStringLiteral("DJTolvanes.xml"), declaracion(archivo));
    compararConCaso(caso, QStringLiteral("Control.xml"), control(archivo));
    QByteArray problema;
    // Independent of the expected files, so it also guards a run that has just rewritten them.
    EXPECT_TRUE(xmlBienFormado(declaracion(archivo), &problema)) << problema.toStdString();
    EXPECT_TRUE(xmlBienFormado(control(archivo), &problema)) << problema.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, CarpetaCaso, ::testing::ValuesIn(casosConDeclaracion()), NombreCaso());

TEST_F(Contenido, CadaTipoDeRegistroTieneSuLargoYLosTotalesCuentanLoEscrito) {
    cargar(sesion, QStringLiteral("completa"), enero2024());
    const Generacion::Resultado r = generar(enero2024());
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    const QStringList lista = registros(declaracion(leerArchivo(r.ruta)));
    // Lengths in characters, counting the two digits of the type. A total, for example, is 90, two
    // digits of type and seven of quantity: 2 + 2 + 7 = 11.
    const QMap<QString, int> largos{{"01", 247}, {"02", 221}, {"03", 149}, {"04", 9},   {"05", 77},
                                    {"06", 233}, {"07", 98},  {"08", 20},  {"09", 120}, {"10", 40},
                                    {"11", 40},  {"12", 128}, {"90", 11}};
    QMap<int, int> cuenta;
    QStringList totales;
    for (const QString& reg : lista) {
        const QString tipo = reg.left(2);
        if (!largos.contains(tipo)) {
            ADD_FAILURE() << "unknown record " << reg.toStdString();
            continue;
        }
        EXPECT_EQ(reg.size(), largos.value(tipo)) << reg.toStdString();
        // Totals are kept apart and not counted: there is one for each type from 01 to 12 and none
        // for 90 itself.
        if (tipo == QLatin1String("90"))
            totales << reg;
        else
            ++cuenta[tipo.toInt()];
    }
    // ASSERT, because the loop below indexes the list up to position 11.
    ASSERT_EQ(totales.size(), 12);
    // The totals must come in order of type. Two records of type 04 give 90040000002, and a type
    // without records would still need its line, with seven zeros, as value() gives 0 for it.
    for (int t = 1; t <= 12; ++t)
        EXPECT_EQ(
            totales[t - 1],
            QStringLiteral("90%1%2").arg(t, 2, 10, QLatin1Char('0')).arg(cuenta.value(t), 7, 10, QLatin1Char('0')));
    // Records in document order: 01, 02, 03, 04, 05, 06, 07 ... 12, then the totals.
    QStringList orden;
    // Collapses runs of the same type: 01 02 02 03 becomes 01 02 03. A type that came back later,
    // out of its group, would appear twice and break the comparison.
    for (const QString& reg : lista)
        if (orden.isEmpty() || orden.last() != reg.left(2))
            orden << reg.left(2);
    EXPECT_EQ(orden.join(QLatin1Char(' ')), QStringLiteral("01 02 03 04 05 06 07 08 09 10 11 12 90"));
}

TEST_F(Contenido, CamposDeLosRegistrosEnSusPosiciones) {
    cargar(sesion, QStringLiteral("completa"), enero2024());
    const Generacion::Resultado r = generar(enero2024());
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    const QStringList lista = registros(declaracion(leerArchivo(r.ruta)));
    // Gives the record of that type at index n, the first by default. If there are not so many,
    // value() returns an empty string and the comparison fails without reading out of range.
    auto primero = [&](const char* tipo, int n = 0) {
        QStringList deTipo;
        for (const QString& reg : lista)
            if (reg.startsWith(QLatin1String(tipo)))
                deTipo << reg;
        return deTipo.value(n);
    };
    // From (1-based), width, expected text.
    struct Campo {
        const char* prueba;
        QString registro;
        int desde;
        int ancho;
        const char* esperado;
    };
    // Positions include the type, so 3 is the first character after it. Numbers carry no decimal
    // point: 1234,5 in a field of six integers and two decimals is 00123450. Texts are padded with
    // blanks up to their width, and the expected ones spell those blanks out.
    const Campo campos[] = {
        {"01 aplicativo", primero("01"), 3, 8, "TOLVANES"},
        {"01 CUIT del agente", primero("01"), 19, 11, "30712345671"},
        {"01 alta como yyyymmdd", primero("01"), 112, 8, "20150301"},
        {"01 inscripción con guiones: ceros", primero("01"), 122, 10, "0000000000"},
        {"01 tipo original", primero("01"), 132, 1, "1"},
        {"01 período", primero("01"), 135, 6, "202401"},
        {"01 firmante en mayúsculas", primero("01"), 141, 30, "PÉREZ, ANA MARÍA              "},
        {"01 documento del firmante", primero("01"), 186, 12, "320111222   "},
        {"02 fiscal: observación", primero("02"), 162, 60,
         "ENTRADA POR CALLE LATERAL                                   "},
        {"02 fiscal: sin número falso", primero("02"), 49, 1, "N"},
        {"02 mercado: sin número nulo es N", primero("02", 1), 49, 1, "N"},
        {"02 mercado: código postal nulo, ocho ceros", primero("02", 1), 84, 8, "00000000"},
        {"02 mercado: observación nula, blancos", primero("02", 1), 162, 60,
         "                                                            "},
        {"03 calle del anfitrión", primero("03"), 3, 20, "AV. DE LOS TOLVANES "},
        {"03 provincia en dos dígitos", primero("03"), 140, 2, "02"},
        {"04 principal primero", primero("04"), 3, 7, "461012P"},
        {"05 DNI del integrante", primero("05"), 66, 8, "20111222"},
        {"06 integrante sin número", primero("06"), 61, 1, "S"},
        {"07 ordenados por CUIT", primero("07"), 3, 11, "20111222333"},
        {"07 consumidor final 1234,5", primero("07", 1), 91, 8, "00123450"},
        {"07 prefijo telefónico", primero("07", 1), 74, 5, "00011"},
        {"09 secuencia no se reinicia por operador", primero("09", 2), 14, 7, "0000003"},
        {"09 ordenados por código de puesto", primero("09", 1), 71, 9, "PUESTO 12"},
        {"10 siete operaciones", primero("10", 2), 25, 8, "00000700"},
        {"10 importe redondeado hacia arriba", primero("10", 2), 33, 8, "01050026"},
        {"10 importe redondeado hacia abajo", primero("10", 1), 33, 8, "00099999"},
        {"11 importe negativo sin signo", primero("11"), 33, 8, "00012075"},
        {"12 código vacío: blancos", primero("12"), 14, 15, "               "},
        {"12 valor unitario 1,005 redondeado", primero("12"), 89, 8, "00000101"},
    };
    for (const Campo& c : campos)
        EXPECT_EQ(c.registro.mid(c.desde - 1, c.ancho), QString::fromUtf8(c.esperado)) << c.prueba << "\n"
                                                                                       << c.registro.toStdString();
}

// For NUMERO the width covers the integer digits and the decimals are added to it: 1234.5 with 6
// and 2 gives eight digits, 00123450. Halves go up, so 0.125 with two decimals is 12.5 hundredths
// and gives 013. The sign is dropped, and null or unreadable values become zeros, or blanks in a
// text. The name of the type may come in any casing.
TEST_F(Contenido, CadenaSAD) {
    struct Caso {
        const char* prueba;
        QVariant valor;
        const char* tipo;
        int ancho;
        int decimales;
        const char* esperado;
    };
    const Caso casos[] = {
        {"texto relleno y en mayúsculas", QStringLiteral("ñandú"), "TEXTO", 8, 0, "ÑANDÚ   "},
        {"texto nulo: blancos", QVariant(), "texto", 3, 0, "   "},
        {"salto de línea como blanco", QStringLiteral("a\nb"), "TEXTO", 4, 0, "A B "},
        {"ß no cambia de largo", QStringLiteral("ß"), "TEXTO", 1, 0, "ß"},
        {"número con decimales implícitos", 1234.5, "NUMERO", 6, 2, "00123450"},
        {"número nulo: ceros", QVariant(), "NUMERO", 4, 0, "0000"},
        {"texto no numérico: ceros", QStringLiteral("901-234567"), "NUMERO", 10, 0, "0000000000"},
        {"texto con punto decimal", QStringLiteral("12.345"), "NUMERO", 3, 2, "01235"},
        {"mitad hacia arriba", 0.125, "NUMERO", 1, 2, "013"},
        {"negativo sin signo", -7, "NUMERO", 3, 0, "007"},
        {"no cabe: más ancho, nunca cortado", 1000000.0, "NUMERO", 6, 2, "100000000"},
        {"texto largo: más ancho", QStringLiteral("abcd"), "TEXTO", 3, 0, "ABCD"},
        {"fecha", QDateTime(QDate(2004, 2, 15), QTime()), "FECHA", 8, 0, "20040215"},
        {"fecha nula: ceros", QVariant(), "FECHA", 8, 0, "00000000"},
        {"fecha no válida: ceros", QStringLiteral("mañana"), "FECHA", 8, 0, "00000000"},
        {"otro tipo: el texto", QStringLiteral("xY"), "OTRO", 8, 0, "xY"},
        {"parte de expediente de 64 bits", QVariant(qint64(4321)), "NUMERO", 5, 0, "04321"},
        {"cierre del expediente", QStringLiteral("00"), "TEXTO", 2, 0, "00"},
    };
    // A value that does not fit comes out longer than its field: 1000000 with 6 and 2 gives nine
    // digits instead of eight. The extra length is what shows the overflow, so it must never be
    // cut.
    for (const Caso& c : casos)
        EXPECT_EQ(RegistroSAD::cadenaSAD(c.valor, QLatin1String(c.tipo), c.ancho, c.decimales),
                  QString::fromUtf8(c.esperado))
            << c.prueba;
}

// The layouts as the record descriptions give them: each record's length and where a field starts.
TEST(DisenioRegistros, LargosYPosicionesDeLasTablas) {
    using namespace RegistroSAD;
    // Holds the layout by reference, so it is the program's own table that gets measured and not a
    // copy.
    struct Caso {
        const char* prueba;
        const Disenio& disenio;
        int largo;
        const char* campo;
        int desde;
    };
    // These starts can be checked against the lengths: Com_TotalVendidoCF begins at 91 and is
    // eight wide, so it ends at 98, the length of record 07. The quantity in record 90 begins at 5
    // with seven digits and ends at 11.
    const Caso casos[] = {
        {"01", kRegistro01, 247, "AltaImpuesto", 112},
        {"02", kRegistro02, 221, "t_Observacion", 162},
        {"03", kRegistro03, 149, "CodProv", 140},
        {"04", kRegistro04, 9, "Act_Codigo_XML", 9},
        {"05", kRegistro05, 77, "Int_DNI", 66},
        {"06", kRegistro06, 233, "b_Sin_Numero", 61},
        {"07", kRegistro07, 98, "Com_TotalVendidoCF", 91},
        {"08", kRegistro08, 20, "codNaiib", 14},
        {"09", kRegistro09, 120, "Pue_Puesto", 71},
        {"10", kRegistro10, 40, "Ven_TotalComprado", 33},
        {"11", kRegistro11, 40, "Com_CantOperaciones", 25},
        {"12", kRegistro12, 128, "Mer_PeriodoVentas", 121},
        {"13", kRegistro13, 50, "txtTotalImp", 43},
        {"90", kRegistro90, 11, "la cantidad de registros", 5},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(c.disenio.largo(), c.largo) << c.prueba;
        EXPECT_EQ(QLatin1String(c.disenio.tipo), QLatin1String(c.prueba));
        // Stays at -1 when no field has that name, so a renamed field fails here too.
        int desde = -1;
        for (std::size_t i = 0; i < c.disenio.campos.size(); ++i)
            if (QLatin1String(c.disenio.campos[i].nombre) == QLatin1String(c.campo))
                desde = c.disenio.desde(int(i));
        EXPECT_EQ(desde, c.desde) << c.prueba << " " << c.campo;
    }
}

// Each case spoils one value, and the message must name the field or value and whose it is, so
// that the user can find it. The CUIT is stored as plain digits but shown with hyphens.
TEST_F(Contenido, UnValorQueNoCabeDetieneLaGeneracionNombrandoloYNoDejaNada) {
    struct Caso {
        const char* prueba;
        const char* sql;
        const char* nombra;
        // The default is the name that fits; only the last case replaces it.
        QString razonSocial = QStringLiteral("MERCADO CONCENTRADOR DE VALDELUNA S.A.");
    };
    // The last case needs no change in the database, because the company name is taken from the
    // session; its SELECT 1 just fills the place of the statement.
    const Caso casos[] = {
        {"importe de más de seis enteros",
         "UPDATE DatosOperadores SET Com_TotalVendidoCF = 1000000 WHERE Ope_Cuit = '20222333444'",
         "Com_TotalVendidoCF (1000000) del operador 20-22233344-4"},
        {"DNI de nueve dígitos", "UPDATE Integrantes SET Int_DNI = '123456789'",
         "Int_DNI (123456789) del integrante 27-20111222-3"},
        {"documento del firmante de doce caracteres", "UPDATE DatosFirmante SET Fir_NroDocume = '123456789012'",
         "Fir_NroDocume del agente"},
        {"razón social de ochenta y una letras", "SELECT 1", "el valor de la razón social del agente no cabe",
         QString(81, QLatin1Char('M'))},
    };
    cargar(sesion, QStringLiteral("completa"), enero2024());
    for (const Caso& c : casos) {
        // Set on every turn, since the transaction does not cover this field of the session.
        sesion.razonSocialAgente = c.razonSocial;
        sesion.declaraciones.IniciarTransaccion();
        sesion.declaraciones.EjecutarSQL(QLatin1String(c.sql));
        // Runs inside the open transaction and over the same connection, so it sees the spoiled
        // value. The undo that follows gives the next case intact data, and the result is kept
        // outside it for the checks.
        const Generacion::Resultado r = generar(enero2024());
        sesion.declaraciones.DeshacerTransaccion();
        EXPECT_FALSE(r.ok) << c.prueba;
        EXPECT_TRUE(r.mensaje.contains(QString::fromUtf8(c.nombra))) << c.prueba << ": " << r.mensaje.toStdString();
        // Hidden files are listed as well, so a half-written file under a hidden name would also
        // be found.
        EXPECT_TRUE(QDir(destino.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << c.prueba;
    }
}

TEST_F(Contenido, AgenteSinDatosFormalesOSinFirmanteSeRechazaAntesDeEscribir) {
    cargar(sesion, QStringLiteral("completa"), enero2024());
    struct Caso {
        const char* tabla;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"DatosFormales",
         "No se puede generar la declaración jurada: faltan los datos formales del agente de información."},
        {"DatosFirmante", "No se puede generar la declaración jurada: faltan los datos del firmante de las "
                          "declaraciones juradas."},
    };
    for (const Caso& c : casos) {
        // Undone at the end of each turn, so that the second case lacks only the signer's data and
        // not the formal data too.
        sesion.declaraciones.IniciarTransaccion();
        sesion.declaraciones.EjecutarSQL(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.tabla)));
        const Generacion::Resultado r = generar(enero2024());
        sesion.declaraciones.DeshacerTransaccion();
        EXPECT_FALSE(r.ok);
        // The whole message is compared here, as it holds no value that changes with the data.
        EXPECT_EQ(r.mensaje, QString::fromUtf8(c.mensaje));
        EXPECT_TRUE(QDir(destino.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_EQ(
            sesion.declaraciones.BuscarValor(QStringLiteral("ddjj"), QStringLiteral("Dj_Generada"), {}, {}).toString(),
            QStringLiteral("No"));
    }
}

TEST_F(Contenido, TamanioEsElDelDocumentoGuardado) {
    cargar(sesion, QStringLiteral("completa"), enero2024());
    const Generacion::Resultado r = generar(enero2024());
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    const QByteArray archivo = leerArchivo(r.ruta);
    const QByteArray doc = declaracion(archivo);
    // The size is in bytes and is that of the document once taken out of both archives, not that
    // of the compressed entry.
    EXPECT_TRUE(control(archivo).contains("<TAMANIO>" + QByteArray::number(doc.size()) + "</TAMANIO>"));
    // The work folder's plain copy of the declaration does not outlive the generation.
    EXPECT_FALSE(QFile::exists(QDir(Empaquetado::carpetaTrabajo()).filePath(Empaquetado::kDeclaracion)));
    // The records belong to the declaration alone; the control document must not repeat any.
    EXPECT_FALSE(control(archivo).contains("<DATOS>"));
}

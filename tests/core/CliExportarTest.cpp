/*
 * Runs the command line's "exportar" against data prepared by the fixture and checks the files it
 * writes. For each test, SetUp stores the data through a session and closes it; the test then runs
 * the command and reads the result from a temporary folder. CSV output is compared whole with the
 * text kept in each parameter case, while XLSX output is opened by a separate reader, Python's
 * openpyxl. The last test checks the exit code, the message and the absence of a file when a
 * request is refused.
 */
#include "apoyo/DeclaracionDatos.h"
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace DeclaracionDatos;

namespace {

// Options that pick the January 2024 declaration loaded by SetUp, for the lists that belong to a
// single declaration.
const QStringList kEnero{QStringLiteral("--anio"), QStringLiteral("2024"),   QStringLiteral("--periodo"),
                         QStringLiteral("1"),      QStringLiteral("--tipo"), QStringLiteral("1")};

// The comparison is exact, so `lineas` ends in '|' too: the last row of the file is also closed by
// a line break.
struct CasoExportar {
    const char* prueba;
    QStringList argumentos; // after "exportar"
    const char* lineas;     // the CSV without its BOM, lines joined by '|'
};

// The TEST_F tests share this fixture without a parameter, so SetUp must not call GetParam():
// gtest aborts there when no parameter is set.
class Exportar : public ::testing::TestWithParam<CasoExportar> {
protected:
    void SetUp() override {
        Sesion sesion;
        entorno.iniciar(sesion);
        cargar(sesion, QStringLiteral("agente"));
        cargar(sesion, QStringLiteral("completa"), enero2024());
        sesion.cerrarTodo();
    }
    Entorno::Corrida exportar(const QStringList& argumentos, const QString& salida) {
        return entorno.correrCli(
            QStringList{QStringLiteral("exportar")} + argumentos +
            QStringList{QStringLiteral("--cuit"), Entorno::kCuit, QStringLiteral("--salida"), salida});
    }
    Entorno entorno;
    QTemporaryDir dir;
};

QString leerCsv(const QString& ruta) {
    QFile f(ruta);
    // This text matches no expected list, so a missing file fails the comparison with a readable
    // reason.
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("(sin archivo)");
    QByteArray bytes = f.readAll();
    // An EXPECT, because gtest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Only CR LF becomes '|': a row ended by a bare LF would keep it and fail the comparison.
    return QString::fromUtf8(bytes.mid(3)).replace(QStringLiteral("\r\n"), QStringLiteral("|"));
}

} // namespace

// Each list with its grid's headings and the rows the screen shows, as a spreadsheet reads them.
TEST_P(Exportar, ConLosEncabezadosDeSuGrilla) {
    const CasoExportar& c = GetParam();
    const QString ruta = dir.filePath(QStringLiteral("lista.csv"));
    const Entorno::Corrida r =
        exportar(c.argumentos + QStringList{QStringLiteral("--formato"), QStringLiteral("csv")}, ruta);
    ASSERT_EQ(r.codigo, 0) << r.todo().toStdString();
    const QString csv = leerCsv(ruta);
    EXPECT_EQ(csv, QString::fromUtf8(c.lineas)) << csv.toStdString();
}

// The totals pin the number format: a decimal comma, no thousands separator, no padding and no
// rounding to cents, as in 999,994 or 45000. An absent total leaves the field empty, so the row of
// García & Hijos ends in ';'. The list of declarations takes no kEnero, since it is not about one
// declaration.
INSTANTIATE_TEST_SUITE_P(
    Casos, Exportar,
    ::testing::Values(CasoExportar{"vendedores de un operador",
                                   QStringList{QStringLiteral("vendedores"), QStringLiteral("--operador"),
                                               QStringLiteral("20-22233344-4")} +
                                       kEnero,
                                   "C.U.I.T.;Cantidad de operaciones;Total comprado|20-10010010-0;2;999,994|"
                                   "20-33344455-5;7;10500,255|"},
                      CasoExportar{"compradores de todos los operadores",
                                   QStringList{QStringLiteral("compradores")} + kEnero,
                                   "C.U.I.T. del Operador;C.U.I.T.;Cantidad de operaciones;Total vendido|"
                                   "20-11122233-3;30-55566677-7;3;-120,75|20-22233344-4;30-55566677-7;12;45000|"},
                      CasoExportar{"consumidores finales", QStringList{QStringLiteral("consumidores")} + kEnero,
                                   "C.U.I.T.;Razón Social;Total vendido|20-11122233-3;García & Hijos;|"
                                   "20-22233344-4;Frutas del Norte S.R.L.;1234,5|"},
                      CasoExportar{"declaraciones", QStringList{QStringLiteral("declaraciones")},
                                   "Año;Período;Nro;Tipo DJ;Generada|2024;1;0;Original;No|"}),
    NombreCaso());

TEST_F(Exportar, XlsxQueAbreOtroLector) {
    const QString ruta = dir.filePath(QStringLiteral("mercaderias.xlsx"));
    // The operator goes here as bare digits, while the CSV case writes one with hyphens; both
    // forms must be accepted.
    const Entorno::Corrida r = exportar(QStringList{QStringLiteral("mercaderias")} + kEnero +
                                            QStringList{QStringLiteral("--formato"), QStringLiteral("xlsx"),
                                                        QStringLiteral("--operador"), QStringLiteral("20222333444")},
                                        ruta);
    ASSERT_EQ(r.codigo, 0) << r.todo().toStdString();
    // The count leaves out the heading, hence 2 here and 3 printed lines below.
    EXPECT_EQ(r.salida.trimmed(), QStringLiteral("Se exportaron 2 filas a %1.").arg(ruta));
    QByteArray salida;
    ASSERT_EQ(
        ejecutar(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, openpyxl\n"
                                 "for f in openpyxl.load_workbook(sys.argv[1]).active.iter_rows(values_only=True):"
                                 " print(f)"),
                  ruta},
                 &salida),
        0)
        << salida.toStdString();
    const QStringList filas = QString::fromUtf8(salida).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(filas.size(), 3) << salida.toStdString();
    EXPECT_TRUE(filas[0].startsWith(QStringLiteral("('Código', 'Descripción', 'Unidad de Medida', 'Valor Unitario'")));
    // By the first column, as the grid opens: the good without a code first.
    EXPECT_EQ(filas[1], QStringLiteral("(None, 'Pera', 'Kg', 1.005, 0, 0, 0, 0)"));
    // Python prints text in quotes and numbers without them, so this also proves that 5400.5 was
    // stored as a number and not as text.
    EXPECT_EQ(filas[2], QStringLiteral("('MAN-01', 'Manzana roja', 'Cajón 18 kg', 5400.5, 10, 4, 100, 106)"));
}

TEST_F(Exportar, LoQueNoSePuedeExportarSeDiceSinEscribirNada) {
    struct Caso {
        const char* prueba;
        QStringList argumentos;
        int codigo;
        const char* mensaje;
    };
    // Code 2 marks a command line that is wrong in itself; code 1 a well-formed request that fails
    // on the data, here a year that SetUp never loads.
    const Caso casos[] = {
        {"tabla desconocida",
         {QStringLiteral("clientes"), QStringLiteral("--formato"), QStringLiteral("csv")},
         2,
         "Tabla desconocida: clientes."},
        {"formato desconocido",
         {QStringLiteral("padron"), QStringLiteral("--formato"), QStringLiteral("ods")},
         2,
         "--formato debe ser csv o xlsx."},
        {"declaración que no existe",
         QStringList{QStringLiteral("vendedores"), QStringLiteral("--anio"), QStringLiteral("2030"),
                     QStringLiteral("--periodo"), QStringLiteral("1"), QStringLiteral("--tipo"), QStringLiteral("1"),
                     QStringLiteral("--formato"), QStringLiteral("csv")},
         1, "La declaración jurada no existe."},
    };
    // One path serves all the cases, so a file left by one would also fail those after it.
    const QString ruta = dir.filePath(QStringLiteral("nada.csv"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.prueba);
        const Entorno::Corrida r = exportar(c.argumentos, ruta);
        EXPECT_EQ(r.codigo, c.codigo) << r.todo().toStdString();
        EXPECT_TRUE(r.errores.contains(QString::fromUtf8(c.mensaje))) << r.errores.toStdString();
        EXPECT_FALSE(QFile::exists(ruta));
    }
}

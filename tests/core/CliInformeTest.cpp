/*
 * Runs the informe command of the command-line program and checks its exit code, its messages and
 * the text of the PDF it writes. The fixture loads an agent and a full January 2024 declaration
 * through a Sesion and closes it; the tests then drive the program from outside and read the
 * sheets back with pdftotext, which has to be installed. A parameterised test covers the sheets'
 * content, and the others cover the summary before and after the declaration is generated, the
 * refusals, and a disk with too little space.
 */
#include "apoyo/DeclaracionDatos.h"
#include "apoyo/Entorno.h"
#include "apoyo/Montaje.h"
#include "apoyo/NombreCaso.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace DeclaracionDatos;

namespace {

// googletest builds a new fixture for each test, so a PDF written or a template removed by one
// test does not reach the next.
class CliInforme : public ::testing::Test {
protected:
    // The agent goes in before the declaration that belongs to it. The session is closed before
    // the test body starts, so the command-line runs open databases that this process no longer
    // holds.
    void SetUp() override {
        Sesion sesion;
        entorno.iniciar(sesion);
        cargar(sesion, QStringLiteral("agente"));
        cargar(sesion, QStringLiteral("completa"), enero2024());
        sesion.cerrarTodo();
    }

    QString pdf(const char* nombre) const { return entorno.ruta(QLatin1String(nombre)); }

    // The "-" argument sends pdftotext's output to standard output. simplified() turns line breaks
    // and column gaps into single spaces, so an expected phrase matches wherever the sheet wraps
    // it. The check is an EXPECT because the fatal ASSERT macros need a function that returns
    // void.
    static QString texto(const QString& archivo) {
        QByteArray salida;
        EXPECT_EQ(ejecutar(QStringLiteral("pdftotext"), {archivo, QStringLiteral("-")}, &salida), 0);
        return QString::fromUtf8(salida).simplified();
    }

    Entorno entorno;
};

// Selects the declaration the tests work on: year 2024, period 1, type 1. It must stay above
// kHojas, which copies it during static initialisation; within one source file such objects are
// initialised in the order they are defined.
const QStringList kDeclaracion{QStringLiteral("--anio"), QStringLiteral("2024"),   QStringLiteral("--periodo"),
                               QStringLiteral("1"),      QStringLiteral("--tipo"), QStringLiteral("1")};

} // namespace

namespace {

struct CasoHoja {
    const char* prueba;
    QStringList argumentos;
    const char* archivo;
    // Text the sheet must show, held as UTF-8 and decoded with fromUtf8 before comparing, since it
    // can contain letters such as Ñ.
    const char* contiene;
};

// The CUIT of the operator is given once with hyphens and once as bare digits, so both spellings
// have to be accepted. "Puesto 2 <esquina>" checks that angle brackets reach the sheet as text and
// are not taken for markup.
const CasoHoja kHojas[] = {
    {"agente", {QStringLiteral("agente")}, "agente.pdf", "Calle Ñandú"},
    {"padron de un operador",
     {QStringLiteral("padron"), QStringLiteral("--operador"), QStringLiteral("20-11122233-3")},
     "padron.pdf",
     "Puesto 2 <esquina>"},
    {"operador declarado",
     QStringList{QStringLiteral("operador"), QStringLiteral("--operador"), QStringLiteral("20222333444")} +
         kDeclaracion,
     "operador.pdf", "Frutas del Norte S.R.L."},
};

class HojaDelInforme : public CliInforme, public ::testing::WithParamInterface<CasoHoja> {};

} // namespace

TEST_P(HojaDelInforme, SeEscribeComoPdf) {
    // The agent's CUIT and the output path are added here, so a table row holds just the sheet's
    // name and its own options.
    const CasoHoja& c = GetParam();
    const QString archivo = pdf(c.archivo);
    const Entorno::Corrida r =
        entorno.correrCli(QStringList{QStringLiteral("informe")} + c.argumentos +
                          QStringList{QStringLiteral("--cuit"), Entorno::kCuit, QStringLiteral("--pdf"), archivo});
    // Fatal, because without a successful run there is no PDF for the checks below to read.
    ASSERT_EQ(r.codigo, 0) << r.todo().toStdString();
    EXPECT_TRUE(r.salida.startsWith(archivo)) << r.salida.toStdString();
    EXPECT_TRUE(texto(archivo).contains(QString::fromUtf8(c.contiene))) << archivo.toStdString();
}

// The last argument is the functor googletest calls to name each case. Test names must be unique
// and cannot contain spaces, so a new row needs a description of its own.
INSTANTIATE_TEST_SUITE_P(Casos, HojaDelInforme, ::testing::ValuesIn(kHojas), NombrePorDescripcion());

// Prints the summary twice into the same file: first while the declaration has not been generated,
// then after generar, when the sheet must also carry the file's MD5, the due date and the
// statement that nothing has changed since.
TEST_F(CliInforme, ElResumenLlevaLosTotalesYElMd5DelArchivoGenerado) {
    const QStringList clave = QStringList{QStringLiteral("--cuit"), Entorno::kCuit} + kDeclaracion;
    const QString hoja = pdf("resumen.pdf");
    Entorno::Corrida r = entorno.correrCli(QStringList{QStringLiteral("informe"), QStringLiteral("resumen")} + clave +
                                           QStringList{QStringLiteral("--pdf"), hoja});
    ASSERT_EQ(r.codigo, 0) << r.todo().toStdString();
    // The expected totals follow from the rounded amounts: 10500.26 + 999.99 = 11500.25, adding
    // 0.50 gives 11500.75, and 45000 - 120.75 = 44879.25. The sheet writes them with a point for
    // thousands and a comma for decimals.
    QString t = texto(hoja);
    // Sellers 10500.255, 999.994 and 0.5 as filed (10500.26, 999.99, 0.50); buyers 45000 and -120.75.
    for (const char* esperado : {"Resumen de la declaración jurada", "30-71234567-1", "01/2024", "1 - Original",
                                 "La declaración jurada no fue generada.", "Frutas del Norte S.R.L.", "11.500,25",
                                 "11.500,75", "44.879,25", "-120,75", "1.234,50"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado), Qt::CaseInsensitive)) << esperado << "\n"
                                                                                  << t.toStdString();

    r = entorno.correrCli(QStringList{QStringLiteral("generar")} + clave +
                          QStringList{QStringLiteral("--vencimiento"), QStringLiteral("15/02/2024")});
    ASSERT_EQ(r.codigo, 0) << r.todo().toStdString();
    // generar prints the path of the file it made, and trimmed() drops the line ending so the path
    // can be opened. toHex() gives lower-case digits and the comparison below is case-sensitive,
    // so the sheet must print them in lower case too.
    const QString md5 =
        QString::fromLatin1(QCryptographicHash::hash(leerArchivo(r.salida.trimmed()), QCryptographicHash::Md5).toHex());
    // The sheet from the first run is still there, so this run needs --sobreescribir.
    r = entorno.correrCli(QStringList{QStringLiteral("informe"), QStringLiteral("resumen")} + clave +
                          QStringList{QStringLiteral("--pdf"), hoja, QStringLiteral("--sobreescribir")});
    ASSERT_EQ(r.codigo, 0) << r.todo().toStdString();
    t = texto(hoja);
    EXPECT_TRUE(t.contains(md5)) << md5.toStdString() << "\n" << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("15/02/2024"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Sin cambios desde su generación"))) << t.toStdString();
}

TEST_F(CliInforme, ElResumenDeUnaDeMultasOInexistenteSeRechaza) {
    struct Caso {
        const char* que;
        QStringList clave;
        QString error;
    };
    // Type 3 must be refused with a message about the type itself, while type 1 in period 7 is a
    // valid request for a declaration that was not loaded.
    const QList<Caso> casos{
        {"multas",
         {QStringLiteral("--anio"), QStringLiteral("2024"), QStringLiteral("--periodo"), QStringLiteral("1"),
          QStringLiteral("--tipo"), QStringLiteral("3")},
         QStringLiteral("El resumen corresponde a las declaraciones juradas de operadores; las de multas no lo "
                        "tienen.")},
        {"inexistente",
         {QStringLiteral("--anio"), QStringLiteral("2024"), QStringLiteral("--periodo"), QStringLiteral("7"),
          QStringLiteral("--tipo"), QStringLiteral("1")},
         QStringLiteral("La declaración jurada no existe.")},
    };
    for (const Caso& c : casos) {
        const Entorno::Corrida r = entorno.correrCli(QStringList{QStringLiteral("informe"), QStringLiteral("resumen"),
                                                                 QStringLiteral("--cuit"), Entorno::kCuit,
                                                                 QStringLiteral("--pdf"), pdf("no.pdf")} +
                                                     c.clave);
        EXPECT_EQ(r.codigo, 1) << c.que << ": " << r.todo().toStdString();
        EXPECT_EQ(r.errores.trimmed(), c.error) << c.que;
    }
    // Both rows name the same PDF, so one check after the loop shows that neither refusal wrote
    // it.
    EXPECT_FALSE(QFile::exists(pdf("no.pdf")));
}

TEST_F(CliInforme, RechazosYErroresDelMotorDicenPorQueConSuCodigoDeSalida) {
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(pdf("existe.pdf")).open(QIODevice::WriteOnly);
    // The padron sheet needs this template, which makes the "missing template" row fail. The "bad
    // operator CUIT" row also asks for padron but must end with 2, so its argument has to be
    // rejected before the template matters.
    QFile::remove(entorno.ruta(QStringLiteral("padoperd.rpt")));
    struct Caso {
        const char* que;
        QStringList argumentos;
        // 1 stands for a request that was understood but refused, 2 for a command line that is
        // wrong in itself.
        int codigo;
        QString error;
    };
    const QString cuit = Entorno::kCuit;
    const QList<Caso> casos{
        {"existing output file",
         {QStringLiteral("agente"), QStringLiteral("--cuit"), cuit, QStringLiteral("--pdf"), pdf("existe.pdf")},
         1,
         QStringLiteral("El nombre especificado para la impresión a archivo ya existe. Debe eliminar el archivo e "
                        "imprimir otra vez o especificar otro diferente.")},
        {"missing template",
         {QStringLiteral("padron"), QStringLiteral("--cuit"), cuit, QStringLiteral("--operador"),
          QStringLiteral("20222333444"), QStringLiteral("--pdf"), pdf("a.pdf")},
         1,
         QStringLiteral("Ha especificado un informe que no existe.")},
        {"operator not declared",
         QStringList{QStringLiteral("operador"), QStringLiteral("--cuit"), cuit, QStringLiteral("--operador"),
                     QStringLiteral("23999888777"), QStringLiteral("--pdf"), pdf("b.pdf")} +
             kDeclaracion,
         1, QStringLiteral("El operador 23-99988877-7 no figura en la declaración jurada.")},
        {"no such sheet", {QStringLiteral("multa")}, 2, QString()},
        {"missing --pdf", {QStringLiteral("agente"), QStringLiteral("--cuit"), cuit}, 2, QString()},
        {"bad operator CUIT",
         {QStringLiteral("padron"), QStringLiteral("--cuit"), cuit, QStringLiteral("--operador"), QStringLiteral("123"),
          QStringLiteral("--pdf"), pdf("c.pdf")},
         2,
         QString()}};
    for (const Caso& c : casos) {
        const Entorno::Corrida r = entorno.correrCli(QStringList{QStringLiteral("informe")} + c.argumentos);
        EXPECT_EQ(r.codigo, c.codigo) << c.que << ": " << r.todo().toStdString();
        // An empty error means that just the exit code is compared, as in the rows that end with
        // 2.
        if (!c.error.isEmpty()) {
            EXPECT_EQ(r.errores.trimmed(), c.error) << c.que;
        }
    }
    // The file was created empty, so any PDF content written to it would show as a size above 0.
    EXPECT_EQ(QFile(pdf("existe.pdf")).size(), 0) << "the existing file is left as it was";
    EXPECT_FALSE(QFile::exists(pdf("a.pdf")));
}

// A sheet that does not fit where it is written says so, and leaves no part of itself there.
TEST_F(CliInforme, DiscoLlenoDa20529SinDejarMedioArchivo) {
    const QString carpeta = QDir(entorno.anfitrion()).filePath(QStringLiteral("llena"));
    // 16 * 1024 is 16384 bytes, which the test relies on being too little for the agent sheet. If
    // that sheet ever became smaller than this, the run would succeed and the test would fail.
    const Montaje chico = Montaje::chico(carpeta, 16 * 1024);
    if (!chico.listo())
        GTEST_SKIP() << Montaje::razonSinMontaje();
    const QString hoja = QDir(carpeta).filePath(QStringLiteral("agente.pdf"));
    const Entorno::Corrida r =
        entorno.correrCli({QStringLiteral("informe"), QStringLiteral("agente"), QStringLiteral("--cuit"),
                           Entorno::kCuit, QStringLiteral("--pdf"), hoja});
    EXPECT_EQ(r.codigo, 1) << r.todo().toStdString();
    EXPECT_EQ(r.errores.trimmed(), QStringLiteral("Cuando se imprime a archivo o al ordenar, el programa requiere "
                                                  "más espacio libre en disco."));
    // Hidden files are listed as well, so a temporary file left under a dotted name would also be
    // caught.
    EXPECT_TRUE(QDir(carpeta).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << QDir(carpeta).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
}

// The example files the import screen saves: for every record type and kind, two records that pass
// the import's own checks on a demo installation and load.
#include "apoyo/DeclaracionDatos.h"
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"
#include "import/Ejemplo.h"
#include "import/Importador.h"
#include "import/MapeoColumnas.h"
#include "import/Planilla.h"
#include "import/TipoRegistro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kOperador = QStringLiteral("20111111112"); // the declared operator of sellers, buyers and goods

struct ClaseEjemplo {
    const char* prueba;
    Ejemplo::Clase clase;
    const char* delimitador;
    const char* extension;
};

const ClaseEjemplo kClases[] = {
    {"ancho fijo", Ejemplo::Clase::AnchoFijo, "", "txt"},
    {"delimitado por punto y coma", Ejemplo::Clase::Delimitado, ";", "txt"},
    {"delimitado por coma", Ejemplo::Clase::Delimitado, ",", "txt"},
    {"planilla de cálculo", Ejemplo::Clase::Planilla, "", "xlsx"},
    {"planilla CSV", Ejemplo::Clase::Planilla, "", "csv"},
};

// The rows of a book as the second reader (Debian's python3-openpyxl) sees them: the heading, then
// each row as a delimited line of the regional forms, which the text import reads.
QStringList filasDelLibro(const QString& ruta) {
    const QString guion = QStringLiteral(R"(
import sys, openpyxl
def texto(v):
    if v is None:
        return ""
    if isinstance(v, float):
        return repr(v).replace(".", ",")
    return str(v)
for fila in openpyxl.load_workbook(sys.argv[1]).active.iter_rows(values_only=True):
    print("".join(texto(v) + ";" for v in fila))
)");
    QByteArray salida;
    if (DeclaracionDatos::ejecutar(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), guion, ruta}, &salida) !=
        0)
        return {QStringLiteral("error: ") + QString::fromUtf8(salida)};
    return QString::fromUtf8(salida).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class InstalacionNueva : public ::testing::Test {
protected:
    void SetUp() override {
        entorno.iniciar(sesion);
        contexto.cuitAgente = sesion.cuitAgente;
        contexto.declaracion = ClaveDDJJ{sesion.cuitAgente, TipoDDJJ::Original, 0, 2026, 11};
        contexto.cuitOperador = kOperador;
    }
    void TearDown() override { sesion.cerrarTodo(); }

    Entorno entorno;
    Sesion sesion;
    ContextoImportacion contexto;
    QTemporaryDir dir;
};

class EjemploDeImportacion : public InstalacionNueva, public ::testing::WithParamInterface<ClaseEjemplo> {
protected:
    // The example verified as a user would import it: a CSV through the spreadsheet import, its
    // headings proposing every column; a book as the second reader sees it, through the delimited
    // text import; a text file as it is.
    static ResultadoVerificacion leerDeVuelta(Importador& imp, const QString& ruta, Ejemplo::Clase clase,
                                              const QString& delimitador) {
        if (QFileInfo(ruta).suffix() == QLatin1String("csv")) {
            std::vector<FilaPlanilla> primeras;
            QString error;
            EXPECT_TRUE(Planilla::primeras(ruta, QString(), 1, primeras, &error)) << error.toStdString();
            MapeoColumnas mapeo;
            mapeo.columnas = Mapeo::porEncabezados(imp.diseno(), Planilla::celdasDe(primeras, 1));
            EXPECT_EQ(Mapeo::faltantes(imp.diseno(), mapeo.columnas), QString());
            return imp.verificarPlanilla(ruta, mapeo);
        }
        if (clase != Ejemplo::Clase::Planilla)
            return imp.verificar(ruta, delimitador);
        QStringList filas = filasDelLibro(ruta);
        QStringList conceptos;
        for (const FilaDiseno& f : imp.diseno())
            conceptos << f.concepto + QLatin1Char(';');
        EXPECT_EQ(filas.value(0), conceptos.join(QString())) << "a heading row of the layout's concepts";
        filas.removeFirst();
        const QString texto = ruta + QStringLiteral(".txt");
        QFile f(texto);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(filas.join(QStringLiteral("\r\n")).toUtf8());
        f.close();
        return imp.verificar(texto, QStringLiteral(";"));
    }
};

} // namespace

// On a new installation the operators' example comes first; the activities and stalls then name
// its operators. A second round, over what the first loaded, passes as well.
TEST_P(EjemploDeImportacion, CadaTipoDeRegistroSeImportaSinErrores) {
    const ClaseEjemplo& k = GetParam();
    const QString delimitador = QString::fromUtf8(k.delimitador);
    const int tipos[] = {TipoRegistro::Operadores, TipoRegistro::Actividades, TipoRegistro::Puestos,
                         TipoRegistro::Vendedores, TipoRegistro::Compradores, TipoRegistro::Mercaderias};
    for (int vuelta = 1; vuelta <= 2; ++vuelta)
        for (int tipo : tipos) {
            SCOPED_TRACE(QStringLiteral("tipo %1, vuelta %2").arg(tipo).arg(vuelta).toStdString());
            Importador imp(sesion.declaraciones, tipo, contexto);
            const QString ruta =
                QDir(dir.path())
                    .filePath(QStringLiteral("%1-%2.%3").arg(tipo).arg(vuelta).arg(QString::fromUtf8(k.extension)));
            const std::vector<QStringList> registros = Ejemplo::registros(sesion.declaraciones, tipo, contexto);
            EXPECT_EQ(registros.size(), 2u);
            QString error;
            if (!Ejemplo::escribir(ruta, k.clase, imp.diseno(), imp.longitudRegistro(), registros, delimitador, false,
                                   &error)) {
                ADD_FAILURE() << error.toStdString();
                continue;
            }
            const ResultadoVerificacion r = leerDeVuelta(imp, ruta, k.clase, delimitador);
            EXPECT_TRUE(r.exitosa()) << r.informe.toStdString() << r.aviso.toStdString();
            EXPECT_EQ(r.lineas, 2);
            if (r.exitosa()) {
                EXPECT_TRUE(imp.cargar(&error)) << error.toStdString();
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Clases, EjemploDeImportacion, ::testing::ValuesIn(kClases), NombrePorDescripcion());

// A delimiter that occurs in the example's values cannot make a file the import reads back.
TEST(EjemploDeImportacionTexto, UnDelimitadorQueApareceEnLosDatosSeRechaza) {
    std::vector<FilaDiseno> diseno(2);
    diseno[0].formato = diseno[1].formato = QStringLiteral("String");
    QString error;
    EXPECT_TRUE(Ejemplo::texto(diseno, 0, {{QStringLiteral("NAVE 1"), QStringLiteral("7 B")}},
                               Ejemplo::Clase::Delimitado, QStringLiteral(" "), &error)
                    .isEmpty());
    EXPECT_EQ(error, QStringLiteral("El delimitador « » aparece en los datos del ejemplo (NAVE 1): elija otro."));
}

namespace {
// The lines of a page's example of that kind.
QStringList ejemploDeLaAyuda(int tema, const char* clase) {
    QFile f(QStringLiteral(TOLVANES_FUENTES "/help/tema%1.html").arg(tema));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString pagina = QString::fromUtf8(f.readAll());
    const QString apertura = QStringLiteral("<pre class=\"%1\">").arg(QLatin1String(clase));
    const qsizetype desde = pagina.indexOf(apertura);
    if (desde < 0)
        return {};
    const qsizetype inicio = desde + apertura.size();
    return pagina.mid(inicio, pagina.indexOf(QStringLiteral("</pre>"), inicio) - inicio).split(QLatin1Char('\n'));
}
} // namespace

// Each help page of an import shows its layout with an example of both kinds, which the import
// reads on a new installation (the register's examples after the operators' one is loaded).
TEST_F(InstalacionNueva, LosEjemplosDeLaAyudaSeImportan) {
    const struct {
        int tipo;
        int tema;
    } paginas[] = {{1, 39}, {2, 43}, {3, 44}, {4, 40}, {5, 41}, {6, 42}};
    for (const auto& p : paginas) {
        SCOPED_TRACE(QStringLiteral("tema%1").arg(p.tema).toStdString());
        Importador imp(sesion.declaraciones, p.tipo, contexto);
        for (const auto& [clase, delimitador] : {std::pair{"ancho-fijo", ""}, std::pair{"delimitado", ";"}}) {
            const QStringList lineas = ejemploDeLaAyuda(p.tema, clase);
            EXPECT_EQ(lineas.size(), 2) << clase;
            const QString ruta = QDir(dir.path()).filePath(QStringLiteral("tema%1-%2.txt").arg(p.tema).arg(clase));
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(lineas.join(QStringLiteral("\r\n")).toUtf8());
            f.close();
            const ResultadoVerificacion r = imp.verificar(ruta, QString::fromUtf8(delimitador));
            EXPECT_TRUE(r.exitosa()) << clase << "\n" << r.informe.toStdString() << r.aviso.toStdString();
        }
        QString error;
        EXPECT_TRUE(imp.cargar(&error)) << error.toStdString();
    }
}

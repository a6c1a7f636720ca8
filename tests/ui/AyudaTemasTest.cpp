// F1 opens the help page of the topic a screen or a control carries: every topic a screen uses,
// read from the screens themselves, must have its page among the help pages, listed in the contents.
#include "agent/Act_Domicilio.h"
#include "agent/frmActividades.h"
#include "agent/frmDatosAI.h"
#include "agent/frmIntegrantes.h"
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"
#include "apoyo/Pantallas.h"
#include "db/Recordset.h"
#include "declarations/frmDatosCompradores.h"
#include "declarations/frmDatosCompradoresCF.h"
#include "declarations/frmDatosMercaderias.h"
#include "declarations/frmDatosOperadores.h"
#include "declarations/frmDatosVendedores.h"
#include "declarations/frmListaDDJJ.h"
#include "fines/FrmOpPresIntMul.h"
#include "fines/frmLiqMulta.h"
#include "forms/frmBuscar.h"
#include "import/frmImportacionS.h"
#include "operators/frmPadronOperadores.h"
#include "operators/frmPadronOperadoresUbicacionPuesto.h"
#include "output/frmLiqDDJJ.h"

#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace {

const QString kOperador = QStringLiteral("27123456780");
const QString kMiembro = QStringLiteral("20123456786");

// The topics of a screen as it stands: its own and those of every control on it, shown or not.
void recoger(const QWidget& pantalla, std::set<int>& temas) {
    QList<const QWidget*> todos{&pantalla};
    for (const QWidget* w : pantalla.findChildren<QWidget*>())
        todos << w;
    for (const QWidget* w : todos)
        if (const int tema = w->property("HelpContextID").toInt(); tema > 0)
            temas.insert(tema);
}

std::set<int> temasDe(const QWidget& pantalla) {
    std::set<int> temas;
    recoger(pantalla, temas);
    return temas;
}

std::unique_ptr<Recordset> tabla(Sesion& s, const char* nombre) {
    return s.declaraciones.AbrirRecordset(QStringLiteral("SELECT * FROM %1").arg(QString::fromUtf8(nombre)));
}

std::set<int> importacion(Sesion& s, int tipoRegistro) {
    frmImportacionS f(s, tipoRegistro, kOperador);
    return temasDe(f);
}

struct CasoAyuda {
    const char* prueba;
    std::function<std::set<int>(Sesion&)> temas;
};

void PrintTo(const CasoAyuda& caso, std::ostream* os) { *os << caso.prueba; }

const CasoAyuda kPantallas[] = {
    {"pantalla del agente en cada solapa",
     [](Sesion& s) {
         frmDatosAI f(s, new frmPadronOperadores(s));
         f.show();
         // The screen's topic follows the tab on view.
         std::set<int> temas;
         for (int i = 0; i < f.SSDatos()->count(); ++i) {
             f.SSDatos()->setCurrentIndex(i);
             procesarEventos();
             recoger(f, temas);
         }
         return temas;
     }},
    {"actividades del agente",
     [](Sesion& s) {
         frmActividades f(s, s.cuitAgente, QStringLiteral("AGENTE"), QStringLiteral("DatosFormales_Naiib_Sec"));
         return temasDe(f);
     }},
    {"actividades de un operador",
     [](Sesion& s) {
         frmActividades f(s, kOperador, QStringLiteral("OPERADOR"), QStringLiteral("DatosOperadores_Naiib_Sec"));
         return temasDe(f);
     }},
    {"ubicación del puesto",
     [](Sesion& s) {
         frmPadronOperadoresUbicacionPuesto f(s, kOperador, QStringLiteral("OPERADOR"));
         return temasDe(f);
     }},
    {"integrantes",
     [](Sesion& s) {
         frmIntegrantes f(s);
         return temasDe(f);
     }},
    {"domicilio fiscal",
     [](Sesion& s) {
         Act_Domicilio f(s, 1, s.cuitAgente);
         return temasDe(f);
     }},
    {"domicilio del mercado",
     [](Sesion& s) {
         Act_Domicilio f(s, 2, s.cuitAgente);
         return temasDe(f);
     }},
    {"domicilio de un integrante",
     [](Sesion& s) {
         Act_Domicilio f(s, 3, kMiembro);
         return temasDe(f);
     }},
    {"búsqueda de operadores",
     [](Sesion& s) {
         auto rs = tabla(s, "PadronOperadores");
         frmBuscar f(*rs, QStringLiteral("PadronOperadores"));
         return temasDe(f);
     }},
    {"búsqueda de vendedores",
     [](Sesion& s) {
         auto rs = tabla(s, "DatosVendedores");
         frmBuscar f(*rs, QStringLiteral("DatosVendedores"));
         return temasDe(f);
     }},
    {"vendedores de un operador",
     [](Sesion& s) {
         frmDatosVendedores f(s, kOperador, QStringLiteral("OPERADOR"));
         return temasDe(f);
     }},
    {"compradores de un operador",
     [](Sesion& s) {
         frmDatosCompradores f(s, kOperador, QStringLiteral("OPERADOR"));
         return temasDe(f);
     }},
    {"ventas a consumidores finales",
     [](Sesion& s) {
         frmDatosCompradoresCF f(s, kOperador, QStringLiteral("OPERADOR"), 0);
         return temasDe(f);
     }},
    {"mercaderías de un operador",
     [](Sesion& s) {
         frmDatosMercaderias f(s, kOperador, QStringLiteral("OPERADOR"));
         return temasDe(f);
     }},
    {"importación del padrón de operadores", [](Sesion& s) { return importacion(s, 1); }},
    {"importación de vendedores", [](Sesion& s) { return importacion(s, 4); }},
    {"importación de compradores", [](Sesion& s) { return importacion(s, 5); }},
    {"importación de mercaderías", [](Sesion& s) { return importacion(s, 6); }},
    {"lista de declaraciones",
     [](Sesion& s) {
         frmListaDDJJ f(s);
         return temasDe(f);
     }},
    {"operadores de la declaración",
     [](Sesion& s) {
         frmDatosOperadores f(s);
         return temasDe(f);
     }},
    {"generación de la declaración",
     [](Sesion& s) {
         frmLiqDDJJ f(s);
         return temasDe(f);
     }},
    {"multas",
     [](Sesion& s) {
         frmLiqMulta f(s, QStringLiteral("Multas"), true);
         return temasDe(f);
     }},
    {"generación de la declaración de una multa",
     [](Sesion& s) {
         FrmOpPresIntMul f(s, 1);
         return temasDe(f);
     }},
};

class TemasDeAyuda : public ::testing::TestWithParam<CasoAyuda> {
protected:
    void SetUp() override {
        entorno.iniciar(sesion);
        sesion.declaracion = DeclaracionActual{sesion.cuitAgente, 1, 0, 2026, 11};
    }
    void TearDown() override { sesion.cerrarTodo(); }

    static QString carpetaAyuda() { return QStringLiteral(TOLVANES_FUENTES "/help"); }
    static QString contenido() {
        QFile f(QDir(carpetaAyuda()).filePath(QStringLiteral("index.html")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    Entorno entorno;
    Sesion sesion;
    MensajesDePrueba mensajes;
};

TEST_P(TemasDeAyuda, CadaTemaDeLaPantallaTieneSuPaginaEnElContenido) {
    const std::set<int> temas = GetParam().temas(sesion);
    ASSERT_FALSE(temas.empty()) << "the screen carries no help topic";
    const QString indice = contenido();
    for (int tema : temas) {
        const QString pagina = QStringLiteral("tema%1.html").arg(tema);
        EXPECT_TRUE(QFile::exists(QDir(carpetaAyuda()).filePath(pagina)))
            << "missing help page " << pagina.toStdString();
        EXPECT_TRUE(indice.contains(QStringLiteral("href=\"%1\"").arg(pagina)))
            << pagina.toStdString() << " is not in the contents";
    }
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pantallas, TemasDeAyuda, ::testing::ValuesIn(kPantallas), NombrePorDescripcion());

} // namespace

// F1 opens the help page of the topic a screen or a control carries: every topic a screen uses,
// read from the screens themselves, must have its page among the help pages, listed in the contents.
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"
#include "apoyo/Pantallas.h"
#include "apoyo/TodasLasPantallas.h"
#include "db/Sesion.h"

#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <set>

namespace {

// The topics of a screen as it stands: its own and those of every control on it, shown or not.
void recoger(const QWidget& pantalla, std::set<int>& temas) {
    QList<const QWidget*> todos{&pantalla};
    for (const QWidget* w : pantalla.findChildren<QWidget*>())
        todos << w;
    for (const QWidget* w : todos)
        if (const int tema = w->property("HelpContextID").toInt(); tema > 0)
            temas.insert(tema);
}

// A screen's topic follows the tab on view: every tab is visited.
std::set<int> temasDe(QWidget& pantalla) {
    pantalla.show();
    procesarEventos();
    std::set<int> temas;
    recoger(pantalla, temas);
    for (QTabWidget* solapas : pantalla.findChildren<QTabWidget*>())
        for (int i = 0; i < solapas->count(); ++i) {
            solapas->setCurrentIndex(i);
            procesarEventos();
            recoger(pantalla, temas);
        }
    return temas;
}

std::vector<PantallaDelPrograma> conAyuda() {
    std::vector<PantallaDelPrograma> pantallas;
    for (const PantallaDelPrograma& p : todasLasPantallas())
        if (p.conAyuda)
            pantallas.push_back(p);
    return pantallas;
}

class TemasDeAyuda : public ::testing::TestWithParam<PantallaDelPrograma> {
protected:
    void SetUp() override { entorno.iniciar(sesion); }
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
    const std::set<int> temas = temasDe(*GetParam().abrir(sesion));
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

INSTANTIATE_TEST_SUITE_P(Pantallas, TemasDeAyuda, ::testing::ValuesIn(conAyuda()), NombrePorDescripcion());

} // namespace

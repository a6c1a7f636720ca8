#include "apoyo/Pantallas.h"
#include "app/Anfitrion.h"
#include "db/ConexionBD.h"
#include "lanzador/frmLanzador.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Records what the launcher starts instead of starting it.
struct Arranques {
    bool responder = true;
    QList<QPair<QString, QStringList>> pedidos;
    frmLanzador::Arranque funcion() {
        return [this](const QString& programa, const QStringList& argumentos) {
            pedidos.append({programa, argumentos});
            return responder;
        };
    }
};

// The host's database with the demo agent and the others given (name, CUIT as the host writes it).
void crearAnfitrion(const QString& carpeta, const QList<QPair<QString, QString>>& otros) {
    Anfitrion::crearDemo(carpeta);
    ConexionBD db;
    ASSERT_EQ(db.Abrir(QDir(carpeta).filePath(QStringLiteral("vexo.mdb")), QStringLiteral("korb"), {}), 0);
    int numero = 2000;
    for (const auto& [nombre, cuit] : otros)
        db.EjecutarSQL(
            QStringLiteral("INSERT INTO contribs (nContrib, cuit, descrip, tipoPersona) VALUES (?, ?, ?, 2)"),
            {++numero, cuit, nombre});
    db.Cerrar();
}

QString programaConstruido() { return QDir(QStringLiteral(TOLVANES_BIN)).filePath(QStringLiteral("tolvanes")); }

} // namespace

TEST(Lanzador, ListaLosAgentesDelAnfitrionEIniciaUnaVezElElegidoConSuLineaDeComandos) {
    QTemporaryDir anfitrion;
    // A blank the host keeps in its command line reaches the program.
    crearAnfitrion(anfitrion.path(), {{QStringLiteral("FERIA NORTE S.R.L."), QStringLiteral("30-65432109-8")},
                                      {QStringLiteral("ABASTO DEL SUR S.A."), QStringLiteral(" 30-70999888-7")}});
    // The ways a user chooses the row; a start that fails leaves the list on screen.
    struct Caso {
        const char* nombre;
        std::function<void(frmLanzador*, QTreeWidget*)> elegir;
        bool arranca = true;
    };
    const QList<Caso> casos = {
        {"el boton Iniciar",
         [](frmLanzador* f, QTreeWidget*) { control<QPushButton>(f, QStringLiteral("cmdIniciar"))->click(); }},
        {"Enter en la lista", [](frmLanzador*, QTreeWidget* lista) { QTest::keyClick(lista, Qt::Key_Return); }},
        {"Enter en la lista sin que el programa arranque",
         [](frmLanzador*, QTreeWidget* lista) { QTest::keyClick(lista, Qt::Key_Return); }, false},
        {"doble clic en la fila",
         [](frmLanzador*, QTreeWidget* lista) {
             const QRect fila = lista->visualItemRect(lista->topLevelItem(0));
             QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, fila.center());
             QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, fila.center());
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        MensajesDePrueba mensajes;
        Arranques arranques;
        arranques.responder = caso.arranca;
        QStringList filas;
        AlAbrirse<frmLanzador> guion([&](frmLanzador* f) {
            auto* lista = control<QTreeWidget>(f, QStringLiteral("lstAgentes"));
            for (int i = 0; i < lista->topLevelItemCount(); ++i)
                filas << lista->topLevelItem(i)->text(0) + QStringLiteral(" | ") + lista->topLevelItem(i)->text(1);
            capturar(f, QStringLiteral("lanzador"));
            lista->setFocus();
            lista->setCurrentItem(lista->topLevelItem(0));
            caso.elegir(f, lista);
        });
        EXPECT_EQ(frmLanzador::Ejecutar(anfitrion.path(), arranques.funcion()), 0);
        EXPECT_EQ(guion.abierta, 1);
        EXPECT_EQ(filas, (QStringList{QStringLiteral("ABASTO DEL SUR S.A. |  30-70999888-7"),
                                      QStringLiteral("FERIA NORTE S.R.L. | 30-65432109-8"),
                                      QStringLiteral("MERCADO CONCENTRADOR DE VALDELUNA S.A. | 30-71234567-1")}));
        ASSERT_EQ(arranques.pedidos.size(), 1);
        EXPECT_EQ(arranques.pedidos[0].first, programaConstruido());
        EXPECT_EQ(arranques.pedidos[0].second, QStringList{QStringLiteral(" 30-70999888-7")});
        const QStringList avisos =
            caso.arranca ? QStringList()
                         : QStringList{QStringLiteral("No se pudo iniciar el sistema (%1).").arg(programaConstruido())};
        EXPECT_EQ(mensajes.textos(), avisos);
    }
}

TEST(Lanzador, ConUnSoloAgenteIniciaElProgramaSinPreguntar) {
    QTemporaryDir anfitrion;
    crearAnfitrion(anfitrion.path(), {});
    struct Caso {
        bool arranca;
        int salida;
        QStringList mensajes;
    };
    const QList<Caso> casos = {
        {true, 0, {}},
        {false, 1, {QStringLiteral("No se pudo iniciar el sistema (%1).").arg(programaConstruido())}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.arranca ? "el programa arranca" : "el programa no arranca");
        MensajesDePrueba mensajes;
        Arranques arranques;
        arranques.responder = caso.arranca;
        AlAbrirse<frmLanzador> guion([](frmLanzador*) {});
        EXPECT_EQ(frmLanzador::Ejecutar(anfitrion.path(), arranques.funcion()), caso.salida);
        EXPECT_EQ(guion.abierta, 0) << "no list to choose from";
        ASSERT_EQ(arranques.pedidos.size(), 1);
        EXPECT_EQ(arranques.pedidos[0].first, programaConstruido());
        EXPECT_EQ(arranques.pedidos[0].second, QStringList{QStringLiteral("30-71234567-1")});
        EXPECT_EQ(mensajes.textos(), caso.mensajes);
    }
}

TEST(Lanzador, SinBaseDelAnfitrionDiceComoCrearlaYNoDejaNada) {
    QTemporaryDir anfitrion;
    MensajesDePrueba mensajes;
    Arranques arranques;
    EXPECT_EQ(frmLanzador::Ejecutar(anfitrion.path(), arranques.funcion()), 1);
    EXPECT_TRUE(arranques.pedidos.isEmpty());
    ASSERT_EQ(mensajes.textos().size(), 1);
    EXPECT_TRUE(mensajes.textos().first().contains(QStringLiteral("tolvanes-cli crear-anfitrion")))
        << mensajes.textos().first().toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(anfitrion.path()).filePath(QStringLiteral("vexo.mdb"))));
}

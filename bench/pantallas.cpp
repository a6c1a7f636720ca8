// Opens, without a display, the declaration's operators screen and (when given an operator) the
// sellers screen of that operator on an installation prepared by bench/pantallas.sh; prints the
// time of each opening and of moving to the last row and back, and the peak memory.
#include "Banco.h"
#include "db/Sesion.h"
#include "declarations/frmDatosOperadores.h"
#include "declarations/frmDatosVendedores.h"
#include "forms/GrillaDatos.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

namespace {

// Moves the grid of a shown screen to its last row and back to the first, as the keys would.
void recorrer(QWidget* pantalla, const char* nombre) {
    auto* grilla = pantalla->findChild<GrillaDatos*>(QStringLiteral("grdDatos"));
    if (!grilla)
        return;
    const int filas = grilla->model()->rowCount();
    std::printf("%s: %d filas\n", nombre, filas);
    std::printf("  a la última fila: %.3f s\n",
                Banco::medir([&] { grilla->setCurrentIndex(grilla->model()->index(filas - 1, 0)); }));
    std::printf("  de vuelta a la primera: %.3f s\n",
                Banco::medir([&] { grilla->setCurrentIndex(grilla->model()->index(0, 0)); }));
}

// Times a modal screen from its creation until it is on screen, walks its grid and closes it.
template <typename Abrir> void pantalla(const char* nombre, Abrir abrir) {
    QElapsedTimer t;
    t.start();
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isModal()) {
                std::printf("%s abierta: %.3f s\n", nombre, t.nsecsElapsed() / 1e9);
                recorrer(w, nombre);
                Banco::capturar(w);
                w->hide();
                return;
            }
    });
    abrir();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 6) {
        std::fprintf(stderr, "uso: %s CUIT AÑO PERIODO TIPO RECTIFICATIVA [OPERADOR]\n", argv[0]);
        return 2;
    }
    Sesion sesion;
    if (!Banco::iniciar(sesion, QString::fromLocal8Bit(argv[1])))
        return 1;
    const ClaveDDJJ dj{sesion.cuitAgente, tipoDDJJ(std::atoi(argv[4])), std::atoi(argv[5]), std::atoi(argv[2]),
                       std::atoi(argv[3])};
    pantalla("Operadores de la declaración", [&] { frmDatosOperadores::Ejecutar(sesion, dj); });
    if (argc > 6)
        pantalla("Vendedores del operador", [&] {
            frmDatosVendedores::Inicializo(sesion, dj, QString::fromLocal8Bit(argv[6]), QStringLiteral("OPERADOR"));
        });
    std::printf("memoria máxima: %ld KB\n", Banco::memoriaMaxima());
    sesion.cerrarTodo();
    return 0;
}

// Times, without a display, the agent screen's checklist of the period due and the filing calendar
// on an installation prepared by bench/todo.sh: the checklist read the first time (after start-up),
// the checklist read again and painted on the agent screen, and the calendar screen opened on its
// year. Prints one line per operation, "name seconds", then the peak memory.
#include "Banco.h"
#include "agent/frmDatosAI.h"
#include "common/Reloj.h"
#include "db/Sesion.h"
#include "declarations/ListaDeControl.h"
#include "declarations/frmCalendario.h"
#include "operators/frmPadronOperadores.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "uso: %s CUIT AAAA-MM-DD\n", argv[0]);
        return 2;
    }
    Sesion sesion;
    if (!Banco::iniciar(sesion, QString::fromLocal8Bit(argv[1])))
        return 1;
    Reloj::fijar(QDateTime(QDate::fromString(QString::fromLocal8Bit(argv[2]), Qt::ISODate), QTime(10, 0)));

    ListaDeControl::Lista lista;
    std::printf("lista_calculo %.4f\n", Banco::medir([&] { lista = ListaDeControl::calcular(sesion); }));
    std::fprintf(stderr, "%s; %s\n", qPrintable(lista.titulo), qPrintable(lista.plazo));
    {
        frmDatosAI agente(sesion, new frmPadronOperadores(sesion));
        agente.resize(1024, 640);
        agente.show();
        QCoreApplication::processEvents();
        if (!agente.datosCompletos()) {
            std::fprintf(stderr, "los datos del agente no están completos: la lista no se muestra\n");
            return 1;
        }
        std::printf("lista_pantalla %.4f\n", Banco::medir([&] {
                        agente.refrescarListaDeControl();
                        agente.repaint();
                    }));
        Banco::capturar(&agente);
    }
    {
        std::unique_ptr<frmCalendario> calendario;
        std::printf("calendario_pantalla %.4f\n", Banco::medir([&] {
                        calendario = std::make_unique<frmCalendario>(sesion, lista.dj.anio);
                        calendario->show();
                        calendario->repaint();
                    }));
        Banco::capturar(calendario.get());
    }
    std::printf("memoria %ld\n", Banco::memoriaMaxima());
    sesion.cerrarTodo();
    return 0;
}

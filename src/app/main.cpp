#include "MDI.h"
#include "PedidoDeCierre.h"
#include "common/Carpetas.h"
#include "common/Instalacion.h"
#include "db/Sesion.h"
#include "forms/Idioma.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvanes"));
    instalarEspanol(app);
    // Before anything moves the current folder.
    Carpetas::programa();
    Instalacion::soloDelDueno();

    // The host passes the CUIT as the whole command line.
    const QString lineaComando = app.arguments().mid(1).join(QLatin1Char(' '));
    Sesion sesion;
    MDI mdi(sesion);
    // A request to end is answered by the main window's own closing, shutdown included.
    PedidoDeCierre pedido;
    QObject::connect(&pedido, &PedidoDeCierre::pedido, &mdi, &MDI::pedirCierre);
    if (!mdi.cargar(lineaComando))
        return 1;
    mdi.showMaximized();
    return app.exec();
}

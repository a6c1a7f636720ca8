#pragma once

#include <QString>
#include <functional>
#include <vector>

class Sesion;

// The start-up sequence without any window: each step has the caption the splash shows
// while it runs, and answers with the messages to show and whether the program must end.
class Inicio {
public:
    enum class Clase { Error, Aviso, Simple };
    struct Mensaje {
        Clase clase;
        QString texto;
    };
    struct Resultado {
        std::vector<Mensaje> mensajes;
        bool terminar = false;
    };
    struct Paso {
        QString leyenda; // empty: runs without a caption of its own
        std::function<Resultado()> ejecutar;
    };

    explicit Inicio(Sesion& sesion) : m_sesion(sesion) {}

    // The whole sequence in order, from the regional checks to the stored queries.
    std::vector<Paso> pasos(const QString& lineaComando);

    Resultado verificoConfiguracion();
    Resultado mantenimiento();
    Resultado obtenerLineaComando(const QString& linea);
    Resultado cargoContribuyente();
    Resultado comprueboYCreoBase();
    Resultado abroBases();
    Resultado vinculoTablas();
    Resultado creoConsultas();

    static bool protejoBase(const QString& ruta, QString* error);

    static QString mensajeSinLineaComando();
    static QString mensajeOtroUsuario();
    static QString mensajeCarpetaSinEscritura();
    static QString mensajeReferenciaAjena(const QString& ruta);

private:
    // What stopped runs of the program left in its folder.
    static void limpiarRestos();

    Sesion& m_sesion;
};

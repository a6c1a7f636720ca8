#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QWidget;
struct Rechazo;

// Every message box, question and file or folder chooser of the program goes through here,
// so that tests can script the answers and read what the user would have seen.
namespace Mensajes {

enum class Tipo { Error, Advertencia, Aviso, Pregunta, Simple };
// The answer to a question with a way back ("Sí", "No", "Cancelar").
enum class Respuesta { Si, No, Cancelar };

class Presentador {
public:
    virtual ~Presentador() = default;
    // Answers true for "Sí" on a question; other kinds ignore the answer.
    virtual bool mostrar(Tipo tipo, const QString& titulo, const QString& texto, QWidget* padre) = 0;
    // Empty text: the user cancelled.
    virtual QString elegirArchivo(bool guardar, const QString& titulo, const QString& carpeta, const QString& filtro,
                                  QWidget* padre) = 0;
    virtual QString elegirCarpeta(const QString& titulo, const QString& carpeta, QWidget* padre) = 0;
    virtual Respuesta preguntarConVuelta(const QString& titulo, const QString& texto, QWidget* padre) = 0;
    // A notice with a second button besides "Aceptar"; true when that one was pressed.
    virtual bool avisarConAccion(const QString& titulo, const QString& texto, const QString& accion,
                                 QWidget* padre) = 0;
};

// Replaces the real boxes; nullptr restores them.
void instalar(std::unique_ptr<Presentador> presentador);
Presentador& presentador();

// Shows the box and then gives the focus back to the field the message is about.
void MostrarError(const QString& texto, QWidget* foco = nullptr);
void MostrarAdvertencia(const QString& texto, QWidget* foco = nullptr);
void MostrarAviso(const QString& texto, QWidget* foco = nullptr);
bool Preguntar(const QString& pregunta, const QString& titulo = QString());
void MostrarSimple(const QString& texto, const QString& titulo = QString());
// A plain notice that offers one thing to do next ("Abrir carpeta"); true when the user chose it.
bool MostrarConAccion(const QString& texto, const QString& accion, const QString& titulo = QString());
// "Sí", "No" and "Cancelar"; Escape or closing the box is "Cancelar".
Respuesta PreguntarConVuelta(const QString& pregunta, QWidget* padre = nullptr);
// The one way a screen refuses what was typed: the message, then the focus on the control the
// rejection names (looked up under formulario). Answers false, for the checks that return it.
bool MostrarRechazo(QWidget* formulario, const Rechazo& rechazo, Tipo tipo = Tipo::Error,
                    const QString& titulo = QString());
// The status bar text of the main window (or of the form's own status bar when it has one).
void MostrarEstado(QWidget* formulario, const QString& texto);

// A chooser opens at carpeta, or with no carpeta at the folder last chosen in a chooser of the same
// title (the same purpose), else at the user's own folder; a file chooser proposes nombre there.
QString elegirArchivoAbrir(const QString& titulo, const QString& carpeta, const QString& filtro,
                           QWidget* padre = nullptr, const QString& nombre = {});
QString elegirArchivoGuardar(const QString& titulo, const QString& carpeta, const QString& filtro,
                             QWidget* padre = nullptr, const QString& nombre = {});
QString elegirCarpeta(const QString& titulo, const QString& carpeta, QWidget* padre = nullptr);
// A file name made of a text (a report's title): what no file name may hold becomes a dash.
QString nombreDeArchivo(const QString& texto, const QString& extension);

// A recorder for tests: keeps every message and answers from its scripts.
class Grabador : public Presentador {
public:
    struct Registro {
        Tipo tipo;
        QString titulo;
        QString texto;
    };
    std::vector<Registro> registros;
    QList<bool> respuestas; // questions, in order; "No" when it runs out
    QStringList archivos;   // chosen files, in order; cancelled when it runs out
    QStringList carpetas;
    QStringList inicios;                  // where each file or folder chooser opened, with the proposed name
    QList<Respuesta> respuestasConVuelta; // "Cancelar" when it runs out
    QList<bool> acciones;                 // notices with an action, in order; not chosen when it runs out

    bool mostrar(Tipo tipo, const QString& titulo, const QString& texto, QWidget* padre) override;
    QString elegirArchivo(bool guardar, const QString& titulo, const QString& carpeta, const QString& filtro,
                          QWidget* padre) override;
    QString elegirCarpeta(const QString& titulo, const QString& carpeta, QWidget* padre) override;
    Respuesta preguntarConVuelta(const QString& titulo, const QString& texto, QWidget* padre) override;
    bool avisarConAccion(const QString& titulo, const QString& texto, const QString& accion, QWidget* padre) override;
    QString ultimo() const { return registros.empty() ? QString() : registros.back().texto; }
};

} // namespace Mensajes

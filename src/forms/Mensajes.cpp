/*
 * Puts one replaceable presenter behind the program's dialogs. The free functions pass their
 * arguments to presentador() and add what holds for whichever presenter is installed: the focus
 * afterwards and the remembered folders. Cajas, the default, opens real Qt dialogs, while Grabador
 * logs the texts and answers from queues filled beforehand. The choosers go through inicio, then
 * the presenter, then recordar, so one choice sets where the next chooser of that title opens.
 * MostrarEstado bypasses the presenter and writes straight to a status bar.
 */
#include "Mensajes.h"

#include "UtilForm.h"
#include "common/Carpetas.h"
#include "common/Rechazo.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>

namespace Mensajes {

namespace {

QString tituloPrograma() { return QStringLiteral("Tolvanes"); }

class Cajas : public Presentador {
public:
    // Only a question returns from inside the switch, with its own two buttons; the other kinds
    // just pick an icon, share the single Aceptar button below and answer true however the box was
    // closed.
    bool mostrar(Tipo tipo, const QString& titulo, const QString& texto, QWidget* padre) override {
        QMessageBox caja(padre ? padre : QApplication::activeWindow());
        caja.setWindowTitle(titulo.isEmpty() ? tituloPrograma() : titulo);
        // Works on a copy, because replace changes the string in place and texto is const.
        caja.setText(QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        switch (tipo) {
        case Tipo::Error:
            caja.setIcon(QMessageBox::Critical);
            break;
        case Tipo::Advertencia:
            caja.setIcon(QMessageBox::Warning);
            break;
        case Tipo::Aviso:
            caja.setIcon(QMessageBox::Information);
            break;
        // The braces are needed: without them the later case label would jump over the initialised
        // button pointers, which does not compile.
        case Tipo::Pregunta: {
            caja.setIcon(QMessageBox::Question);
            QPushButton* si = caja.addButton(QStringLiteral("&Sí"), QMessageBox::YesRole);
            QPushButton* no = caja.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
            // Enter answers No, so a question confirmed by reflex does nothing; anything but a
            // press of Sí comes back as false.
            caja.setDefaultButton(no);
            caja.exec();
            return caja.clickedButton() == si;
        }
        case Tipo::Simple:
            break;
        }
        caja.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
        caja.exec();
        return true;
    }

    QString elegirArchivo(bool guardar, const QString& titulo, const QString& carpeta, const QString& filtro,
                          QWidget* padre) override {
        return guardar ? QFileDialog::getSaveFileName(padre, titulo, carpeta, filtro)
                       : QFileDialog::getOpenFileName(padre, titulo, carpeta, filtro);
    }

    QString elegirCarpeta(const QString& titulo, const QString& carpeta, QWidget* padre) override {
        return QFileDialog::getExistingDirectory(padre, titulo, carpeta);
    }

    // A box with a second button of the caller's choosing; true only when that one was clicked.
    bool avisarConAccion(const QString& titulo, const QString& texto, const QString& accion, QWidget* padre) override {
        QMessageBox caja(padre ? padre : QApplication::activeWindow());
        caja.setWindowTitle(titulo.isEmpty() ? tituloPrograma() : titulo);
        caja.setText(QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        caja.setIcon(QMessageBox::Information);
        QPushButton* hacer = caja.addButton(accion, QMessageBox::ActionRole);
        QPushButton* aceptar = caja.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
        caja.setDefaultButton(aceptar);
        // Has to be named here: the two roles are Action and Accept, neither of which Qt takes for
        // an escape button by itself when there are two, and Escape would then not close the box.
        caja.setEscapeButton(aceptar);
        caja.exec();
        return caja.clickedButton() == hacer;
    }

    // Unlike the plain question, Enter here answers Sí, since there is a separate way out.
    Respuesta preguntarConVuelta(const QString& titulo, const QString& texto, QWidget* padre) override {
        QMessageBox caja(padre ? padre : QApplication::activeWindow());
        caja.setWindowTitle(titulo.isEmpty() ? tituloPrograma() : titulo);
        caja.setText(texto);
        caja.setIcon(QMessageBox::Question);
        QPushButton* si = caja.addButton(QStringLiteral("&Sí"), QMessageBox::YesRole);
        QPushButton* no = caja.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
        QPushButton* cancelar = caja.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
        caja.setDefaultButton(si);
        caja.setEscapeButton(cancelar);
        caja.exec();
        // Cancelar is the fallback, so a box that ends without Sí or No never counts as a
        // decision.
        return caja.clickedButton() == si   ? Respuesta::Si
               : caja.clickedButton() == no ? Respuesta::No
                                            : Respuesta::Cancelar;
    }
};

// Built on first use, so there is a presenter even before instalar is called. It returns the
// owning pointer by reference so that instalar can swap the object it holds.
std::unique_ptr<Presentador>& actual() {
    static std::unique_ptr<Presentador> p = std::make_unique<Cajas>();
    return p;
}

// The box blocks until it is closed, so the field's visibility and enabled state are tested
// afterwards, when they matter for the focus. Without a field the parent is null, and Cajas then
// takes the active window.
void mostrarYEnfocar(Tipo tipo, const QString& texto, QWidget* foco) {
    presentador().mostrar(tipo, QString(), texto, foco ? foco->window() : nullptr);
    if (foco && foco->isVisible() && foco->isEnabled())
        foco->setFocus(Qt::OtherFocusReason);
}

} // namespace

// The assignment destroys the previous presenter, so a reference obtained earlier from
// presentador() must not be used after this call.
void instalar(std::unique_ptr<Presentador> nuevo) { actual() = nuevo ? std::move(nuevo) : std::make_unique<Cajas>(); }

Presentador& presentador() { return *actual(); }

void MostrarError(const QString& texto, QWidget* foco) { mostrarYEnfocar(Tipo::Error, texto, foco); }
void MostrarAdvertencia(const QString& texto, QWidget* foco) { mostrarYEnfocar(Tipo::Advertencia, texto, foco); }
void MostrarAviso(const QString& texto, QWidget* foco) { mostrarYEnfocar(Tipo::Aviso, texto, foco); }

bool Preguntar(const QString& pregunta, const QString& titulo) {
    return presentador().mostrar(Tipo::Pregunta, titulo, pregunta, nullptr);
}

void MostrarSimple(const QString& texto, const QString& titulo) {
    presentador().mostrar(Tipo::Simple, titulo, texto, nullptr);
}

bool MostrarConAccion(const QString& texto, const QString& accion, const QString& titulo) {
    return presentador().avisarConAccion(titulo, texto, accion, nullptr);
}

Respuesta PreguntarConVuelta(const QString& pregunta, QWidget* padre) {
    return presentador().preguntarConVuelta(QString(), pregunta, padre);
}

// The control is searched by object name at any depth under the form. With no name or no form the
// search is skipped and only the message is shown. The result is a constant false, so a check can
// end with "return MostrarRechazo(...)".
bool MostrarRechazo(QWidget* formulario, const Rechazo& rechazo, Tipo tipo, const QString& titulo) {
    QWidget* control =
        rechazo.control.isEmpty() || !formulario ? nullptr : formulario->findChild<QWidget*>(rechazo.control);
    presentador().mostrar(tipo, titulo, rechazo.mensaje, formulario ? formulario->window() : nullptr);
    if (control)
        UtilForm::PonerFoco(control);
    return false;
}

// Climbs from the form through its parents and writes to the first status bar it meets, so an
// inner bar wins over the main window's. At each step the main window test comes first, because
// its statusBar() creates the bar when there is none.
void MostrarEstado(QWidget* formulario, const QString& texto) {
    QWidget* w = formulario;
    while (w) {
        if (auto* ventana = qobject_cast<QMainWindow*>(w)) {
            ventana->statusBar()->showMessage(texto);
            return;
        }
        // Direct children only: a deeper search could pick the bar of some nested form instead of
        // this widget's own.
        if (auto* barra = w->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly)) {
            barra->showMessage(texto);
            return;
        }
        w = w->parentWidget();
    }
    // Reached with a null form or one with no bar among its ancestors. The first main window found
    // takes the text; with none, the text is dropped.
    for (QWidget* tope : QApplication::topLevelWidgets())
        if (auto* ventana = qobject_cast<QMainWindow*>(tope)) {
            ventana->statusBar()->showMessage(texto);
            return;
        }
}

namespace {

// The folders last chosen, by the chooser's title, among the things the program remembers for the user.
QString claveRecordada(const QString& titulo) { return QStringLiteral("Dialogos/") + titulo; }
// QSettings can be neither copied nor moved, so it must be returned as an unnamed temporary, built
// directly in the caller's place.
QSettings recordadas() {
    return QSettings(Carpetas::enPrograma(QStringLiteral("Recientes.ini")), QSettings::IniFormat);
}

// A folder given by the caller is used as it is; only a remembered one is checked, since it may
// have been deleted or unplugged since. With carpeta empty, a remembered folder that is gone and
// nombre "a.pdf", the result is "a.pdf" inside the home folder.
QString inicio(const QString& titulo, const QString& carpeta, const QString& nombre) {
    QString desde = carpeta;
    if (desde.isEmpty()) {
        desde = recordadas().value(claveRecordada(titulo)).toString();
        if (desde.isEmpty() || !QFileInfo(desde).isDir())
            desde = QDir::homePath();
    }
    return nombre.isEmpty() ? desde : QDir(desde).filePath(nombre);
}

// Passes the choice through unchanged and notes its folder on the way; a cancelled chooser leaves
// the earlier memory alone. The file "/x/y/a.pdf" stores "/x/y". The folder "/x/y" must go in with
// esCarpeta true, because absolutePath would take its last part for a file name and store "/x".
QString recordar(const QString& titulo, const QString& elegida, bool esCarpeta) {
    if (!elegida.isEmpty()) {
        QSettings ajustes = recordadas();
        ajustes.setValue(claveRecordada(titulo),
                         esCarpeta ? QDir::cleanPath(elegida) : QFileInfo(elegida).absolutePath());
        ajustes.sync();
    }
    return elegida;
}

} // namespace

QString elegirArchivoAbrir(const QString& titulo, const QString& carpeta, const QString& filtro, QWidget* padre,
                           const QString& nombre) {
    return recordar(titulo, presentador().elegirArchivo(false, titulo, inicio(titulo, carpeta, nombre), filtro, padre),
                    false);
}

QString elegirArchivoGuardar(const QString& titulo, const QString& carpeta, const QString& filtro, QWidget* padre,
                             const QString& nombre) {
    return recordar(titulo, presentador().elegirArchivo(true, titulo, inicio(titulo, carpeta, nombre), filtro, padre),
                    false);
}

// There is no name to propose, and the chosen folder itself is what gets remembered.
QString elegirCarpeta(const QString& titulo, const QString& carpeta, QWidget* padre) {
    return recordar(titulo, presentador().elegirCarpeta(titulo, inicio(titulo, carpeta, {}), padre), true);
}

// The extension comes without its dot. "Ventas: 01/02" with "pdf" gives "Ventas- 01-02.pdf". Tabs
// and line breaks are already dashes when simplified runs, so it only trims and merges spaces.
// Leading dots are dropped, and a text with nothing left, such as "...", becomes "Documento".
QString nombreDeArchivo(const QString& texto, const QString& extension) {
    QString nombre = texto;
    nombre.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]")), QStringLiteral("-"));
    nombre = nombre.simplified();
    while (nombre.startsWith(QLatin1Char('.')))
        nombre.remove(0, 1);
    if (nombre.isEmpty())
        nombre = QStringLiteral("Documento");
    return nombre + QLatin1Char('.') + extension;
}

// Only questions take an answer from the script, so extra notices between them do not shift the
// order.
bool Grabador::mostrar(Tipo tipo, const QString& titulo, const QString& texto, QWidget*) {
    registros.push_back({tipo, titulo, texto});
    if (tipo != Tipo::Pregunta)
        return true;
    return respuestas.isEmpty() ? false : respuestas.takeFirst();
}

// Open and save choosers draw from the same queue, so the script must follow the order in which
// they appear.
QString Grabador::elegirArchivo(bool, const QString&, const QString& carpeta, const QString&, QWidget*) {
    inicios << carpeta;
    return archivos.isEmpty() ? QString() : archivos.takeFirst();
}

// Logged as Simple, with the action's caption left out of the record.
bool Grabador::avisarConAccion(const QString& titulo, const QString& texto, const QString&, QWidget*) {
    registros.push_back({Tipo::Simple, titulo, texto});
    return acciones.isEmpty() ? false : acciones.takeFirst();
}

QString Grabador::elegirCarpeta(const QString&, const QString& carpeta, QWidget*) {
    inicios << carpeta;
    return carpetas.isEmpty() ? QString() : carpetas.takeFirst();
}

// Logged as Pregunta like the plain questions, but answered from a queue of its own.
Respuesta Grabador::preguntarConVuelta(const QString& titulo, const QString& texto, QWidget*) {
    registros.push_back({Tipo::Pregunta, titulo, texto});
    return respuestasConVuelta.isEmpty() ? Respuesta::Cancelar : respuestasConVuelta.takeFirst();
}

} // namespace Mensajes

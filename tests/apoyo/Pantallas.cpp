/*
 * Drives real widgets as a user would, for the screen tests, and records what they show. Messages
 * go to a recorder installed for the life of a MensajesDePrueba. Clicks, typing and pasting go
 * through the widgets themselves, and each ends by running the event loop, so that work they queue
 * is done before the test looks. The button helpers share one idea of visibility, which holds even
 * when the screen itself was not shown.
 */
#include "Pantallas.h"

#include <QDir>
#include <QPixmap>

MensajesDePrueba::MensajesDePrueba() {
    auto g = std::make_unique<Mensajes::Grabador>();
    // Taken before the move, which leaves g null; from then on this is a borrowed pointer, good
    // only while the recorder stays installed.
    m_grabador = g.get();
    Mensajes::instalar(std::move(g));
}

MensajesDePrueba::~MensajesDePrueba() { Mensajes::instalar(nullptr); }

QStringList MensajesDePrueba::textos() const {
    QStringList t;
    for (const auto& r : m_grabador->registros)
        t << r.texto;
    return t;
}

QString capturar(QWidget* w, const QString& nombre) {
    const QString carpeta = QStringLiteral(TOLVANES_BIN "/../capturas");
    QDir().mkpath(carpeta);
    const QString ruta = QDir(carpeta).absoluteFilePath(nombre + QStringLiteral(".png"));
    w->grab().save(ruta);
    return ruta;
}

#include "db/ConexionBD.h"
#include "forms/Tag.h"
#include "forms/UtilForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

QAbstractButton* botonAccion(QWidget* pantalla, const QString& accion) {
    return UtilForm::BotonDeAccion(pantalla, accion);
}

namespace {
bool loVe(QWidget* w, QWidget* pantalla) {
    // Stops below the screen and asks isHidden, not isVisible, which would be false for each
    // control of a screen not yet shown. A button inside a hidden frame counts as hidden too.
    for (QWidget* x = w; x && x != pantalla; x = x->parentWidget())
        if (x->isHidden())
            return false;
    return true;
}
} // namespace

bool pulsarAccion(QWidget* pantalla, const QString& accion) {
    QAbstractButton* b = botonAccion(pantalla, accion);
    // click() ignores a disabled button silently but does press a hidden one, so both cases are
    // refused here.
    if (!b || !loVe(b, pantalla) || !b->isEnabled())
        return false;
    b->click();
    procesarEventos();
    return true;
}

QStringList botonesVisibles(QWidget* pantalla) {
    QStringList nombres;
    for (QAbstractButton* b : UtilForm::BotonesMant(pantalla))
        if (loVe(b, pantalla))
            nombres << b->objectName();
    return nombres;
}

QStringList botonesHabilitados(QWidget* pantalla) {
    QStringList nombres;
    for (QAbstractButton* b : UtilForm::BotonesMant(pantalla))
        if (loVe(b, pantalla) && b->isEnabled())
            nombres << b->objectName();
    return nombres;
}

void escribir(QWidget* campo, const QString& texto) {
    campo->setFocus(Qt::OtherFocusReason);
    // With everything selected, the single Backspace below empties the field.
    if (auto* e = qobject_cast<QLineEdit*>(campo))
        e->selectAll();
    QTest::keyClick(campo, Qt::Key_Backspace);
    // Key by key with its text, so that letters such as "ñ" are typed as a keyboard would.
    for (QChar c : texto) {
        // Key code 0: the event carries just the character, which the field inserts as text.
        QKeyEvent abajo(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(campo, &abajo);
        QKeyEvent arriba(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(campo, &arriba);
    }
    procesarEventos();
}

void escribir(QWidget* pantalla, const QString& nombre, const QString& texto) {
    QWidget* campo = pantalla->findChild<QWidget*>(nombre);
    if (campo)
        escribir(campo, texto);
}

void pegar(QLineEdit* campo, const QString& texto) {
    campo->setFocus(Qt::OtherFocusReason);
    campo->selectAll();
    QApplication::clipboard()->setText(texto);
    campo->paste();
    procesarEventos();
}

void procesarEventos() {
    // Handling one event may queue another, hence more than one round.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

QString mostrarYCapturar(QWidget* pantalla, const QString& nombre) {
    pantalla->show();
    procesarEventos();
    return capturar(pantalla, nombre);
}

BaseDePrueba::BaseDePrueba() : m_dir(std::make_unique<QTemporaryDir>()), m_db(std::make_unique<ConexionBD>()) {
    const QString ruta = m_dir->filePath(QStringLiteral("prueba.mdb"));
    // Leaves a file of zero bytes for Abrir to open.
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.close();
    m_db->Abrir(ruta, QStringLiteral("korb"), {});
}

// Closes the file before the members go: m_db first, then m_dir, which deletes the folder.
BaseDePrueba::~BaseDePrueba() { m_db->Cerrar(); }

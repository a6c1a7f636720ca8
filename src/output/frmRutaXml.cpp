/*
 * Lets the user settle on an existing destination folder and gives it back together with the
 * consent to replace archives found there. The constructor proposes a default folder, fijarCarpeta
 * keeps m_carpeta and the text box in step, and the buttons reach aceptar or the cancelling branch
 * through despachar. The caller has to set m_nombre before the dialog runs, because aceptar looks
 * for earlier archives by that name.
 */
#include "frmRutaXml.h"

#include "Empaquetado.h"
#include "Generacion.h"
#include "db/Sesion.h"
#include "forms/BotoneraMant.h"
#include "forms/Iconos.h"
#include "forms/Mensajes.h"
#include "forms/Tag.h"
#include "forms/UtilForm.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kAtencion = QStringLiteral("ATENCION !!!");

} // namespace

FrmRutaXml::FrmRutaXml(Sesion& sesion, QWidget* padre) : DialogoBotonera(padre), m_sesion(sesion) {
    setObjectName(QStringLiteral("FrmRutaXml"));
    setWindowTitle(QStringLiteral("Seleccione destino"));
    setModal(true);

    auto* contenido = new QWidget(this);
    auto* lblDestino = new QLabel(QStringLiteral("Seleccione el destino del documento:"), contenido);
    lblDestino->setObjectName(QStringLiteral("lblDestino"));
    m_txtRuta = new QLineEdit(contenido);
    m_txtRuta->setObjectName(QStringLiteral("txtRuta"));
    // The folder is chosen, never typed: a typed path could name a folder that is not there. The box
    // looks like the label it is, so nobody types into it in vain.
    m_txtRuta->setReadOnly(true);
    m_txtRuta->setFrame(false);
    m_txtRuta->setBackgroundRole(QPalette::Window);
    {
        QPalette p = m_txtRuta->palette();
        // A line edit paints its background with the Base colour, so that colour is replaced by
        // the window's.
        p.setColor(QPalette::Base, p.color(QPalette::Window));
        m_txtRuta->setPalette(p);
    }
    m_txtRuta->setMinimumWidth(380);
    lblDestino->setBuddy(m_txtRuta);
    auto* cmdExaminar = new QToolButton(contenido);
    cmdExaminar->setObjectName(QStringLiteral("cmdExaminar"));
    cmdExaminar->setIcon(Iconos::deAccion(QStringLiteral("D")));
    cmdExaminar->setIconSize(QSize(20, 20));
    cmdExaminar->setToolTip(QStringLiteral("Elegir otra carpeta"));
    cmdExaminar->setAccessibleName(QStringLiteral("Elegir otra carpeta"));
    connect(cmdExaminar, &QToolButton::clicked, this, &FrmRutaXml::examinar);

    auto* fila = new QHBoxLayout;
    fila->addWidget(m_txtRuta, 1);
    fila->addWidget(cmdExaminar);
    auto* todo = new QVBoxLayout(contenido);
    todo->setContentsMargins(0, 0, 8, 8);
    todo->addWidget(lblDestino);
    todo->addLayout(fila);
    todo->addStretch();
    setContenido(contenido);

    // Pictures only; this chooser applies no state.
    botonera()->setTamanioBotones(QSize(40, 36));
    botonera()->agregar(4, QString(), QStringLiteral(";ACC=O;"), QStringLiteral("Aceptar"));
    botonera()->agregar(5, QString(), QStringLiteral(";ACC=C;"), QStringLiteral("Cancelar"));
    botonera()->prepararBotones(true);
    UtilForm::RegistrarFormulario(this);
    adjustSize();
    UtilForm::UbicarFormulario(this, 2, 2);

    QString error;
    const QString carpeta = Generacion::carpetaPorDefecto(m_sesion.cuitAgente, &error);
    // An empty folder means that no default could be obtained, and error then says why. The dialog
    // still opens with an empty box, and aceptar refuses it until a folder is chosen.
    if (carpeta.isEmpty())
        Mensajes::MostrarAdvertencia(error + QStringLiteral("\rElija otra carpeta de destino."));
    fijarCarpeta(carpeta);
    // The folder shown is the usual answer: Enter accepts it, Escape cancels.
    if (QAbstractButton* aceptar = cmdMant(4))
        aceptar->setFocus();
}

// The path is kept with forward slashes and shown in the platform's form: on Windows
// "C:/datos//salida/" is kept as "C:/datos/salida" and shown as "C:\datos\salida". The tooltip
// repeats the text for paths longer than the box.
void FrmRutaXml::fijarCarpeta(const QString& carpeta) {
    m_carpeta = carpeta.isEmpty() ? QString() : QDir::cleanPath(carpeta);
    m_txtRuta->setText(QDir::toNativeSeparators(m_carpeta));
    m_txtRuta->setToolTip(m_txtRuta->text());
}

void FrmRutaXml::examinar() {
    const QString elegida =
        Mensajes::elegirCarpeta(QStringLiteral("Seleccione el destino del documento"), m_carpeta, this);
    // Cancelling the folder box keeps the folder there was.
    if (!elegida.isEmpty())
        fijarCarpeta(elegida);
}

void FrmRutaXml::cmdMant_Click(int indice) {
    // An index with no button does nothing; otherwise the action comes from the button itself, not
    // from its number.
    if (QAbstractButton* b = cmdMant(indice))
        despachar(accionDe(b), indice);
}

void FrmRutaXml::despachar(Accion accion, int) {
    if (accion == Accion::Aceptar) {
        aceptar();
    } else if (accion == Accion::Cancelar) {
        m_acepto = false;
        done(QDialog::Rejected);
    }
}

// Each refusal returns before accept(), so the dialog stays open for another choice.
void FrmRutaXml::aceptar() {
    // The folder is checked at this moment because it may have been removed since it was proposed
    // or chosen.
    if (m_carpeta.isEmpty() || !QFileInfo(m_carpeta).isDir()) {
        Mensajes::MostrarAviso(QStringLiteral("Seleccione una carpeta de destino existente."), m_txtRuta);
        return;
    }
    // Only an answer given here may delete archives: never one left from an earlier choice.
    m_sobreescribir = false;
    if (Empaquetado::existeSalida(m_carpeta, m_nombre)) {
        // A no leaves both the folder and the dialog as they are, with m_sobreescribir still
        // false.
        if (!Mensajes::Preguntar(Generacion::preguntaSobreescribir(), kAtencion))
            return;
        m_sobreescribir = true;
    }
    // Set only after both checks have passed, so CerroAceptando() can tell an accepted folder from
    // one that was merely on show.
    m_acepto = true;
    accept();
}

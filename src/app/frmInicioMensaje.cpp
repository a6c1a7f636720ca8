/*
 * Builds the welcome dialog from the name and text CMsgIni supplies, and on leaving records the
 * user's wish not to see it again. The exit button, Escape and the window's close all pass through
 * salir, which saves, releases CMsgIni and accepts. The help button leaves the dialog open and
 * emits ayudaPedida for its owner to answer.
 */
#include "frmInicioMensaje.h"

#include "CMsgIni.h"
#include "db/ErrorBD.h"
#include "forms/CursorEspera.h"
#include "forms/Imagenes.h"
#include "forms/Mensajes.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmInicioMensaje::frmInicioMensaje(ConexionBD& referencia, QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("frmInicioMensaje"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    // Created before the widgets because the title and the message come from it. Nothing is caught
    // here, so an exception raised in this constructor goes to the caller.
    m_msg = std::make_unique<CMsgIni>(referencia);
    setWindowTitle(m_msg->NombreAplicativo());

    // The title in dark blue over a grey copy shifted a little right and down.
    auto* titulo = new QWidget(this);
    titulo->setFixedHeight(44);
    // Siblings are stacked in order of creation, so the shadow has to be created first to lie
    // under the front label.
    auto* sombra = new QLabel(m_msg->NombreAplicativo(), titulo);
    auto* frente = new QLabel(m_msg->NombreAplicativo(), titulo);
    sombra->setObjectName(QStringLiteral("lblTituloSombra"));
    frente->setObjectName(QStringLiteral("lblTitulo"));
    for (QLabel* l : {sombra, frente}) {
        QFont f = l->font();
        f.setPointSize(18);
        f.setBold(true);
        l->setFont(f);
        // No layout manages these two labels, so each must be sized by hand, and after the font
        // change, or the larger text would be cut.
        l->adjustSize();
    }
    sombra->setStyleSheet(QStringLiteral("color: #9a9a9a;"));
    frente->setStyleSheet(QStringLiteral("color: #14286e;"));
    sombra->move(2, 1);
    frente->move(0, 0);

    auto* mensaje = new QLabel(m_msg->Mensaje(), this);
    mensaje->setObjectName(QStringLiteral("lblMensaje"));
    mensaje->setWordWrap(true);
    mensaje->setMinimumWidth(520);
    mensaje->setFrameShape(QFrame::StyledPanel);
    mensaje->setMargin(12);
    mensaje->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    m_chkNoMostrar = new QCheckBox(QStringLiteral("No mostrar esta ventana cada vez que inicia el sistema"), this);
    m_chkNoMostrar->setObjectName(QStringLiteral("chkNoMostrar"));
    auto* ayuda = new QPushButton(QStringLiteral("Ver ayuda"), this);
    ayuda->setObjectName(QStringLiteral("cmdAyuda"));
    auto* salir = new QPushButton(QStringLiteral("Salir y ejecutar el sistema"), this);
    salir->setObjectName(QStringLiteral("cmdSalir"));
    salir->setDefault(true);

    auto* botones = new QHBoxLayout;
    botones->addWidget(m_chkNoMostrar);
    botones->addStretch();
    botones->addWidget(ayuda);
    botones->addWidget(salir);
    auto* v = new QVBoxLayout(this);
    v->addWidget(titulo);
    v->addWidget(mensaje, 1);
    v->addLayout(botones);

    connect(ayuda, &QPushButton::clicked, this, [this] {
        CursorEspera espera;
        Q_EMIT ayudaPedida();
    });
    connect(salir, &QPushButton::clicked, this, &frmInicioMensaje::salir);
}

// Defined here, where CMsgIni is a complete type: the header only declares it, and unique_ptr
// cannot destroy an incomplete one.
frmInicioMensaje::~frmInicioMensaje() = default;

void frmInicioMensaje::reject() { salir(); }

void frmInicioMensaje::salir() {
    // m_msg is null after the first pass, so a second call saves nothing and just accepts.
    if (m_msg) {
        try {
            // An unticked box leaves the stored setting as it was. A failed save is reported and
            // the dialog closes all the same.
            if (m_chkNoMostrar->isChecked())
                m_msg->NoMostrarMas();
        } catch (const ErrorBD& e) {
            Mensajes::MostrarError(e.descripcion());
        }
        m_msg.reset();
    }
    accept();
}

/*
 * Runs a screen that lists the rows of a table and lets the user add, change, delete, find and
 * order them. cargar opens the list and binds it to the grid; from then on cmdMant_Click turns a
 * button's ACC code into the state, validation, save, delete and display steps. The grid and the
 * steps share m_rs, whose current row is the one shown in the fields, and m_estado decides whether
 * a move in the grid may refill them. The list has to be open before the steps that save, delete
 * or reorder, because they use m_rs without testing it.
 */
#include "FormMantenimiento.h"

#include "GrillaDatos.h"
#include "Iconos.h"
#include "Mensajes.h"
#include "Tag.h"
#include "UtilForm.h"
#include "forms/frmBuscar.h"
#include "db/ConexionBD.h"
#include "db/ErrorBD.h"
#include "db/Recordset.h"
#include "db/UtilesBD.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

// Members are initialised in the order the class declares them, so m_fraDatos and m_tira must stay
// declared ahead of the layouts built on them.
FormMantenimiento::FormMantenimiento(ConexionBD& db, QWidget* padre)
    : QDialog(padre), m_db(db), m_grilla(new GrillaDatos(this)), m_fraDatos(new QGroupBox(this)),
      m_campos(new QFormLayout(m_fraDatos)), m_tira(new QWidget(this)), m_botones(new QVBoxLayout(m_tira)) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_grilla->setObjectName(QStringLiteral("grdDatos"));
    FijarTag(m_grilla, QStringLiteral(";ENABLED=%0%;"));
    m_fraDatos->setObjectName(QStringLiteral("fraDatos"));
    m_campos->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_campos->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);

    m_tira->setObjectName(QStringLiteral("picMant"));
    m_tira->setFixedWidth(86);
    m_tira->setAutoFillBackground(true);
    QPalette paleta = m_tira->palette();
    paleta.setBrush(QPalette::Window, QBrush(Iconos::tiraMant(QSize(86, 16))));
    m_tira->setPalette(paleta);
    m_botones->setContentsMargins(6, 8, 6, 8);
    m_botones->setSpacing(4);
    m_botones->addStretch();

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(m_grilla, 1);
    izquierda->addWidget(m_fraDatos);
    auto* todo = new QHBoxLayout(this);
    todo->setContentsMargins(8, 8, 0, 0);
    todo->addLayout(izquierda, 1);
    todo->addWidget(m_tira);

    connect(m_grilla, &GrillaDatos::Reposition, this, &FormMantenimiento::alReposicionar);
    connect(m_grilla, &GrillaDatos::HeadClick, this, &FormMantenimiento::alClickEncabezado);
}

// The members, m_rs among them, are destroyed before the base class deletes the child grid.
// Unbinding also raises Reposition, and hooks called at this point run in this class's own
// versions, as the derived part is already gone.
FormMantenimiento::~FormMantenimiento() {
    // The grid's model points at the recordset: let go of it first.
    m_grilla->setRecordset(nullptr);
}

// Relies on the object name given in agregarBoton; the answer is null when the screen has no
// button with that index.
QAbstractButton* FormMantenimiento::cmdMant(int indice) const {
    return findChild<QAbstractButton*>(QStringLiteral("cmdMant_%1").arg(indice));
}

QAbstractButton* FormMantenimiento::agregarBoton(int indice, const QString& titulo, const QString& tag,
                                                 const QString& tooltip) {
    auto* b = new QToolButton(m_tira);
    b->setObjectName(QStringLiteral("cmdMant_%1").arg(indice));
    b->setText(titulo);
    b->setToolTip(tooltip);
    b->setAutoRaise(false);
    b->setFixedSize(74, 54);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    FijarTag(b, tag);
    // The last item of the layout is the stretch added by the constructor. Inserting at count - 1
    // keeps it last, so the buttons stack from the top in the order they are added.
    m_botones->insertWidget(m_botones->count() - 1, b);
    connect(b, &QAbstractButton::clicked, this, [this, indice] { cmdMant_Click(indice); });
    return b;
}

void FormMantenimiento::agregarCampo(const QString& etiqueta, QWidget* campo, const QString& nombre,
                                     const QString& tag, const QString& dataField) {
    campo->setObjectName(nombre);
    FijarTag(campo, tag);
    if (!dataField.isEmpty())
        UtilForm::EnlazarCampo(campo, dataField);
    auto* l = new QLabel(etiqueta, m_fraDatos);
    // Swaps the three-letter prefix of the field's name: "txtNombre" gives "lblNombre".
    l->setObjectName(QStringLiteral("lbl") + nombre.mid(3));
    l->setBuddy(campo);
    m_campos->addRow(l, campo);
}

void FormMantenimiento::setTemaAyuda(int tema) { setProperty("HelpContextID", tema); }

void FormMantenimiento::abrirLista(const QString& orden) {
    QString sql = QStringLiteral("SELECT * FROM ") + literalSql(tabla());
    // The condition goes into the SQL as it stands; its values travel apart, through
    // parametrosCondicion(), and must match it.
    const QString cond = condicion();
    if (!cond.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + cond;
    if (!orden.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orden;
    // The new list is opened first, so if that throws, the grid and m_rs keep the old one. The
    // grid then lets go before the assignment destroys the recordset it points at. Callers have to
    // bind the new one themselves.
    auto nuevo = m_db.AbrirRecordset(sql, parametrosCondicion());
    m_grilla->setRecordset(nullptr);
    m_rs = std::move(nuevo);
}

void FormMantenimiento::cargar() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_grilla->configurarColumnas(columnasGrilla());
        m_columnaOrden = 1;
        m_orden = UtilForm::ArmarOrden(m_grilla, m_columnaOrden);
        abrirLista(m_orden);
        // Set before binding, because alReposicionar ignores the signal in any other state and the
        // fields would stay unfilled.
        m_estado = Navegando;
        // Binding raises Reposition, whose display step leaves the state at 0 or 4.
        m_grilla->setRecordset(m_rs.get());
        UtilForm::RegistrarFormulario(this);
        UtilForm::PrepararBotones(this);
        adjustSize();
        UtilForm::UbicarFormulario(this, 2, 3);
        UtilForm::AplicarEstado(this, QString::number(m_estado), true, true);
        UtilForm::MarcarColumnaOrden(m_grilla, 1, nullptr);
        m_cargado = true;
    } catch (const ErrorBD& e) {
        QApplication::restoreOverrideCursor();
        Mensajes::MostrarError(e.descripcion());
        return;
    }
    QApplication::restoreOverrideCursor();
}

int FormMantenimiento::ejecutar() { return exec(); }

void FormMantenimiento::pasoEstado(int estado) {
    m_estado = estado;
    UtilForm::AplicarEstado(this, QString::number(estado), m_opcion1, m_opcion2);
}

// Fills or empties the fields and derives the state from the rows: SinFilas without any, Navegando
// otherwise. With aplicar false the new state is only recorded, and the buttons are not updated
// for it.
void FormMantenimiento::pasoMostrar(bool aplicar) {
    if (!m_rs || m_rs->RecordCount() == 0) {
        UtilForm::LimpiarCampos(m_fraDatos);
        limpioCampos();
        if (QAbstractButton* agregar = cmdMant(0))
            FijarTag(agregar, tagAgregar());
        m_estado = SinFilas;
    } else {
        if (!m_rs->HayActual())
            m_rs->MoveFirst();
        UtilForm::MostrarRegistro(m_fraDatos, *m_rs, QStringLiteral("dtaDatos"));
        muestroCampos(*m_rs);
        m_estado = Navegando;
    }
    if (aplicar)
        pasoEstado(m_estado);
}

// While a row is being added or changed, a move of the grid must not overwrite what the user has
// typed.
void FormMantenimiento::alReposicionar() {
    if (m_estado == Navegando)
        pasoMostrar(false);
}

// The screen's own checks run only once the required fields are filled, so validoDatos can count
// on them.
bool FormMantenimiento::pasoValidar() {
    if (!UtilForm::ValidarRequeridos(m_fraDatos))
        return false;
    return validoDatos();
}

bool FormMantenimiento::pasoGuardar() {
    // Taken before AddNew or Edit, so that a failed save can find its way back to this row.
    const QString clave = ClaveRegistro(*m_rs);
    bool tocado = false;
    try {
        m_db.IniciarTransaccion();
        if (m_estado == Agregando)
            m_rs->AddNew();
        else
            m_rs->Edit();
        UtilForm::GuardarRegistro(m_fraDatos, *m_rs, QStringLiteral("dtaDatos"));
        // Runs after the bound fields are stored, so a screen's key values have the last word.
        asignoClaves(*m_rs);
        // Raised just before Update: an earlier failure has written no row, and the list need not
        // be read again.
        tocado = true;
        m_rs->Update();
        m_db.ConfirmarTransaccion();
        // Moves to the row just written, since refrescar selects whichever row the recordset is
        // on.
        m_rs->IrA(m_rs->LastModified());
        m_grilla->refrescar();
        return true;
    } catch (const ErrorBD& e) {
        m_rs->CancelUpdate();
        // The transaction may not be open, for instance when IniciarTransaccion itself threw.
        if (m_db.EnTransaccion())
            m_db.DeshacerTransaccion();
        if (tocado) {
            // The snapshot may hold what the undone transaction wrote: read the rows again.
            m_rs->Requery();
            UbicarRegistro(*m_rs, clave);
            // Refreshes the model alone; the grid's own refrescar would also reset the column
            // widths and raise Reposition.
            m_grilla->modelo()->refrescar();
        }
        Mensajes::MostrarError(e.descripcion());
        return false;
    }
}

bool FormMantenimiento::pasoEliminar() {
    const QString clave = ClaveRegistro(*m_rs);
    try {
        m_db.IniciarTransaccion();
        // Dependent rows go first and in the same transaction, so a failure in either deletion
        // undoes both.
        eliminoDependientes(*m_rs);
        m_rs->Delete();
        if (m_rs->RecordCount() > 0)
            m_rs->MoveFirst();
        m_db.ConfirmarTransaccion();
    } catch (const ErrorBD&) {
        if (m_db.EnTransaccion())
            m_db.DeshacerTransaccion();
        // Reads the rows again after the rollback, then returns to the one that was to be deleted.
        m_rs->Requery();
        UbicarRegistro(*m_rs, clave);
        m_grilla->refrescar();
        return false;
    }
    m_grilla->refrescar();
    return true;
}

void FormMantenimiento::reabrir() {
    // The key must be read before abrirLista, which destroys the old recordset. The row is located
    // before binding, so the grid selects it as soon as it receives the list.
    const QString clave = ClaveRegistro(*m_rs);
    abrirLista(m_orden);
    UbicarRegistro(*m_rs, clave);
    m_grilla->setRecordset(m_rs.get());
}

void FormMantenimiento::buscar() {
    frmBuscar::Inicializo(*m_rs, tabla(), this);
    // The search works on m_rs directly, so the grid is then told to select the row it was left
    // on, which also refills the fields.
    m_grilla->seguirRecordset();
}

void FormMantenimiento::alClickEncabezado(int columna) {
    try {
        // Header sections count from 0 and the ordering helpers from 1. m_columnaOrden is passed
        // by address and read by ArmarOrden below, so this call comes first.
        UtilForm::MarcarColumnaOrden(m_grilla, columna + 1, &m_columnaOrden);
        QStringList campos;
        for (int i = 0; i < m_rs->CantidadCampos(); ++i)
            campos << m_rs->NombreCampo(i);
        m_orden = UtilForm::ArmarOrden(m_grilla, m_columnaOrden, campos);
        reabrir();
        pasoMostrar(true);
    } catch (const ErrorBD& e) {
        Mensajes::MostrarError(e.descripcion());
    }
}

void FormMantenimiento::cmdMant_Click(int indice) {
    QAbstractButton* boton = cmdMant(indice);
    if (!boton)
        return;
    m_estadoAnterior = m_estado;
    QString accion;
    // The Tag, not the index, chooses the action: ";ACC=A;VISIBLE=%0%4%;" yields "A".
    LeerClaveTag(TagDe(boton), QStringLiteral("ACC"), &accion, QStringLiteral(";"));
    accion = accion.trimmed().toUpper();
    try {
        if (accion == QLatin1String("A")) {
            pasoEstado(Agregando);
            UtilForm::LimpiarCampos(m_fraDatos);
            limpioCampos();
        } else if (accion == QLatin1String("M")) {
            pasoEstado(Modificando);
        } else if (accion == QLatin1String("E")) {
            if (!m_rs->HayActual())
                return;
            if (Mensajes::Preguntar(preguntaEliminar(), QStringLiteral("ATENCION !!!")) && pasoEliminar())
                pasoMostrar(true);
        } else if (accion == QLatin1String("O")) {
            // If a check or the save fails, the state is left alone, so the user can correct the
            // fields and try again.
            if (pasoValidar() && pasoGuardar()) {
                pasoEstado(Navegando);
                pasoMostrar(true);
            }
        } else if (accion == QLatin1String("C")) {
            // An abandoned add empties the fields; after an abandoned change, pasoMostrar below
            // writes the row's stored values back over them.
            if (m_estado == Agregando) {
                pasoEstado(SinFilas);
                UtilForm::LimpiarCampos(m_fraDatos);
                limpioCampos();
            } else {
                pasoEstado(Navegando);
            }
            // The display step decides between 0 and 4 by the rows.
            m_estado = Navegando;
            pasoMostrar(true);
        } else if (accion == QLatin1String("S")) {
            // Hiding a dialog ends its exec() loop, so ejecutar returns while the object stays
            // alive for its caller.
            hide();
        } else if (accion == QLatin1String("BUSCAR")) {
            buscar();
        } else if (accion == QLatin1String("IMPORTAR")) {
            if (importar()) {
                reabrir();
            }
            // Takes off one override cursor. Qt ignores the call when none is set, so importar()
            // may set one or not.
            QApplication::restoreOverrideCursor();
            pasoMostrar(true);
        } else {
            accionPropia(accion);
        }
    } catch (const ErrorBD& e) {
        // Reports the error here so that it does not escape from a button's slot into Qt's event
        // loop.
        Mensajes::MostrarError(e.descripcion());
    } catch (const std::exception& e) {
        Mensajes::MostrarError(QString::fromLocal8Bit(e.what()));
    }
}

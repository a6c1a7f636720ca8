/*
 * Runs a modal search over a recordset owned by the caller, whose current row is the only result.
 * Agregar starts a search, aplicarTipo turns the chosen kind into one visible box and one column
 * name, and Aceptar looks the typed value up in that column. The constructor notes the caller's
 * row before anything can move it, so that volverAlInicio can go back to it. Buttons and the Enter
 * key both go through despachar, which catches database errors in one place.
 */
#include "frmBuscar.h"

#include "db/ErrorBD.h"
#include "db/UtilesBD.h"
#include "forms/BotoneraMant.h"
#include "forms/ControlCuit.h"
#include "forms/Filtros.h"
#include "forms/Mensajes.h"
#include "forms/Tag.h"
#include "forms/UtilForm.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

namespace {

const QString kPorCuit = QStringLiteral("C.U.I.T.");
const QString kPorNombre = QStringLiteral("Razón Social");

// Positions of the old screen, in twips.
QPoint en(int izquierda, int arriba) { return QPoint(izquierda / 15, arriba / 15); }

// Both operator tables use the same Ope_ columns. This test also decides whether the list of
// search kinds is left open to the user.
bool esDeOperadores(const QString& tabla) {
    return tabla.compare(QStringLiteral("PadronOperadores"), Qt::CaseInsensitive) == 0 ||
           tabla.compare(QStringLiteral("DatosOperadores"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Table names match in any case, so "datosvendedores" gives Ven_CUIT. A table not listed here
// gives an empty name, which aceptar answers as nothing found.
QString frmBuscar::columnaCuit(const QString& tabla) {
    if (esDeOperadores(tabla))
        return QStringLiteral("Ope_CUIT");
    if (tabla.compare(QStringLiteral("DatosVendedores"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Ven_CUIT");
    if (tabla.compare(QStringLiteral("DatosCompradores"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Com_CUIT");
    return {};
}

// aplicarTipo writes this column name out itself, so a change here has to be made there too.
QString frmBuscar::columnaNombre(const QString& tabla) {
    return esDeOperadores(tabla) ? QStringLiteral("Ope_RazonSocial") : QString();
}

// The recordset is held by reference and must outlive the dialog.
frmBuscar::frmBuscar(Recordset& rs, const QString& tabla, QWidget* padre)
    : DialogoBotonera(padre), m_rs(rs), m_tabla(tabla), m_habiaActual(rs.HayActual()) {
    setObjectName(QStringLiteral("frmBuscar"));
    setWindowTitle(QStringLiteral("Opciones de Búsqueda"));
    setTemaAyuda(50);
    // With no current row there is nothing to mark: m_marcador stays 0, and m_habiaActual keeps
    // volverAlInicio from using it.
    if (m_habiaActual)
        m_marcador = rs.Bookmark();
    setFixedSize(420, 196);

    // The frames keep their places of the old screen; the strip takes the rest of the width.
    auto* contenido = new QWidget(this);
    contenido->setFixedSize(334, 196);
    setMargenes(0, 0, 0);
    setContenido(contenido);
    m_fmetipo = new QGroupBox(QStringLiteral("Tipo de búsqueda"), contenido);
    m_fmetipo->setObjectName(QStringLiteral("fmetipo"));
    m_fmetipo->setGeometry(8, 6, 316, 62);
    m_cboTipoBuscar = new QComboBox(m_fmetipo);
    m_cboTipoBuscar->setObjectName(QStringLiteral("cboTipoBuscar"));
    m_cboTipoBuscar->setGeometry(14, 24, 288, 26);
    m_cboTipoBuscar->addItems({kPorCuit, kPorNombre});

    m_fmeopciones = new QGroupBox(contenido);
    m_fmeopciones->setObjectName(QStringLiteral("fmeopciones"));
    m_fmeopciones->setGeometry(8, 76, 316, 82);
    m_lblNroDoc = new QLabel(m_fmeopciones);
    m_lblNroDoc->setObjectName(QStringLiteral("lblNroDoc"));
    // Fifteen twips make a pixel, so (150, 580) becomes (10, 38).
    m_lblNroDoc->setGeometry(QRect(en(150, 580), QSize(100, 18)));
    m_lblAclara = new QLabel(QStringLiteral("(Sin guiones ni puntos)"), m_fmeopciones);
    m_lblAclara->setObjectName(QStringLiteral("lblAclara"));
    m_lblAclara->setGeometry(QRect(en(150, 780) + QPoint(0, 8), QSize(200, 18)));
    QFont chica = m_lblAclara->font();
    chica.setPointSizeF(chica.pointSizeF() * 0.85);
    m_lblAclara->setFont(chica);
    m_txtDocCUIT = new ControlCuit(m_fmeopciones);
    m_txtDocCUIT->setObjectName(QStringLiteral("txtDocCUIT"));
    m_txtDocCUIT->setProperty("HelpContextID", 51);
    // Both boxes start at the same place, (106, 32) in pixels, because aplicarTipo shows one of
    // them at a time.
    m_txtDocCUIT->setGeometry(QRect(en(1600, 480), QSize(136, 24)));
    m_txtRazonSocial = new QLineEdit(m_fmeopciones);
    m_txtRazonSocial->setObjectName(QStringLiteral("txtRazonSocial"));
    m_txtRazonSocial->setProperty("HelpContextID", 52);
    m_txtRazonSocial->setMaxLength(50);
    m_txtRazonSocial->setGeometry(QRect(en(1600, 480), QSize(170, 24)));
    aplicarFiltroTecla(m_txtRazonSocial);
    m_lblNroDoc->setBuddy(m_txtDocCUIT);

    // Agre and Salir share the places of Acep and Canc: only one pair shows at a time.
    BotoneraMant* b = botonera();
    b->agregar(0, QStringLiteral("Agre"), QStringLiteral(";ACC=A;ENABLED=1;VISIBLE=1;"), QStringLiteral("Agregar"));
    b->agregar(4, QStringLiteral("Acep"), QStringLiteral(";ACC=O;ENABLED=2;VISIBLE=2;"), QStringLiteral("Aceptar"));
    b->agregar(5, QStringLiteral("Canc"), QStringLiteral(";ACC=C;ENABLED=2;VISIBLE=2;"), QStringLiteral("Cancelar"));
    b->agregar(6, QStringLiteral("Salir"), QStringLiteral(";ACC=S;ENABLED=1;VISIBLE=1;"), QStringLiteral("Salir"));

    // Sellers and buyers are only found by CUIT: the list is fixed for them.
    if (esDeOperadores(m_tabla)) {
        // With nothing selected, aplicarTipo returns at once, so the option frame waits for the
        // user to pick a kind.
        FijarTag(m_cboTipoBuscar, QStringLiteral(";ENABLED=2;DEF=-1;"));
        m_cboTipoBuscar->setCurrentIndex(-1);
    } else {
        m_cboTipoBuscar->setCurrentIndex(0);
        // 99 is neither Quieto (1) nor Eligiendo (2), the two states this screen passes to
        // AplicarEstado.
        FijarTag(m_cboTipoBuscar, QStringLiteral(";ENABLED=99;"));
    }
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so the calls
    // above do not open the option frame during construction.
    connect(m_cboTipoBuscar, &QComboBox::activated, this, [this] { aplicarTipo(); });

    // From the kind of search Tab reaches the box to type in, and Enter there searches.
    QWidget::setTabOrder(m_cboTipoBuscar, m_txtDocCUIT);
    QWidget::setTabOrder(m_txtDocCUIT, m_txtRazonSocial);
    for (QLineEdit* caja : {static_cast<QLineEdit*>(m_txtDocCUIT), m_txtRazonSocial})
        connect(caja, &QLineEdit::returnPressed, this, [this] {
            // Enter counts only while a search is being set up (2 is Eligiendo). Going through
            // despachar gives it the same error handling as the Aceptar button.
            if (m_estado == 2)
                despachar(Accion::Aceptar, -1);
        });

    terminarCarga(2, 2);
    m_fmeopciones->hide();
    pasoEstado(Quieto);
}

void frmBuscar::Inicializo(Recordset& rs, const QString& tabla, QWidget* padre) {
    frmBuscar pantalla(rs, tabla, padre);
    pantalla.ejecutar();
}

// The state is stored as a number for the Enter check and passed on as text, to be matched with
// the ENABLED and VISIBLE tags of the controls.
void frmBuscar::pasoEstado(int estado) {
    m_estado = estado;
    UtilForm::AplicarEstado(this, QString::number(estado), true, false);
}

void frmBuscar::aplicarTipo() {
    const QString tipo = m_cboTipoBuscar->currentIndex() < 0 ? QString() : m_cboTipoBuscar->currentText();
    if (tipo.isEmpty())
        return;
    // Both boxes are hidden first, so changing from one kind to the other cannot leave two on top
    // of each other.
    m_txtDocCUIT->hide();
    m_txtRazonSocial->hide();
    m_fmeopciones->show();
    m_lblAclara->hide();
    if (tipo == kPorCuit) {
        m_fmeopciones->setTitle(QStringLiteral("Número de C.U.I.T."));
        m_lblNroDoc->setText(QStringLiteral("Nro de C.U.I.T.:"));
        m_lblNroDoc->move(en(450, 580));
        m_lblNroDoc->show();
        m_lblAclara->move(en(450, 780) + QPoint(0, 8));
        m_lblAclara->show();
        // The box is placed after the label has its text and position, because posicionCaja
        // measures the label.
        m_txtDocCUIT->move(posicionCaja());
        m_txtDocCUIT->show();
        UtilForm::PonerFoco(m_txtDocCUIT);
        // aceptar reads the kind of search from m_columna, not from the list, so each branch must
        // set it.
        m_columna = columnaCuit(m_tabla);
    } else {
        m_fmeopciones->setTitle(QStringLiteral("Razón Social"));
        m_lblNroDoc->setText(QStringLiteral("Razón Social:"));
        m_lblNroDoc->move(en(450, 580));
        m_lblNroDoc->show();
        m_txtRazonSocial->move(posicionCaja());
        m_txtRazonSocial->show();
        m_lblNroDoc->setBuddy(m_txtRazonSocial);
        UtilForm::PonerFoco(m_txtRazonSocial);
        m_columna = QStringLiteral("Ope_RazonSocial");
    }
}

// The label starts at x = 30. If it is 90 wide, its right edge is 119 and the box moves to 127; if
// it is 60 wide, 97 falls short of 106 and the box keeps its old place. The label is resized on
// the way.
QPoint frmBuscar::posicionCaja() const {
    // The old place, unless our font makes the label reach it.
    m_lblNroDoc->adjustSize();
    const QPoint lugar = en(1600, 480);
    return QPoint(qMax(lugar.x(), m_lblNroDoc->geometry().right() + 8), lugar.y());
}

// Does nothing if the caller had no current row or the marked row can no longer be found.
void frmBuscar::volverAlInicio() {
    if (m_habiaActual && m_rs.PosicionDe(m_marcador) >= 0)
        m_rs.IrA(m_marcador);
}

// Ends the dialog after a hit, a miss or Salir, with the same result code for all three, so the
// code does not tell whether a row was found.
void frmBuscar::descargar() {
    pasoEstado(Quieto);
    done(QDialog::Accepted);
}

void frmBuscar::aceptar() {
    // No column chosen, or one the caller's recordset lacks, ends here with the dialog still open.
    if (m_columna.isEmpty() || m_rs.IndiceCampo(m_columna) < 0) {
        volverAlInicio();
        Mensajes::MostrarAviso(QStringLiteral("No se encontraron datos"));
        return;
    }
    QString valor;
    if (m_columna.compare(QStringLiteral("Ope_RazonSocial"), Qt::CaseInsensitive) == 0) {
        // A fragment stands for the first name of the caller's rows that contains it.
        valor = m_txtRazonSocial->text();
        // Typing " perez " finds "Juan Perez SA", and that full name replaces the typed text,
        // since the search below compares for equality. If no row contains the fragment, the text
        // goes on as typed.
        const QString fragmento = valor.trimmed();
        const int campo = m_rs.IndiceCampo(m_columna);
        for (int f = 0; f < m_rs.RecordCount() && !fragmento.isEmpty(); ++f) {
            const QString nombre = m_rs.ValorEn(f, campo).toString();
            if (nombre.contains(fragmento, Qt::CaseInsensitive)) {
                valor = nombre;
                break;
            }
        }
    } else {
        valor = soloDigitos(m_txtDocCUIT->text());
    }
    // An empty value counts as a miss without searching.
    if (valor.isEmpty() || !m_rs.FindFirst(Recordset::Igual(m_columna, valor))) {
        // The row is restored before the message, so the caller's position is already back while
        // the user reads it.
        volverAlInicio();
        Mensajes::MostrarAviso(QStringLiteral("No se encontraron datos"));
    }
    descargar();
}

void frmBuscar::cmdMant_Click(int indice) {
    // An index without a button is ignored.
    if (QAbstractButton* boton = cmdMant(indice))
        despachar(accionDe(boton), indice);
}

void frmBuscar::despachar(Accion accion, int) {
    try {
        if (accion == Accion::Agregar) {
            // The frame is hidden before aplicarTipo, which shows it again only if a kind is still
            // selected after the clearing.
            pasoEstado(Eligiendo);
            UtilForm::LimpiarCampos(m_fmetipo);
            m_fmeopciones->hide();
            aplicarTipo();
        } else if (accion == Accion::Aceptar) {
            aceptar();
        } else if (accion == Accion::Cancelar) {
            // Cancelling returns to the resting state without closing, so another search can be
            // started.
            pasoEstado(Quieto);
            UtilForm::LimpiarCampos(m_fmetipo);
            m_fmeopciones->hide();
            volverAlInicio();
        } else if (accion == Accion::Salir) {
            descargar();
        }
    } catch (const ErrorBD& e) {
        // A database error leaves the dialog open, with the caller's row restored first.
        volverAlInicio();
        Mensajes::MostrarError(e.descripcion());
    }
}

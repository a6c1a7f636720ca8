/*
 * Shows one declaration in a modal dialog and generates its archive. Ejecutar runs the review
 * first, builds the dialog, and hands it the declaration the review prepared; the constructor
 * creates the widgets, llenar loads them from the database, and aplicarEstado sets them according
 * to m_estado and their tags. A button press goes through cmdMant_Click and despachar to generar,
 * which checks the date, asks for the destination, writes the archive and calls llenar again.
 * Database errors are caught and shown here in the constructor and in generar's first step.
 */
#include "frmLiqDDJJ.h"

#include "Generacion.h"
#include "common/Reloj.h"
#include "db/CambiosDDJJ.h"
#include "db/ConexionBD.h"
#include "db/ErrorBD.h"
#include "db/Fechas.h"
#include "db/Sesion.h"
#include "forms/BotoneraMant.h"
#include "forms/ControlFecha.h"
#include "forms/CursorEspera.h"
#include "forms/Iconos.h"
#include "forms/Mensajes.h"
#include "forms/Tag.h"
#include "forms/UtilForm.h"
#include "frmRevision.h"
#include "frmRutaXml.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProgressBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Used both to write the suggested due date into its label and to parse it back in cmdRest_Click,
// so the two directions must share one format.
const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");
// ENABLED lists no state, which keeps these boxes disabled whatever m_estado is.
const QString kTagTexto = QStringLiteral(";ENABLED=;DEF=;REQ=;DTA=;");

// Makes a read-only box for showing a value. The object name identifies the widget, and padre owns
// it.
QLineEdit* texto(const QString& nombre, int ancho, QWidget* padre) {
    auto* t = new QLineEdit(padre);
    t->setObjectName(nombre);
    t->setReadOnly(true);
    t->setFixedWidth(ancho);
    // Disabled only so that nobody types in them: they must still read as data, not greyed out.
    QPalette paleta = t->palette();
    // The disabled text colour is copied from the active one, so the value keeps its normal
    // contrast.
    paleta.setColor(QPalette::Disabled, QPalette::Text, paleta.color(QPalette::Active, QPalette::Text));
    t->setPalette(paleta);
    FijarTag(t, kTagTexto);
    return t;
}

// campo becomes the label's buddy, so it has to be created before its label.
QLabel* etiqueta(const QString& nombre, const QString& titulo, QWidget* campo, QWidget* padre) {
    auto* l = new QLabel(titulo, padre);
    l->setObjectName(nombre);
    l->setBuddy(campo);
    return l;
}

} // namespace

// The widgets and their tags are all in place before llenar writes into them and aplicarEstado
// reads them, which is why those calls come last. A constructor cannot return a failure, so the
// outcome is left in m_cargado for Ejecutar to check.
frmLiqDDJJ::frmLiqDDJJ(Sesion& sesion, const ClaveDDJJ& dj, QWidget* padre)
    : DialogoBotonera(padre), m_sesion(sesion), m_dj(dj) {
    setObjectName(QStringLiteral("frmLiqDDJJ"));
    setWindowTitle(QStringLiteral("Declaración Jurada"));
    setTemaAyuda(25);
    setModal(true);

    auto* contenido = new QWidget(this);
    m_fmeGeneracion = new QGroupBox(QStringLiteral(" Generación "), contenido);
    m_fmeGeneracion->setObjectName(QStringLiteral("fmeGeneracion"));
    m_txtAnio = texto(QStringLiteral("txtAnio"), 60, m_fmeGeneracion);
    m_txtPeriodo = texto(QStringLiteral("txtPeriodo"), 40, m_fmeGeneracion);
    m_txtTipoDDJJ = texto(QStringLiteral("txtTipoDDJJ"), 130, m_fmeGeneracion);
    m_txtRectif = texto(QStringLiteral("txtRectif"), 40, m_fmeGeneracion);
    m_lblRectif = etiqueta(QStringLiteral("lblRectif"), QStringLiteral("Nro:"), m_txtRectif, m_fmeGeneracion);

    m_txtFechaVence = new ControlFecha(m_fmeGeneracion);
    m_txtFechaVence->setObjectName(QStringLiteral("txtFechaVence"));
    m_txtFechaVence->setSeparador(QLatin1Char('/'));
    m_txtFechaVence->setFixedWidth(90);
    // Between percent signs go the states in which the field is enabled; 1 is the state llenar
    // sets, so the due date can be edited.
    FijarTag(m_txtFechaVence, QStringLiteral(";ENABLED=%1%;DEF=;REQ="));
    // Holds the suggested due date as text, and it is the sole place the dialog keeps it:
    // cmdRest_Click reads it back from here.
    m_lblVenceSist = new QLabel(m_fmeGeneracion);
    m_lblVenceSist->setObjectName(QStringLiteral("lblVenceSist"));
    m_lblVenceSist->setToolTip(QStringLiteral("Valor mínimo por defecto"));
    m_lblVenceSist->setFrameShape(QFrame::StyledPanel);
    m_lblVenceSist->setMinimumWidth(80);
    auto* rest = new QToolButton(m_fmeGeneracion);
    rest->setObjectName(QStringLiteral("cmdRest"));
    rest->setToolTip(QStringLiteral("Reestablecer el valor por defecto"));
    rest->setIcon(Iconos::deAccion(QStringLiteral("R")));
    rest->setIconSize(QSize(18, 18));
    FijarTag(rest, QStringLiteral(";ENABLED=%1%;"));
    connect(rest, &QToolButton::clicked, this, &frmLiqDDJJ::cmdRest_Click);
    m_cmdRest = rest;

    m_txtFechaGene = texto(QStringLiteral("txtFechaGene"), 90, m_fmeGeneracion);
    // Replaces the tag that texto has just set.
    FijarTag(m_txtFechaGene, QStringLiteral(";ENABLED=;DEF=;REQ="));

    auto* campos = new QGridLayout(m_fmeGeneracion);
    campos->setHorizontalSpacing(8);
    int fila = 0;
    auto izquierda = Qt::AlignLeft | Qt::AlignVCenter;
    auto derecha = Qt::AlignRight | Qt::AlignVCenter;
    campos->addWidget(etiqueta(QStringLiteral("lblAnio"), QStringLiteral("Año:"), m_txtAnio, m_fmeGeneracion), fila, 0,
                      derecha);
    campos->addWidget(m_txtAnio, fila, 1, izquierda);
    campos->addWidget(etiqueta(QStringLiteral("lblPeriodo"), QStringLiteral("Período:"), m_txtPeriodo, m_fmeGeneracion),
                      fila, 2, derecha);
    campos->addWidget(m_txtPeriodo, fila, 3, izquierda);
    ++fila;
    campos->addWidget(
        etiqueta(QStringLiteral("lblTipoDDJJ"), QStringLiteral("Tipo de DDJJ:"), m_txtTipoDDJJ, m_fmeGeneracion), fila,
        0, derecha);
    // The type and the rectification number share one cell of the grid, so hiding the number and
    // its label leaves no gap in the columns.
    auto* tipo = new QHBoxLayout;
    tipo->addWidget(m_txtTipoDDJJ);
    tipo->addSpacing(8);
    tipo->addWidget(m_lblRectif);
    tipo->addWidget(m_txtRectif);
    tipo->addStretch();
    campos->addLayout(tipo, fila, 1, 1, 3);
    ++fila;
    campos->addWidget(etiqueta(QStringLiteral("lblFechaVence"), QStringLiteral("Fecha de Vencimiento:"),
                               m_txtFechaVence, m_fmeGeneracion),
                      fila, 0, derecha);
    auto* vence = new QHBoxLayout;
    vence->addWidget(m_txtFechaVence);
    vence->addSpacing(8);
    vence->addWidget(m_lblVenceSist);
    vence->addWidget(m_cmdRest);
    vence->addStretch();
    campos->addLayout(vence, fila, 1, 1, 3);
    ++fila;
    campos->addWidget(etiqueta(QStringLiteral("lblFechaGene"), QStringLiteral("Fecha de Generación:"), m_txtFechaGene,
                               m_fmeGeneracion),
                      fila, 0, derecha);
    campos->addWidget(m_txtFechaGene, fila, 1, 1, 3, izquierda);
    ++fila;
    // The filed archive is not what the screens now show: said before generating again.
    m_lblModificada = new QLabel(m_fmeGeneracion);
    m_lblModificada->setObjectName(QStringLiteral("lblModificada"));
    m_lblModificada->setWordWrap(true);
    m_lblModificada->setMinimumWidth(420);
    m_lblModificada->setStyleSheet(QStringLiteral("color: #a00000;"));
    m_lblModificada->hide();
    campos->addWidget(m_lblModificada, fila, 0, 1, 4);
    // Spare width goes to the last column, which keeps the labels next to their fields.
    campos->setColumnStretch(3, 1);

    m_barraProg = new QProgressBar(contenido);
    m_barraProg->setObjectName(QStringLiteral("barraProg"));
    // A range of 0 to 0 makes Qt show a busy bar with no percentage.
    m_barraProg->setRange(0, 0);
    m_barraProg->setTextVisible(false);
    // Its room is kept while hidden: the window does not grow and shrink around a generation.
    QSizePolicy lugar = m_barraProg->sizePolicy();
    lugar.setRetainSizeWhenHidden(true);
    m_barraProg->setSizePolicy(lugar);
    m_barraProg->hide();

    auto* todo = new QVBoxLayout(contenido);
    todo->setContentsMargins(0, 0, 8, 8);
    todo->addWidget(m_fmeGeneracion);
    todo->addWidget(m_barraProg);
    todo->addStretch();
    setContenido(contenido);
    // Ties the window to its size hint: the user cannot resize it, and it adapts when llenar shows
    // or hides the notice of changes.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    BotoneraMant* b = botonera();
    // ACC holds the action's letter, and the other two keys list the states in which the button is
    // enabled and visible. Generating belongs to state 1; leaving also works in 5 and 0.
    b->agregar(0, QStringLiteral("Generar Declaración Jurada"), QStringLiteral(";ACC=G;ENABLED=%1%;VISIBLE=%1%;"));
    b->agregar(3, QStringLiteral("Imprimir Formulario"), QStringLiteral(";ACC=F;ENABLED=;VISIBLE=;"));
    b->agregarEspacio();
    b->agregar(6, QStringLiteral("Salir"), QStringLiteral(";ACC=S;ENABLED=%1%5%0%;VISIBLE=%1%5%0%;"));

    setWindowIcon(Iconos::lista());
    // Caught here so the dialog is still fully built; Ejecutar then sees cargado() false and never
    // shows it.
    try {
        m_cargado = llenar();
    } catch (const ErrorBD& e) {
        Mensajes::MostrarError(e.descripcion());
        m_cargado = false;
    }
    // After llenar, which is what sets m_estado.
    aplicarEstado();
    terminarCarga(2, 3);
}

// Returns false when antesDeGenerar says not to go on or the data could not be loaded. True means
// the dialog was shown, not that an archive was made: the user may have left without generating.
bool frmLiqDDJJ::Ejecutar(QWidget* padre, Sesion& sesion, const ClaveDDJJ& dj, const QString& titulo) {
    // The review reads the declaration once; the generation files what it read.
    std::optional<Generacion::Preparada> preparada;
    if (!frmRevision::antesDeGenerar(padre, sesion, dj, &preparada))
        return false;
    frmLiqDDJJ pantalla(sesion, dj, padre);
    if (!pantalla.cargado())
        return false;
    // Handed over before the dialog runs, so generar finds it. It may be empty, and generar then
    // takes the path that starts from the session and the key.
    pantalla.m_preparada = std::move(preparada);
    // After the constructor, because llenar sets a title of its own there.
    if (!titulo.isEmpty())
        pantalla.setWindowTitle(titulo);
    pantalla.ejecutar();
    return true;
}

// Called when the dialog opens and again after a successful generation. It returns true with or
// without a ddjj row; a database failure leaves as ErrorBD for the caller to handle.
bool frmLiqDDJJ::llenar() {
    ConexionBD& db = m_sesion.declaraciones;
    const ClaveDDJJ& dj = m_dj;
    const QString condicion = condicionDDJJ(dj);
    m_estado = 1;
    // With no row the fields are cleared and the optional ones hidden, and the dialog still opens.
    // The title set by the constructor stays.
    if (!db.ExisteRegistro(QStringLiteral("ddjj"), condicion)) {
        UtilForm::LimpiarCampos(m_fmeGeneracion);
        m_lblRectif->hide();
        m_txtRectif->hide();
        m_lblVenceSist->clear();
        m_lblVenceSist->hide();
        m_cmdRest->hide();
        return true;
    }
    // The period is padded to two digits: period 3 of 2024 reads "03/2024".
    setWindowTitle(QStringLiteral("Declaración Jurada - %1/%2").arg(dj.periodo, 2, 10, QLatin1Char('0')).arg(dj.anio));
    // Zero means there is no rectification number to show.
    m_lblRectif->setVisible(dj.rectificativa != 0);
    m_txtRectif->setVisible(dj.rectificativa != 0);
    m_txtRectif->setText(QString::number(dj.rectificativa));
    m_txtAnio->setText(QString::number(dj.anio));
    m_txtPeriodo->setText(QString::number(dj.periodo));

    // The label and the restore button are shown or hidden together, so the button can be pressed
    // just when the label holds a date to parse.
    const auto sugerida = Generacion::buscoVencimiento(db, dj.anio, dj.periodo);
    m_lblVenceSist->setText(sugerida ? sugerida->toString(kFormatoFecha) : QString());
    m_lblVenceSist->setVisible(sugerida.has_value());
    m_cmdRest->setVisible(sugerida.has_value());

    m_txtTipoDDJJ->setText(Generacion::obtenerTipoDj(db, dj.tipo));

    const QString generada =
        db.BuscarValor(QStringLiteral("ddjj"), QStringLiteral("Dj_Generada"), condicion, QString()).toString();
    const QDate fechaGenerada =
        Fechas::dia(db.BuscarValor(QStringLiteral("ddjj"), QStringLiteral("Dj_FechaGenerada"), condicion, QVariant()));
    const bool fueGenerada = generada.compare(QStringLiteral("Si"), Qt::CaseInsensitive) == 0;
    // Today is shown unless the declaration is marked as generated and its stored date is valid;
    // both conditions are needed to show the stored one.
    if (!fueGenerada || !fechaGenerada.isValid())
        m_txtFechaGene->setText(Reloj::hoy().toString(kFormatoFecha));
    else
        m_txtFechaGene->setText(fechaGenerada.toString(kFormatoFecha));
    // Asked just for a generated declaration, since otherwise there is no archive the data could
    // have moved away from.
    const auto cambio = fueGenerada ? CambiosDDJJ::modificadaDesde(db, dj) : std::nullopt;
    m_lblModificada->setText(cambio ? Generacion::mensajeModificada(*cambio) : QString());
    m_lblModificada->setVisible(cambio.has_value());

    const QDate vence = Fechas::dia(
        db.BuscarValor(QStringLiteral("ddjj"), QStringLiteral("Dj_FechaVencimiento"), condicion, QVariant()));
    // The field gets the due date saved with the declaration. The suggestion stays in its label
    // until the user presses the restore button.
    m_txtFechaVence->setFecha(vence);
    return true;
}

// The state is passed as text because the tags hold it as text: 1 matches "%1%".
void frmLiqDDJJ::aplicarEstado() { UtilForm::AplicarEstado(this, QString::number(m_estado), false, true); }

// Copies the suggestion into the field without saving it; the date is used when generar reads the
// field.
void frmLiqDDJJ::cmdRest_Click() {
    m_txtFechaVence->setFecha(QDate::fromString(m_lblVenceSist->text(), kFormatoFecha));
    UtilForm::PonerFoco(m_txtFechaVence);
}

// An index with no button is ignored.
void frmLiqDDJJ::cmdMant_Click(int indice) {
    if (QAbstractButton* b = cmdMant(indice))
        despachar(accionDe(b), indice);
}

// Actions other than these two do nothing here. accept closes the dialog.
void frmLiqDDJJ::despachar(Accion accion, int) {
    if (accion == Accion::Generar)
        generar();
    else if (accion == Accion::Salir)
        accept();
}

// Validates the date, works out the file name, asks for the destination and generates. A failure
// in the first two steps returns before the destination is asked for; cancelling that dialog
// writes nothing.
void frmLiqDDJJ::generar() {
    // A half-typed date would otherwise be filed as no date at all.
    if (!UtilForm::ValidarRequeridos(m_fmeGeneracion))
        return;
    QString base;
    try {
        // The proposed name depends on the type's description, which is read from the database and
        // can therefore fail.
        base = Generacion::nombreBase(m_dj, Generacion::obtenerTipoDj(m_sesion.declaraciones, m_dj.tipo));
    } catch (const ErrorBD& e) {
        Mensajes::MostrarError(e.descripcion());
        return;
    }
    FrmRutaXml ruta(m_sesion, this);
    ruta.DevolverNombreXML(base);
    ruta.ejecutar();
    if (ruta.CerroAceptando()) {
        Generacion::Resultado r;
        {
            // The inner block ends the wait cursor before any message box is shown.
            CursorEspera espera;
            m_barraProg->show();
            // The generation runs in this same thread, so the bar is given a chance to paint
            // first. User input is held back, or a second click could start another generation
            // from within this one.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            // With a prepared declaration, what the review read is filed without reading it again;
            // without one, the overload taking the session and the key is used. Both get the due
            // date from the field, so an edit made in this dialog counts either way.
            r = m_preparada ? Generacion::generar(m_sesion.declaraciones, *m_preparada, m_txtFechaVence->Fecha(),
                                                  ruta.DevolverRuta(), ruta.Sobreescribir())
                            : Generacion::generar(m_sesion, m_dj, m_txtFechaVence->Fecha(), ruta.DevolverRuta(),
                                                  ruta.Sobreescribir());
            m_barraProg->hide();
        }
        if (r.ok) {
            try {
                // Refreshes the generation date and the notice of changes, which described the
                // situation before this archive.
                llenar();
            } catch (const ErrorBD&) {
                // The archive is made and the mark kept; only the dates shown are stale.
            }
            // Remembered after a success alone, under the agent's CUIT, so a folder where the
            // generation failed is not kept.
            Generacion::recordarCarpeta(m_sesion.cuitAgente, ruta.DevolverRuta());
            // A plain box that says where the archive went, and takes the user there when asked.
            const QString carpeta = QFileInfo(r.ruta).absolutePath();
            // The path is shown with the platform's own separators; the folder is opened just when
            // the user picks the extra button.
            if (Mensajes::MostrarConAccion(r.mensaje +
                                               QStringLiteral("\n\nArchivo: %1").arg(QDir::toNativeSeparators(r.ruta)),
                                           QStringLiteral("Abrir carpeta")))
                QDesktopServices::openUrl(QUrl::fromLocalFile(carpeta));
        } else {
            // The dialog stays open after a failure, so the user can try again with another path
            // or date.
            Mensajes::MostrarError(r.mensaje);
        }
    }
    // Reached after a success, a failure or a cancelled destination, so the controls match
    // m_estado again in all three.
    aplicarEstado();
}

/*
 * Shows and edits one address of the agent or of another CUIT, identified by agent CUIT, second
 * CUIT and address type. The constructor builds the controls and then reads the stored row; the
 * button bar's actions arrive at despachar, which moves the dialog between showing and editing.
 * Province, postal code, partido and localidad form a chain in which choosing one reloads the next
 * from the reference database. The members holding the last codes let that chain return to the
 * stored choice when its lists are reloaded. Validation and saving both work on the snapshot that
 * ingreso takes of the controls.
 */
#include "Act_Domicilio.h"

#include "agent/Domicilios.h"
#include "db/ErrorBD.h"
#include "db/Recordset.h"
#include "db/Sesion.h"
#include "db/UtilesBD.h"
#include "forms/BotoneraMant.h"
#include "forms/CursorEspera.h"
#include "forms/Filtros.h"
#include "forms/Mensajes.h"
#include "forms/Tag.h"
#include "forms/TextoValidado.h"
#include "forms/UtilForm.h"
#include "output/RegistroSAD.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// ENABLED lists the state numbers in which a control accepts input. pasoEstado hands the current
// number to AplicarEstado, so a control's behaviour per state is changed here and not in the
// handlers.
const QString kTag = QStringLiteral("ENABLED=3;DEF=;");

QString textoDe(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

} // namespace

// Only the digits of the second CUIT are kept, because it is used as a key in the query and when
// saving. construir must run before cargar, which fills the controls and relies on their signals
// being connected.
Act_Domicilio::Act_Domicilio(Sesion& sesion, int codDomicilio, const QString& intCuit, QWidget* padre)
    : DialogoMantenimiento(padre), m_sesion(sesion), m_tipo(codDomicilio), m_intCuit(soloDigitos(intCuit)) {
    setObjectName(QStringLiteral("Act_Domicilio"));
    construir();
    cargar();
}

// The dialog lives on the stack for the length of the call. A failed load has already shown its
// message inside the constructor, so the dialog is then dropped without being opened.
void Act_Domicilio::Ejecutar(Sesion& sesion, QWidget* frmActual, int codDomicilio, const QString& intCuit) {
    Act_Domicilio f(sesion, codDomicilio, intCuit, frmActual);
    if (f.cargaFallida())
        return;
    f.ejecutar();
}

void Act_Domicilio::construir() {
    m_fme = new QGroupBox(QStringLiteral("Datos del Domicilio"), this);
    m_fme->setObjectName(QStringLiteral("Fme_Domicilio"));
    auto* g = new QGridLayout(m_fme);
    g->setHorizontalSpacing(8);
    // Builds one validated box. A maximum of 0 means that no upper limit is set, text boxes get
    // the keystroke filter and the others are aligned right. The width grows with the length: 5
    // characters give 11 * 5 + 14 = 69 pixels, and 1 character is raised to the minimum of 40.
    auto caja = [&](const QString& nombre, int largo, int tipo, double maximo, const QString& tag = kTag) {
        auto* t = new TextoValidado(m_fme);
        t->setObjectName(nombre);
        t->setMaxlength(largo);
        t->setTipodatos(tipo);
        if (maximo > 0)
            t->setNromax(maximo);
        if (tipo == TextoValidado::Texto)
            t->setFiltroTecla(true);
        else
            t->setAlignment(Qt::AlignRight);
        FijarTag(t, tag);
        t->setFixedWidth(qMax(40, 11 * largo + 14));
        return t;
    };
    // Making the field the label's buddy lets the letter after & in the text move the focus to it.
    // A name is given only to labels that need to be told apart later.
    auto etiqueta = [&](const QString& texto, QWidget* campo, const QString& nombre = {}) {
        auto* l = new QLabel(texto, m_fme);
        if (!nombre.isEmpty())
            l->setObjectName(nombre);
        l->setBuddy(campo);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    auto fila = [](std::initializer_list<QWidget*> ws) {
        auto* h = new QHBoxLayout;
        for (QWidget* w : ws)
            h->addWidget(w);
        h->addStretch();
        return h;
    };
    auto combo = [&](const QString& nombre, const QString& tag) {
        auto* c = new QComboBox(m_fme);
        c->setObjectName(nombre);
        FijarTag(c, tag);
        c->setMinimumWidth(230);
        return c;
    };

    m_calle = caja(QStringLiteral("VTB_Calle"), 40, TextoValidado::Texto, 0);
    // The length rule would give 11 * 40 + 14 = 454 pixels, too wide for the row it shares with
    // the number, so the width is set by hand.
    m_calle->setFixedWidth(330);
    // The columns hold numbers up to these sizes; a larger one could never be stored.
    m_nroCasa = caja(QStringLiteral("VTB_NroCasa"), 5, TextoValidado::Entero, 32767);
    m_nroCasa->setMascara(QStringLiteral("#####"));
    m_sinNumero = new QCheckBox(QStringLiteral("&S/N"), m_fme);
    m_sinNumero->setObjectName(QStringLiteral("Chk_SNro"));
    FijarTag(m_sinNumero, QStringLiteral("ENABLED=3;DEF=0;"));
    m_ruta = caja(QStringLiteral("VTB_Ruta"), 6, TextoValidado::Entero, 32767);
    m_ruta->setMascara(QStringLiteral("######"));
    m_km = caja(QStringLiteral("VTB_Km"), 6, TextoValidado::Entero, 999999);
    m_torre = caja(QStringLiteral("VTB_Torre"), 3, TextoValidado::Texto, 0);
    m_piso = caja(QStringLiteral("VTB_Piso"), 3, TextoValidado::Texto, 0);
    m_depto = caja(QStringLiteral("VTB_Depto"), 4, TextoValidado::Texto, 0);
    m_manzana = caja(QStringLiteral("VTB_Manzana"), 3, TextoValidado::Texto, 0);

    m_provinciaCbo = combo(QStringLiteral("Cbo_Provincia"), QStringLiteral(";ENABLED=3;DEF=0;"));
    m_cpostalCbo = combo(QStringLiteral("Cbo_CPostal"), kTag);
    // The box is editable so that a code can be typed, but NoInsert keeps typed text out of the
    // list. Qt's own completer is removed because alEditarCPostal does the completion, and two of
    // them would both rewrite the text.
    m_cpostalCbo->setEditable(true);
    m_cpostalCbo->setInsertPolicy(QComboBox::NoInsert);
    m_cpostalCbo->setCompleter(nullptr);
    m_cpostalCbo->setMinimumWidth(110);
    m_cpostalCbo->setMaximumWidth(110);
    // The filter goes on the inner line edit, since that is the object that receives the keys
    // while a code is typed.
    m_cpostalCbo->lineEdit()->installEventFilter(this);
    m_cpostalCbo->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), m_cpostalCbo));
    m_partidoCbo = combo(QStringLiteral("Cbo_Partido"), QStringLiteral(";ENABLED=3;DEF=0;"));
    m_nroCRentas = new QLineEdit(m_fme);
    m_nroCRentas->setObjectName(QStringLiteral("VTB_NroCRentas"));
    // Read only because alElegirPartido fills it from the chosen partido; it is not part of what
    // ingreso collects.
    m_nroCRentas->setReadOnly(true);
    m_nroCRentas->setAccessibleName(QStringLiteral("Código de rentas del partido"));
    m_nroCRentas->setAlignment(Qt::AlignRight);
    m_nroCRentas->setFixedWidth(50);
    QFont negrita = m_nroCRentas->font();
    negrita.setBold(true);
    m_nroCRentas->setFont(negrita);
    FijarTag(m_nroCRentas, QStringLiteral(";ENABLED=3%4%5%6;DEF=;"));
    m_localidadCbo = combo(QStringLiteral("Cbo_Localidad"), kTag);
    m_localidadCbo->setToolTip(QStringLiteral("Para cargar las Localidades debe indicar la Inicial de la Localidad "
                                              "elegida en el campo anterior"));

    // Prefixes are text of digits: "0221" keeps its zero.
    m_telPref = caja(QStringLiteral("VTB_TelPref"), 5, TextoValidado::Digitos, 0);
    m_telNro = caja(QStringLiteral("VTB_TelNro"), 10, TextoValidado::Entero, 2147483647.0);
    m_faxPref = caja(QStringLiteral("VTB_FaxPref"), 5, TextoValidado::Digitos, 0);
    m_faxNro = caja(QStringLiteral("VTB_FaxNro"), 10, TextoValidado::Entero, 2147483647.0);
    // The label of the row names the area code; the number after the dash has its own name.
    m_telNro->setAccessibleName(QStringLiteral("Número de teléfono"));
    m_faxNro->setAccessibleName(QStringLiteral("Número de fax"));
    m_mail = caja(QStringLiteral("VTB_Mail"), 40, TextoValidado::Texto, 0);
    m_mail->setFixedWidth(330);
    m_observacion = new QPlainTextEdit(m_fme);
    m_observacion->setObjectName(QStringLiteral("Txt_Observacion"));
    m_observacion->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_observacion->setFixedHeight(52);
    m_observacion->setTabChangesFocus(true);
    // Typed keys are filtered in eventFilter before they reach the box, while pasted text is only
    // caught by the textChanged handler below. Both are needed.
    m_observacion->installEventFilter(this);
    FijarTag(m_observacion, QStringLiteral(";ENABLED=3;DEF=;"));
    // One line of at most 60 characters through the keystroke filter, whether typed or pasted.
    connect(m_observacion, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = m_observacion->toPlainText();
        QString limpio;
        for (QChar c : t) {
            // Breaks and tabs become spaces instead of vanishing, so that the words of a pasted
            // paragraph do not run together.
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator ||
                c == QLatin1Char('\t')) {
                limpio += QLatin1Char(' ');
                continue;
            }
            int codigo = c.unicode();
            // A result of 0 drops the character; any other value is the character to keep, which
            // may differ from the one typed.
            if (const int filtrado = filtroTecla(codigo))
                limpio += QChar(char16_t(filtrado));
        }
        // The cut comes after the filtering, so dropped characters do not count towards the 60.
        limpio.truncate(60);
        if (limpio != t) {
            // Without the blocker, setPlainText would enter this same handler again. It also sends
            // the cursor to the start, hence the move to the end, where typing goes on.
            const QSignalBlocker b(m_observacion);
            m_observacion->setPlainText(limpio);
            m_observacion->moveCursor(QTextCursor::End);
        }
    });

    // Parcel boxes are plain line edits restricted to digits: a length of 3 gives the pattern
    // [0-9]{0,3}, which also accepts an empty or partly filled box. They hold text, so leading
    // zeros stay.
    auto parcela = [&](const QString& nombre, int largo) {
        auto* e = new QLineEdit(m_fme);
        e->setObjectName(nombre);
        e->setMaxLength(largo);
        e->setAlignment(Qt::AlignRight);
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(largo)), e));
        e->setFixedWidth(14 + 11 * largo);
        FijarTag(e, kTag);
        return e;
    };
    m_nroPdo = parcela(QStringLiteral("Vtb_Partido"), 3);
    m_nroPda = parcela(QStringLiteral("Vtb_Partida"), 6);
    m_digito = parcela(QStringLiteral("Vtb_Digito"), 1);
    m_lblPdo = etiqueta(QStringLiteral("Parti&do:"), m_nroPdo, QStringLiteral("Lbl_Pdo"));
    m_lblPda = etiqueta(QStringLiteral("Partid&a:"), m_nroPda, QStringLiteral("Lbl_Pda"));
    m_lblDV = etiqueta(QStringLiteral("&Dígito:"), m_digito, QStringLiteral("Lbl_DV"));
    for (QLabel* l : {m_lblPdo, m_lblPda, m_lblDV})
        l->setFont(negrita);

    // A widget can sit in only one place of the layout, so each dash needs a label of its own.
    auto guion = [&] { return new QLabel(QStringLiteral("-"), m_fme); };
    // Each labelled row places its label in column 0 with the current r and advances r while
    // placing the fields in column 1. A new row must keep that order, or its label and fields end
    // up on different rows.
    int r = 0;
    g->addWidget(etiqueta(QStringLiteral("&Calle:"), m_calle), r, 0);
    g->addLayout(fila({m_calle, etiqueta(QStringLiteral("&Número:"), m_nroCasa), m_nroCasa, m_sinNumero}), r++, 1);
    g->addWidget(etiqueta(QStringLiteral("&Ruta:"), m_ruta), r, 0);
    g->addLayout(
        fila({m_ruta, etiqueta(QStringLiteral("&Km:"), m_km), m_km, etiqueta(QStringLiteral("&Torre:"), m_torre),
              m_torre, etiqueta(QStringLiteral("P&iso:"), m_piso), m_piso, etiqueta(QStringLiteral("&Dpto.:"), m_depto),
              m_depto, etiqueta(QStringLiteral("&Manzana:"), m_manzana), m_manzana}),
        r++, 1);
    g->addWidget(etiqueta(QStringLiteral("Provincia:"), m_provinciaCbo), r, 0);
    g->addLayout(fila({m_provinciaCbo, etiqueta(QStringLiteral("C.P&ostal:"), m_cpostalCbo), m_cpostalCbo}), r++, 1);
    g->addWidget(etiqueta(QStringLiteral("&Partido:"), m_partidoCbo), r, 0);
    g->addLayout(fila({m_partidoCbo, m_nroCRentas}), r++, 1);
    g->addWidget(etiqueta(QStringLiteral("&Localidad:"), m_localidadCbo), r, 0);
    g->addLayout(fila({m_localidadCbo}), r++, 1);
    g->addWidget(etiqueta(QStringLiteral("Telé&fono:"), m_telPref), r, 0);
    g->addLayout(fila({m_telPref, guion(), m_telNro, etiqueta(QStringLiteral("Fa&x:"), m_faxPref), m_faxPref, guion(),
                       m_faxNro}),
                 r++, 1);
    g->addWidget(etiqueta(QStringLiteral("&E-Mail:"), m_mail), r, 0);
    g->addLayout(fila({m_mail}), r++, 1);
    g->addWidget(etiqueta(QStringLiteral("O&bservaciones:"), m_observacion), r, 0, Qt::AlignTop | Qt::AlignRight);
    g->addWidget(m_observacion, r++, 1);
    g->addLayout(fila({m_lblPdo, m_nroPdo, m_lblPda, m_nroPda, m_lblDV, m_digito}), r++, 1);

    // The position in this table is the button's index in the bar. VISIBLE lists the state numbers
    // in which a button is shown, separated by %, so Aceptar and Cancelar appear only in state 3.
    const struct {
        const char* titulo;
        const char* tooltip;
        const char* tag;
    } definicion[] = {{"Alta", "Ingresar Domicilio", ";ACC=A;VISIBLE=0%1;"},
                      {"Eliminar", "Eliminar Domicilio", ";ACC=E;VISIBLE=22;"},
                      {"Modificar", "Modificar Domicilio", ";ACC=M;VISIBLE=2;"},
                      {"Salir", "Salir", ";ACC=S;VISIBLE=0%1%2%4;"},
                      {"Acep", "Aceptar", ";ACC=O;VISIBLE=3;"},
                      {"Canc", "Cancelar", "3;ACC=C;VISIBLE=3;"}};
    for (int i = 0; i < 6; ++i)
        botonera()->agregar(i, QString::fromUtf8(definicion[i].titulo), QString::fromUtf8(definicion[i].tag),
                            QString::fromUtf8(definicion[i].tooltip));
    setContenido(m_fme);

    // The connections are made before cargar runs, because loading relies on them: selecting the
    // stored province is what fills the postal codes. These handlers must therefore cope with
    // lists that are still empty.
    connect(m_provinciaCbo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { alElegirProvincia(); });
    connect(m_cpostalCbo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        // When despachar puts back a lost position, the partido and localidad already chosen must
        // stay, so the reload is skipped.
        if (!m_restaurandoCP)
            alElegirCPostal();
    });
    connect(m_partidoCbo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { alElegirPartido(); });
    // textEdited is sent for the user's edits and not for setText, so the completion written by
    // the handler does not call it again.
    connect(m_cpostalCbo->lineEdit(), &QLineEdit::textEdited, this, &Act_Domicilio::alEditarCPostal);
    connect(m_nroCasa, &QLineEdit::textChanged, this, &Act_Domicilio::alCambiarNroCasa);
    // A zero counts as no value in these boxes: "000" is blanked on leaving the box, in line with
    // leoDomicilio, which shows a stored telephone or fax number of 0 as empty.
    for (TextoValidado* t : {m_km, m_telNro, m_faxNro})
        connect(t, &QLineEdit::editingFinished, this, [t] {
            if (!t->text().trimmed().isEmpty() && t->text().trimmed().toDouble() == 0)
                t->setText(QString());
        });
    // Moves on by itself once the box is full: "055" jumps to the next box, while "05" and "000"
    // stay. The hidden check avoids sending the focus to a box that the province has taken off the
    // screen.
    connect(m_nroPdo, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (m_cargado && t.size() == 3 && t.toInt() != 0 && !m_nroPda->isHidden())
            m_nroPda->setFocus();
    });
    connect(m_nroPda, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (m_cargado && t.size() == 6 && t.toInt() != 0 && !m_digito->isHidden())
            m_digito->setFocus();
    });
}

// Runs once, from the constructor. The province list must be filled before leoDomicilio selects in
// it, and m_cargado is set last, so it stays false if any step throws ErrorBD.
void Act_Domicilio::cargar() {
    CursorEspera espera;
    try {
        UtilForm::RegistrarFormulario(this);
        botonera()->prepararBotones();
        QString sql = QStringLiteral("SELECT * FROM Provincias");
        QVariantList p;
        // A market address can only be in the home province, so the list is cut down to that one
        // row.
        if (m_tipo == Domicilios::Mercado) {
            sql += QStringLiteral(" WHERE Codigo = ?");
            p << Domicilios::kProvinciaPropia;
        }
        UtilForm::CargarCombo(m_sesion.referencia, sql + QStringLiteral(" ORDER BY Provincia"), m_provinciaCbo,
                              QStringLiteral("Provincia"), QStringLiteral("Codigo"), p);
        const char* sufijo[] = {"Fiscal", "del Mercado", "de Integrante"};
        // The type is clamped to 1..3 and made zero-based to pick the title: type 2 gives index 1,
        // "del Mercado", and a type of 7 would be treated as 3.
        const int i = qBound(1, m_tipo, 3) - 1;
        setWindowTitle(QStringLiteral("Actualización de Domicilio ") + QString::fromUtf8(sufijo[i]));
        // The help numbers are not consecutive: types 1, 2 and 3 give 14, 15 and 17.
        setProperty("HelpContextID", 14 + i + (i == 2 ? 1 : 0));
        leoDomicilio();
        // The size is taken after the address is read, because the province decides whether the
        // parcel boxes are shown, and the position is worked out from the final size.
        adjustSize();
        UtilForm::UbicarFormulario(this, 2, 3);
        pasoEstado(Mostrando);
        m_cargado = true;
    } catch (const ErrorBD& e) {
        m_cargaFallida = true;
        // The wait cursor was created outside the try block and is still active here, so it is
        // paused while the message waits for an answer.
        PausaCursor pausa;
        Mensajes::presentador().mostrar(Mensajes::Tipo::Error, QStringLiteral("Error"), e.descripcion(), this);
    }
}

// Fills the controls from the stored row, or empties them if there is none. It is used for the
// first load and again by Cancelar, so it has to overwrite whatever the user left on the screen.
// Rows with a value in t_Borrado count as absent.
void Act_Domicilio::leoDomicilio() {
    auto rs = m_sesion.declaraciones.AbrirRecordset(
        QStringLiteral(
            "SELECT * FROM Domicilio WHERE Cuit = ? AND Int_Cuit = ? AND n_TipoDom = ? AND t_Borrado IS NULL"),
        {m_sesion.cuitAgente, m_intCuit, m_tipo});
    if (rs->RecordCount() == 0) {
        UtilForm::LimpiarCampos(m_fme);
        // Called by hand because clearing may leave the province index unchanged, and then no
        // signal would rebuild the lists that depend on it.
        alElegirProvincia();
        m_cpostalCbo->setCurrentIndex(-1);
        m_partidoCbo->setCurrentIndex(-1);
        m_localidadCbo->setCurrentIndex(-1);
        return;
    }
    auto texto = [&](const char* c) { return textoDe(rs->Valor(QString::fromUtf8(c))); };
    // Shows null and 0 alike as an empty box. Area codes go through texto instead, since they are
    // text and must be shown as stored.
    auto numero = [&](const char* c) {
        const QVariant v = rs->Valor(QString::fromUtf8(c));
        return v.isNull() || v.toLongLong() == 0 ? QString() : v.toString();
    };
    m_calle->fijarValor(texto("t_Calle"));
    m_nroCasa->fijarValor(numero("n_Numero"));
    m_sinNumero->setChecked(rs->Valor(QStringLiteral("b_Sin_Numero")).toBool());
    m_ruta->fijarValor(numero("n_Ruta"));
    m_km->fijarValor(texto("t_Km"));
    m_torre->fijarValor(texto("t_Torre"));
    m_piso->fijarValor(texto("t_Piso"));
    m_depto->fijarValor(texto("t_Depto"));
    m_manzana->fijarValor(texto("t_Manzana"));
    m_telPref->fijarValor(texto("n_TelPref"));
    m_telNro->fijarValor(numero("n_TelNro"));
    m_faxPref->fijarValor(texto("n_FaxPref"));
    m_faxNro->fijarValor(numero("n_FaxNro"));
    m_mail->fijarValor(texto("t_EMail"));
    m_observacion->setPlainText(texto("t_Observacion"));
    // The four stored codes are set before any list is touched, because the handlers compare
    // against them to decide between restoring the stored choice and taking the first entry.
    m_provincia = rs->Valor(QStringLiteral("n_Provincia"));
    m_cpostal = rs->Valor(QStringLiteral("n_CPostal"));
    m_partido = rs->Valor(QStringLiteral("n_Partido"));
    m_localidad = rs->Valor(QStringLiteral("n_Localidad"));
    // Selecting the province rebuilds the postal code list and leaves it without a selection. The
    // stored code is kept in a local copy and put back, so that alElegirCPostal recognises it as
    // the stored one.
    const QVariant cp = m_cpostal;
    // A negative result means the stored province is not in the list. The handler is then called
    // directly, as a change signal cannot be counted on.
    if (UtilForm::SeleccionarCombo(m_provincia, m_provinciaCbo) < 0)
        alElegirProvincia();
    m_cpostal = cp;
    UtilForm::SeleccionarCombo(cp, m_cpostalCbo);
    if (m_cpostalCbo->currentData().toString() != cp.toString())
        UtilForm::SeleccionarCombo(cp, m_cpostalCbo);
    // A stored code that the province's list does not contain becomes null here, so it cannot
    // later pass for the current one.
    m_cpostal = m_cpostalCbo->currentIndex() >= 0 ? m_cpostalCbo->currentData() : QVariant();
    m_ultimaPosicionCP = m_cpostalCbo->currentIndex();
    // The province and postal code may not have changed while the partido or localidad did: both
    // lists are read again for the stored values.
    if (m_cpostalCbo->currentIndex() >= 0) {
        alElegirCPostal();
        alElegirPartido();
    }
    // The parcel boxes were shown by the province: now their stored values.
    m_nroPdo->setText(texto("n_NroPdo"));
    m_nroPda->setText(texto("n_NroPda"));
    m_digito->setText(texto("n_DigitoV"));
}

// m_estado is set first because alCambiarNroCasa reads it. That call comes after AplicarEstado so
// that the S/N box, which depends on the house number as well as on the state, has the last word.
void Act_Domicilio::pasoEstado(int estado) {
    m_estado = estado;
    UtilForm::AplicarEstado(this, QString::number(estado), true, false);
    alCambiarNroCasa();
    if (estado == Editando)
        UtilForm::PonerFoco(m_calle);
}

// Uses isHidden and not isVisible: the latter is also false while the dialog itself has not been
// shown, whereas this must tell only whether the province hid the boxes.
bool Act_Domicilio::parcelaVisible() const { return !m_nroPdo->isHidden(); }

// First link of the chain. It reloads the postal codes of the province and leaves everything below
// unselected; the rentas code and the parcel boxes are shown only for the home province. With no
// province selected it empties the three lists and hides those boxes.
void Act_Domicilio::alElegirProvincia() {
    try {
        if (m_provinciaCbo->currentIndex() < 0) {
            for (QComboBox* c : {m_cpostalCbo, m_partidoCbo, m_localidadCbo})
                c->clear();
            for (QWidget* w :
                 {static_cast<QWidget*>(m_nroCRentas), static_cast<QWidget*>(m_lblPdo), static_cast<QWidget*>(m_nroPdo),
                  static_cast<QWidget*>(m_lblPda), static_cast<QWidget*>(m_nroPda), static_cast<QWidget*>(m_lblDV),
                  static_cast<QWidget*>(m_digito)})
                w->setVisible(false);
            return;
        }
        const bool propia = m_provinciaCbo->currentData().toInt() == Domicilios::kProvinciaPropia;
        for (QWidget* w :
             {static_cast<QWidget*>(m_nroCRentas), static_cast<QWidget*>(m_lblPdo), static_cast<QWidget*>(m_nroPdo),
              static_cast<QWidget*>(m_lblPda), static_cast<QWidget*>(m_nroPda), static_cast<QWidget*>(m_lblDV),
              static_cast<QWidget*>(m_digito)})
            w->setVisible(propia);
        // Emptied as well as hidden, so that going back to the home province does not bring up the
        // parcel of an earlier choice.
        if (!propia)
            for (QLineEdit* e : {m_nroPdo, m_nroPda, m_digito})
                e->clear();
        // Filling the list and clearing its selection would otherwise run alElegirCPostal for
        // passing positions. As the signal is held back until the end of the block, the partido
        // and localidad lists are cleared explicitly below.
        const QSignalBlocker b(m_cpostalCbo);
        UtilForm::CargarCombo(
            m_sesion.referencia,
            QStringLiteral("SELECT DISTINCT CPostales.n_CPostal FROM CPostales INNER JOIN "
                           "CPostal_lnk_Provincia ON CPostales.n_CPostal = CPostal_lnk_Provincia.Id_CPostal "
                           "WHERE CPostal_lnk_Provincia.Id_Provincia = ? ORDER BY CPostales.n_CPostal"),
            m_cpostalCbo, QStringLiteral("n_CPostal"), QStringLiteral("n_CPostal"), {m_provinciaCbo->currentData()});
        m_cpostalCbo->setCurrentIndex(-1);
        m_cpostalCbo->setEditText(QString());
        m_ultimaPosicionCP = -1;
        m_partidoCbo->clear();
        m_localidadCbo->clear();
        m_nroCRentas->clear();
    } catch (const ErrorBD&) {
    }
}

// Second link: loads the partidos that share the postal code. If the code is the remembered one,
// the remembered partido is selected again; with a different code the first of the list is taken.
void Act_Domicilio::alElegirCPostal() {
    try {
        if (m_cpostalCbo->currentIndex() < 0) {
            m_partidoCbo->clear();
            m_localidadCbo->clear();
            return;
        }
        const QVariant cp = m_cpostalCbo->currentData();
        {
            // The blocker covers only the loading. It is released before a partido is selected, so
            // that the selection can run alElegirPartido and fill the localities.
            const QSignalBlocker b(m_partidoCbo);
            UtilForm::CargarCombo(
                m_sesion.referencia,
                QStringLiteral("SELECT DISTINCT PPartidos.c_Partido, PPartidos.x_Partido FROM PPartidos "
                               "INNER JOIN CPostal_lnk_Pdos ON PPartidos.c_Partido = CPostal_lnk_Pdos.Id_Partido "
                               "WHERE %1 AND CPostal_lnk_Pdos.Id_CPostal = ? ORDER BY PPartidos.x_Partido")
                    .arg(Domicilios::condicionPartidos(m_provinciaCbo->currentData().toInt())),
                m_partidoCbo, QStringLiteral("x_Partido"), QStringLiteral("c_Partido"), {cp});
        }
        if (cp.toString() == m_cpostal.toString() && m_partidoCbo->count() > 0) {
            if (UtilForm::SeleccionarCombo(m_partido, m_partidoCbo) < 0)
                alElegirPartido();
        } else {
            // Updated before the partido is selected, because alElegirPartido, run by the signal,
            // compares the box with m_cpostal.
            m_cpostal = cp;
            m_partidoCbo->setCurrentIndex(m_partidoCbo->count() > 0 ? 0 : -1);
            // With an empty list the index stays at -1 and no change is signalled, so the call is
            // needed to clear the previous localities and rentas code.
            if (m_partidoCbo->count() == 0)
                alElegirPartido();
        }
        m_partido = m_partidoCbo->currentIndex() >= 0 ? m_partidoCbo->currentData() : QVariant();
    } catch (const ErrorBD&) {
    }
}

// Last link: loads the localities that belong to both the postal code and the partido. A postal
// code can span several partidos, so neither one alone is enough to choose them.
void Act_Domicilio::alElegirPartido() {
    try {
        if (m_partidoCbo->currentIndex() < 0) {
            m_localidadCbo->clear();
            m_nroCRentas->clear();
            return;
        }
        const QVariant partido = m_partidoCbo->currentData();
        UtilForm::CargarCombo(
            m_sesion.referencia,
            QStringLiteral(
                "SELECT DISTINCT Localidad.Id_Localidad, Localidad.T_Localidad FROM Localidad "
                "INNER JOIN CPostal_lnk_Localidad ON Localidad.Id_Localidad = CPostal_lnk_Localidad.Id_Localidad "
                "INNER JOIN CPostal_lnk_Pdos ON CPostal_lnk_Localidad.Id_Localidad = CPostal_lnk_Pdos.Id_Localidad "
                "AND CPostal_lnk_Localidad.Id_CPostal = CPostal_lnk_Pdos.Id_CPostal "
                "WHERE CPostal_lnk_Pdos.Id_CPostal = ? AND CPostal_lnk_Pdos.Id_Partido = ? "
                "ORDER BY Localidad.T_Localidad"),
            m_localidadCbo, QStringLiteral("T_Localidad"), QStringLiteral("Id_Localidad"),
            {m_cpostalCbo->currentData(), partido});
        m_nroCRentas->setText(RegistroSAD::cadenaSAD(partido, RegistroSAD::Clase::Numero, 3));
        // The remembered locality is restored only if partido and postal code both match the
        // remembered ones; otherwise the first of the list is proposed, or none if it is empty.
        if (partido.toString() == m_partido.toString() &&
            m_cpostalCbo->currentData().toString() == m_cpostal.toString() && m_localidadCbo->count() > 0) {
            UtilForm::SeleccionarCombo(m_localidad, m_localidadCbo);
        } else {
            m_partido = partido;
            m_localidadCbo->setCurrentIndex(m_localidadCbo->count() > 0 ? 0 : -1);
        }
        m_localidad = m_localidadCbo->currentIndex() >= 0 ? m_localidadCbo->currentData() : QVariant();
    } catch (const ErrorBD&) {
    }
}

// Sees each key before the control does; returning true swallows it. For the postal code it also
// notes whether the key deletes, which alEditarCPostal reads when the resulting text change
// arrives.
bool Act_Domicilio::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objeto, evento);
    auto* k = static_cast<QKeyEvent*>(evento);
    if (objeto == m_cpostalCbo->lineEdit()) {
        m_tecleado = true;
        m_borrando = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete;
        // A postal code never begins with 0.
        if (k->text() == QLatin1String("0") && m_cpostalCbo->lineEdit()->text().isEmpty())
            return true;
    } else if (objeto == m_observacion && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        // The observations are one line.
        return true;
    } else if (objeto == m_observacion && !k->text().isEmpty() && k->text()[0].isPrint()) {
        // Three outcomes: 0 discards the key, a changed character is inserted in place of the
        // typed one, and an unchanged one goes on to normal handling. The inserted text still
        // passes through the textChanged handler, which applies the 60 character limit.
        int codigo = k->text()[0].unicode();
        const int filtrado = filtroTecla(codigo);
        if (filtrado == 0)
            return true;
        if (filtrado != k->text()[0].unicode()) {
            m_observacion->insertPlainText(QString(QChar(filtrado)));
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Completes the code while it is typed. With 1900 in the list as the first match, typing "19"
// selects that entry, writes "1900" and marks the last two digits, so the next key replaces them.
// Selecting the entry also loads its partidos.
void Act_Domicilio::alEditarCPostal(const QString& texto) {
    // Changes made below to the index and the text must not start a second completion.
    if (m_completando)
        return;
    m_tecleado = false;
    m_completando = true;
    int posicion = -1;
    if (!m_borrando && !texto.isEmpty()) {
        for (int i = 0; i < m_cpostalCbo->count() && posicion < 0; ++i)
            if (m_cpostalCbo->itemText(i).startsWith(texto, Qt::CaseInsensitive))
                posicion = i;
    } else if (m_borrando) {
        // While deleting, only an exact match counts. Completing a prefix here would put back the
        // digit just removed.
        posicion = m_cpostalCbo->findText(texto);
    }
    // Changing the index also rewrites the text of an editable combo, so the text is set after it:
    // completed if there was a match, or as typed if there was none.
    m_cpostalCbo->setCurrentIndex(posicion);
    QLineEdit* e = m_cpostalCbo->lineEdit();
    if (posicion >= 0 && !m_borrando) {
        e->setText(m_cpostalCbo->itemText(posicion));
        e->setSelection(texto.size(), e->text().size() - texto.size());
    } else {
        e->setText(texto);
    }
    m_ultimaPosicionCP = posicion;
    // Needed when the index was already -1: no signal is sent then, and the lists of an earlier
    // code would remain.
    if (posicion < 0) {
        m_partidoCbo->clear();
        m_localidadCbo->clear();
    }
    // Reset here so that a later change without a key press, such as a paste with the mouse, is
    // not taken for a deletion.
    m_borrando = false;
    m_completando = false;
}

// A house number and the S/N mark exclude each other. A number above 0 unticks and disables the
// box, and its tag is changed too, so that the next AplicarEstado does not enable it again.
// Without a number, the box follows the editing state.
void Act_Domicilio::alCambiarNroCasa() {
    if (m_nroCasa->text().trimmed().toDouble() > 0) {
        m_sinNumero->setChecked(false);
        m_sinNumero->setEnabled(false);
        FijarTag(m_sinNumero, QStringLiteral("Enabled=;"));
    } else if (m_estado > 0) {
        FijarTag(m_sinNumero, QStringLiteral("Enabled=3;"));
        m_sinNumero->setEnabled(m_estado == Editando);
    }
}

// Copies the screen without checking it. A combo with no selection gives a null code, which the
// hay flags also report, and conParcela tells whether the parcel boxes apply to the chosen
// province. Validation and saving each take a fresh copy, so the controls must not change between
// the two.
Domicilios::Domicilio Act_Domicilio::ingreso() const {
    const auto codigo = [](const QComboBox* c) { return c->currentIndex() < 0 ? QVariant() : c->currentData(); };
    Domicilios::Domicilio d;
    d.calle = m_calle->text();
    d.numero = m_nroCasa->text();
    d.sinNumero = m_sinNumero->isChecked();
    d.ruta = m_ruta->text();
    d.km = m_km->text();
    d.observacion = m_observacion->toPlainText();
    d.hayLocalidad = m_localidadCbo->currentIndex() >= 0;
    d.hayCPostal = m_cpostalCbo->currentIndex() >= 0;
    d.hayPartido = m_partidoCbo->currentIndex() >= 0;
    d.email = m_mail->text();
    d.conParcela = parcelaVisible();
    d.partido = m_nroPdo->text();
    d.partida = m_nroPda->text();
    d.digito = m_digito->text();
    d.torre = m_torre->text();
    d.piso = m_piso->text();
    d.depto = m_depto->text();
    d.manzana = m_manzana->text();
    d.telPref = m_telPref->text();
    d.telNro = m_telNro->text();
    d.faxPref = m_faxPref->text();
    d.faxNro = m_faxNro->text();
    d.codProvincia = codigo(m_provinciaCbo);
    d.codCPostal = codigo(m_cpostalCbo);
    d.codPartido = codigo(m_partidoCbo);
    d.codLocalidad = codigo(m_localidadCbo);
    return d;
}

// Checks in two stages: first what each numeric box can hold, then the rules for the whole address
// in Domicilios. Either stage stops at the first refusal, shows it and puts the focus on the
// control at fault.
bool Act_Domicilio::validoDomicilio() {
    // Boxes that refuse what they hold (a number above the column's size) say so first.
    for (TextoValidado* t : {m_nroCasa, m_ruta, m_km, m_telPref, m_telNro, m_faxPref, m_faxNro}) {
        QString mensaje;
        if (!t->esValido(&mensaje)) {
            Mensajes::MostrarAviso(mensaje, t);
            UtilForm::PonerFoco(t);
            return false;
        }
    }
    const Rechazo r =
        Domicilios::validoDomicilio(m_sesion.declaraciones, m_sesion.cuitAgente, m_intCuit, m_tipo, ingreso());
    if (r.valido())
        return true;
    // Address refusals come with the information icon.
    QWidget* control = findChild<QWidget*>(r.control);
    Mensajes::MostrarAviso(r.mensaje, control);
    UtilForm::PonerFoco(control);
    return false;
}

// Reports a database error itself and returns false, which lets despachar keep the dialog in
// editing with the user's data still on the screen.
bool Act_Domicilio::grabo() {
    try {
        Domicilios::guardar(m_sesion.declaraciones, m_sesion.cuitAgente, m_intCuit, m_tipo, ingreso());
        return true;
    } catch (const ErrorBD& e) {
        Mensajes::MostrarError(e.descripcion());
        return false;
    }
}

void Act_Domicilio::despachar(Accion accion, int) {
    try {
        switch (accion) {
        case Accion::Agregar:
        case Accion::Modificar:
            // The state to go back to is taken before it changes; Aceptar and Cancelar both return
            // to it.
            m_estadoVuelta = m_estado;
            pasoEstado(Editando);
            break;
        case Accion::Aceptar:
            // The combo can lose its index while the typed code had matched an entry. The last
            // matched position is put back before validating, since ingreso reads the code from
            // the index and not from the text.
            if (m_cpostalCbo->currentIndex() < 0 && m_ultimaPosicionCP >= 0) {
                m_restaurandoCP = true;
                m_cpostalCbo->setCurrentIndex(m_ultimaPosicionCP);
                m_restaurandoCP = false;
            }
            // A refused address leaves the dialog in editing, so the user can correct it and
            // accept again.
            if (!validoDomicilio())
                return;
            if (grabo()) {
                pasoEstado(m_estadoVuelta);
            } else {
                Mensajes::MostrarAviso(QStringLiteral("No se pudo guardar los datos del Domicilio!"), m_calle);
                UtilForm::PonerFoco(m_calle);
            }
            break;
        case Accion::Cancelar:
            // The state goes back before the row is read again, because setting the house number
            // runs alCambiarNroCasa, which would otherwise still see the editing state. pasoEstado
            // then applies that state to all the controls.
            m_estado = m_estadoVuelta;
            leoDomicilio();
            pasoEstado(m_estado);
            break;
        case Accion::Salir:
            accept();
            break;
        default:
            break;
        }
    } catch (const ErrorBD& e) {
        // Reached, for example, when reading the row again after Cancelar fails; pasoEstado has
        // not run by then, so the controls keep their editing setup.
        Mensajes::MostrarError(e.descripcion());
    }
}

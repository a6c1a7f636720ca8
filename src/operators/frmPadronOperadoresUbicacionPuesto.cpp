/*
 * Shows and edits the stalls of one operator in a dialog built around a maintenance list. The
 * public constructor describes the register's table and delegates to the protected one, which
 * takes another table, condition and read-only flag for a derived dialog. That description,
 * m_conf, answers the list's questions about what to read and decides which buttons can be used.
 * Inicializo opens the dialog and comes back when it has run; saving goes through validar and then
 * asignar, which adds the keys the user does not type.
 */
#include "frmPadronOperadoresUbicacionPuesto.h"

#include "db/Recordset.h"
#include "db/Sesion.h"
#include "db/UtilesBD.h"
#include "forms/BotoneraMant.h"
#include "forms/GrillaDatos.h"
#include "forms/ListaMantenimiento.h"
#include "forms/Tag.h"
#include "forms/TextoValidado.h"
#include "import/TipoRegistro.h"
#include "import/frmImportacionS.h"
#include "operators/Padron.h"
#include "operators/Puestos.h"

#include <QAbstractButton>
#include <QGroupBox>

namespace {
// Replaces the tags of the maintenance buttons in a read-only dialog, both when it is built and
// when the list asks for the tag of the add button.
const QString kSoloLectura = QStringLiteral(";ACC=A;VISIBLE=99;ENABLED=%0%4%;");
} // namespace

// The operator's CUIT may come formatted, and is reduced to digits to match the stored one. It
// goes last in the parameters because the other constructor takes it from there.
frmPadronOperadoresUbicacionPuesto::frmPadronOperadoresUbicacionPuesto(Sesion& sesion, const QString& opeCuit,
                                                                       const QString& encabezado, QWidget* padre)
    : frmPadronOperadoresUbicacionPuesto(sesion, encabezado,
                                         {QStringLiteral("PadronOperadores_UbicacionDelPuesto"),
                                          QStringLiteral("Cuit = ? AND Ope_Cuit = ?"),
                                          {sesion.cuitAgente, soloDigitos(opeCuit)},
                                          false},
                                         padre) {}

// m_conf is filled before the list is created, since tabla(), condicion() and parametros() answer
// from it. A derived dialog has to put the operator's CUIT last in its parameters.
frmPadronOperadoresUbicacionPuesto::frmPadronOperadoresUbicacionPuesto(Sesion& sesion, const QString& encabezado,
                                                                       Configuracion c, QWidget* padre)
    : DialogoMantenimiento(padre), m_sesion(sesion), m_conf(std::move(c)),
      m_lista(new ListaMantenimiento(sesion.declaraciones, *this, this)) {
    // With no parameters, value(-1) gives an invalid variant and the CUIT stays empty.
    m_opeCuit = m_conf.parametros.value(m_conf.parametros.size() - 1).toString();
    setObjectName(m_conf.soloLectura ? QStringLiteral("frmDatosOperadoresUbicacionPuesto")
                                     : QStringLiteral("frmPadronOperadoresUbicacionPuesto"));
    setWindowTitle(QStringLiteral("Ubicación del Puesto de ") + encabezado);
    setTemaAyuda(11);
    setLista(m_lista);
    FijarTag(m_lista->grdDatos(),
             m_conf.soloLectura ? QStringLiteral(";ENABLED=%0%;") : QStringLiteral(";ENABLED=%0%1%;"));
    botonera()->agregarMantenimiento(
        {{3, QStringLiteral("Importar"), QStringLiteral(";ACC=IMPORTAR;ENABLED=%0%4%;VISIBLE=%0%4%;")}});
    // Button 3, Importar, was added just above, so this loop has to come after it to reach all
    // four.
    if (m_conf.soloLectura)
        for (int i : {0, 1, 2, 3})
            FijarTag(cmdMant(i), kSoloLectura);
    const QString tag = QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=NO;");
    // The object name is "txt" plus the column, such as txtPue_Nave, which is the name
    // Puestos::validoPuesto gives in its refusal. Changing one without the other would leave the
    // refusal pointing at no box.
    for (auto [campo, etiqueta, columna] :
         {std::tuple{&m_nave, "Nave :", "Pue_Nave"}, std::tuple{&m_puesto, "Puesto :", "Pue_Puesto"}}) {
        auto* t = new TextoValidado;
        t->setMaxlength(50);
        t->setFiltroTecla(true);
        t->setMinimumWidth(380);
        *campo = t;
        m_lista->agregarCampo(QString::fromUtf8(etiqueta), t, QStringLiteral("txt") + QString::fromUtf8(columna), tag,
                              QString::fromUtf8(columna));
    }
    m_lista->fraDatos()->setTitle(QString());
    resize(720, 420);
    // The fields are in place before the rows are loaded into them, and the grid has its columns
    // before the first one is hidden below.
    m_lista->cargar();
    // The stall code orders the list but is not shown.
    m_lista->grdDatos()->setColumnHidden(0, true);
    terminarCarga();
}

// The dialog lives on the stack, so it is gone when this returns and the caller can refresh what
// it shows.
void frmPadronOperadoresUbicacionPuesto::Inicializo(Sesion& sesion, const QString& opeCuit, const QString& encabezado,
                                                    QWidget* padre) {
    frmPadronOperadoresUbicacionPuesto f(sesion, opeCuit, encabezado, padre);
    f.ejecutar();
}

std::vector<ColumnaGrilla> frmPadronOperadoresUbicacionPuesto::columnas() const {
    return {{QStringLiteral("Codigo del Puesto"), QStringLiteral("Pue_Codigo"), 0, Qt::AlignLeft, {}},
            {QStringLiteral("Nave"), QStringLiteral("Pue_Nave"), 3500, Qt::AlignLeft, {}},
            {QStringLiteral("Puesto"), QStringLiteral("Pue_Puesto"), 3500, Qt::AlignLeft, {}}};
}

// The row count is ignored: the base class is asked as if the list were empty, so the tag does not
// change as stalls are added.
QString frmPadronOperadoresUbicacionPuesto::tagAgregar(int) const {
    return m_conf.soloLectura ? kSoloLectura : ReglasLista::tagAgregar(0);
}

// The current row is not needed, because adding and modifying follow the same rule.
Rechazo frmPadronOperadoresUbicacionPuesto::validar(const Recordset*) {
    return Puestos::validoPuesto(m_nave->text(), m_puesto->text());
}

bool frmPadronOperadoresUbicacionPuesto::importar() {
    // In a read-only dialog this gives false before the import window is opened.
    return !m_conf.soloLectura && frmImportacionS::Ejecutar(this, m_sesion, TipoRegistro::Puestos);
}

void frmPadronOperadoresUbicacionPuesto::asignar(Recordset& rs, bool agregando) {
    // A stall takes its code when it is added and keeps it when modified. With codes 1, 2 and 4
    // stored, the next one is 5; the gap at 3 is not filled.
    if (agregando)
        rs.Asignar(QStringLiteral("Pue_Codigo"),
                   Padron::proximoCodigoPuesto(m_lista->db(), m_conf.tabla, m_conf.condicion, m_conf.parametros));
    // Both keys are set on every save, so the row stays within the list's condition. Nave and
    // puesto are not set here, as their boxes were tied to their columns by agregarCampo.
    rs.Asignar(QStringLiteral("Cuit"), m_sesion.cuitAgente);
    rs.Asignar(QStringLiteral("Ope_Cuit"), m_opeCuit);
}

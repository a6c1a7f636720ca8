/*
 * Shows the operators of one declaration in a list with a tree beside it, and opens from the tree
 * the screen for each part of an operator's data. The current row of the list's recordset is the
 * shared state: showing a row rebuilds the tree, and cuitActual reads from it the C.U.I.T. that
 * the tree, the printing and the other screens work on. When one of those screens ends, abrirNodo
 * returns to the same operator and redraws the leaf it was opened from.
 */
#include "frmDatosOperadores.h"

#include "agent/frmActividades.h"
#include "db/ErrorBD.h"
#include "db/Recordset.h"
#include "db/Sesion.h"
#include "db/UtilesBD.h"
#include "declarations/OperacionesDDJJ.h"
#include "declarations/frmDatosCompradores.h"
#include "declarations/frmDatosCompradoresCF.h"
#include "declarations/frmDatosMercaderias.h"
#include "declarations/frmDatosOperadoresUbicacionPuesto.h"
#include "declarations/frmDatosVendedores.h"
#include "declarations/frmPadronOperadoresGRD.h"
#include "forms/ArbolHojas.h"
#include "forms/BotoneraMant.h"
#include "forms/CursorEspera.h"
#include "forms/GrillaDatos.h"
#include "forms/ListaMantenimiento.h"
#include "forms/Mensajes.h"
#include "forms/Tag.h"
#include "forms/UtilForm.h"
#include "printing/Impresion.h"

#include <QGroupBox>

namespace {

struct Hoja {
    const char* clave;
    const char* texto;
};
// The key does two jobs: hojaOperadorConDatos is asked with it whether the leaf has data, and
// abrirNodo compares it to choose the screen. A new leaf therefore needs support in both; without
// a branch in abrirNodo it only shows the notice that the function is not implemented. The tree
// lists the leaves in this order.
const Hoja kHojas[] = {{"frmActividades", "Actividades"},
                       {"frmDatosOperadoresUbicacionPuesto", "Ubicación del Puesto"},
                       {"frmDatosVendedores", "Vendedores"},
                       {"frmDatosCompradores", "Compradores"},
                       {"frmDatosCompradoresCF", "Compradores - Consumidor Final"},
                       {"frmDatosMercaderias", "Mercadería"}};

} // namespace

frmDatosOperadores::frmDatosOperadores(Sesion& sesion, const ClaveDDJJ& dj, QWidget* padre)
    : DialogoMantenimiento(padre), m_sesion(sesion), m_dj(dj),
      m_lista(new ListaMantenimiento(sesion.declaraciones, *this, this)), m_arbol(new ArbolHojas(this)) {
    setObjectName(QStringLiteral("frmDatosOperadores"));
    setWindowTitle(UtilForm::TituloConCuit(QStringLiteral("Operadores"), sesion.lineaComando));
    setTemaAyuda(19);
    setLista(m_lista);
    FijarTag(m_lista->grdDatos(), QStringLiteral(";ENABLED=%0%;"));
    m_lista->grdDatos()->setColumnaElastica(1);
    m_lista->fraDatos()->setObjectName(QStringLiteral("fraDatosGenerales"));
    m_lista->fraDatos()->setTitle(QStringLiteral("Datos generales "));
    m_campos.agregarA(*m_lista, false);

    m_arbol->setObjectName(QStringLiteral("tvwDatos"));
    m_arbol->setFixedWidth(250);
    FijarTag(m_arbol, QStringLiteral(";VISIBLE=%0%1%3%;ENABLED=%0%4%"));
    connect(m_arbol, &ArbolHojas::hojaAbierta, this, &frmDatosOperadores::abrirNodo);
    m_lista->ponerAlLado(m_arbol);
    // Connected before cargar, so that a row shown by the first load also gets its tree.
    connect(m_lista, &ListaMantenimiento::filaMostrada, this, &frmDatosOperadores::LoadTree);

    // A generated declaration keeps its operators.
    const bool generada = OperacionesDDJJ::ramaConDatos(sesion.declaraciones, dj, QStringLiteral("liq"));
    BotoneraMant* b = botonera();
    // The 0 has no effect, as tagAgregar ignores the row count on this screen.
    b->agregar(2, QStringLiteral("Agregar"), tagAgregar(0));
    b->agregar(1, QStringLiteral("Modificar"), QStringLiteral(";ACC=M;VISIBLE=00;ENABLED=0;"));
    b->agregar(3, QStringLiteral("Buscar"), QStringLiteral(";ACC=BUSCAR;ENABLED=0;VISIBLE=0;"));
    b->agregar(6, QStringLiteral("Importar"),
               generada ? QStringLiteral(";ACC=IMPORTAR;ENABLED=%0%4%;VISIBLE=99;")
                        : QStringLiteral(";ACC=IMPORTAR;ENABLED=%0%4%;VISIBLE=%0%4%;"),
               QStringLiteral("Elegir los operadores del padrón que forman parte de la declaración"));
    b->agregar(7, QStringLiteral("Imp"), QStringLiteral(";ACC=I;ENABLED=0;VISIBLE=0;"),
               QStringLiteral("Imprimir la ficha del operador en la declaración"));
    b->agregar(4, QStringLiteral("Aceptar"), QStringLiteral(";ACC=O;VISIBLE=%1%3%;ENABLED=%1%3%;"));
    b->agregar(5, QStringLiteral("Cancelar"), QStringLiteral(";ACC=C;VISIBLE=%1%3%;ENABLED=%1%3%;"));
    b->agregarEspacio();
    b->agregar(0, QStringLiteral("Salir"), QStringLiteral(";ACC=S;VISIBLE=%2%0%4%;ENABLED=%2%0%4%;"));

    m_campos.cargarListas(sesion.referencia);
    // tabla() answers with m_vista, which is empty until this line, so the name has to be fetched
    // before cargar asks for the rows.
    m_vista = OperacionesDDJJ::vistaOperadores(sesion.declaraciones);
    m_lista->setMinimumSize(940, 460);
    m_lista->cargar();
    terminarCarga();
}

// Cuts the list's signals to this screen before its members go. The list is a child and is
// destroyed later, by the base class; a row shown in between would otherwise call LoadTree on a
// half-destroyed object.
frmDatosOperadores::~frmDatosOperadores() { m_lista->disconnect(this); }

// The constructor already reads the database, so it runs inside the try: an ErrorBD there is shown
// and no dialog opens. The pointer lets the screen outlive that block, which leaves ejecutar
// outside it.
void frmDatosOperadores::Ejecutar(Sesion& sesion, const ClaveDDJJ& dj, QWidget* padre) {
    std::unique_ptr<frmDatosOperadores> f;
    try {
        f = std::make_unique<frmDatosOperadores>(sesion, dj, padre);
    } catch (const ErrorBD& e) {
        Mensajes::MostrarError(e.descripcion());
        return;
    }
    f->ejecutar();
}

QString frmDatosOperadores::condicion() const { return condicionClaveDDJJ(); }

// The values for the condition above, taken from the key this screen was opened with; the two must
// change together.
QVariantList frmDatosOperadores::parametros() const { return valoresClaveDDJJ(m_dj); }

// The names are looked up in the view held in m_vista, so the view has to offer each of them, the
// two descriptions included.
std::vector<ColumnaGrilla> frmDatosOperadores::columnas() const {
    return {
        {QStringLiteral("C.U.I.T."), QStringLiteral("Ope_CUIT"), 1100, Qt::AlignLeft, QStringLiteral("##-########-#")},
        {QStringLiteral("Razón Social"), QStringLiteral("Ope_RazonSocial"), 2900, Qt::AlignLeft, {}},
        {QStringLiteral("Figura Comercial"), QStringLiteral("Fic_Descripcion"), 1700, Qt::AlignLeft, {}},
        {QStringLiteral("Conv. Mult."), QStringLiteral("Ope_Nro_ConvMult"), 1400, Qt::AlignLeft, {}},
        {QStringLiteral("Estado"), QStringLiteral("Est_Descripcion"), 1500, Qt::AlignLeft, {}}};
}

QString frmDatosOperadores::tagAgregar(int) const { return QStringLiteral(";ACC=A;VISIBLE=%00%40%;ENABLED=%0%4%;"); }

bool frmDatosOperadores::importar() { return frmPadronOperadoresGRD::Inicializo(m_sesion, m_dj, this); }

// Only printing is handled here, and the rest goes to the base class. With no current row the
// C.U.I.T. is empty and nothing is printed.
void frmDatosOperadores::despachar(Accion accion, int indice) {
    if (accion != Accion::Imprimir) {
        DialogoMantenimiento::despachar(accion, indice);
        return;
    }
    const QString ope = cuitActual();
    if (!ope.isEmpty())
        Impresion::imprimirHojaOperadorDeclarado(this, m_sesion, m_dj, ope);
}

// An empty text means there is no recordset or no current row. Callers rely on that and need not
// test the recordset themselves.
QString frmDatosOperadores::cuitActual() const {
    const Recordset* rs = m_lista->recordset();
    return rs && rs->HayActual() ? rs->Valor(QStringLiteral("Ope_Cuit")).toString() : QString();
}

// Needs a current row, because the name is read straight from the recordset; abrirNodo checks for
// one before calling.
QString frmDatosOperadores::etiquetaOperador() const {
    return formatoCuit(cuitActual()) + QLatin1Char(' ') +
           m_lista->recordset()->Valor(QStringLiteral("Ope_RazonSocial")).toString();
}

void frmDatosOperadores::LoadTree() {
    // Taken before empezar starts the tree again, so that the leaf selected for the previous
    // operator can be selected for the new one. Moving down the list with "Vendedores" selected
    // thus keeps "Vendedores" selected.
    const QString abierta = m_arbol->claveActual();
    const QString ope = cuitActual();
    QTreeWidgetItem* raiz = m_arbol->empezar(QStringLiteral("Datos del Operador"));
    for (const Hoja& h : kHojas) {
        bool lleno = false;
        // The try is inside the loop, so a failure on one leaf does not keep the others from being
        // asked and added.
        try {
            lleno =
                OperacionesDDJJ::hojaOperadorConDatos(m_sesion.declaraciones, m_dj, ope, QString::fromUtf8(h.clave));
        } catch (const ErrorBD&) {
            // A leaf whose picture cannot be known shows empty.
        }
        m_arbol->agregarHoja(raiz, QString::fromUtf8(h.texto), QString::fromUtf8(h.clave), lleno);
    }
    if (!abierta.isEmpty())
        m_arbol->elegir(abierta);
}

// Updates one leaf in place, without the full rebuild of LoadTree. It walks the items to the one
// whose stored key matches, asks again whether it has data, changes its picture and makes it
// current. A database error gives the empty picture, and a key that is not in the tree changes
// nothing.
void frmDatosOperadores::refrescarHoja(const QString& clave) {
    for (QTreeWidgetItemIterator it(m_arbol); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == clave) {
            bool lleno = false;
            try {
                lleno = OperacionesDDJJ::hojaOperadorConDatos(m_sesion.declaraciones, m_dj, cuitActual(), clave);
            } catch (const ErrorBD&) {
            }
            (*it)->setIcon(0, ArbolHojas::imagen(lleno ? QStringLiteral("lleno") : QStringLiteral("vacio")));
            m_arbol->setCurrentItem(*it);
        }
}

// Runs the screen for one leaf and then brings the list and tree up to date. Nothing happens
// without a current operator. An ErrorBD from any step is shown and ends the sequence, so the
// steps after it, such as redrawing the leaf, are skipped.
void frmDatosOperadores::abrirNodo(const QString& clave) {
    Recordset* rs = m_lista->recordset();
    if (!rs || !rs->HayActual())
        return;
    try {
        // Copied while the row is current: the search further down needs this number even if
        // rereading the rows has moved the recordset.
        const QString ope = cuitActual();
        const QString etiqueta = etiquetaOperador();
        {
            CursorEspera espera;
            if (clave == QLatin1String("frmActividades"))
                frmActividades::Inicializo(m_sesion, ope, etiqueta, QStringLiteral("DatosOperadores_Naiib_Sec"), m_dj,
                                           this);
            else if (clave == QLatin1String("frmDatosOperadoresUbicacionPuesto"))
                frmDatosOperadoresUbicacionPuesto::Inicializo(m_sesion, m_dj, ope, etiqueta, this);
            else if (clave == QLatin1String("frmDatosVendedores"))
                frmDatosVendedores::Inicializo(m_sesion, m_dj, ope, etiqueta, this);
            else if (clave == QLatin1String("frmDatosCompradores"))
                frmDatosCompradores::Inicializo(m_sesion, m_dj, ope, etiqueta, this);
            else if (clave == QLatin1String("frmDatosCompradoresCF"))
                frmDatosCompradoresCF::Inicializo(m_sesion, m_dj, ope, etiqueta,
                                                  rs->Valor(QStringLiteral("Com_TotalVendidoCF")).toDouble(), this);
            else if (clave == QLatin1String("frmDatosMercaderias"))
                frmDatosMercaderias::Inicializo(m_sesion, m_dj, ope, etiqueta, this);
            else
                Mensajes::MostrarAviso(QStringLiteral("Función no implementada aún"));
        }
        // The final-consumer total lives in this list's own rows.
        if (clave == QLatin1String("frmDatosCompradoresCF")) {
            // Without rereading, the next opening of this leaf could start from the old
            // Com_TotalVendidoCF, since that value is taken from the current row. The other
            // screens are not given any amount from this list.
            rs->Requery();
            m_lista->grdDatos()->refrescar();
        }
        // Returns to the operator by number, as Requery may leave another row current, and then
        // has the grid follow.
        rs->FindFirst(Recordset::Igual(QStringLiteral("Ope_Cuit"), ope));
        m_lista->grdDatos()->seguirRecordset();
        // Comes after the search because refrescarHoja asks for whichever operator is current at
        // that moment.
        refrescarHoja(clave);
    } catch (const ErrorBD& e) {
        Mensajes::MostrarError(e.descripcion());
    }
}

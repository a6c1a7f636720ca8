/*
 * Lists the program's screens as data, each with a description, a function that opens it on a
 * given session and a mark for help, so that one test body can walk them. Nothing is opened when
 * the list is built: a screen comes to life when its function is called, and the caller owns the
 * widget it gets. The entries share one operator and one declaration, given by the two functions
 * that the tests can call as well, so a session prepared with those rows serves the whole list.
 */
#include "TodasLasPantallas.h"

#include "agent/Act_Domicilio.h"
#include "agent/frmActividades.h"
#include "agent/frmDatosAI.h"
#include "agent/frmIntegrantes.h"
#include "app/MDI.h"
#include "app/frmAcercaDe.h"
#include "app/frmAyuda.h"
#include "app/frmCerrando.h"
#include "app/frmInicioMensaje.h"
#include "db/Recordset.h"
#include "db/Sesion.h"
#include "declarations/frmCalendario.h"
#include "declarations/frmCopiarDDJJ.h"
#include "declarations/frmDatosCompradores.h"
#include "declarations/frmDatosCompradoresCF.h"
#include "declarations/frmDatosMercaderias.h"
#include "declarations/frmDatosOperadores.h"
#include "declarations/frmDatosOperadoresUbicacionPuesto.h"
#include "declarations/frmDatosVendedores.h"
#include "declarations/frmListaDDJJ.h"
#include "declarations/frmPadronOperadoresGRD.h"
#include "fines/FrmOpPresIntMul.h"
#include "fines/frmLiqMulta.h"
#include "forms/frmBuscar.h"
#include "import/frmImportacionS.h"
#include "operators/frmPadronOperadores.h"
#include "operators/frmPadronOperadoresUbicacionPuesto.h"
#include "output/frmLiqDDJJ.h"
#include "output/frmRevision.h"
#include "output/frmRutaXml.h"
#include "printing/frmImpresion.h"

namespace {

// The member whose address is opened; the other address screens are opened for the agent's own
// C.U.I.T.
const QString kMiembro = QStringLiteral("20123456786");

// frmBuscar works on its caller's rows: the screen keeps them alive while it is open.
template <typename T> class ConFilas : public T {
public:
    // The base is built first, while rs still owns the rows. Moving the pointer into m_rs
    // afterwards does not move the Recordset itself, so a reference kept by the base stays good.
    ConFilas(std::unique_ptr<Recordset> rs, const QString& tabla) : T(*rs, tabla), m_rs(std::move(rs)) {}

private:
    // Owned here because the function that opened the rows returns before the screen is used.
    std::unique_ptr<Recordset> m_rs;
};

// Opens the whole table and hands the rows over to the screen. The table name is put into the SQL
// text because a name cannot be a bound parameter, so pass fixed names only, as the list below
// does.
std::unique_ptr<QWidget> busqueda(Sesion& s, const char* tabla) {
    const QString nombre = QString::fromUtf8(tabla);
    auto rs = s.declaraciones.AbrirRecordset(QStringLiteral("SELECT * FROM %1").arg(nombre));
    return std::make_unique<ConFilas<frmBuscar>>(std::move(rs), nombre);
}

// One form serves the six imports of the list, told apart by tipoRegistro, 1 to 6. The operator
// and the declaration are passed for each of them, the register imports included.
std::unique_ptr<QWidget> importacion(Sesion& s, int tipoRegistro) {
    return std::make_unique<frmImportacionS>(s, tipoRegistro, operadorDePrueba(), declaracionDePrueba(s));
}

} // namespace

QString operadorDePrueba() { return QStringLiteral("27123456780"); }

// The agent comes from the session, the rest is fixed: an original, rectification 0, year 2026,
// period 11. A test's session needs its declaration under this same key.
ClaveDDJJ declaracionDePrueba(const Sesion& s) { return {s.cuitAgente, TipoDDJJ::Original, 0, 2026, 11}; }

const std::vector<PantallaDelPrograma>& todasLasPantallas() {
    // Built on the first call and kept until the program ends, so references to its entries stay
    // good between tests. An entry that leaves out its last value takes conAyuda = true; those
    // ending in false carry no help topic. Each lambda returns its own form type, which
    // std::function turns into a QWidget pointer.
    static const std::vector<PantallaDelPrograma> pantallas = {
        {"pantalla del agente", [](Sesion& s) { return std::make_unique<frmDatosAI>(s, new frmPadronOperadores(s)); }},
        {"actividades del agente",
         [](Sesion& s) {
             // The same form appears three times, and the owner and the table decide whose
             // activities it edits: here the agent's own.
             return std::make_unique<frmActividades>(s, s.cuitAgente, QStringLiteral("AGENTE"),
                                                     QStringLiteral("DatosFormales_Naiib_Sec"));
         }},
        {"actividades de un operador del padrón",
         [](Sesion& s) {
             // An operator's activities as the register holds them; the next entry opens the same
             // operator on DatosOperadores_Naiib_Sec instead.
             return std::make_unique<frmActividades>(s, operadorDePrueba(), QStringLiteral("OPERADOR"),
                                                     QStringLiteral("PadronOperadores_Naiib"));
         }},
        {"actividades de un operador",
         [](Sesion& s) {
             return std::make_unique<frmActividades>(s, operadorDePrueba(), QStringLiteral("OPERADOR"),
                                                     QStringLiteral("DatosOperadores_Naiib_Sec"));
         }},
        {"ubicación del puesto",
         [](Sesion& s) {
             // The stall as the register holds it, so no declaration is passed; the declaration's
             // stall screen further down does take one.
             return std::make_unique<frmPadronOperadoresUbicacionPuesto>(s, operadorDePrueba(),
                                                                         QStringLiteral("OPERADOR"));
         }},
        {"integrantes", [](Sesion& s) { return std::make_unique<frmIntegrantes>(s); }},
        {"domicilio fiscal", [](Sesion& s) { return std::make_unique<Act_Domicilio>(s, 1, s.cuitAgente); }},
        {"domicilio del mercado", [](Sesion& s) { return std::make_unique<Act_Domicilio>(s, 2, s.cuitAgente); }},
        {"domicilio de un integrante", [](Sesion& s) { return std::make_unique<Act_Domicilio>(s, 3, kMiembro); }},
        {"búsqueda de operadores", [](Sesion& s) { return busqueda(s, "PadronOperadores"); }},
        {"búsqueda de vendedores", [](Sesion& s) { return busqueda(s, "DatosVendedores"); }},
        {"vendedores de un operador",
         [](Sesion& s) {
             // This screen and the three after it depend on a declaration and an operator
             // together, so the session needs both rows.
             return std::make_unique<frmDatosVendedores>(s, declaracionDePrueba(s), operadorDePrueba(),
                                                         QStringLiteral("OPERADOR"));
         }},
        {"compradores de un operador",
         [](Sesion& s) {
             return std::make_unique<frmDatosCompradores>(s, declaracionDePrueba(s), operadorDePrueba(),
                                                          QStringLiteral("OPERADOR"));
         }},
        {"ventas a consumidores finales",
         [](Sesion& s) {
             return std::make_unique<frmDatosCompradoresCF>(s, declaracionDePrueba(s), operadorDePrueba(),
                                                            QStringLiteral("OPERADOR"), 0);
         }},
        {"mercaderías de un operador",
         [](Sesion& s) {
             return std::make_unique<frmDatosMercaderias>(s, declaracionDePrueba(s), operadorDePrueba(),
                                                          QStringLiteral("OPERADOR"));
         }},
        {"importación del padrón de operadores", [](Sesion& s) { return importacion(s, 1); }},
        {"importación de actividades del padrón", [](Sesion& s) { return importacion(s, 2); }},
        {"importación de puestos del padrón", [](Sesion& s) { return importacion(s, 3); }},
        {"importación de vendedores", [](Sesion& s) { return importacion(s, 4); }},
        {"importación de compradores", [](Sesion& s) { return importacion(s, 5); }},
        {"importación de mercaderías", [](Sesion& s) { return importacion(s, 6); }},
        {"lista de declaraciones", [](Sesion& s) { return std::make_unique<frmListaDDJJ>(s); }},
        {"calendario de presentaciones", [](Sesion& s) { return std::make_unique<frmCalendario>(s, 2026); }},
        {"copia de una declaración",
         [](Sesion& s) {
             // The text "ORIGINAL" goes with the TipoDDJJ::Original of the key; change both
             // together.
             return std::make_unique<frmCopiarDDJJ>(s, declaracionDePrueba(s), QStringLiteral("ORIGINAL"),
                                                    QStringLiteral("Copia de declaración jurada"));
         },
         false},
        {"operadores de la declaración",
         [](Sesion& s) { return std::make_unique<frmDatosOperadores>(s, declaracionDePrueba(s)); }},
        {"elección de operadores del padrón",
         [](Sesion& s) { return std::make_unique<frmPadronOperadoresGRD>(s, declaracionDePrueba(s)); }, false},
        {"ubicación del puesto en la declaración",
         [](Sesion& s) {
             // Counterpart of the register's stall screen: the same operator, but within one
             // declaration.
             return std::make_unique<frmDatosOperadoresUbicacionPuesto>(s, declaracionDePrueba(s), operadorDePrueba(),
                                                                        QStringLiteral("OPERADOR"));
         }},
        {"generación de la declaración",
         [](Sesion& s) { return std::make_unique<frmLiqDDJJ>(s, declaracionDePrueba(s)); }},
        {"revisión de la declaración",
         [](Sesion& s) { return std::make_unique<frmRevision>(s, declaracionDePrueba(s)); }},
        {"destino del documento", [](Sesion& s) { return std::make_unique<FrmRutaXml>(s); }, false},
        {"multas",
         [](Sesion& s) {
             return std::make_unique<frmLiqMulta>(s, declaracionDePrueba(s), QStringLiteral("Multas"), true);
         }},
        {"generación de la declaración de una multa",
         [](Sesion& s) { return std::make_unique<FrmOpPresIntMul>(s, declaracionDePrueba(s), 1); }},
        {"impresión", [](Sesion& s) { return std::make_unique<frmImpresion>(s); }, false},
        {"ventana principal", [](Sesion& s) { return std::make_unique<MDI>(s); }, false},
        {"acerca de",
         [](Sesion&) {
             // setComienzo comes after construction, so this entry needs a block instead of a
             // single expression. The session goes unused, hence its missing name.
             auto f = std::make_unique<frmAcercaDe>();
             f->setComienzo(false);
             return f;
         },
         false},
        {"ayuda", [](Sesion&) { return std::make_unique<frmAyuda>(); }, false},
        {"bienvenida", [](Sesion& s) { return std::make_unique<frmInicioMensaje>(s.referencia); }, false},
        {"cierre que ofrece respaldar",
         [](Sesion& s) {
             // Waiting for the user: shown, it offers the backup instead of closing the databases.
             auto f = std::make_unique<frmCerrando>(s);
             f->setEsperar(true);
             return f;
         },
         false},
    };
    return pantallas;
}

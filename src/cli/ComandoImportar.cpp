/*
 * Checks an import file and, when it has no errors, loads its records through a single Importador.
 * ejecutar first makes sure that the report can be written and that the file exists, then opens
 * the session and, for records of a declaration, looks for the operator in it. A spreadsheet needs
 * its columns mapped before it is verified; a text file goes straight to verification. Both ways
 * meet in one ResultadoVerificacion, from which come the report, the decision to load and the exit
 * code.
 */
#include "ComandoImportar.h"

#include "MapeoPlanilla.h"
#include "Utiles.h"
#include "common/Caracteres.h"
#include "common/ReemplazoArchivo.h"
#include "common/Reloj.h"
#include "common/RutaSistema.h"
#include "db/ErrorBD.h"
#include "db/UtilesBD.h"
#include "import/Importador.h"
#include "import/Informe.h"
#include "import/Planilla.h"
#include "import/TipoRegistro.h"

namespace Comandos {

namespace {

// Dashed, as Orden stores them; mid(2) gives the parser the bare name.
const QString kRegistro = QStringLiteral("--registro");
const QString kArchivo = QStringLiteral("--archivo");
const QString kDelimitador = QStringLiteral("--delimitador");
const QString kInforme = QStringLiteral("--informe");
const QString kSobreescribir = QStringLiteral("--sobreescribir");
const QString kSoloVerificar = QStringLiteral("--solo-verificar");
const QString kOperador = QStringLiteral("--operador");

// Sellers, buyers and goods belong to an operator of a declaration; the rest to the register.
bool deUnaDeclaracion(int tipo) { return tipo >= TipoRegistro::Vendedores; }

// Relies on comprobar for the record type, the delimiter and the operator's length, so none of
// them is checked again here.
int ejecutar(const Orden& orden) {
    const int tipo = orden.valor(kRegistro).toInt();
    const QString operador = soloDigitos(orden.valor(kOperador));
    // The report's place is checked before anything is loaded.
    const auto existente =
        orden.tiene(kSobreescribir) ? ReemplazoArchivo::Existente::Reemplazar : ReemplazoArchivo::Existente::Rechazar;
    // Checking now avoids loading the records and only then finding that the report has nowhere to
    // go. The same existente is used for the write at the end, so both follow one rule on
    // replacing.
    if (orden.tiene(kInforme)) {
        QString motivo;
        const auto falla = ReemplazoArchivo::comprobar(orden.valor(kInforme), existente, &motivo);
        if (falla != ReemplazoArchivo::Falla::Ninguna) {
            error(motivo);
            if (falla == ReemplazoArchivo::Falla::Existe)
                error(QStringLiteral("Con --sobreescribir se lo reemplaza."));
            return 1;
        }
    }
    const QString archivo = orden.valor(kArchivo);
    // Asked before the session starts, so a mistyped path is refused without going through
    // start-up.
    if (!RutaSistema::esArchivo(archivo))
        return fallo(QStringLiteral("No se pudo localizar el archivo especificado."));

    SesionCli sesion;
    if (!sesion.iniciar(orden))
        return 1;
    // The operator must already be declared under this exact key, rectification included, or its
    // sellers, buyers and goods would have no operator to belong to. The operator's value is
    // appended last because its "?" comes after those of the key condition.
    if (deUnaDeclaracion(tipo)) {
        const bool declarado = sesion->declaraciones.ExisteRegistro(
            QStringLiteral("DatosOperadores"), condicionClaveDDJJ() + QStringLiteral(" and Ope_Cuit = ?"),
            valoresClaveDDJJ(sesion.clave()) << operador);
        if (!declarado)
            return fallo(QStringLiteral("El operador %1 no forma parte de la declaración jurada indicada.")
                             .arg(formatoCuit(operador)));
    }

    // A .csv or .xlsx file is a spreadsheet; a .csv with --delimitador stays a delimited text.
    const bool planilla = Planilla::esPlanilla(archivo) && !orden.tiene(kDelimitador);
    // Starts as a failure and becomes 0 only once the verification succeeds; a failed load, a
    // failed write of the report or a database error puts it back to 1.
    int codigo = 1;
    try {
        Importador importador(sesion->declaraciones, tipo,
                              ContextoImportacion{sesion->cuitAgente, sesion.clave(), operador});
        MapeoColumnas mapeo;
        QStringList encabezados;
        if (planilla) {
            // Without a usable mapping the command ends here, before anything is verified, and no
            // report is shown or saved.
            if (!MapeoPlanilla::leer(orden, archivo, importador.diseno(), sesion->cuitAgente, tipo, &mapeo,
                                     &encabezados))
                return 1;
            // Shown before the verification, so the user can tell which columns were taken when
            // errors follow.
            salida(MapeoPlanilla::descripcion(importador.diseno(), mapeo, encabezados));
        }
        // cargar() is later called on this same importador and is given no file, so it depends on
        // this verification having run first.
        const ResultadoVerificacion r = planilla ? importador.verificarPlanilla(archivo, mapeo)
                                                 : importador.verificar(archivo, orden.valor(kDelimitador));
        // Neither message stops the command: the report is still built, and exitosa() alone
        // decides whether to load.
        if (!r.error.isEmpty())
            error(r.error);
        if (!r.aviso.isEmpty())
            error(r.aviso);
        // Built with "\r\n" line ends, which the saved file keeps.
        QString informe = Informe::encabezado(Reloj::ahora()) + Informe::problemas(r) + QStringLiteral("\r\n") +
                          Informe::resultadoVerificacion(r, RutaSistema::mostrable(archivo));
        if (r.exitosa()) {
            codigo = 0;
            // With --solo-verificar a file without errors ends with 0 and nothing loaded, and its
            // column mapping is not remembered either.
            if (!orden.tiene(kSoloVerificar)) {
                QString problemaCarga;
                if (importador.cargar(&problemaCarga)) {
                    informe += Informe::resultadoCarga(RutaSistema::mostrable(archivo), r.lineas);
                    // The next spreadsheet of this record type is proposed the columns that loaded this one.
                    if (planilla)
                        Mapeo::recordar(sesion->cuitAgente, tipo, importador.diseno(), mapeo, encabezados);
                } else {
                    error(problemaCarga);
                    codigo = 1;
                }
            }
        }
        informe += Informe::cierre();
        // replace() changes the string in place, so the console gets a converted copy and informe
        // goes on to the file untouched.
        salida(QString(informe).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // Also reached when the verification or the load failed, so the saved report can tell what
        // went wrong. If this write fails after a good load the exit code is 1, but nothing here
        // undoes the load: a script should not take 1 to mean that no record went in.
        if (orden.tiene(kInforme)) {
            QString motivo;
            if (!ReemplazoArchivo::escribir(orden.valor(kInforme), informe.toUtf8(), existente, &motivo)) {
                error(motivo);
                codigo = 1;
            }
        }
    } catch (const ErrorBD& e) {
        // A database error skips the rest of the block, so the report is neither printed nor
        // saved.
        error(e.descripcion());
        codigo = 1;
    }
    return codigo;
}

} // namespace

Comando comandoImportar() {
    Comando c;
    c.nombre = QStringLiteral("importar");
    c.descripcion =
        QStringLiteral(
            "Verifica un archivo de importación (de ancho fijo, delimitado con --delimitador, o una planilla .csv "
            "o .xlsx) y, si no tiene errores, carga sus registros: 1 operadores del padrón, 2 sus actividades y 3 "
            "sus puestos; 4 vendedores, 5 compradores y 6 mercaderías del operador declarado, que piden la "
            "declaración y --operador. De una planilla se leen las filas debajo de la de encabezados "
            "(--fila-encabezado, 1 si se omite), de la primera hoja o de --hoja; cada campo toma la columna que "
            "nombra --columnas, si no la usada la última vez para ese tipo de registro, si no la de encabezado "
            "parecido. Muestra el informe (los primeros %1 errores y cuántos más hubo) y, con --informe, lo guarda "
            "en un archivo nuevo (o reemplaza uno que existe, con --sobreescribir).")
            .arg(ResultadoVerificacion::kProblemasListados);
    // The key options stay optional for the parser, because only record types 4 to 6 need them.
    c.clave = Clave::SiHaceFalta;
    c.opciones = {
        {{kRegistro.mid(2), QStringLiteral("Tipo de registro del archivo: 1 a 6."), QStringLiteral("REGISTRO")}, true},
        {{kArchivo.mid(2), QStringLiteral("Archivo de importación."), QStringLiteral("ARCHIVO")}, true, true},
        {{kDelimitador.mid(2),
          QStringLiteral(
              "Carácter que separa los campos de un archivo delimitado; un .csv con él se lee como texto delimitado."),
          QStringLiteral("D")}},
        {{kInforme.mid(2), QStringLiteral("Archivo donde se guarda el informe."), QStringLiteral("ARCHIVO")},
         false,
         true},
        {{kSobreescribir.mid(2), QStringLiteral("Con --informe, reemplaza un archivo que ya existe.")}},
        {{kSoloVerificar.mid(2), QStringLiteral("Verifica el archivo sin cargar sus registros.")}},
        {{kOperador.mid(2), QStringLiteral("Operador declarado de los registros 4, 5 y 6."), QStringLiteral("CUIT")}},
    };
    // Added here so that leer stores their values, where MapeoPlanilla's own comprobar and leer
    // read them from the Orden.
    c.opciones += MapeoPlanilla::opciones();
    c.comprobar = [](Orden& orden) {
        // Text that is not a number converts to 0 and falls below the first type, so "--registro
        // abc" gets the same message as "--registro 9".
        const int tipo = orden.valor(kRegistro).toInt();
        if (tipo < TipoRegistro::Operadores || tipo > TipoRegistro::Mercaderias)
            return uso(QStringLiteral("--registro debe ser 1, 2, 3, 4, 5 o 6."));
        // "--delimitador=" is refused too: it was given, but its size is 0.
        if (orden.tiene(kDelimitador) && orden.valor(kDelimitador).size() != 1)
            return uso(QStringLiteral("--delimitador debe ser un solo carácter."));
        if (const int r = MapeoPlanilla::comprobar(orden))
            return r;
        // Records of the register stop here, without being asked for a key or an operator.
        if (!deUnaDeclaracion(tipo))
            return 0;
        // The key is asked for before the operator: "--registro 4" with neither answers "Falta
        // --anio.", and --operador is mentioned only once the key is complete.
        if (const int r = leerClave(orden, Clave::Completa, &orden.dj))
            return r;
        if (!orden.tiene(kOperador))
            return uso(QStringLiteral("Falta --operador."));
        // The length is measured on what soloDigitos leaves, the same form ejecutar looks up in
        // the declaration.
        if (soloDigitos(orden.valor(kOperador)).size() != 11)
            return uso(QStringLiteral("--operador debe ser un CUIT de 11 dígitos."));
        return 0;
    };
    c.ejecutar = ejecutar;
    return c;
}

} // namespace Comandos

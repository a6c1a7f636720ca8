/*
 * Builds the checklist for the period to file: seven steps from the agent's data to the backup,
 * each with a state and a detail. calcular takes the month from Calendario and adds the steps in
 * order; it returns early when the original does not exist or is not generated, but still adds the
 * remaining steps so that the list keeps its length. The backup step compares moments: before
 * generation with the agent's last generation of any month, afterwards with that of this month's
 * original.
 */
#include "ListaDeControl.h"

#include "ResumenDDJJ.h"
#include "common/Caracteres.h"
#include "common/Regional.h"
#include "db/ConexionBD.h"
#include "db/Fechas.h"
#include "db/Respaldo.h"
#include "db/Sentencia.h"
#include "db/Sesion.h"
#include "output/Generacion.h"

#include <QFileInfo>

namespace ListaDeControl {

namespace {

// "2.000 operadores", as every figure on screen is written.
QString cantidad(qint64 n, const char* singular, const char* plural) {
    return QStringLiteral("%1 %2").arg(Regional::formatear(double(n), QStringLiteral("#,##0")),
                                       QString::fromUtf8(n == 1 ? singular : plural));
}

QString momento(const QDateTime& m) {
    return QStringLiteral("%1 a las %2").arg(Regional::fecha(m.date()), m.time().toString(QStringLiteral("HH:mm")));
}

QString conMayuscula(QString texto) {
    // Guards texto[0], which must not be used on an empty text.
    if (!texto.isEmpty())
        texto[0] = texto[0].toUpper();
    return texto;
}

// The declaration generated last (original or rectification, of any month), when none is generated
// after the last backup: the step asks for a backup of it even while the next period is filed.
QString generadaSinRespaldo(ConexionBD& db, const QString& cuit, const QDateTime& ultimoRespaldo) {
    // All the agent's generated declarations are read and the latest is picked here, because its
    // moment may come from either of two columns.
    Sentencia s(db,
                QStringLiteral("SELECT Dj_Anio, Dj_Periodo, Dj_TipoDJ, Dj_NroRectif, Dj_Hora, Dj_FechaGenerada "
                               "FROM ddjj WHERE cuit = ? AND UPPER(Dj_Generada) = 'SI'"),
                {soloDigitos(cuit)});
    QDateTime ultima;
    QString cual;
    while (s.siguiente()) {
        QDateTime cuando = Fechas::momento(s.valor(4));
        if (!cuando.isValid())
            cuando = Fechas::momento(s.valor(5));
        // Rows with no readable moment are passed over, and on a tie the first one read stays.
        if (!cuando.isValid() || (ultima.isValid() && cuando <= ultima))
            continue;
        ultima = cuando;
        cual = conMayuscula(
            QStringLiteral("%1 de %2").arg(Calendario::nombreMes(s.valor(1).toInt())).arg(s.valor(0).toInt()));
        if (s.valor(2).toInt() == numero(TipoDDJJ::Rectificativa))
            cual += QStringLiteral(", rectificativa %1").arg(s.valor(3).toInt());
    }
    // A backup made at the very moment of generation counts as covering it; with no backup at all,
    // the last generation is pending.
    if (!ultima.isValid() || (ultimoRespaldo.isValid() && ultimoRespaldo >= ultima))
        return {};
    return QStringLiteral("%1, generada el %2: sin respaldo posterior").arg(cual, Regional::fecha(ultima.date()));
}

} // namespace

QString nombreArchivo(ConexionBD& db, const ClaveDDJJ& dj) {
    // Looks for the file in the remembered folder and in the folder of the CUIT; if none is found,
    // the name is built from the key.
    const QString ruta =
        Generacion::ultimoArchivo(db, dj, {Generacion::carpetaRecordada(dj.cuit), Generacion::carpetaDelCuit(dj.cuit)});
    if (!ruta.isEmpty())
        return QFileInfo(ruta).fileName();
    return Generacion::nombreBase(dj, Generacion::obtenerTipoDj(db, dj.tipo)) + QStringLiteral(".zip");
}

Lista calcular(ConexionBD& db, const QString& cuit, const QString& razonSocial, const QDateTime& ultimoRespaldo) {
    Lista l;
    const Calendario::Periodo periodo = Calendario::periodoAPresentar(db, cuit);
    l.mes = Calendario::delMes(db, cuit, periodo.anio, periodo.periodo);
    // The key is that of the original, rectification 0, so the operators and details further down
    // are counted for the original only.
    l.dj = {soloDigitos(cuit), TipoDDJJ::Original, 0, periodo.anio, periodo.periodo};
    l.titulo =
        QStringLiteral("Período a presentar: %1 de %2").arg(Calendario::nombreMes(periodo.periodo)).arg(periodo.anio);
    l.plazo = Calendario::textoPlazo(l.mes);
    l.vencida = l.mes.estado == Calendario::Estado::Vencida;

    const auto agregar = [&l](Paso paso, Estado estado, const char* titulo, const QString& detalle) {
        l.pasos << Item{paso, estado, QString::fromUtf8(titulo), detalle};
    };
    using E = Estado;
    // Before this period is generated, the backup step stands for the last generation made.
    const auto agregarRespaldoPrevio = [&] {
        // If March was generated without a later backup, the step is Pendiente and names March
        // while April is being prepared; otherwise it just waits.
        const QString pendiente = generadaSinRespaldo(db, cuit, ultimoRespaldo);
        if (pendiente.isEmpty())
            agregar(Paso::Respaldada, E::Espera, "Respaldo", QStringLiteral("Después de generar"));
        else
            agregar(Paso::Respaldada, E::Pendiente, "Respaldo", pendiente);
    };

    // What the generation refuses of the agent itself.
    QStringList faltan;
    // All three checks run, so that the user sees at once everything that is lacking: two failures
    // join as "Faltan los datos formales; faltan los datos del firmante".
    if (!db.ExisteRegistro(QStringLiteral("DatosFormales"), QStringLiteral("Cuit = ?"), {l.dj.cuit}))
        faltan << QStringLiteral("faltan los datos formales");
    if (!db.ExisteRegistro(QStringLiteral("DatosFirmante"), QStringLiteral("cuit = ?"), {l.dj.cuit}))
        faltan << QStringLiteral("faltan los datos del firmante");
    if (!Generacion::razonSocialValida(razonSocial))
        faltan << QStringLiteral("la razón social tiene caracteres no válidos");
    agregar(Paso::DatosAgente, faltan.isEmpty() ? E::Hecho : E::Pendiente, "Agente",
            faltan.isEmpty() ? QStringLiteral("Datos formales, firmante y razón social en regla")
                             : conMayuscula(faltan.join(QStringLiteral("; "))));

    const std::optional<Calendario::Declaracion>& original = l.mes.original;
    // Without an original there is nothing to count or review, so the middle steps wait and only
    // its creation is asked for.
    if (!original) {
        const QString primero = QStringLiteral("Primero cree la declaración");
        agregar(Paso::Creada, E::Pendiente, "Declaración", QStringLiteral("Falta crear la declaración original"));
        agregar(Paso::Operadores, E::Espera, "Operadores", primero);
        agregar(Paso::Detalle, E::Espera, "Detalle", primero);
        agregar(Paso::Revisada, E::Espera, "Revisión", primero);
        agregar(Paso::Generada, E::Espera, "Generación", primero);
        agregarRespaldoPrevio();
        return l;
    }
    agregar(Paso::Creada, E::Hecho, "Declaración", QStringLiteral("Original creada"));

    const ResumenDDJJ::Cantidades n = ResumenDDJJ::contar(db, l.dj);
    if (n.operadores > 0)
        agregar(Paso::Operadores, E::Hecho, "Operadores", cantidad(n.operadores, "operador", "operadores"));
    else
        agregar(Paso::Operadores, E::Pendiente, "Operadores", QStringLiteral("Ningún operador elegido"));

    // Tested before the detail counts: with no operators the step waits, while operators without
    // any rows leave it Pendiente.
    if (n.operadores == 0)
        agregar(Paso::Detalle, E::Espera, "Detalle", QStringLiteral("Primero elija los operadores"));
    else if (n.vendedores + n.compradores + n.mercaderias == 0)
        agregar(Paso::Detalle, E::Pendiente, "Detalle", QStringLiteral("Sin vendedores, compradores ni mercaderías"));
    else
        agregar(Paso::Detalle, E::Hecho, "Detalle",
                QStringLiteral("%1, %2, %3")
                    .arg(cantidad(n.vendedores, "vendedor", "vendedores"),
                         cantidad(n.compradores, "comprador", "compradores"),
                         cantidad(n.mercaderias, "mercadería", "mercaderías")));

    if (!original->revision) {
        agregar(Paso::Revisada, E::Pendiente, "Revisión", QStringLiteral("Sin revisar desde el último cambio"));
    } else {
        const CambiosDDJJ::Revisada& r = *original->revision;
        // Only errors call for attention; a review with 0 errors and 2 warnings is Hecho.
        agregar(Paso::Revisada, r.errores > 0 ? E::Atencion : E::Hecho, "Revisión",
                QStringLiteral("Revisada el %1: %2").arg(momento(r.fecha), Calendario::textoRevision(r)));
    }

    if (!original->generada) {
        agregar(Paso::Generada, E::Pendiente, "Generación", QStringLiteral("Sin generar"));
        agregarRespaldoPrevio();
        return l;
    }
    // Set only once the original is generated; the earlier returns leave archivo untouched.
    l.archivo = nombreArchivo(db, l.dj);
    const QDateTime generada = original->fechaGenerada;
    const QString cuando =
        generada.isValid() ? QStringLiteral("Generada el %1").arg(momento(generada)) : QStringLiteral("Generada");
    // A later change asks for a new generation, yet the backup step below still compares with the
    // generation already made.
    if (original->modificada)
        agregar(Paso::Generada, E::Atencion, "Generación",
                QStringLiteral("Modificada el %1, después de generarla: vuelva a generarla")
                    .arg(momento(*original->modificada)));
    else
        agregar(Paso::Generada, E::Hecho, "Generación", cuando);

    // If the generation has no known moment, any valid backup is accepted. With a generation at
    // 10:00, a backup at 09:00 falls to the next branch and one at 10:00 is Hecho.
    if (ultimoRespaldo.isValid() && (!generada.isValid() || ultimoRespaldo >= generada))
        agregar(Paso::Respaldada, E::Hecho, "Respaldo", QStringLiteral("Respaldo del %1").arg(momento(ultimoRespaldo)));
    else if (ultimoRespaldo.isValid())
        agregar(Paso::Respaldada, E::Pendiente, "Respaldo",
                QStringLiteral("El último respaldo, del %1, es anterior a la generación").arg(momento(ultimoRespaldo)));
    else
        agregar(Paso::Respaldada, E::Pendiente, "Respaldo", QStringLiteral("Ningún respaldo desde la generación"));
    return l;
}

// Takes the agent and the connection from the session, and the backup moment from Respaldo.
Lista calcular(Sesion& sesion) {
    return calcular(sesion.declaraciones, sesion.cuitAgente, sesion.razonSocialAgente, Respaldo::ultimo());
}

} // namespace ListaDeControl

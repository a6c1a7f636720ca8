#include "DatosAgente.h"

#include "common/ChequeosDocumento.h"
#include "db/ConexionBD.h"
#include "db/Recordset.h"
#include "db/Transaccion.h"

namespace DatosAgente {

QString tipoNaturaleza(ConexionBD& db, int najCodigo) {
    const QString tipo = db.BuscarValor(QStringLiteral("NaturalezaJuridica"), QStringLiteral("Naj_Tipo"),
                                        QStringLiteral("Naj_Codigo = ?"), QString(), {najCodigo})
                             .toString()
                             .trimmed();
    if (tipo == QLatin1String("1") || tipo == QLatin1String("2"))
        return tipo;
    return QStringLiteral("0");
}

bool regimenConConvenio(ConexionBD& db, int regCodigo) {
    return db.BuscarValor(QStringLiteral("TipoDeRegimen"), QStringLiteral("Reg_Conv_Multilateral"),
                          QStringLiteral("Reg_Codigo = ?"), false, {regCodigo})
        .toBool();
}

bool nodoLleno(ConexionBD& db, const QString& cuit, Nodo nodo) {
    switch (nodo) {
    case Nodo::Actividades:
        return db.ExisteRegistro(QStringLiteral("DatosFormales_Naiib_Sec"), QStringLiteral("Cuit = ? AND Act_Codigo = 1"),
                                 {cuit});
    case Nodo::DomicilioFiscal:
    case Nodo::DomicilioMercado:
        return db.ExisteRegistro(QStringLiteral("Domicilio"),
                                 QStringLiteral("Cuit = ? AND Int_Cuit = ? AND n_TipoDom = ?"),
                                 {cuit, cuit, nodo == Nodo::DomicilioFiscal ? 1 : 2});
    case Nodo::Integrantes:
        return db.ExisteRegistro(QStringLiteral("Integrantes"), QStringLiteral("Cuit = ?"), {cuit});
    }
    return false;
}

Completitud verificoDatosCompletos(ConexionBD& db, const QString& cuit, const QString& tipoNaturaleza) {
    Completitud r;
    if (!db.ExisteRegistro(QStringLiteral("DatosFormales"), QStringLiteral("Cuit = ?"), {cuit}) ||
        !nodoLleno(db, cuit, Nodo::Actividades) || !nodoLleno(db, cuit, Nodo::DomicilioFiscal) ||
        !nodoLleno(db, cuit, Nodo::DomicilioMercado))
        return r;
    r.datosBasicos = true;
    if (tipoNaturaleza != QLatin1String("2")) {
        const qint64 integrantes = db.ContarRegistros(QStringLiteral("Integrantes"), QStringLiteral("Cuit = ?"), {cuit});
        const qint64 domicilios =
            db.ContarRegistros(QStringLiteral("Domicilio"), QStringLiteral("Cuit = ? AND n_TipoDom = 3"), {cuit});
        if (integrantes < 1 || domicilios != integrantes)
            return r;
    }
    if (!db.ExisteRegistro(QStringLiteral("DatosFirmante"), QStringLiteral("cuit = ?"), {cuit}))
        return r;
    const qint64 activos =
        db.ContarRegistros(QStringLiteral("PadronOperadores"), QStringLiteral("Cuit = ? AND Est_Codigo = 1"), {cuit});
    if (activos < 1)
        return r;
    const qint64 conPrincipal = db.ContarRegistros(
        QStringLiteral("PadronOperadores"),
        QStringLiteral("Cuit = ? AND Est_Codigo = 1 AND EXISTS (SELECT 1 FROM PadronOperadores_Naiib n "
                       "WHERE n.Cuit = PadronOperadores.Cuit AND n.Ope_Cuit = PadronOperadores.Ope_Cuit "
                       "AND n.Act_Codigo = 1)"),
        {cuit});
    if (conPrincipal != activos)
        return r;
    if (db.ExisteRegistro(QStringLiteral("PadronOperadores"),
                          QStringLiteral("Cuit = ? AND Est_Codigo = 1 AND NOT EXISTS (SELECT 1 FROM "
                                         "PadronOperadores_UbicacionDelPuesto u WHERE u.Cuit = PadronOperadores.Cuit "
                                         "AND u.Ope_Cuit = PadronOperadores.Ope_Cuit)"),
                          {cuit}))
        return r;
    r.completo = true;
    return r;
}

void eliminoIntegrantes(ConexionBD& db, const QString& cuit) {
    // Every member address goes, also one left behind without its member.
    db.EjecutarSQL(QStringLiteral("DELETE FROM Domicilio WHERE Cuit = ? AND n_TipoDom = 3"), {cuit});
    db.EjecutarSQL(QStringLiteral("DELETE FROM Integrantes WHERE Cuit = ?"), {cuit});
}

Rechazo validoDatosAgente(const DatosFormales& datos, const Firmante& firmante) {
    if (datos.conConvenio) {
        QString mensaje;
        // A "0" is refused by the check without a text of its own: the user still needs to know why.
        if (!validoConvenioMultilateral(datos.inscripcionIIBB.trimmed(), &mensaje))
            return Rechazo::en(
                QStringLiteral("txtInscripcionIIBB"),
                mensaje.isEmpty()
                    ? QStringLiteral("El número de Convenio Multilateral ingresado es incorrecto.")
                    : mensaje);
    }
    if (firmante.nombre.trimmed().isEmpty())
        return Rechazo::en(QStringLiteral("txtNombre"),
                           QStringLiteral("Debe Ingresar los datos del Firmante"));
    if (firmante.caracter.trimmed().isEmpty())
        return Rechazo::en(QStringLiteral("txtCaracter"), QStringLiteral("Debe Ingresar en Caracter de "));
    if (firmante.tipoDocumento.isNull())
        return Rechazo::en(QStringLiteral("cboTipoDoc"),
                           QStringLiteral("Debe Ingresar el Tipo de Documento "));
    if (firmante.nroDocumento.trimmed().isEmpty())
        return Rechazo::en(QStringLiteral("cboTipoDoc"),
                           QStringLiteral("Debe Ingresar el Número de Documento "));
    return Rechazo::aceptado();
}

int integrantesAEliminar(ConexionBD& db, const QString& cuit, const QString& tipoNaturaleza) {
    if (admiteIntegrantes(tipoNaturaleza))
        return 0;
    return int(db.ContarRegistros(QStringLiteral("Integrantes"), QStringLiteral("Cuit = ?"), {cuit}));
}

void guardar(ConexionBD& db, const QString& cuit, const DatosFormales& datos, const Firmante& firmante) {
    Transaccion t(db);
    auto rs = db.AbrirRecordset(QStringLiteral("SELECT * FROM DatosFormales WHERE Cuit = ?"), {cuit});
    if (rs->RecordCount() == 0) {
        rs->AddNew();
        rs->Asignar(QStringLiteral("Cuit"), cuit);
    } else {
        rs->Edit();
    }
    const QString iibb = datos.inscripcionIIBB.trimmed();
    rs->Asignar(QStringLiteral("Naj_Codigo"), datos.najCodigo);
    rs->Asignar(QStringLiteral("Reg_Codigo"), datos.regCodigo);
    rs->Asignar(QStringLiteral("InscripcionIIBB"),
                datos.conConvenio && !iibb.isEmpty() ? QVariant(iibb) : QVariant());
    rs->Asignar(QStringLiteral("AltaImpuesto"), datos.altaImpuesto);
    rs->Asignar(QStringLiteral("Iva_Codigo"), datos.ivaCodigo);
    rs->Update();

    auto fir = db.AbrirRecordset(QStringLiteral("SELECT * FROM DatosFirmante WHERE cuit = ?"), {cuit});
    if (fir->RecordCount() == 0) {
        fir->AddNew();
        fir->Asignar(QStringLiteral("cuit"), cuit);
    } else {
        fir->Edit();
    }
    fir->Asignar(QStringLiteral("Fir_ApelliyNombre"), firmante.nombre.trimmed());
    fir->Asignar(QStringLiteral("Fir_Caracter"), firmante.caracter.trimmed());
    fir->Asignar(QStringLiteral("Fir_TipoDocume"), firmante.tipoDocumento);
    fir->Asignar(QStringLiteral("Fir_NroDocume"), firmante.nroDocumento.trimmed());
    fir->Asignar(QStringLiteral("Fir_Email"), firmante.email);
    fir->Update();

    const QString tipo =
        datos.najCodigo.isNull() ? QStringLiteral("0") : tipoNaturaleza(db, datos.najCodigo.toInt());
    if (!admiteIntegrantes(tipo))
        eliminoIntegrantes(db, cuit);
    t.confirmar();
}

} // namespace DatosAgente

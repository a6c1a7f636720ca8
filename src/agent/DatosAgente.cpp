/*
 * Answers what an agent's stored data still lack, checks what the screen is about to save and
 * writes it. Completeness is computed from the tables on every call, with nothing cached, and
 * nodoLleno supplies three of its checks. The type from tipoNaturaleza decides whether members are
 * required, counted for removal or deleted. Validation and saving are separate steps: guardar does
 * not call validoDatosAgente, so its caller must do so first.
 */
#include "DatosAgente.h"

#include "common/ChequeosDocumento.h"
#include "db/ConexionBD.h"
#include "db/Recordset.h"
#include "db/Transaccion.h"
#include "db/UtilesBD.h"

namespace DatosAgente {

QString tipoNaturaleza(ConexionBD& db, int najCodigo) {
    const QString tipo = db.BuscarValor(QStringLiteral("NaturalezaJuridica"), QStringLiteral("Naj_Tipo"),
                                        QStringLiteral("Naj_Codigo = ?"), QString(), {najCodigo})
                             .toString()
                             .trimmed();
    // Everything but "1" and "2", an empty text included, falls back to "0", so callers see just
    // three values.
    if (tipo == QLatin1String("1") || tipo == QLatin1String("2"))
        return tipo;
    return QStringLiteral("0");
}

bool regimenConConvenio(ConexionBD& db, int regCodigo) {
    return db
        .BuscarValor(QStringLiteral("TipoDeRegimen"), QStringLiteral("Reg_Conv_Multilateral"),
                     QStringLiteral("Reg_Codigo = ?"), false, {regCodigo})
        .toBool();
}

// The agent's own addresses hold its CUIT in both Cuit and Int_Cuit, and n_TipoDom tells them
// apart: 1 for the fiscal one, 2 for the market one. A member's address has type 3 and fills
// neither leaf.
bool nodoLleno(ConexionBD& db, const QString& cuit, Nodo nodo) {
    switch (nodo) {
    case Nodo::Actividades:
        return db.ExisteRegistro(QStringLiteral("DatosFormales_Naiib_Sec"),
                                 QStringLiteral("Cuit = ? AND Act_Codigo = 1"), {cuit});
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

namespace {

// The CUITs the query answers in its first column.
QStringList cuits(ConexionBD& db, const QString& sql, const QString& cuit) {
    // The query must have exactly one placeholder, which receives the agent's CUIT, and its own
    // ORDER BY fixes the order of the list.
    QStringList lista;
    auto rs = db.AbrirRecordset(sql, {cuit}, ConexionBD::TipoRecordset::SoloAvance);
    for (int i = 0; i < rs->RecordCount(); ++i)
        lista << rs->ValorEn(i, 0).toString();
    return lista;
}

// Each item names the branch of the tree where it is completed, as the tree shows it.
const QString kArbolAgente = QStringLiteral(" (Datos del Agente › %1)");
const QString kArbolOperador = QStringLiteral(" (Datos del Operador › %1)");

} // namespace

QStringList Completitud::textos() const {
    QStringList t;
    for (const Faltante& f : faltantes)
        t << f.texto;
    return t;
}

// Each check appends to the list instead of stopping at the first gap, so the user gets everything
// missing at once. The order of the checks is the order of the items shown.
Completitud verificoDatosCompletos(ConexionBD& db, const QString& cuit, const QString& tipoNaturaleza) {
    Completitud r;
    auto falta = [&r](Lugar lugar, const QString& texto, const QString& quien = QString()) {
        r.faltantes.append({lugar, texto, quien});
    };
    if (!db.ExisteRegistro(QStringLiteral("DatosFormales"), QStringLiteral("Cuit = ?"), {cuit}))
        falta(Lugar::DatosGenerales, QStringLiteral("Faltan los datos generales del agente"));
    if (!nodoLleno(db, cuit, Nodo::Actividades))
        falta(Lugar::Actividades, QStringLiteral("Falta la actividad principal del agente") +
                                      kArbolAgente.arg(QStringLiteral("Actividades")));
    if (!nodoLleno(db, cuit, Nodo::DomicilioFiscal))
        falta(Lugar::DomicilioFiscal,
              QStringLiteral("Falta el domicilio fiscal") + kArbolAgente.arg(QStringLiteral("Domicilio Fiscal")));
    if (!nodoLleno(db, cuit, Nodo::DomicilioMercado))
        falta(Lugar::DomicilioMercado, QStringLiteral("Falta el domicilio del mercado") +
                                           kArbolAgente.arg(QStringLiteral("Domicilio del Mercado")));
    // This must stay right after the first four checks, since it reads the list before the later
    // ones add to it. An agent lacking only the signer gets datosBasicos true and completo false.
    r.datosBasicos = r.faltantes.isEmpty();

    // A type still empty because none was chosen counts as admitting members, so their absence is
    // reported then too. With type "2" the whole block is skipped, even if member rows remain in
    // the table.
    if (admiteIntegrantes(tipoNaturaleza)) {
        const QString integrantes = kArbolAgente.arg(QStringLiteral("Integrantes"));
        if (!db.ExisteRegistro(QStringLiteral("Integrantes"), QStringLiteral("Cuit = ?"), {cuit}))
            falta(Lugar::Integrantes, QStringLiteral("Faltan los integrantes del agente") + integrantes);
        // Every member with its address and no address without its member: the counts then agree.
        for (const QString& c :
             cuits(db,
                   QStringLiteral("SELECT i.Int_Cuit FROM Integrantes i WHERE i.Cuit = ? AND NOT EXISTS (SELECT 1 "
                                  "FROM Domicilio d WHERE d.Cuit = i.Cuit AND d.Int_Cuit = i.Int_Cuit AND "
                                  "d.n_TipoDom = 3) ORDER BY i.Int_Cuit"),
                   cuit))
            falta(Lugar::Integrantes,
                  QStringLiteral("Falta el domicilio del integrante %1").arg(formatoCuit(c)) + integrantes, c);
        for (const QString& c :
             cuits(db,
                   QStringLiteral("SELECT d.Int_Cuit FROM Domicilio d WHERE d.Cuit = ? AND d.n_TipoDom = 3 AND NOT "
                                  "EXISTS (SELECT 1 FROM Integrantes i WHERE i.Cuit = d.Cuit AND i.Int_Cuit = "
                                  "d.Int_Cuit) ORDER BY d.Int_Cuit"),
                   cuit))
            falta(
                Lugar::Integrantes,
                QStringLiteral("El domicilio de integrante %1 no corresponde a ningún integrante").arg(formatoCuit(c)) +
                    integrantes,
                c);
    }
    if (!db.ExisteRegistro(QStringLiteral("DatosFirmante"), QStringLiteral("cuit = ?"), {cuit}))
        falta(Lugar::Firmante, QStringLiteral("Faltan los datos del firmante"));

    // Only operators with Est_Codigo 1 count here and in the two queries below, so an inactive
    // operator with gaps does not hold back the declarations.
    if (!db.ExisteRegistro(QStringLiteral("PadronOperadores"), QStringLiteral("Cuit = ? AND Est_Codigo = 1"), {cuit}))
        falta(Lugar::Operadores, QStringLiteral("No hay ningún operador activo en el padrón"));
    // An active operator lacking both its principal activity and its stall location appears twice,
    // once from this query and once from the next, because each item leads to a different branch
    // of its tree.
    for (const QString& c :
         cuits(db,
               QStringLiteral("SELECT p.Ope_Cuit FROM PadronOperadores p WHERE p.Cuit = ? AND p.Est_Codigo = 1 AND "
                              "NOT EXISTS (SELECT 1 FROM PadronOperadores_Naiib n WHERE n.Cuit = p.Cuit AND "
                              "n.Ope_Cuit = p.Ope_Cuit AND n.Act_Codigo = 1) ORDER BY p.Ope_Cuit"),
               cuit))
        falta(Lugar::Operadores,
              QStringLiteral("El operador %1 no tiene actividad principal").arg(formatoCuit(c)) +
                  kArbolOperador.arg(QStringLiteral("Actividades")),
              c);
    for (const QString& c :
         cuits(db,
               QStringLiteral("SELECT p.Ope_Cuit FROM PadronOperadores p WHERE p.Cuit = ? AND p.Est_Codigo = 1 AND "
                              "NOT EXISTS (SELECT 1 FROM PadronOperadores_UbicacionDelPuesto u WHERE u.Cuit = p.Cuit "
                              "AND u.Ope_Cuit = p.Ope_Cuit) ORDER BY p.Ope_Cuit"),
               cuit))
        falta(Lugar::Operadores,
              QStringLiteral("El operador %1 no tiene ubicación del puesto").arg(formatoCuit(c)) +
                  kArbolOperador.arg(QStringLiteral("Ubicación del Puesto")),
              c);
    r.completo = r.faltantes.isEmpty();
    return r;
}

// Runs two separate deletes without a transaction of its own, so a caller outside one could end up
// with the addresses gone and the members still there. The type 3 condition spares the agent's
// fiscal and market addresses.
void eliminoIntegrantes(ConexionBD& db, const QString& cuit) {
    // Every member address goes, also one left behind without its member.
    db.EjecutarSQL(QStringLiteral("DELETE FROM Domicilio WHERE Cuit = ? AND n_TipoDom = 3"), {cuit});
    db.EjecutarSQL(QStringLiteral("DELETE FROM Integrantes WHERE Cuit = ?"), {cuit});
}

// Stops at the first broken rule, so the refusal names a single control. Texts are trimmed before
// the test, which makes one of blanks count as missing, and guardar trims the same fields before
// storing them.
Rechazo validoDatosAgente(const DatosFormales& datos, const Firmante& firmante) {
    if (datos.conConvenio) {
        QString mensaje;
        // A "0" is refused by the check without a text of its own: the user still needs to know why.
        if (!validoConvenioMultilateral(datos.inscripcionIIBB.trimmed(), &mensaje))
            return Rechazo::en(QStringLiteral("txtInscripcionIIBB"),
                               mensaje.isEmpty()
                                   ? QStringLiteral("El número de Convenio Multilateral ingresado es incorrecto.")
                                   : mensaje);
    }
    if (firmante.nombre.trimmed().isEmpty())
        return Rechazo::en(QStringLiteral("txtNombre"), QStringLiteral("Debe Ingresar los datos del Firmante"));
    if (firmante.caracter.trimmed().isEmpty())
        return Rechazo::en(QStringLiteral("txtCaracter"), QStringLiteral("Debe Ingresar en Caracter de "));
    // Null is what marks a type as not chosen; a type whose code is 0 is not null and passes.
    if (firmante.tipoDocumento.isNull())
        return Rechazo::en(QStringLiteral("cboTipoDoc"), QStringLiteral("Debe Ingresar el Tipo de Documento "));
    if (firmante.nroDocumento.trimmed().isEmpty())
        return Rechazo::en(QStringLiteral("cboTipoDoc"), QStringLiteral("Debe Ingresar el Número de Documento "));
    return Rechazo::aceptado();
}

// Counts without deleting, so the number can be known before guardar acts. The type passed in must
// belong to the same legal nature that will be saved, because guardar works it out again from
// najCodigo.
int integrantesAEliminar(ConexionBD& db, const QString& cuit, const QString& tipoNaturaleza) {
    if (admiteIntegrantes(tipoNaturaleza))
        return 0;
    return int(db.ContarRegistros(QStringLiteral("Integrantes"), QStringLiteral("Cuit = ?"), {cuit}));
}

void guardar(ConexionBD& db, const QString& cuit, const DatosFormales& datos, const Firmante& firmante) {
    // Everything up to confirmar belongs to this transaction, so an error in the signer's row also
    // undoes the formal data written before it.
    Transaccion t(db);
    auto rs = db.AbrirRecordset(QStringLiteral("SELECT * FROM DatosFormales WHERE Cuit = ?"), {cuit});
    // The key is assigned just for a new row; an existing one is edited in place, and its columns
    // not assigned below are left alone.
    if (rs->RecordCount() == 0) {
        rs->AddNew();
        rs->Asignar(QStringLiteral("Cuit"), cuit);
    } else {
        rs->Edit();
    }
    const QString iibb = datos.inscripcionIIBB.trimmed();
    rs->Asignar(QStringLiteral("Naj_Codigo"), datos.najCodigo);
    rs->Asignar(QStringLiteral("Reg_Codigo"), datos.regCodigo);
    // Without a Convenio Multilateral the column is set to null even if a number was typed, so
    // changing to a régimen that does not ask for one erases the number stored earlier.
    rs->Asignar(QStringLiteral("InscripcionIIBB"), datos.conConvenio && !iibb.isEmpty() ? QVariant(iibb) : QVariant());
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

    // With no legal nature chosen the type is taken as "0" without a query. That type admits
    // members, so a save made before choosing one deletes none.
    const QString tipo = datos.najCodigo.isNull() ? QStringLiteral("0") : tipoNaturaleza(db, datos.najCodigo.toInt());
    // Done before confirmar so that the members disappear only together with the legal nature that
    // excludes them.
    if (!admiteIntegrantes(tipo))
        eliminoIntegrantes(db, cuit);
    t.confirmar();
}

} // namespace DatosAgente

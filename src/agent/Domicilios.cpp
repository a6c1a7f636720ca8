/*
 * Checks an address, including its parcel number, and stores it. validoDomicilio first applies the
 * rules that need only the typed values and then looks in the table for another person using the
 * same parcel. guardar validates nothing, so it relies on that check having been made. Numbers
 * arrive as text, and the small helpers turn unreadable ones into 0.
 */
#include "Domicilios.h"

#include "db/ConexionBD.h"
#include "db/Recordset.h"
#include "db/Transaccion.h"

namespace Domicilios {

namespace {

// Missing positions and characters that are not digits count as 0. Digits are read from the left,
// so "12" is taken as 1, 2, 0 and callers must pad with leading zeros.
int digitoEn(const QString& t, int i) { return i < t.size() && t[i].isDigit() ? t[i].digitValue() : 0; }

double valor(const QString& t) {
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

bool soloDigitos(const QString& t) {
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace

// For partido "055" and partida "123456" the weighted sums are 25 and 77. Their total, 102, leaves
// 3 when divided by 11, so the digit is 11 - 3 = 8.
QString ChequeoPartida(const QString& partido, const QString& partida) {
    static const int pesosPartido[] = {4, 3, 2};
    static const int pesosPartida[] = {7, 6, 5, 4, 3, 2};
    int suma = 0;
    for (int i = 0; i < 3; ++i)
        suma += digitoEn(partido, i) * pesosPartido[i];
    for (int i = 0; i < 6; ++i)
        suma += digitoEn(partida, i) * pesosPartida[i];
    const int r = suma % 11;
    // Remainders 0 and 1 would give 11 and 10, which do not fit in one digit, so both answer "0".
    return r <= 1 ? QStringLiteral("0") : QString::number(11 - r);
}

QString condicionPartidos(int provincia) {
    if (provincia == kProvinciaPropia)
        return QStringLiteral("c_Partido < 400");
    if (provincia == kCapital)
        return QStringLiteral("c_Partido = 901");
    return QStringLiteral("c_Partido = 999");
}

Rechazo validoIngreso(const Ingreso& d) {
    const QString ruta = d.ruta.trimmed();
    const bool sinRuta = ruta.isEmpty() || ruta == QLatin1String("0");
    // For a route "0" both sinRuta and conRuta are true. With kilometre 12 and no street it passes
    // the route rules, but next to a street it is refused.
    const bool conRuta = !ruta.isEmpty(); // a route "0" counts as one here
    const double km = valor(d.km);
    const double numero = valor(d.numero);
    const bool calle = !d.calle.trimmed().isEmpty();
    if (km == 0 && sinRuta && !calle)
        return Rechazo::en(QStringLiteral("VTB_Calle"),
                           QStringLiteral("Debe Ingresar la Calle o la Ruta y el Kilómetro!"));
    if (!d.sinNumero && numero == 0 && km == 0 && sinRuta)
        return Rechazo::en(QStringLiteral("VTB_NroCasa"),
                           QStringLiteral("Debe Ingresar el Nro. de Casa o bien completar 'S/N'!"));
    if ((km > 0 || conRuta) && (calle || numero > 0))
        return Rechazo::en(QStringLiteral("VTB_Calle"),
                           QStringLiteral("Si Ingresa la Calle y el Número No debe indicar la Ruta y/o el Kilómetro!"));
    // Route and kilometre go together: kilometre 12 with an empty route is refused, and so is
    // route 5 without a kilometre.
    if ((km > 0 && ruta.isEmpty()) || (km == 0 && !sinRuta))
        return Rechazo::en(QStringLiteral("VTB_Ruta"), QStringLiteral("Debe Ingresar la Ruta y el Kilómetro!"));
    if (d.observacion.trimmed().isEmpty() && ((km > 0 && conRuta && numero == 0) || d.sinNumero))
        return Rechazo::en(QStringLiteral("Txt_Observacion"),
                           QStringLiteral("Debe Ingresar Alguna Observación para este Domicilio!"));
    if (!d.hayLocalidad)
        return Rechazo::en(QStringLiteral("Cbo_Localidad"),
                           QStringLiteral("Debe Ingresar la Localidad del Domicilio!\nPara ello, indique el "
                                          "Código Postal de la Localidad elegida"));
    if (!d.hayCPostal)
        return Rechazo::en(QStringLiteral("Cbo_CPostal"),
                           QStringLiteral("Debe Ingresar el Código Postal del Domicilio!"));
    if (!d.hayPartido)
        return Rechazo::en(QStringLiteral("Cbo_Partido"), QStringLiteral("Debe Ingresar el Partido del Domicilio!"));
    if (!d.email.trimmed().isEmpty() && !d.email.contains(QLatin1Char('@')))
        return Rechazo::en(QStringLiteral("VTB_Mail"), QStringLiteral("Debe Ingresar una Dirección de Mail Válida!"));
    // The remaining rules concern the parcel, so an address without one is accepted here and its
    // parcel fields are not looked at.
    if (!d.conParcela)
        return Rechazo::aceptado();
    const QString pdo = d.partido.trimmed(), pda = d.partida.trimmed(), dv = d.digito.trimmed();
    if (valor(pdo) == 0)
        return Rechazo::en(QStringLiteral("Vtb_Partido"), QStringLiteral("Debe Ingresar el número del Partido!"));
    if (pdo.size() < 3)
        return Rechazo::en(QStringLiteral("Vtb_Partido"), QStringLiteral("El Partido debe tener tres (3) dígitos!"));
    if (valor(pda) == 0)
        return Rechazo::en(QStringLiteral("Vtb_Partida"), QStringLiteral("Debe Ingresar una Partida Válida!"));
    if (pda.size() < 6)
        return Rechazo::en(QStringLiteral("Vtb_Partida"), QStringLiteral("La Partida debe tener tres (6) dígitos!"));
    if (!soloDigitos(dv))
        return Rechazo::en(QStringLiteral("Vtb_Digito"), QStringLiteral("Debe Ingresar el Dígito Verificador!"));
    // Going through a number brings the text to the exact width that the weights of ChequeoPartida
    // expect: "0055" becomes "055".
    const QString pdo3 = QStringLiteral("%1").arg(pdo.toInt(), 3, 10, QLatin1Char('0'));
    const QString pda6 = QStringLiteral("%1").arg(pda.toInt(), 6, 10, QLatin1Char('0'));
    if (dv.toInt() != ChequeoPartida(pdo3, pda6).toInt())
        return Rechazo::en(QStringLiteral("Vtb_Partido"), QStringLiteral("Este Partido-Partida-Dígito no es válido"));
    return Rechazo::aceptado();
}

// Rows with the same Int_Cuit are left out, so one person may repeat a parcel among its own
// addresses. Rows with t_Borrado set do not count either.
bool partidaUsada(ConexionBD& db, const QString& cuit, const QString& intCuit, int tipoDom, const QString& partido,
                  const QString& partida, int digito) {
    QString condicion = QStringLiteral("Cuit = ? AND Int_Cuit <> ? AND n_NroPdo = ? AND n_NroPda = ? AND "
                                       "n_DigitoV = ? AND t_Borrado IS NULL");
    // An agent's address is compared only with those of members, while a member's is compared with
    // every kind belonging to other persons.
    if (tipoDom == Fiscal || tipoDom == Mercado)
        condicion += QStringLiteral(" AND n_TipoDom = 3");
    return db.ExisteRegistro(QStringLiteral("Domicilio"), condicion,
                             {cuit, intCuit, partido.trimmed(), partida.trimmed(), digito});
}

Rechazo validoDomicilio(ConexionBD& db, const QString& cuit, const QString& intCuit, int tipoDom, const Ingreso& d) {
    Rechazo r = validoIngreso(d);
    // The table is queried only once the input is valid, which also guarantees that the digit is
    // numeric before it is converted.
    if (r.valido() && d.conParcela && partidaUsada(db, cuit, intCuit, tipoDom, d.partido, d.partida, d.digito.toInt()))
        r = Rechazo::en(QStringLiteral("Vtb_Partido"),
                        QStringLiteral("Este Partido-Partida-Dígito ya fué ingresado en otro Domicilio!"));
    return r;
}

// Cuit, Int_Cuit and n_TipoDom identify the row, so saving the same kind of address again for a
// person updates it instead of adding another.
void guardar(ConexionBD& db, const QString& cuit, const QString& intCuit, int tipoDom, const Domicilio& d) {
    Transaccion t(db);
    auto rs =
        db.AbrirRecordset(QStringLiteral("SELECT * FROM Domicilio WHERE Cuit = ? AND Int_Cuit = ? AND n_TipoDom = ?"),
                          {cuit, intCuit, tipoDom});
    if (rs->RecordCount() == 0) {
        rs->AddNew();
        rs->Asignar(QStringLiteral("Cuit"), cuit);
        rs->Asignar(QStringLiteral("Int_Cuit"), intCuit);
        rs->Asignar(QStringLiteral("n_TipoDom"), tipoDom);
        rs->Asignar(QStringLiteral("T_TModif"), QString(""));
    } else {
        rs->Edit();
        // Saving over a row marked as deleted brings it back into use; with the mark left on,
        // partidaUsada would go on ignoring its parcel.
        if (!rs->Valor(QStringLiteral("t_Borrado")).isNull())
            rs->Asignar(QStringLiteral("t_Borrado"), QVariant());
    }
    // Empty or unreadable text is stored as 0 through this helper, whereas the house number and
    // the parcel become null.
    const auto numero = [](const QString& t) -> QVariant {
        bool ok = false;
        const qlonglong n = t.trimmed().toLongLong(&ok);
        return ok ? QVariant(n) : QVariant(0);
    };
    // A parcel number of zeros is no parcel.
    const auto parcela = [](const QString& t) { return t.toInt() > 0 ? QVariant(t) : QVariant(); };
    rs->Asignar(QStringLiteral("b_Empresa"), QStringLiteral("N"));
    rs->Asignar(QStringLiteral("t_Calle"), d.calle);
    // A number the user cleared is cleared in the row too.
    const qlonglong nroCasa = d.numero.trimmed().toLongLong();
    rs->Asignar(QStringLiteral("n_Numero"), nroCasa > 0 ? QVariant(nroCasa) : QVariant());
    rs->Asignar(QStringLiteral("b_Sin_Numero"), d.sinNumero);
    rs->Asignar(QStringLiteral("n_Ruta"), numero(d.ruta));
    rs->Asignar(QStringLiteral("t_Km"), d.km);
    rs->Asignar(QStringLiteral("t_Torre"), d.torre);
    rs->Asignar(QStringLiteral("t_Piso"), d.piso);
    rs->Asignar(QStringLiteral("t_Depto"), d.depto);
    rs->Asignar(QStringLiteral("t_Manzana"), d.manzana);
    rs->Asignar(QStringLiteral("n_Localidad"), d.codLocalidad);
    rs->Asignar(QStringLiteral("n_Partido"), d.codPartido);
    rs->Asignar(QStringLiteral("n_CPostal"), d.codCPostal);
    rs->Asignar(QStringLiteral("n_Provincia"), d.codProvincia);
    rs->Asignar(QStringLiteral("n_TelPref"), d.telPref.trimmed());
    rs->Asignar(QStringLiteral("n_TelNro"), numero(d.telNro));
    rs->Asignar(QStringLiteral("n_FaxPref"), d.faxPref.trimmed());
    rs->Asignar(QStringLiteral("n_FaxNro"), numero(d.faxNro));
    rs->Asignar(QStringLiteral("t_EMail"), d.email);
    rs->Asignar(QStringLiteral("t_Observacion"), d.observacion);
    rs->Asignar(QStringLiteral("n_NroPdo"), parcela(d.partido));
    rs->Asignar(QStringLiteral("n_NroPda"), parcela(d.partida));
    // Zero is a valid check digit, so just an empty text becomes null.
    rs->Asignar(QStringLiteral("n_DigitoV"), d.digito.isEmpty() ? QVariant() : QVariant(d.digito.toInt()));
    rs->Update();
    t.confirmar();
}

} // namespace Domicilios

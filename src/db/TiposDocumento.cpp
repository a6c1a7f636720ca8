/*
 * Looks up one document type by its code and copies the row into a TipoDocumento. A snapshot
 * recordset is opened with the code bound, and the yes/no columns pass through verdadero so that
 * text and numeric flags read alike.
 */
#include "TiposDocumento.h"

#include "ConexionBD.h"
#include "Recordset.h"

namespace {

bool verdadero(const QVariant& v) {
    // QVariant::toBool would take the text "No" as true, so text is judged here: "Si", "TRUE" and
    // "-1" are true, while "No" converts to 0 and is false.
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 ||
               t.compare(QStringLiteral("si"), Qt::CaseInsensitive) == 0 || t.toInt() != 0;
    }
    return v.toBool();
}

} // namespace

std::optional<TipoDocumento> leerTipoDocumento(ConexionBD& db, int idTipoDoc) {
    auto rs = db.AbrirRecordset(QStringLiteral("SELECT * FROM TipoDocume WHERE idTipoDoc = ?"), {idTipoDoc},
                                ConexionBD::TipoRecordset::Instantanea);
    if (rs->RecordCount() == 0)
        return std::nullopt;
    TipoDocumento t;
    t.id = rs->Valor(QStringLiteral("idTipoDoc")).toInt();
    t.descripcion = rs->Valor(QStringLiteral("descrip")).toString();
    t.controlCUIT = verdadero(rs->Valor(QStringLiteral("controlCUIT")));
    t.soloNumeros = verdadero(rs->Valor(QStringLiteral("soloNumeros")));
    t.largoMaximo = rs->Valor(QStringLiteral("largoMaximo")).toInt();
    t.mascara = rs->Valor(QStringLiteral("mascara")).toString();
    t.tipos.nacPF = verdadero(rs->Valor(QStringLiteral("nacPF")));
    t.tipos.nacPJ = verdadero(rs->Valor(QStringLiteral("nacPJ")));
    t.tipos.extPF = verdadero(rs->Valor(QStringLiteral("extPF")));
    t.tipos.extPJ = verdadero(rs->Valor(QStringLiteral("extPJ")));
    return t;
}

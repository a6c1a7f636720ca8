#pragma once

#include "Importador.h"

#include <QStringList>
#include <memory>

class Sentencia;
namespace PadronImportado {
class Chequeos;
}

// The checks of one record type against the database, for records whose fields were cut and
// checked: an empty answer when the record is acceptable, otherwise its one message.
class ChequeosRegistro {
public:
    ChequeosRegistro(ConexionBD& db, int tipoRegistro, const ContextoImportacion& contexto);
    ~ChequeosRegistro();
    QString chequear(const QStringList& valores);

private:
    QString operador(const QStringList& v);
    QString vendedorOComprador(const QStringList& v, bool vendedor);
    QString mercaderia(const QStringList& v);
    QVariantList claveDeclaracion() const;

    int m_tipo;
    ContextoImportacion m_ctx;
    std::unique_ptr<Sentencia> m_existe1, m_existe2, m_existe3;
    std::unique_ptr<PadronImportado::Chequeos> m_padron; // activities and stalls
};

/*
 * Turns the rows of a LectorPlanilla into import records, one per call of siguiente. The
 * constructor reads the descriptions of the code fields once, so that siguiente can swap a
 * description for its code without a query per row. The layout, the reader and the optional
 * preview are held by reference or pointer: the caller must keep them alive as long as this
 * object.
 */
#include "RegistrosPlanilla.h"

#include "db/ConexionBD.h"
#include "db/Recordset.h"
#include "db/UtilesBD.h"

namespace {

// The code fields whose reference table gives each code a description.
struct TablaCodigos {
    const char* campo;
    const char* tabla;
    const char* descripcion;
};
const TablaCodigos kTablasCodigos[] = {
    {"Est_Codigo", "TipoDeEstado", "Est_Descripcion"},
    {"Fic_Codigo", "TipoFiguraComercial", "Fic_Descripcion"},
};

} // namespace

RegistrosPlanilla::RegistrosPlanilla(ConexionBD& db, const std::vector<FilaDiseno>& diseno, const MapeoColumnas& mapeo,
                                     LectorPlanilla& lector, std::vector<FilaPrevia>* previa)
    : m_diseno(diseno), m_mapeo(mapeo), m_lector(lector), m_previa(previa) {
    for (size_t k = 0; k < diseno.size(); ++k)
        for (const TablaCodigos& t : kTablasCodigos) {
            if (diseno[k].campo.compare(QLatin1String(t.campo), Qt::CaseInsensitive) != 0)
                continue;
            Codigos codigos;
            codigos.fila = qsizetype(k);
            auto rs =
                db.AbrirRecordset(QStringLiteral("SELECT %1, %2 FROM %3")
                                      .arg(literalSql(QLatin1String(t.campo)), literalSql(QLatin1String(t.descripcion)),
                                           literalSql(QLatin1String(t.tabla))),
                                  {}, ConexionBD::TipoRecordset::Instantanea);
            // The cell is normalised the same way before the search. Of two descriptions that
            // normalise alike, the code read last stays.
            for (rs->MoveFirst(); !rs->AlFinal(); rs->MoveNext())
                codigos.porDescripcion.insert(Mapeo::normalizado(rs->Valor(1).toString()), rs->Valor(0).toString());
            m_codigos.push_back(std::move(codigos));
        }
}

FuenteRegistros::Paso RegistrosPlanilla::siguiente(QStringList& campos, int& numero, QString& motivo) {
    while (m_lector.siguiente(m_fila)) {
        // Goes by the number in the sheet: with the headings in row 3, data starts at row 4.
        if (m_fila.numero <= m_mapeo.filaEncabezado)
            continue;
        bool blanca = true;
        for (const QString& c : std::as_const(m_fila.celdas))
            if (!QStringView(c).trimmed().isEmpty()) {
                blanca = false;
                break;
            }
        if (blanca)
            continue;
        campos = Mapeo::campos(m_diseno, m_mapeo.columnas, m_fila.celdas);
        // A text that matches no description stays as it came, so a cell may also hold the code
        // itself.
        for (const Codigos& c : m_codigos) {
            QString& texto = campos[c.fila];
            const auto codigo = c.porDescripcion.constFind(Mapeo::normalizado(texto));
            if (codigo != c.porDescripcion.constEnd())
                texto = *codigo;
        }
        numero = m_fila.numero;
        // The preview gets the texts after the swap, with the codes in place.
        if (m_previa)
            m_previa->push_back({numero, campos});
        return Paso::Registro;
    }
    // The reader gives false both at the end and on a failure; its error tells them apart.
    if (!m_lector.error().isEmpty()) {
        motivo = m_lector.error();
        return Paso::Error;
    }
    return Paso::Fin;
}

#pragma once

#include "FuenteRegistros.h"
#include "MapeoColumnas.h"
#include "Planilla.h"

#include <QHash>
#include <vector>

class ConexionBD;

// A spreadsheet's rows as records: those below the heading row, blank rows left out, each turned
// into the texts a delimited line's cut gives, so that they meet the same checks. A code field
// (a state, a commercial figure) also takes its description, as the program's lists export it.
class RegistrosPlanilla : public FuenteRegistros {
public:
    // Throws ErrorBD (reading the descriptions).
    RegistrosPlanilla(ConexionBD& db, const std::vector<FilaDiseno>& diseno, const MapeoColumnas& mapeo,
                      LectorPlanilla& lector, std::vector<FilaPrevia>* previa = nullptr);

    Paso siguiente(QStringList& campos, int& numero, QString& motivo) override;
    qint64 leido() const override { return m_lector.leido(); }
    qint64 total() const override { return m_lector.total(); }

private:
    struct Codigos {
        qsizetype fila = 0;
        QHash<QString, QString> porDescripcion; // normalised description → code
    };
    const std::vector<FilaDiseno>& m_diseno;
    MapeoColumnas m_mapeo;
    LectorPlanilla& m_lector;
    std::vector<FilaPrevia>* m_previa;
    std::vector<Codigos> m_codigos;
    FilaPlanilla m_fila;
};

#pragma once

#include "Importador.h"
#include "db/Esquema.h"

#include <QSet>
#include <QStringList>
#include <memory>

class Sentencia;

// The staging of the records a pass reads, in their record type's staging table and in the types
// of its columns. Every record is staged, passed or not; one equal to a record staged before in the
// same pass is reported.
class RegistrosTemporales {
public:
    // Empties the table and prepares the insertion: inside the pass's transaction. Throws ErrorBD.
    RegistrosTemporales(ConexionBD& db, const Esquema::Tabla& tabla);
    ~RegistrosTemporales();

    // What a record keeps of the texts cut from its line, one per layout row: blanks around trimmed,
    // numbers in their regional form; empty for a row that takes nothing from a line.
    static QStringList guardados(const std::vector<FilaDiseno>& diseno, const QStringList& campos);
    // Stages record `registro`; a repeated record, or one the table refuses, becomes a problem of r.
    void agregar(int registro, const QStringList& guardados, ResultadoVerificacion& r);
    // Room for the records of a file, known before the pass.
    void reservar(qsizetype registros) { m_leidos.reserve(registros); }

private:
    std::vector<Esquema::Campo> m_columnas;
    std::unique_ptr<Sentencia> m_alta;
    QSet<QString> m_leidos; // the key of every record staged
};

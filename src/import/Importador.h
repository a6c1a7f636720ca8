#pragma once

#include "Diseno.h"
#include "db/Bases.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <utility>

class ConexionBD;
class FuenteRegistros;
struct FilaPrevia;
struct MapeoColumnas;

// Whose records a file holds: the agent, and for sellers, buyers and goods the declaration
// and the declared operator the user is working on.
struct ContextoImportacion {
    QString cuitAgente;
    ClaveDDJJ declaracion;
    QString cuitOperador; // digits
};

// What a pass and a loading tell the screen (or the batch program) while they run.
class AvanceImportacion {
public:
    virtual ~AvanceImportacion() = default;
    virtual void estado(const QString& texto) {}
    virtual void progreso(qint64 valor, qint64 maximo) {}
    // Asked before every line; true stops the pass there.
    virtual bool cancelado() { return false; }
};

struct ResultadoVerificacion {
    enum class Fin { Completa, Detenida, Cancelada, Error, SinDiseno };
    // Problems listed in the report; the rest are only counted, so a file of bad lines cannot fill
    // the memory (nor the screen).
    static constexpr int kProblemasListados = 1000;
    Fin fin = Fin::Completa;
    bool conProblemas = false;
    int lineas = 0;
    int problemas = 0; // every problem found, listed or not
    QString informe;   // the first kProblemasListados problem lines, each ended by CR LF
    QString aviso;     // why a pass stopped on a whole line, or a format the program does not know
    QString error;     // an unreadable file and the like
    // Kept only when asked (porRegistro), for a preview of the rows: the listed problems of each
    // record by its number, and an empty text for one whose problems were only counted.
    bool porRegistro = false;
    QHash<int, QString> problemasDe;
    bool exitosa() const { return fin == Fin::Completa && !conProblemas; }
    int problemasSinListar() const { return qMax(0, problemas - kProblemasListados); }
    // Adds "Error en Registro n: " and texto, which brings its own line ends, to the report
    // (or, past the listed ones, only counts it).
    void anotarProblema(int registro, const QString& texto);
};

// Reads a file of one record type against its layout, checks every field and record,
// stages every record, and loads the staged records in one transaction.
class Importador {
public:
    Importador(ConexionBD& db, int tipoRegistro, ContextoImportacion contexto);
    ~Importador();

    int tipoRegistro() const { return m_tipo; }
    const std::vector<FilaDiseno>& diseno() const { return m_diseno; }
    QString tablaTemporal() const { return Diseno::tablaTemporal(m_tipo); }
    // A record length confirmed by the user for fixed-width files (0: the layout's).
    void fijarLongitudRegistro(int longitud) { m_longitudConfigurada = longitud; }
    int longitudRegistro() const;
    // Start and end positions confirmed by the user for fixed-width files, one pair per layout
    // row (0 for a heading row): they replace the layout's when lines are cut.
    void fijarPosiciones(const std::vector<std::pair<int, int>>& posiciones);

    // An empty delimiter means fixed width.
    ResultadoVerificacion verificar(const QString& ruta, const QString& delimitador,
                                    AvanceImportacion* avance = nullptr);
    // A spreadsheet (CSV, or a sheet of an XLSX book): every row below the heading row, its cells
    // taken as the mapping says, is checked, reported and staged as a delimited line is, numbered
    // by its row. previa, when given, gets each row's texts and the result each one's problems.
    ResultadoVerificacion verificarPlanilla(const QString& ruta, const MapeoColumnas& mapeo,
                                            AvanceImportacion* avance = nullptr,
                                            std::vector<FilaPrevia>* previa = nullptr);
    // Only after a successful verification; all rows or none. error gets the engine's description.
    bool cargar(QString* error, AvanceImportacion* avance = nullptr);

private:
    // Whether a pass can start; r says why not.
    bool preparado(ResultadoVerificacion& r) const;
    // The pass itself, the same for every kind of file.
    void recorrer(FuenteRegistros& fuente, ResultadoVerificacion& r, AvanceImportacion& av);

    ConexionBD& m_db;
    int m_tipo;
    ContextoImportacion m_contexto;
    std::vector<FilaDiseno> m_diseno;
    // The staging table of the record type; none when the type cannot be imported.
    const Esquema::Tabla* m_temporal;
    int m_longitudConfigurada = 0;
};

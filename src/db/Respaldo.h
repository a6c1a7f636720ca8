#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

class ConexionBD;

// A backup of the program's data: one zip holding a snapshot of each of its two databases, still
// keyed with the installation's password, and a manifest (date, program version, the agent's CUIT,
// the SHA-256 of each file).
//
// The declaration database holds every agent of the host; a backup is one agent's, so a restore
// puts back that agent's rows only and leaves every other agent's as they are. The reference
// database is the installation's: it is put back only while no other agent has data in it.
namespace Respaldo {

inline const QString kManifiesto = QStringLiteral("manifiesto.json");

struct Archivo {
    QString nombre;
    QByteArray sha256; // lowercase hex
    qint64 bytes = 0;
};

struct Manifiesto {
    QDateTime fecha;
    QString version;
    QString cuit;
    std::vector<Archivo> archivos;
};

struct Resultado {
    bool ok = false;
    QString mensaje;        // why it failed, for the user
    QString ruta;           // crear: the backup file
    QStringList anteriores; // restaurar: the dated copies the former files were kept as
    QStringList avisos;     // restaurar: what the user should know of a restore that was done
    Manifiesto manifiesto;
};

// Snapshots of both open databases taken with the engine's online backup (the program goes on
// running), checked, packed, and given their final name in carpeta only when whole.
Resultado crear(ConexionBD& declaraciones, ConexionBD& referencia, const QString& cuit, const QString& carpeta);

// Reads the manifest, checks that the backup is the agent's, that each file has its size and digest,
// and that each is a database of this program: it opens with the installation's password, has the
// program's tables and columns, passes the integrity check, and holds the agent's data.
Resultado verificar(const QString& archivo, const QString& cuit);

// Only while no process holds the databases and only for an agent of the host: verifies the backup
// first, keeps the current files beside them under a dated name, and puts in place a declaration
// database whose rows of that agent are the backup's (and, when no other agent has data, the
// backup's reference database), both or neither (a crash half-way is finished by the next start,
// see completarRestauracion).
Resultado restaurar(const QString& archivo, const QString& cuit, const QString& carpetaPrograma);

// At start: a restore that had all its files in place when it was stopped is finished, and the
// pieces of one stopped earlier are removed, as are the work copies of a stopped check. Answers
// why it could not be done, or empty.
QString completarRestauracion(const QString& carpetaPrograma);

// The last backup made on this installation (invalid when none) and the folder it went to.
QDateTime ultimo();
QString carpetaUltima();
// More than a day ago, or never.
bool vencido(const QDateTime& cuando);

// The name a backup of that agent made at that moment gets.
QString nombreArchivo(const QString& cuit, const QDateTime& momento);
QString mensajeEnUso();

} // namespace Respaldo

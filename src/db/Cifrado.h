#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;

// How the program's files are encrypted. The password's key derivation is deliberately slow, so
// each file's key is derived once per process and handed to the engine as a raw key together with
// the file's salt: the files stay what the engine would make from the password itself.
namespace Cifrado {

// Page size of the files the program makes; files made before used the engine's default.
inline constexpr int kPagina = 16384;
inline constexpr int kPaginaAnterior = 1024;

// The engine's key text (x'…') for the file at ruta, derived with its salt; empty when the file
// has no salt to read (missing, empty or plain).
QByteArray claveArchivo(const QString& ruta, const QString& clave);
// The key text for a file about to be made, with a fresh salt.
QByteArray claveNueva(const QString& clave);
// Whether the file starts as an unencrypted database does.
bool esPlana(const QString& ruta);

// Keys the main database of a new connection and sets the page size; the first read tells
// whether both were right. Answers the engine's result.
int aplicar(sqlite3* db, const QByteArray& claveMotor, int pagina);

// Files attached or exported into take the engine's default page size: the program's own, once per
// process, from the first connection on.
void paginaPorDefecto(sqlite3* db);
// Holds another default page size (for attaching a file made before) while it lives.
class OtraPaginaPorDefecto {
public:
    OtraPaginaPorDefecto(sqlite3* db, int pagina);
    ~OtraPaginaPorDefecto();
    OtraPaginaPorDefecto(const OtraPaginaPorDefecto&) = delete;
    OtraPaginaPorDefecto& operator=(const OtraPaginaPorDefecto&) = delete;

private:
    sqlite3* m_db;
};

} // namespace Cifrado

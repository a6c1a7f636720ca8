/*
 * Turns the password and a file's salt into the engine's raw key, and sets keys and page sizes on
 * connections. An encrypted file begins with its salt: claveArchivo reads it from there,
 * claveNueva makes a random one, and both hand it to derivar, which remembers its results for the
 * life of the process. The default page size is shared by the whole process, so
 * OtraPaginaPorDefecto holds a lock while it is changed.
 */
#include "Cifrado.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <mutex>
#include <nettle/pbkdf2.h>
#include <sqlite3.h>

namespace {

// The engine's own derivation for its files: PBKDF2-HMAC-SHA1, 64,000 rounds, 256-bit key, 16-byte salt.
constexpr int kRondas = 64000;
constexpr int kLargoClave = 32;
constexpr int kLargoSal = 16;

QByteArray derivar(const QString& clave, const QByteArray& sal) {
    static std::mutex cerrojo;
    static QHash<QByteArray, QByteArray> derivadas;
    const QByteArray texto = clave.toUtf8();
    // The salt has a fixed length and goes first, so two different pairs cannot give the same
    // index.
    const QByteArray indice = sal + texto;
    {
        std::lock_guard<std::mutex> g(cerrojo);
        const auto it = derivadas.constFind(indice);
        if (it != derivadas.constEnd())
            return *it;
    }
    QByteArray llave(kLargoClave, Qt::Uninitialized);
    // Runs without the lock, so a slow derivation does not hold up other threads; two threads may
    // derive the same key, with equal results.
    pbkdf2_hmac_sha1(size_t(texto.size()), reinterpret_cast<const uint8_t*>(texto.constData()), kRondas,
                     size_t(sal.size()), reinterpret_cast<const uint8_t*>(sal.constData()), size_t(llave.size()),
                     reinterpret_cast<uint8_t*>(llave.data()));
    // 64 digits of key and 32 of salt between x' and ', 99 characters in all.
    const QByteArray motor = "x'" + llave.toHex().toUpper() + sal.toHex().toUpper() + "'";
    std::lock_guard<std::mutex> g(cerrojo);
    derivadas.insert(indice, motor);
    return motor;
}

std::mutex& cerrojoPagina() {
    static std::mutex m;
    return m;
}

void fijarPorDefecto(sqlite3* db, int pagina) {
    sqlite3_exec(db, QByteArray("PRAGMA cipher_default_page_size = " + QByteArray::number(pagina)).constData(), nullptr,
                 nullptr, nullptr);
}

QByteArray cabecera(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(kLargoSal);
}

} // namespace

namespace Cifrado {

// The length is given so that the final zero byte, the sixteenth, is compared too.
bool esPlana(const QString& ruta) { return cabecera(ruta) == QByteArray("SQLite format 3\0", kLargoSal); }

QByteArray claveArchivo(const QString& ruta, const QString& clave) {
    const QByteArray sal = cabecera(ruta);
    if (sal.size() < kLargoSal || sal == QByteArray("SQLite format 3\0", kLargoSal))
        return {};
    return derivar(clave, sal);
}

QByteArray claveNueva(const QString& clave) {
    QByteArray sal(kLargoSal, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(sal.data()),
                                         reinterpret_cast<quint32*>(sal.data() + kLargoSal));
    return derivar(clave, sal);
}

int aplicar(sqlite3* db, const QByteArray& claveMotor, int pagina) {
    // The key goes first: the page size belongs to the key's settings.
    // The key text is hexadecimal digits only.
    int rc =
        sqlite3_exec(db, QByteArray("PRAGMA key = \"" + claveMotor + "\";").constData(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, QByteArray("PRAGMA cipher_page_size = " + QByteArray::number(pagina)).constData(),
                          nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    return rc;
}

void paginaPorDefecto(sqlite3* db) {
    static std::once_flag hecho;
    std::call_once(hecho, [db] { fijarPorDefecto(db, kPagina); });
}

OtraPaginaPorDefecto::OtraPaginaPorDefecto(sqlite3* db, int pagina) : m_db(db) {
    // The mutex is not recursive: a thread must not make a second one while its first lives.
    cerrojoPagina().lock();
    fijarPorDefecto(db, pagina);
}

OtraPaginaPorDefecto::~OtraPaginaPorDefecto() {
    // Restored before unlocking, so the next holder starts from the program's own size.
    fijarPorDefecto(m_db, kPagina);
    cerrojoPagina().unlock();
}

} // namespace Cifrado

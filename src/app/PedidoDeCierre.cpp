/*
 * Carries a signal from its handler to the event loop through a socket pair kept in globals, since
 * a plain handler receives no object. The pair and its notifier exist before the handlers are
 * installed, and the earlier handlers are back before the pair is closed, so a signal in between
 * still finds open descriptors.
 */
#include "PedidoDeCierre.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array kSenales{SIGTERM, SIGHUP, SIGINT};
// [0] is written by the handler, [1] read by the event loop.
int g_extremos[2] = {-1, -1};
struct sigaction g_anteriores[kSenales.size()];

void alRecibir(int) {
    // write may change errno, and the signal can interrupt code that is about to read it.
    const int guardado = errno;
    const char byte = 1;
    // A full pair already holds a pending request: a lost byte changes nothing.
    [[maybe_unused]] const ssize_t n = ::write(g_extremos[0], &byte, 1);
    errno = guardado;
}

} // namespace

PedidoDeCierre::PedidoDeCierre(QObject* padre) : QObject(padre) {
    // With a pair already open, or when none can be made, m_aviso stays null and the destructor
    // leaves the globals alone.
    if (g_extremos[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_extremos) != 0)
        return;
    m_aviso = new QSocketNotifier(g_extremos[1], QSocketNotifier::Read, this);
    connect(m_aviso, &QSocketNotifier::activated, this, &PedidoDeCierre::leer);
    struct sigaction accion = {};
    accion.sa_handler = alRecibir;
    sigemptyset(&accion.sa_mask);
    accion.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kSenales.size(); ++i)
        sigaction(kSenales[i], &accion, &g_anteriores[i]);
}

PedidoDeCierre::~PedidoDeCierre() {
    if (!m_aviso)
        return;
    for (size_t i = 0; i < kSenales.size(); ++i)
        sigaction(kSenales[i], &g_anteriores[i], nullptr);
    delete m_aviso;
    ::close(g_extremos[0]);
    ::close(g_extremos[1]);
    g_extremos[0] = g_extremos[1] = -1;
}

void PedidoDeCierre::leer() {
    char bytes[16];
    // The sockets do not block, so read fails once the pair is empty; signals that piled up become
    // one pedido.
    while (::read(g_extremos[1], bytes, sizeof bytes) > 0) {
    }
    Q_EMIT pedido();
}

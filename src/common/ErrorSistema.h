#pragma once

#include <QString>

class QIODevice;

// The reason of a failed system call in Spanish: the C library's own texts are in English.
QString textoErrorSistema(int numero);
// Why a device failed, in Spanish: Qt's own texts are not always translated.
QString textoErrorDispositivo(const QIODevice& dispositivo);

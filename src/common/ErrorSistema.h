#pragma once

#include <QString>

// The reason of a failed system call in Spanish: the C library's own texts are in English.
QString textoErrorSistema(int numero);

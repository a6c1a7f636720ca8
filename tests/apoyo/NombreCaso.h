#pragma once

#include <QString>
#include <gtest/gtest.h>
#include <string>

// The name ctest shows for a case of a parameterised suite, made from the case's own description:
// every word capitalised and joined, accents dropped, only letters and digits ("sin D.N.I." gives
// "SinDNI"), so that the list reads as sentences.
inline std::string nombreDeCaso(const char* descripcion) {
    const QString texto = QString::fromUtf8(descripcion).normalized(QString::NormalizationForm_D);
    std::string nombre;
    bool palabraNueva = true;
    for (QChar c : texto) {
        if (c.isMark())
            continue;
        if (c.unicode() < 128 && c.isLetterOrNumber()) {
            nombre += palabraNueva ? c.toUpper().toLatin1() : c.toLatin1();
            palabraNueva = false;
        } else {
            palabraNueva = true;
        }
    }
    return nombre;
}

// For INSTANTIATE_TEST_SUITE_P over cases that carry their description in `prueba`.
struct NombrePorDescripcion {
    template <typename Caso> std::string operator()(const ::testing::TestParamInfo<Caso>& info) const {
        return nombreDeCaso(info.param.prueba);
    }
};

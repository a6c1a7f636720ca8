#pragma once

#include <QString>
#include <gtest/gtest.h>
#include <string>

// ctest names for parameterised suites, taken from each case's own description (its `prueba`
// field): "Casos/Clave.LeerClaveTag/key_in_other_case" instead of the row's bytes. Accents are
// dropped and every run of other characters becomes one underscore; two rows that would give the
// same name stop the test program at start, so descriptions must differ in letters or digits.
inline std::string nombrePrueba(const QString& descripcion) {
    std::string nombre;
    bool separar = false;
    for (const QChar c : descripcion.normalized(QString::NormalizationForm_D)) {
        if (c.isMark())
            continue;
        if (c.unicode() < 128 && c.isLetterOrNumber()) {
            if (separar && !nombre.empty())
                nombre += '_';
            nombre += char(c.unicode());
            separar = false;
        } else {
            separar = true;
        }
    }
    return nombre;
}

struct NombreCaso {
    template <class Caso> std::string operator()(const ::testing::TestParamInfo<Caso>& info) const {
        return nombrePrueba(QString::fromUtf8(info.param.prueba));
    }
    std::string operator()(const ::testing::TestParamInfo<std::string>& info) const {
        return nombrePrueba(QString::fromStdString(info.param));
    }
};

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

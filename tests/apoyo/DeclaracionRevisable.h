#pragma once

#include "apoyo/Entorno.h"
#include "db/Sesion.h"

#include <QDateTime>
#include <gtest/gtest.h>

// The demo agent's data with its May 2024 declaration planted with nothing a review objects to
// (DeclaracionDatos::sembrarRevisable), on a day a week before the declaration's due date.
class DeclaracionRevisable : public ::testing::Test {
public:
    static QDateTime antesDelVencimiento(); // 10/06/2024 10:00

protected:
    void SetUp() override;
    void TearDown() override;

    Entorno entorno;
    Sesion sesion;
};

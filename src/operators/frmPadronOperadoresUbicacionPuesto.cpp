#include "frmPadronOperadoresUbicacionPuesto.h"

#include "app/Sesion.h"
#include "db/Recordset.h"
#include "db/UtilesBD.h"
#include "forms/GrillaDatos.h"
#include "forms/Mensajes.h"
#include "forms/Tag.h"
#include "forms/TextoValidado.h"
#include "forms/UtilForm.h"
#include "operators/Padron.h"

#include <QAbstractButton>
#include <QGroupBox>

namespace {
const QString kSoloLectura = QStringLiteral(";ACC=A;VISIBLE=99;ENABLED=%0%4%;");
} // namespace

frmPadronOperadoresUbicacionPuesto::frmPadronOperadoresUbicacionPuesto(Sesion& sesion, const QString& opeCuit,
                                                                       const QString& encabezado, QWidget* padre)
    : frmPadronOperadoresUbicacionPuesto(sesion, encabezado,
                                         {QStringLiteral("PadronOperadores_UbicacionDelPuesto"),
                                          QStringLiteral("Cuit = ? AND Ope_Cuit = ?"),
                                          {soloDigitos(sesion.cuitAgente), soloDigitos(opeCuit)},
                                          false},
                                         padre) {}

frmPadronOperadoresUbicacionPuesto::frmPadronOperadoresUbicacionPuesto(Sesion& sesion, const QString& encabezado,
                                                                       Configuracion c, QWidget* padre)
    : FormMantenimiento(sesion.declaraciones, padre), m_sesion(sesion), m_conf(std::move(c)) {
    m_opeCuit = m_conf.parametros.value(m_conf.parametros.size() - 1).toString();
    setObjectName(m_conf.soloLectura ? QStringLiteral("frmDatosOperadoresUbicacionPuesto")
                                     : QStringLiteral("frmPadronOperadoresUbicacionPuesto"));
    setWindowTitle(QStringLiteral("Ubicación del Puesto de ") + encabezado);
    setTemaAyuda(11);
    FijarTag(grdDatos(), m_conf.soloLectura ? QStringLiteral(";ENABLED=%0%;") : QStringLiteral(";ENABLED=%0%1%;"));
    agregarBoton(0, QStringLiteral("Agregar"), QStringLiteral(";ACC=A;VISIBLE=%0%4%;ENABLED=%0%4%;"));
    agregarBoton(1, QStringLiteral("Modificar"), QStringLiteral(";ACC=M;VISIBLE=0;ENABLED=0;"));
    agregarBoton(2, QStringLiteral("Eliminar"), QStringLiteral(";ACC=E;VISIBLE=0;ENABLED=0;"));
    agregarBoton(3, QStringLiteral("Importar"), QStringLiteral(";ACC=IMPORTAR;ENABLED=%0%4%;VISIBLE=99;"));
    agregarBoton(4, QStringLiteral("Salir"), QStringLiteral(";ACC=S;VISIBLE=%2%0%4%;ENABLED=%2%0%4%;"));
    agregarBoton(5, QStringLiteral("Aceptar"), QStringLiteral(";ACC=O;VISIBLE=%1%3%;ENABLED=%1%3%;"));
    agregarBoton(6, QStringLiteral("Cancelar"), QStringLiteral(";ACC=C;VISIBLE=%1%3%;ENABLED=%1%3%;"));
    if (m_conf.soloLectura)
        for (int i : {0, 1, 2, 3})
            FijarTag(cmdMant(i), kSoloLectura);
    const QString tag = QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=NO;");
    for (auto [campo, etiqueta, columna] : {std::tuple{&m_nave, "Nave :", "Pue_Nave"},
                                            std::tuple{&m_puesto, "Puesto :", "Pue_Puesto"}}) {
        auto* t = new TextoValidado;
        t->setMaxlength(50);
        t->setFiltroTecla(true);
        t->setMinimumWidth(380);
        *campo = t;
        agregarCampo(QString::fromUtf8(etiqueta), t, QStringLiteral("txt") + QString::fromUtf8(columna), tag,
                     QString::fromUtf8(columna));
    }
    fraDatos()->setTitle(QString());
    resize(720, 420);
    cargar();
    grdDatos()->setColumnHidden(0, true);
}

void frmPadronOperadoresUbicacionPuesto::Inicializo(Sesion& sesion, const QString& opeCuit, const QString& encabezado,
                                                    QWidget* padre) {
    frmPadronOperadoresUbicacionPuesto f(sesion, opeCuit, encabezado, padre);
    f.ejecutar();
}

std::vector<ColumnaGrilla> frmPadronOperadoresUbicacionPuesto::columnasGrilla() const {
    // The stall code orders the list but is not shown.
    return {{QStringLiteral("Codigo del Puesto"), QStringLiteral("Pue_Codigo"), 0, Qt::AlignLeft, {}},
            {QStringLiteral("Nave"), QStringLiteral("Pue_Nave"), 3500, Qt::AlignLeft, {}},
            {QStringLiteral("Puesto"), QStringLiteral("Pue_Puesto"), 3500, Qt::AlignLeft, {}}};
}

QString frmPadronOperadoresUbicacionPuesto::tagAgregar() const {
    return m_conf.soloLectura ? kSoloLectura : QStringLiteral(";ACC=A;VISIBLE=%0%4%;ENABLED=%0%4%;");
}

bool frmPadronOperadoresUbicacionPuesto::validoDatos() {
    if (m_nave->text().trimmed().isEmpty() && m_puesto->text().trimmed().isEmpty()) {
        Mensajes::MostrarError(QStringLiteral("Debe definir la nave o el puesto."), m_nave);
        UtilForm::PonerFoco(m_nave);
        return false;
    }
    return true;
}

void frmPadronOperadoresUbicacionPuesto::asignoClaves(Recordset& rs) {
    if (estado() == Agregando)
        rs.Asignar(QStringLiteral("Pue_Codigo"),
                   Padron::proximoCodigoPuesto(m_db, m_conf.tabla, m_conf.condicion, m_conf.parametros));
    rs.Asignar(QStringLiteral("Cuit"), soloDigitos(m_sesion.cuitAgente));
    rs.Asignar(QStringLiteral("Ope_Cuit"), m_opeCuit);
    rs.Asignar(QStringLiteral("Pue_Nave"), m_nave->text());
    rs.Asignar(QStringLiteral("Pue_Puesto"), m_puesto->text());
}

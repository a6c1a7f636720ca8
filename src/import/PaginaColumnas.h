#pragma once

#include "MapeoColumnas.h"
#include "Planilla.h"

#include <QGroupBox>
#include <optional>

class QComboBox;
class QLabel;
class QSpinBox;
class QTableWidget;

// The step of a spreadsheet's import that says where its data is: the sheet, the row of headings,
// and the column of each field of the record type, proposed from what the agent used last and
// from the headings. Its own choices are read again from the file; the checks come later.
class PaginaColumnas : public QGroupBox {
    Q_OBJECT
public:
    explicit PaginaColumnas(QWidget* padre = nullptr);

    // Reads the file's sheets and first rows and proposes the columns; false with error when it
    // cannot be read (the page is left as it was).
    bool abrir(const QString& ruta, const std::vector<FilaDiseno>& diseno,
               const std::optional<Mapeo::Recordado>& recordado, QString* error);
    QString ruta() const { return m_ruta; }
    MapeoColumnas mapeo() const;
    QStringList encabezados() const;
    // The focus to the first choice: the sheet of a book of several, else the first field's column.
    void enfocar();
    // The combo of a layout row's column (null for a row that takes no data).
    QComboBox* comboDe(int filaDiseno) const;

    // Rows read to show the headings and the first data; the heading row is chosen among them.
    static constexpr int kFilasMuestra = 100;
    // Columns offered: a sheet wider than this names its data columns with --columnas.
    static constexpr int kColumnasOfrecidas = 256;

private:
    bool leerHoja(const QString& hoja, QString* error);
    void llenarColumnas(const std::vector<int>& columnas);
    void alCambiarHoja();
    void alCambiarFila();
    void mostrarPrimerDato(int filaGrilla);

    QLabel* m_lblArchivo = nullptr;
    QLabel* m_lblHoja = nullptr;
    QComboBox* m_cboHoja = nullptr;
    QSpinBox* m_txtFilaEncabezado = nullptr;
    QTableWidget* m_grdColumnas = nullptr;

    QString m_ruta;
    std::vector<FilaDiseno> m_diseno;
    std::vector<int> m_filasDiseno;   // the layout row of each grid row
    std::vector<QComboBox*> m_combos; // and its column's combo
    std::optional<Mapeo::Recordado> m_recordado;
    std::vector<FilaPlanilla> m_muestra;
    bool m_llenando = false;
};

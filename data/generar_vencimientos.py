#!/usr/bin/env python3
"""Genera Vencimientos.tsv: fecha de vencimiento de cada período mensual.

Regla: el vencimiento de un período es el día 15 del mes siguiente; si cae
sábado o domingo se traslada al lunes siguiente. El período de diciembre
vence en enero del año siguiente.

Uso: python3 generar_vencimientos.py [año_desde año_hasta]   (por omisión 2020 2030)
"""
import datetime
import os
import sys

DIA_VENCIMIENTO = 15


def vencimiento(anio, periodo):
    if periodo == 12:
        fecha = datetime.date(anio + 1, 1, DIA_VENCIMIENTO)
    else:
        fecha = datetime.date(anio, periodo + 1, DIA_VENCIMIENTO)
    while fecha.weekday() >= 5:  # 5 = sábado, 6 = domingo
        fecha += datetime.timedelta(days=1)
    return fecha


def main():
    desde, hasta = 2020, 2030
    if len(sys.argv) == 3:
        desde, hasta = int(sys.argv[1]), int(sys.argv[2])
    destino = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Vencimientos.tsv")
    lineas = ["v_anio* SMALLINT\tv_periodo* SMALLINT\tv_fechavencimiento DATETIME"]
    for anio in range(desde, hasta + 1):
        for periodo in range(1, 13):
            lineas.append(f"{anio}\t{periodo}\t{vencimiento(anio, periodo).isoformat()}")
    with open(destino, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lineas) + "\n")


if __name__ == "__main__":
    main()

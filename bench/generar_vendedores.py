#!/usr/bin/python3
"""Writes a sellers file of N lines with distinct valid CUITs (layout of record type 4): fixed width,
or with "delimitado" as a third argument each field followed by ';'."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from generar_mercado import cuits  # noqa: E402


def main():
    cantidad, destino = int(sys.argv[1]), sys.argv[2]
    delimitado = len(sys.argv) > 3 and sys.argv[3] == "delimitado"
    with open(destino, "w", newline="") as f:
        for i, c in enumerate(cuits("20", 10000001, cantidad)):
            numero = 10000001 + i
            total = f"{(numero % 90000) + 1},{numero % 100:02d}"
            if delimitado:
                f.write(f"{c};{(numero % 50) + 1};{total};\r\n")
            else:
                f.write(f"{c}{(numero % 50) + 1:>6}{total:>12}\r\n")


main()

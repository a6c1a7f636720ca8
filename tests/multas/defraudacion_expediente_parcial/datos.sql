-- A fraud fine of December 2023: file number without type and scope, the largest amount the code takes.
INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada, Dj_FechaVencimiento) VALUES ('30712345671', 3, 0, 2023, 12, 'No', '2024-01-15');
INSERT INTO liqMulta (cuit, DJ_TipoDJ, DJ_NroRectif, DJ_Anio, DJ_Periodo, Tipo, nroRes, caract, nroExp, "añoExp", doble, importe, fechaPago) VALUES ('30712345671', 3, 0, 2023, 12, 3, 99999999, 99999, 9999999, 2900, '00', 9999999.9, '2024-12-31');

-- A fines declaration of February 2024 with a formal-duties fine: resolution and whole file number.
INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada) VALUES ('30712345671', 3, 0, 2024, 2, 'No');
INSERT INTO liqMulta (cuit, DJ_TipoDJ, DJ_NroRectif, DJ_Anio, DJ_Periodo, Tipo, nroRes, caract, tipoExp, nroExp, "añoExp", alcance, doble, importe, fechaPago) VALUES ('30712345671', 3, 0, 2024, 2, 1, 4521, 2360, 1, 123456, 2023, 7, '00', 1234.5, '2024-02-20');

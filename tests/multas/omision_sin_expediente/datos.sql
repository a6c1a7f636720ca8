-- An omission fine of March 2024 without resolution or file number.
INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada) VALUES ('30712345671', 3, 0, 2024, 3, 'No');
INSERT INTO liqMulta (cuit, DJ_TipoDJ, DJ_NroRectif, DJ_Anio, DJ_Periodo, Tipo, doble, importe, fechaPago) VALUES ('30712345671', 3, 0, 2024, 3, 2, '00', 500, '2024-02-10');

-- January 2024, original, both active operators with sellers, buyers and goods.
INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada) VALUES ('30712345671', 1, 0, 2024, 1, 'No');
OPERADORES 20222333444,20111222333;
UPDATE DatosOperadores SET Com_TotalVendidoCF = 1234.5 WHERE Ope_Cuit = '20222333444';
INSERT INTO DatosVendedores (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Ope_Cuit, Ven_Cuit, Ven_CantOperaciones, Ven_TotalComprado) VALUES ('30712345671', 1, 0, 2024, 1, '20222333444', '20333444555', 7, 10500.255);
INSERT INTO DatosVendedores (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Ope_Cuit, Ven_Cuit, Ven_CantOperaciones, Ven_TotalComprado) VALUES ('30712345671', 1, 0, 2024, 1, '20111222333', '27444555666', 1, 0.5);
INSERT INTO DatosVendedores (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Ope_Cuit, Ven_Cuit, Ven_CantOperaciones, Ven_TotalComprado) VALUES ('30712345671', 1, 0, 2024, 1, '20222333444', '20100100100', 2, 999.994);
INSERT INTO DatosCompradores (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Ope_Cuit, Com_Cuit, Com_CantOperaciones, Com_TotalVendido) VALUES ('30712345671', 1, 0, 2024, 1, '20222333444', '30555666777', 12, 45000.0);
INSERT INTO DatosCompradores (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Ope_Cuit, Com_Cuit, Com_CantOperaciones, Com_TotalVendido) VALUES ('30712345671', 1, 0, 2024, 1, '20111222333', '30555666777', 3, -120.75);
INSERT INTO DatosMercaderias (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Ope_Cuit, Mer_Codigo, Mer_Descripcion, Mer_MedidaDescripcion, Mer_MedidaValorUnitario, Mer_ExistenciaInicial, Mer_ExistenciaFinal, Mer_PeriodoCompras, Mer_PeriodoVentas) VALUES ('30712345671', 1, 0, 2024, 1, '20222333444', 'MAN-01', 'Manzana roja', 'Cajón 18 kg', 5400.5, 10, 4, 100, 106);
INSERT INTO DatosMercaderias (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Ope_Cuit, Mer_Codigo, Mer_Descripcion, Mer_MedidaDescripcion, Mer_MedidaValorUnitario, Mer_ExistenciaInicial, Mer_ExistenciaFinal, Mer_PeriodoCompras, Mer_PeriodoVentas) VALUES ('30712345671', 1, 0, 2024, 1, '20222333444', '', 'Pera', 'Kg', 1.005, 0, 0, 0, 0);

-- The frequency tables, one row per number in number order, as a fresh
-- history database has them. Part of the history template and, alone, the
-- Gailv.mdb template (shipped, never opened; no user gets a copy).

CREATE TABLE Gailv (
    Number INTEGER, gailv REAL, Glnum INTEGER
);

WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 36)
INSERT INTO Gailv (Number, gailv, Glnum) SELECT k, 0.0, 0 FROM n ORDER BY k;

CREATE TABLE GailvHou (
    Number INTEGER, gailv REAL, Glnum INTEGER
);

WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 24)
INSERT INTO GailvHou (Number, gailv, Glnum) SELECT k, 0.0, 0 FROM n ORDER BY k;

CREATE TABLE GailvQuan (
    Number INTEGER, gailv REAL, Glnum INTEGER
);

WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 36)
INSERT INTO GailvQuan (Number, gailv, Glnum) SELECT k, 0.0, 0 FROM n ORDER BY k;

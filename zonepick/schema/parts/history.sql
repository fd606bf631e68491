-- History template. Copied to <user>/<user>.mdb when a user is created and
-- whenever that file is missing or damaged; a downloaded history database has
-- this schema too. Holds the front, back and whole-draw tables with every
-- per-draw parameter, one omission row per draw, and the frequency tables.
--
-- The frequency and range-count tables ship with one row per number in number
-- order and are only ever rewritten in place: readers pair the k-th row in
-- stored order with number k, so rows must never be added or removed.
--
-- The qihao indexes are not unique: a draw stored without an issue has
-- qihao 0, and a history may hold many of them.

CREATE TABLE fig (
    -- Idx: draw sequence 1..n, equal to the row in memory; fig0: issue
    Idx INTEGER, fig0 INTEGER,
    -- front numbers as stored
    fig1 INTEGER, fig2 INTEGER, fig3 INTEGER, fig4 INTEGER, fig5 INTEGER,
    -- front-zone parameters
    Znum INTEGER, XZnum INTEGER, DZnum INTEGER, Sumgwnum INTEGER, Zjnum INTEGER,
    Zonum INTEGER, Zgnum INTEGER, Zynum INTEGER, Cnum INTEGER, Onum INTEGER,
    Jnum INTEGER, Bignum INTEGER, Smlnum INTEGER, Mornum INTEGER, Ltlnum INTEGER,
    Modenum INTEGER, Lnum INTEGER, Lxnum INTEGER, Mxzounum INTEGER, Apzounum INTEGER,
    Fcodp INTEGER, intYljz INTEGER,
    -- interval counts
    Qnum0 INTEGER, Qnum1 INTEGER, Qnum2 INTEGER, Qnum3 INTEGER,
    -- fitted line (R straightness, A intercept); deviation from each ideal mean
    R REAL, A REAL, Lcz1 REAL, Lcz2 REAL, Lcz3 REAL, Lcz4 REAL, Lcz5 REAL
);

CREATE UNIQUE INDEX fig_Idx ON fig (Idx);

CREATE TABLE figHou (
    Idx INTEGER, fig0 INTEGER,
    -- back numbers as stored
    fig1 INTEGER, fig2 INTEGER,
    -- back-zone parameters
    Znum INTEGER, Sumgwnum INTEGER, Zgnum INTEGER, Zynum INTEGER, intYljz INTEGER,
    Cnum INTEGER, Onum INTEGER, Jnum INTEGER, Bignum INTEGER, Smlnum INTEGER,
    Mornum INTEGER, Ltlnum INTEGER, Modenum INTEGER, Lnum INTEGER, Apzounum INTEGER,
    Lcz1 REAL, Lcz2 REAL
);

CREATE UNIQUE INDEX figHou_Idx ON figHou (Idx);

CREATE TABLE figQuan (
    Idx INTEGER, fig0 INTEGER,
    -- five front numbers, then the two back numbers
    fig1 INTEGER, fig2 INTEGER, fig3 INTEGER, fig4 INTEGER, fig5 INTEGER, fig6 INTEGER,
    fig7 INTEGER,
    -- whole-draw parameters; Apzounum counts back numbers equal to a front number
    Znum INTEGER, XZnum INTEGER, DZnum INTEGER, Sumgwnum INTEGER, Zjnum INTEGER,
    Zonum INTEGER, Zgnum INTEGER, Zynum INTEGER, Cnum INTEGER, Onum INTEGER,
    Jnum INTEGER, Bignum INTEGER, Smlnum INTEGER, Mornum INTEGER, Ltlnum INTEGER,
    Modenum INTEGER, Apzounum INTEGER, Fcodp INTEGER, intYljz INTEGER, Lnum INTEGER,
    Lxnum INTEGER,
    Qnum0 INTEGER, Qnum1 INTEGER, Qnum2 INTEGER, Qnum3 INTEGER
);

CREATE UNIQUE INDEX figQuan_Idx ON figQuan (Idx);

CREATE TABLE Ylqs (
    qihao INTEGER,
    ylqs1 INTEGER, ylqs2 INTEGER, ylqs3 INTEGER, ylqs4 INTEGER, ylqs5 INTEGER,
    ylqs6 INTEGER, ylqs7 INTEGER, ylqs8 INTEGER, ylqs9 INTEGER, ylqs10 INTEGER,
    ylqs11 INTEGER, ylqs12 INTEGER, ylqs13 INTEGER, ylqs14 INTEGER, ylqs15 INTEGER,
    ylqs16 INTEGER, ylqs17 INTEGER, ylqs18 INTEGER, ylqs19 INTEGER, ylqs20 INTEGER,
    ylqs21 INTEGER, ylqs22 INTEGER, ylqs23 INTEGER, ylqs24 INTEGER, ylqs25 INTEGER,
    ylqs26 INTEGER, ylqs27 INTEGER, ylqs28 INTEGER, ylqs29 INTEGER, ylqs30 INTEGER,
    ylqs31 INTEGER, ylqs32 INTEGER, ylqs33 INTEGER, ylqs34 INTEGER, ylqs35 INTEGER,
    ylqs36 INTEGER
);

CREATE INDEX Qihao ON Ylqs (qihao);

CREATE TABLE YlqsHou (
    qihao INTEGER,
    ylqs1 INTEGER, ylqs2 INTEGER, ylqs3 INTEGER, ylqs4 INTEGER, ylqs5 INTEGER,
    ylqs6 INTEGER, ylqs7 INTEGER, ylqs8 INTEGER, ylqs9 INTEGER, ylqs10 INTEGER,
    ylqs11 INTEGER, ylqs12 INTEGER, ylqs13 INTEGER, ylqs14 INTEGER, ylqs15 INTEGER,
    ylqs16 INTEGER, ylqs17 INTEGER, ylqs18 INTEGER, ylqs19 INTEGER, ylqs20 INTEGER,
    ylqs21 INTEGER, ylqs22 INTEGER, ylqs23 INTEGER, ylqs24 INTEGER
);

CREATE INDEX QihaoHou ON YlqsHou (qihao);

CREATE TABLE YlqsQuan (
    qihao INTEGER,
    ylqs1 INTEGER, ylqs2 INTEGER, ylqs3 INTEGER, ylqs4 INTEGER, ylqs5 INTEGER,
    ylqs6 INTEGER, ylqs7 INTEGER, ylqs8 INTEGER, ylqs9 INTEGER, ylqs10 INTEGER,
    ylqs11 INTEGER, ylqs12 INTEGER, ylqs13 INTEGER, ylqs14 INTEGER, ylqs15 INTEGER,
    ylqs16 INTEGER, ylqs17 INTEGER, ylqs18 INTEGER, ylqs19 INTEGER, ylqs20 INTEGER,
    ylqs21 INTEGER, ylqs22 INTEGER, ylqs23 INTEGER, ylqs24 INTEGER, ylqs25 INTEGER,
    ylqs26 INTEGER, ylqs27 INTEGER, ylqs28 INTEGER, ylqs29 INTEGER, ylqs30 INTEGER,
    ylqs31 INTEGER, ylqs32 INTEGER, ylqs33 INTEGER, ylqs34 INTEGER, ylqs35 INTEGER,
    ylqs36 INTEGER
);

CREATE INDEX QihaoQuan ON YlqsQuan (qihao);

CREATE TABLE Gailvtmp (
    Number INTEGER, gailv INTEGER
);

WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 36)
INSERT INTO Gailvtmp (Number, gailv) SELECT k, 0 FROM n ORDER BY k;

CREATE TABLE Gailvtmphou (
    Number INTEGER, gailv INTEGER
);

WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 24)
INSERT INTO Gailvtmphou (Number, gailv) SELECT k, 0 FROM n ORDER BY k;

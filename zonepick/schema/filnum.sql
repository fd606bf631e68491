-- Working-database template, copied to <user>/filnum.mdb.
-- Filter templates (moban), named filter settings (Canshu), pick templates
-- (Xhmb) and the copy of the draws (fig).
-- The bet lists (zuhe, zuheRead, zuheRote, the group template zuheMoban,
-- zuhef) live in the program's list store, whose tables it makes on the first
-- write; they and the scratch tables do not belong here.
--
-- moban and Canshu share the filter-panel columns under the same names;
-- names that begin with a digit must be quoted in SQL.

CREATE TABLE fig (
    idx INTEGER, fig0 INTEGER, fig1 INTEGER, fig2 INTEGER, fig3 INTEGER, fig4 INTEGER,
    fig5 INTEGER, fig6 INTEGER, fig7 INTEGER
);

CREATE TABLE Xhmb (
    Idx INTEGER, cmd INTEGER, nmb INTEGER
);

CREATE TABLE moban (
    -- Idx: step number, never renumbered; intCmdnb: kind; intQianHou: zone 1, 2 or 3
    Idx INTEGER, intCmdnb INTEGER, intQianHou INTEGER,
    -- integrated-filter step: lookup mode, AND/OR, keep/exclude
    opt36 INTEGER DEFAULT 0, ljh INTEGER DEFAULT 0, baoliu INTEGER DEFAULT 0,
    -- value lists (most-probable lookup)
    qj1 TEXT, qj2 TEXT, qj3 TEXT, lhg TEXT, csq TEXT, sh TEXT, fzd TEXT, dsg TEXT,
    zdc TEXT, swc TEXT, osg TEXT, "1w" TEXT, "2w" TEXT, "3w" TEXT, "4w" TEXT, "5w" TEXT,
    shg TEXT, Gwd TEXT, Gwh TEXT, Jsh TEXT, Osh TEXT, Ylh TEXT, Ylc TEXT, Dsh TEXT,
    Xsh TEXT, Tws TEXT, Zdqj TEXT,
    -- bound pairs, _1 low and _2 high; Zdqj_1/Zdqj_2 are the interval's upper/lower end
    "1to10_1" TEXT, "1to10_2" TEXT, "11to20_1" TEXT, "11to20_2" TEXT, "21up_1" TEXT,
    "21up_2" TEXT, lsh_1 TEXT, lsh_2 TEXT, csq_1 TEXT, csq_2 TEXT, sh_1 TEXT, sh_2 TEXT,
    fzd_1 TEXT, fzd_2 TEXT, ds_1 TEXT, ds_2 TEXT, zdzj_1 TEXT, zdzj_2 TEXT, czzj_1 TEXT,
    czzj_2 TEXT, os_1 TEXT, os_2 TEXT, "1z_1" TEXT, "1z_2" TEXT, "2z_1" TEXT,
    "2z_2" TEXT, "3z_1" TEXT, "3z_2" TEXT, "4z_1" TEXT, "4z_2" TEXT, "5z_1" TEXT,
    "5z_2" TEXT, shgw_1 TEXT, shgw_2 TEXT, Gwds_1 TEXT, Gwds_2 TEXT, Gwh_1 TEXT,
    Gwh_2 TEXT, Jsh_1 TEXT, Jsh_2 TEXT, Osh_1 TEXT, Osh_2 TEXT, Ylh_1 TEXT, Ylh_2 TEXT,
    Ylc_1 TEXT, Ylc_2 TEXT, Dsh_1 TEXT, Dsh_2 TEXT, Xsh_1 TEXT, Xsh_2 TEXT, Tws_1 TEXT,
    Tws_2 TEXT, Zdqj_1 TEXT, Zdqj_2 TEXT,
    -- custom-interval count bounds and the integrated filter's tolerance
    ZdqjNum_1 TEXT, ZdqjNum_2 TEXT, RCperct TEXT, RCcount TEXT,
    -- integrated-filter ticks, 0 or 1
    chk0 INTEGER, chk1 INTEGER, chk2 INTEGER, chk3 INTEGER, chk4 INTEGER, chk5 INTEGER,
    chk6 INTEGER, chk7 INTEGER, chk8 INTEGER, chk9 INTEGER, chk10 INTEGER,
    chk11 INTEGER, chk12 INTEGER, chk13 INTEGER, chk14 INTEGER, chk15 INTEGER,
    chk16 INTEGER, chk17 INTEGER, chk18 INTEGER, chk19 INTEGER, chk20 INTEGER,
    chk21 INTEGER, chk22 INTEGER, chk23 INTEGER, chk24 INTEGER, chk25 INTEGER,
    chk26 INTEGER,
    -- super-filter steps: first answer, group size, entered numbers
    sknum INTEGER, skzu INTEGER, sk0 INTEGER, sk1 INTEGER, sk2 INTEGER, sk3 INTEGER,
    sk4 INTEGER, sk5 INTEGER, sk6 INTEGER, sk7 INTEGER, sk8 INTEGER, sk9 INTEGER,
    -- what the step's filter also reads from the window, so that a replay does
    -- the same: tolerance switch (Check3), position boxes ChkBt(1..7) and parity
    -- boxes Check2(4..13) as "0"/"1" strings, group bankers blank-separated
    rcon INTEGER, chkbt TEXT, jiou TEXT, dan TEXT
);

CREATE INDEX moban_Idx ON moban (Idx);

CREATE TABLE Canshu (
    -- Name is not unique
    Name TEXT, opt36 INTEGER DEFAULT 0,
    -- value lists (most-probable lookup)
    qj1 TEXT, qj2 TEXT, qj3 TEXT, lhg TEXT, csq TEXT, sh TEXT, fzd TEXT, dsg TEXT,
    zdc TEXT, swc TEXT, osg TEXT, "1w" TEXT, "2w" TEXT, "3w" TEXT, "4w" TEXT, "5w" TEXT,
    shg TEXT, Gwd TEXT, Gwh TEXT, Jsh TEXT, Osh TEXT, Ylh TEXT, Ylc TEXT, Dsh TEXT,
    Xsh TEXT, Tws TEXT, Zdqj TEXT,
    -- bound pairs, _1 low and _2 high; Zdqj_1/Zdqj_2 are the interval's upper/lower end
    "1to10_1" TEXT, "1to10_2" TEXT, "11to20_1" TEXT, "11to20_2" TEXT, "21up_1" TEXT,
    "21up_2" TEXT, lsh_1 TEXT, lsh_2 TEXT, csq_1 TEXT, csq_2 TEXT, sh_1 TEXT, sh_2 TEXT,
    fzd_1 TEXT, fzd_2 TEXT, ds_1 TEXT, ds_2 TEXT, zdzj_1 TEXT, zdzj_2 TEXT, czzj_1 TEXT,
    czzj_2 TEXT, os_1 TEXT, os_2 TEXT, "1z_1" TEXT, "1z_2" TEXT, "2z_1" TEXT,
    "2z_2" TEXT, "3z_1" TEXT, "3z_2" TEXT, "4z_1" TEXT, "4z_2" TEXT, "5z_1" TEXT,
    "5z_2" TEXT, shgw_1 TEXT, shgw_2 TEXT, Gwds_1 TEXT, Gwds_2 TEXT, Gwh_1 TEXT,
    Gwh_2 TEXT, Jsh_1 TEXT, Jsh_2 TEXT, Osh_1 TEXT, Osh_2 TEXT, Ylh_1 TEXT, Ylh_2 TEXT,
    Ylc_1 TEXT, Ylc_2 TEXT, Dsh_1 TEXT, Dsh_2 TEXT, Xsh_1 TEXT, Xsh_2 TEXT, Tws_1 TEXT,
    Tws_2 TEXT, Zdqj_1 TEXT, Zdqj_2 TEXT,
    -- custom-interval count bounds and the integrated filter's tolerance
    ZdqjNum_1 TEXT, ZdqjNum_2 TEXT, RCperct TEXT, RCcount TEXT
);

CREATE INDEX Canshu_Name ON Canshu (Name);


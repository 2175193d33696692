-- The delivered database TarvLogs.db. Each column is declared so that the data
-- layer reads it back as its field's kind: VARCHAR(n) text of n characters,
-- TEXT long text, INTEGER, DATE, TIME (see core/data/schema.cpp, which checks it).
CREATE TABLE Settings (
    setting_id      VARCHAR(50) PRIMARY KEY,
    settings_name   VARCHAR(150),
    settings_order  INTEGER,
    settings_value  VARCHAR(1200)
);

CREATE TABLE LogHeader (
    site_id         VARCHAR(128),
    site_name       VARCHAR(250),
    site_address    TEXT,
    reference       VARCHAR(250),
    created_by      VARCHAR(150),
    report_date     DATE,
    log_status      INTEGER,
    boiler_serial   VARCHAR(20),
    program_name    VARCHAR(128),
    start_date      DATE,
    end_date        DATE
);
CREATE INDEX LogHeader_site_id ON LogHeader(site_id);

CREATE TABLE LogData (
    record_id       VARCHAR(128),
    site_id         VARCHAR(250),
    set_temp        INTEGER,
    boiler_temp     INTEGER,
    message         VARCHAR(128),
    log_date        DATE,
    log_time        TIME
);
-- The master-detail link reads the lines of a log by site_id.
CREATE INDEX LogData_site_id ON LogData(site_id);

CREATE TABLE Programs (
    program_id      VARCHAR(128),
    program_name    VARCHAR(50),
    days            INTEGER,
    sequence        VARCHAR(500),
    program_status  INTEGER,
    end_temperature INTEGER
);
CREATE INDEX Programs_program_id ON Programs(program_id);

INSERT INTO Settings (setting_id, settings_name, settings_order, settings_value) VALUES
    ('company.name',    'Firmenname', 1, ''),
    ('company.address', 'Adresse',    2, ''),
    ('company.phone',   'Telefon',    3, ''),
    ('company.email',   'E-Mail',     4, '');

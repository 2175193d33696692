// The names of the tables' fields, one constant each: the schema declares the tables with them, every other unit names fields through them.
#pragma once

#include <QString>

namespace core::schema::fields {

// Settings
inline const QString setting_id = QStringLiteral("setting_id");
inline const QString settings_name = QStringLiteral("settings_name");
inline const QString settings_order = QStringLiteral("settings_order");
inline const QString settings_value = QStringLiteral("settings_value");

// LogHeader (program_name also in Programs)
inline const QString site_id = QStringLiteral("site_id");
inline const QString site_name = QStringLiteral("site_name");
inline const QString site_address = QStringLiteral("site_address");
inline const QString reference = QStringLiteral("reference");
inline const QString created_by = QStringLiteral("created_by");
inline const QString report_date = QStringLiteral("report_date");
inline const QString log_status = QStringLiteral("log_status");
inline const QString boiler_serial = QStringLiteral("boiler_serial");
inline const QString program_name = QStringLiteral("program_name");
inline const QString start_date = QStringLiteral("start_date");
inline const QString end_date = QStringLiteral("end_date");

// LogData (site_id also here)
inline const QString record_id = QStringLiteral("record_id");
inline const QString set_temp = QStringLiteral("set_temp");
inline const QString boiler_temp = QStringLiteral("boiler_temp");
inline const QString message = QStringLiteral("message");
inline const QString log_date = QStringLiteral("log_date");
inline const QString log_time = QStringLiteral("log_time");

// Programs
inline const QString program_id = QStringLiteral("program_id");
inline const QString days = QStringLiteral("days");
inline const QString sequence = QStringLiteral("sequence");
inline const QString program_status = QStringLiteral("program_status");
inline const QString end_temperature = QStringLiteral("end_temperature");

// CopyRecord
inline const QString copy_key = QStringLiteral("copy_key");
inline const QString peer_id = QStringLiteral("peer_id");
inline const QString table_name = QStringLiteral("table_name");
inline const QString row_key = QStringLiteral("row_key");
inline const QString row_hash = QStringLiteral("row_hash");

// ScreedDetails (site_id also here)
inline const QString screed_type = QStringLiteral("screed_type");
inline const QString screed_thickness = QStringLiteral("screed_thickness");
inline const QString laying_date = QStringLiteral("laying_date");
inline const QString cm_value = QStringLiteral("cm_value");
inline const QString cm_date = QStringLiteral("cm_date");

// LogOriginal (site_id also here): the device file as it was imported
inline const QString file_name = QStringLiteral("file_name");
inline const QString file_size = QStringLiteral("file_size");
inline const QString sha256 = QStringLiteral("sha256");
inline const QString packed_content = QStringLiteral("packed_content");

// ProtocolIssues (site_id, created_by, file_name and sha256 also here)
inline const QString issue_id = QStringLiteral("issue_id");
inline const QString issue_kind = QStringLiteral("issue_kind");
inline const QString issue_number = QStringLiteral("issue_number");
inline const QString issue_date = QStringLiteral("issue_date");
inline const QString issue_time = QStringLiteral("issue_time");
inline const QString page_count = QStringLiteral("page_count");

// RunFigures (site_id also here)
inline const QString run_seconds = QStringLiteral("run_seconds");
inline const QString run_days = QStringLiteral("run_days");
inline const QString fault_messages = QStringLiteral("fault_messages");

// CmReadings (site_id also here): the CM measuring points of a log
inline const QString reading_id = QStringLiteral("reading_id");
inline const QString reading_order = QStringLiteral("reading_order");
inline const QString measuring_point = QStringLiteral("measuring_point");
inline const QString cm_percent = QStringLiteral("cm_percent");
inline const QString measured_on = QStringLiteral("measured_on");
inline const QString measured_by = QStringLiteral("measured_by");

// LogRemarks (site_id also here): the log's remark and the cause and measure of its events
inline const QString remark_id = QStringLiteral("remark_id");
inline const QString event_kind = QStringLiteral("event_kind");
inline const QString event_date = QStringLiteral("event_date");
inline const QString event_time = QStringLiteral("event_time");
inline const QString remark = QStringLiteral("remark");
inline const QString measure = QStringLiteral("measure");

// CompanyLogo
inline const QString logo_id = QStringLiteral("logo_id");
inline const QString logo_content = QStringLiteral("logo_content");

} // namespace core::schema::fields

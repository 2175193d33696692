// The names of the tables' fields, one constant each: the schema declares the tables with them, every other unit names fields through them.
#pragma once

#include <QString>

namespace core::fields {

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

// ScreedDetails (site_id also here)
inline const QString screed_type = QStringLiteral("screed_type");
inline const QString screed_thickness = QStringLiteral("screed_thickness");
inline const QString laying_date = QStringLiteral("laying_date");
inline const QString cm_value = QStringLiteral("cm_value");
inline const QString cm_date = QStringLiteral("cm_date");

// RunFigures (site_id also here)
inline const QString run_seconds = QStringLiteral("run_seconds");
inline const QString run_days = QStringLiteral("run_days");
inline const QString fault_messages = QStringLiteral("fault_messages");

} // namespace core::fields

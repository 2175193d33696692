// An SQL statement with named text parameters, executed directly in the file.
#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

namespace core::db {
class Connection;
} // namespace core::db

namespace core::data {

class SqlStatement {
public:
    SqlStatement(db::Connection &con, QString sql) : m_con(con), m_sql(std::move(sql)) {}

    void setParam(const QString &name, const QVariant &value) { m_params[name] = value; }
    QVariant param(const QString &name) const { return m_params.value(name); }
    // Prepares, binds every parameter and runs. Throws core::common::Error on failure.
    void execute();
    int rowsAffected() const { return m_rowsAffected; }

private:
    db::Connection &m_con;
    QString m_sql;
    QMap<QString, QVariant> m_params;
    int m_rowsAffected = 0;
};

} // namespace core::data

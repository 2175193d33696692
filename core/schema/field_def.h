// A field of a table: name, kind, size and display label.
#pragma once

#include <QString>

namespace core::schema {

enum class FieldKind { Text, LongText, Integer, Date, Time };

struct FieldDef {
    QString name;
    FieldKind kind = FieldKind::Text;
    int size = 0;          // characters, for FieldKind::Text only
    QString label;         // empty: the field name is the label

    QString displayLabel() const { return label.isEmpty() ? name : label; }
};

// The column declaration that reads back as this kind ("VARCHAR(128)", "TEXT", ...).
QString sqlDeclaration(const FieldDef &field);

} // namespace core::schema

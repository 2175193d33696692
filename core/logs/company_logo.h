// The company's logo: a PNG or JPEG file checked against the bounds the short protocol's cover takes, kept in CompanyLogo.
#pragma once

#include <QByteArray>
#include <QString>

namespace core::db {
class Connection;
} // namespace core::db

namespace core::data {
class TDM;
} // namespace core::data

namespace core::logs {

// What a logo may be: the file's bytes and the picture's pixels on each side.
constexpr qint64 maxLogoBytes = 1024 * 1024;
constexpr int maxLogoPixels = 2000;

// The bytes of the logo file at path, read up to the bound. Throws
// core::common::Error naming the cause when the file cannot be read, is larger than
// the bounds or is no PNG or JPEG picture.
QByteArray readLogoFile(const QString &path);
// The same check for bytes already read; name stands for them in the message.
void checkLogo(const QByteArray &bytes, const QString &name);

// The stored logo; empty when there is none or the database has no table for it.
QByteArray storedLogo(const db::Connection &con);
// Keeps bytes (checked) as the company's logo in place of any before, in
// one transaction; empty bytes remove it. Throws core::common::Error with the cause.
void storeLogo(data::TDM &dm, const QByteArray &bytes);
// Keeps bytes as the logo in place of any before (empty: none); part of the
// caller's transaction.
void writeLogo(const db::Connection &con, const QByteArray &bytes);

} // namespace core::logs

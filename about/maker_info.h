// The maker shown in the about box (and, by its name, in the setup program): the one place a distributor puts its own name, address and logo.
#pragma once

#include <QString>

namespace about {

// Placeholders until a distributor fills in its own data; the logo is the
// resource ":/about/maker_logo.png" (resources/maker_logo.png, 264 x 52 pixels,
// PNG with alpha): replace that file to change it.
struct MakerInfo {
    QString companyName;
    QString street;         // street and house number
    QString town;           // country code, postcode and town
    QString phone;
    QString fax;
    QString email;
    QString logoResource;
};

inline MakerInfo makerInfo()
{
    return {
        .companyName = QStringLiteral("Musterfirma GmbH"),
        .street = QStringLiteral("Musterstraße 1"),
        .town = QStringLiteral("D-12345 Musterstadt"),
        .phone = QStringLiteral("+49 0000 000000"),
        .fax = QStringLiteral("+49 0000 000001"),
        .email = QStringLiteral("info@example.com"),
        .logoResource = QStringLiteral(":/about/maker_logo.png"),
    };
}

} // namespace about

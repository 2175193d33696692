// The fixed layout of the PDF protocol: cover, table sheets and chart sheet.
#pragma once

#include "core/report/report_template.h"

#include <QString>

namespace core::protocol {

// The company's data printed on the cover, from the Settings rows
// "company.name", "company.address", "company.phone" and "company.email".
struct CompanyTexts {
    QString name;
    QString address;
    QString phone;
    QString email;
};

// Names of the sources the layout's expressions use.
inline const QString headerSource = QStringLiteral("Header");
inline const QString dataSource = QStringLiteral("Data");

// Both protocols' document title: "Aufheizprotokoll" and the site's name; a
// mail that carries the PDF takes it as its subject.
inline const QString documentTitleWord = QStringLiteral("Aufheizprotokoll");
inline const QString documentTitleText = documentTitleWord + QStringLiteral(" [Header.\"site_name\"]");
inline const QString pageNumbersText = QStringLiteral("Seite: [Page#] von [TotalPages#]");
inline const QString siteAndProgramText = QStringLiteral("[Header.\"site_name\"] / [Header.\"program_name\"]");

// The layout with the company texts in Memo1 to Memo4; they go through the
// text expansion like every other text of the layout.
report::ReportTemplate protocolLayout(const CompanyTexts &company);

// The cover and the landscape chart page on their own, for the layouts that share them.
report::PageTemplate protocolCover(const CompanyTexts &company);
report::PageTemplate protocolChartPage();

} // namespace core::protocol

// Completion of the protocol editor's site name, address and author from earlier protocols.
#pragma once

class QLineEdit;
class QPlainTextEdit;

namespace core::data {
class TDM;
} // namespace core::data

// Gives the edits a completer over the values earlier logs hold: matching
// anywhere in the entry, case folded. The address memo takes a chosen
// address whole, its line breaks included. A database that cannot be read
// offers nothing.
void offerEarlierEntries(core::data::TDM &dm, QLineEdit *siteName, QPlainTextEdit *address, QLineEdit *author);

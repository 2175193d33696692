// The code page of an RTF font character set, for the RTF reader's \'hh escapes.
#pragma once

namespace core::update {

// The code page of an RTF font character set (\fcharsetN); the document's own
// code page for the default set and for sets without one.
int codePageOfCharset(int charset, int documentCodePage);

} // namespace core::update

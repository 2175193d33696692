// RTF font character sets (\fcharsetN) and the Windows code pages they stand for.
#include "core/update/rtf_charset.h"

namespace core::update {

int codePageOfCharset(int charset, int documentCodePage)
{
    switch (charset) {
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 0: return 1252;
    default: return documentCodePage;
    }
}

} // namespace core::update

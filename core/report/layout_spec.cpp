// Converts the millimetre specs of the layouts into the engine's text objects and bands.
#include "core/report/layout_spec.h"

namespace core::report {

TextObject textObject(const Spec &s)
{
    TextObject t;
    t.name = QString::fromLatin1(s.name);
    t.box = QRectF(mm(s.left), mm(s.top), mm(s.width), mm(s.height));
    t.font.pointSize = s.points;
    t.font.bold = s.bold;
    t.frame = s.frame;
    t.hAlign = s.hAlign;
    t.vAlign = s.vAlign;
    t.grows = s.grows;
    t.centred = s.centred;
    t.text = s.text;
    if (s.boundField)
        t.boundField = QString::fromLatin1(s.boundField);
    return t;
}

Band band(const char *name, double heightMm, std::initializer_list<Spec> specs)
{
    Band b{QString::fromLatin1(name), mm(heightMm), {}};
    for (const Spec &s : specs)
        b.objects.append(textObject(s));
    return b;
}

} // namespace core::report

#pragma once

#include <QString>

// Makes HTML from someone else's feed safe to put on the user's published blog: removes what
// can run or load in a reader's browser and keeps all ordinary markup and text.
//
// Removed: the elements script, style, iframe, frame, frameset, object, embed, applet, form,
// noscript, meta, link, base, svg and math with everything inside them; comments; every on…
// attribute; address attributes (href, src, action, ...) that use a javascript:, vbscript: or
// data: address. The rest is parsed with gumbo and written out again from the parsed tree,
// so what a browser reads back is exactly what was checked.
class HtmlCleaner
{
public:
    // Input the blog's HTML reading refuses (HtmlTree::refuses: nesting or reopened
    // formatting that would take the parser minutes) is kept as escaped text.
    static QString clean(const QString &html);
};

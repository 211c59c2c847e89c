/*
 * Holds the fixed table of channel languages and turns a stored language value into a position in
 * it. An entry is one string, the code and the display name parted by the first semicolon, so the
 * functions here cut or compare at that mark. Selections travel as list indexes, not as codes, and
 * some codes stand in the table twice. Both lookups therefore settle on the last of equal entries,
 * and a value that cannot be placed leaves the caller's selection alone.
 */
#include "core/channel/ChannelLanguages.h"

// The list is built on the first call and shared by later ones. Inserting, removing or moving an
// entry shifts the indexes behind it, so an index is only meaningful against the same list.
const QStringList &ChannelLanguages::entries()
{
    // Kept in this order on purpose: the list is alphabetical by name with hyphens ignored,
    // and which entry a stored value selects depends on it.
    static const QStringList list{
        QStringLiteral("af;Afrikaans "),
        QStringLiteral("ar;Arabic "),
        QStringLiteral("ar-ae;Arabic (U.A.E.) "),
        QStringLiteral("ar-bh;Arabic (Bahrain) "),
        QStringLiteral("ar-dz;Arabic (Algeria) "),
        QStringLiteral("ar-eg;Arabic (Egypt) "),
        QStringLiteral("ar-iq;Arabic (Iraq) "),
        QStringLiteral("ar-jo;Arabic (Jordan) "),
        QStringLiteral("ar-kw;Arabic (Kuwait) "),
        QStringLiteral("ar-lb;Arabic (Lebanon) "),
        QStringLiteral("ar-ly;Arabic (Libya) "),
        QStringLiteral("ar-ma;Arabic (Morocco) "),
        QStringLiteral("ar-om;Arabic (Oman) "),
        QStringLiteral("ar-qa;Arabic (Qatar) "),
        QStringLiteral("ar-sa;Arabic (Saudi Arabia) "),
        QStringLiteral("ar-sy;Arabic (Syria) "),
        QStringLiteral("ar-tn;Arabic (Tunisia) "),
        QStringLiteral("ar-ye;Arabic (Yemen) "),
        QStringLiteral("be;Belarusian "),
        QStringLiteral("bg;Bulgarian "),
        QStringLiteral("ca;Catalan "),
        QStringLiteral("cs;Czech "),
        QStringLiteral("da;Danish "),
        QStringLiteral("de;German (Germany) "),
        QStringLiteral("de-at;German (Austria) "),
        QStringLiteral("de-ch;German (Switzerland) "),
        QStringLiteral("de-li;German (Liechtenstein) "),
        QStringLiteral("de-lu;German (Luxembourg) "),
        QStringLiteral("el;Greek "),
        QStringLiteral("en;English "),
        QStringLiteral("en-au;English (Australia) "),
        QStringLiteral("en-bz;English (Belize) "),
        QStringLiteral("en-ca;English (Canada) "),
        QStringLiteral("en-gb;English (United Kingdom) "),
        QStringLiteral("en-ie;English (Ireland) "),
        QStringLiteral("en-jm;English (Jamaica) "),
        QStringLiteral("en-nz;English (New Zealand) "),
        QStringLiteral("en-tt;English (Trinidad) "),
        QStringLiteral("en-us;English (United States) "),
        QStringLiteral("en-us;English (United States) "),
        QStringLiteral("en-za;English (South Africa) "),
        QStringLiteral("es;Spanish (International Sort) "),
        QStringLiteral("es;Spanish (Traditional Sort) "),
        QStringLiteral("es-ar;Spanish (Argentina) "),
        QStringLiteral("es-bo;Spanish (Bolivia) "),
        QStringLiteral("es-cl;Spanish (Chile) "),
        QStringLiteral("es-co;Spanish (Colombia) "),
        QStringLiteral("es-cr;Spanish (Costa Rica) "),
        QStringLiteral("es-do;Spanish (Dominican Republic) "),
        QStringLiteral("es-ec;Spanish (Ecuador) "),
        QStringLiteral("es-gt;Spanish (Guatemala) "),
        QStringLiteral("es-hn;Spanish (Honduras) "),
        QStringLiteral("es-mx;Spanish (Mexico) "),
        QStringLiteral("es-ni;Spanish (Nicaragua) "),
        QStringLiteral("es-pa;Spanish (Panama) "),
        QStringLiteral("es-pe;Spanish (Peru) "),
        QStringLiteral("es-pr;Spanish (Puerto Rico) "),
        QStringLiteral("es-py;Spanish (Paraguay) "),
        QStringLiteral("es-sv;Spanish (El Salvador) "),
        QStringLiteral("es-uy;Spanish (Uruguay) "),
        QStringLiteral("es-ve;Spanish (Venezuela) "),
        QStringLiteral("et;Estonian "),
        QStringLiteral("eu;Basque "),
        QStringLiteral("fa;Farsi "),
        QStringLiteral("fi;Finnish "),
        QStringLiteral("fo;Faeroese "),
        QStringLiteral("fr;French (France) "),
        QStringLiteral("fr-be;French (Belgium) "),
        QStringLiteral("fr-ca;French (Canada) "),
        QStringLiteral("fr-ch;French (Switzerland) "),
        QStringLiteral("fr-lu;French (Luxembourg) "),
        QStringLiteral("gd;Gaelic "),
        QStringLiteral("he;Hebrew "),
        QStringLiteral("hi;Hindi "),
        QStringLiteral("hr;Croatian "),
        QStringLiteral("hu;Hungarian "),
        QStringLiteral("in;Indonesian "),
        QStringLiteral("is;Icelandic "),
        QStringLiteral("it;Italian (Italy) "),
        QStringLiteral("it-ch;Italian (Switzerland) "),
        QStringLiteral("ja;Japanese "),
        QStringLiteral("ji;Yiddish "),
        QStringLiteral("ko;Korean "),
        QStringLiteral("lt;Lithuanian "),
        QStringLiteral("lv;Latvian "),
        QStringLiteral("mk;Macedonian (FYROM) "),
        QStringLiteral("ms;Malay (Malaysia) "),
        QStringLiteral("mt;Maltese "),
        QStringLiteral("nl;Dutch (Netherlands) "),
        QStringLiteral("nl-be;Dutch (Belgium) "),
        QStringLiteral("no;Norwegian (Bokmal) "),
        QStringLiteral("no;Norwegian (Nynorsk) "),
        QStringLiteral("pl;Polish "),
        QStringLiteral("pt;Portuguese (Portugal) "),
        QStringLiteral("pt-br;Portuguese (Brazil) "),
        QStringLiteral("rm;Rhaeto-Romanic "),
        QStringLiteral("ro;Romanian "),
        QStringLiteral("ro-mo;Romanian (Moldova) "),
        QStringLiteral("ru;Russian "),
        QStringLiteral("ru-mo;Russian (Moldova) "),
        QStringLiteral("sb;Sorbian "),
        QStringLiteral("sk;Slovak "),
        QStringLiteral("sl;Slovenian "),
        QStringLiteral("sq;Albanian "),
        QStringLiteral("sr;Serbian (Cyrillic) "),
        QStringLiteral("sr;Serbian (Latin) "),
        QStringLiteral("sv;Swedish "),
        QStringLiteral("sv-fi;Swedish (Finland) "),
        QStringLiteral("sx;Sutu "),
        QStringLiteral("th;Thai "),
        QStringLiteral("tn;Tswana "),
        QStringLiteral("tr;Turkish "),
        QStringLiteral("ts;Tsonga "),
        QStringLiteral("uk;Ukrainian "),
        QStringLiteral("ur;Urdu "),
        QStringLiteral("vi;Vietnamese "),
        QStringLiteral("xh;Xhosa "),
        QStringLiteral("zh;Chinese "),
        QStringLiteral("zh-cn;Chinese (PRC) "),
        QStringLiteral("zh-hk;Chinese (Hong Kong) "),
        QStringLiteral("zh-sg;Chinese (Singapore) "),
        QStringLiteral("zh-tw;Chinese (Taiwan) "),
        QStringLiteral("zu;Zulu "),
    };
    // Returned by reference to the function's static list, so no call copies it and the reference
    // stays good after the call.
    return list;
}

// The search compares the whole entry, including the blank at its end. If the table's text changes
// without this literal, lastIndexOf finds nothing and the result is -1.
int ChannelLanguages::defaultIndex()
{
    // The twins stand at 38 and 39, counted from 0; searching from the back gives 39, the same row
    // indexForValue finds for "en-us".
    return int(entries().lastIndexOf(QStringLiteral("en-us;English (United States) ")));
}

// "de-at;German (Austria) " gives "de-at". Text that has no semicolon comes back whole, so a bare
// code passes through unchanged.
QString ChannelLanguages::code(const QString &entry)
{
    const qsizetype semicolon = entry.indexOf(u';');
    return semicolon < 0 ? entry : entry.left(semicolon);
}

// Searches in two steps, first for the full value and then for its language part alone. `current`
// is handed back untouched when neither is found, so it may be any number the caller uses, even
// one outside the list.
int ChannelLanguages::indexForValue(const QStringList &entries, const QString &value, int current)
{
    // Language codes ignore letter case; the last entry of a code wins (the second "en-us").
    const auto find = [&entries](QStringView wanted) {
        // Walking backwards makes the first hit the highest index: "es" stands at 41 and 42 and
        // yields 42.
        for (qsizetype i = entries.size() - 1; i >= 0; --i) {
            // The entry's whole code must equal the wanted text, so "en" does not stop at "en-us".
            // Views spare a string copy for each entry compared.
            if (QStringView(entries[i]).left(entries[i].indexOf(u';')).compare(wanted, Qt::CaseInsensitive) == 0)
                return int(i);
        }
        // Index 0 is a real entry ("af"), so a miss needs a negative number.
        return -1;
    };
    // Kept in a local because the views passed to `find` point into its characters and must not
    // outlive them.
    const QString trimmed = value.trimmed();
    // A blank value names no language, so it ends here instead of being compared with the codes.
    if (trimmed.isEmpty())
        return current;
    // The full code goes first, so that a listed region keeps its own entry: "de-at" gives 24, not
    // the 23 of plain "de".
    int found = find(trimmed);
    // "de-BE" is not listed; its first hyphen is at position 2, which leaves "de" and index 23. A
    // value with several hyphens is also cut at the first one.
    if (found < 0 && trimmed.contains(u'-')) // a region not listed: its language
        found = find(QStringView(trimmed).left(trimmed.indexOf(u'-')));
    // Still negative for a value such as "xx-yy", whose language is not listed either.
    return found < 0 ? current : found;
}

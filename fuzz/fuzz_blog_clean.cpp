// The feed-to-blog cleaning of someone else's HTML (through gumbo). Besides crashes, leaks and
// slowness it checks what the cleaning promises: read back by an HTML parser, the cleaned
// text holds no element that runs or loads anything, no on… or style attribute and no script
// address.
#include "FuzzSupport.h"

#include "core/blog/HtmlCleaner.h"

#include <gumbo.h>

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Spelled in lower case because checkElement compares exactly with gumbo's normalized tag names,
// which are lower case too.
const char *const kRemovedElements[] = {"script", "style",  "iframe", "frame",     "frameset", "object",
                                        "embed",  "applet", "form",   "noscript",  "meta",     "link",
                                        "base",   "svg",    "math",   "plaintext", "xmp",      "listing"};

// The abort is what the fuzzer records as a crash for this input. Callers rely on it never
// returning and need no branch or clean-up afterwards.
[[noreturn]] void fail(const char *what, const QByteArray &cleaned)
{
    std::fprintf(stderr, "cleaned HTML still has %s:\n%s\n", what, cleaned.constData());
    std::abort();
}

// Judges the scheme leniently: spaces, control characters and DEL are dropped and ASCII capitals
// lowered before the prefix test. A value of " Java", a tab and "Script:x" becomes "javascript:x"
// and is hostile, while "/data:x" is not, since only the start counts.
bool hostileAddress(const char *value)
{
    QByteArray squeezed;
    for (const char *p = value; *p; ++p) {
        // With a signed char, bytes from 0x80 up would be negative and the next test would drop
        // them like control characters.
        const auto ch = static_cast<unsigned char>(*p);
        if (ch > 0x20 && ch != 0x7f)
            squeezed.append(char(ch >= 'A' && ch <= 'Z' ? ch + ('a' - 'A') : ch));
    }
    return squeezed.startsWith("javascript:") || squeezed.startsWith("vbscript:") || squeezed.startsWith("data:");
}

void checkElement(const GumboNode *node, const QByteArray &cleaned)
{
    const GumboElement &element = node->v.element;
    if (element.tag_namespace != GUMBO_NAMESPACE_HTML)
        fail("an element of a foreign namespace", cleaned);
    const char *name = gumbo_normalized_tagname(element.tag);
    for (const char *removed : kRemovedElements) {
        if (qstrcmp(name, removed) == 0)
            fail(removed, cleaned);
    }
    for (unsigned int i = 0; i < element.attributes.length; ++i) {
        const auto *attribute = static_cast<const GumboAttribute *>(element.attributes.data[i]);
        const QByteArray attributeName = QByteArray(attribute->name).toLower();
        if (attributeName.startsWith("on"))
            fail("an on... attribute", cleaned);
        if (attributeName == "style")
            fail("a style attribute", cleaned);
        // gumbo has already decoded character references in the value, so a scheme spelled with
        // numeric references is compared as plain letters.
        if ((attributeName == "href" || attributeName == "src" || attributeName == "action")
            && hostileAddress(attribute->value))
            fail("a script address", cleaned);
    }
}

// Parses the cleaned text as the blog page's body would and walks it without recursion.
void checkCleaned(const QString &cleaned)
{
    const QByteArray utf8 = cleaned.toUtf8();
    GumboOptions options = kGumboDefaultOptions;
    options.fragment_context = GUMBO_TAG_BODY;
    options.fragment_namespace = GUMBO_NAMESPACE_HTML;
    options.max_errors = 0;
    GumboOutput *output = gumbo_parse_with_options(&options, utf8.constData(), size_t(utf8.size()));
    std::vector<const GumboNode *> pending{output->root};
    while (!pending.empty()) {
        const GumboNode *node = pending.back();
        pending.pop_back();
        if (node->type == GUMBO_NODE_COMMENT)
            fail("a comment", utf8);
        // A template keeps its children in v.element as an ordinary element does, so its contents
        // are checked too; for text nodes that union member must not be read.
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
            continue;
        // The root is the html element gumbo creates to hold the fragment, not part of the cleaned
        // text.
        if (node != output->root)
            checkElement(node, utf8);
        const GumboVector &children = node->v.element.children;
        for (unsigned int i = 0; i < children.length; ++i)
            pending.push_back(static_cast<const GumboNode *>(children.data[i]));
    }
    gumbo_destroy_output(&options, output);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString cleaned = HtmlCleaner::clean(QString::fromUtf8(fuzzInput(data, size)));
    checkCleaned(cleaned);
    return 0;
}

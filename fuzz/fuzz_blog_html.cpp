// The publisher's HTML reading (through gumbo): the files a template page references, the
// plain text of an entry body and the body's excerpt for the listing. The excerpt is checked
// for what it promises: read back by an HTML parser it holds only plain markup, a few harmless
// attributes and no script address.
#include "FuzzSupport.h"

#include "core/blog/BlogPageText.h"
#include "core/blog/BlogReferencedFiles.h"
#include "core/blog/BlogText.h"
#include "core/blog/EntryDrafting.h"

#include <gumbo.h>

#include <QSet>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

[[noreturn]] void fail(const char *what, const char *name, const QString &excerpt)
{
    std::fprintf(stderr, "listing excerpt holds %s %s:\n%s\n", what, name, qPrintable(excerpt));
    std::abort();
}

void checkExcerpt(const QString &excerpt)
{
    // An allow list, so whatever is not named here fails. The names html, head and body are needed
    // because parsing a whole document creates them even for an empty excerpt, and here the root
    // is checked as well.
    static const QSet<QByteArray> elements = {"html", "head", "body", "p",   "ul",         "ol", "li",  "dl",
                                              "dt",   "dd",   "b",    "i",   "u",          "s",  "em",  "strong",
                                              "sub",  "sup",  "code", "pre", "blockquote", "a",  "img", "br"};
    static const QSet<QByteArray> attributes = {"href", "src", "alt", "title", "width", "height", "start"};
    const QByteArray bytes = excerpt.toUtf8();
    GumboOutput *output = gumbo_parse_with_options(&kGumboDefaultOptions, bytes.constData(), size_t(bytes.size()));
    // An explicit stack keeps deep nesting from using up the call stack. The order of visits does
    // not matter, since each node is judged alone.
    std::vector<const GumboNode *> open{output->root};
    while (!open.empty()) {
        const GumboNode *node = open.back();
        open.pop_back();
        if (node->type == GUMBO_NODE_COMMENT)
            fail("a comment", "", excerpt);
        if (node->type != GUMBO_NODE_ELEMENT)
            continue;
        const char *name = gumbo_normalized_tagname(node->v.element.tag);
        // gumbo gives unknown tags an empty normalized name, so the report then shows no name.
        if (node->v.element.tag == GUMBO_TAG_UNKNOWN || !elements.contains(name))
            fail("the element", name, excerpt);
        const GumboVector &list = node->v.element.attributes;
        for (unsigned i = 0; i < list.length; ++i) {
            const auto *attribute = static_cast<const GumboAttribute *>(list.data[i]);
            if (!attributes.contains(attribute->name))
                fail("the attribute", attribute->name, excerpt);
            const QString value = QString::fromUtf8(attribute->value);
            // An address passes only if safeLink hands it back unchanged, so the excerpt must
            // already hold links in the form safeLink returns; even a harmless rewrite would fail.
            if ((qstrcmp(attribute->name, "href") == 0 || qstrcmp(attribute->name, "src") == 0)
                && BlogPageText::safeLink(value) != value)
                fail("the address", attribute->value, excerpt);
        }
        const GumboVector &children = node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i)
            open.push_back(static_cast<const GumboNode *>(children.data[i]));
    }
    gumbo_destroy_output(&kGumboDefaultOptions, output);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray html = fuzzInput(data, size);
    // This step reads the raw bytes, while those below get a decoded copy in which malformed UTF-8
    // has become replacement characters. The results of extension and namePart are dropped, as the
    // calls are made only to exercise them.
    for (const QString &value : BlogReferencedFiles::process_images(html)) {
        BlogReferencedFiles::extension(value);
        BlogReferencedFiles::namePart(value);
    }
    const QString body = QString::fromUtf8(html);
    const QString plain = BlogText::plainTextOfHtml(body);
    EntryDrafting::shortText(plain);
    // Receives an output of listingExcerpt that is not checked; only the markup of the excerpt is
    // judged.
    bool cut = false;
    checkExcerpt(BlogText::listingExcerpt(body, 200, &cut));
    return 0;
}

#include "core/common/HtmlEntities.h"

#include <gumbo.h>

#include <QHash>
#include <QMutex>

namespace {

// HTML reference names are ASCII letters and digits and at most 31 characters long.
bool plausibleName(const QByteArray &name)
{
    if (name.isEmpty() || name.size() > 31)
        return false;
    for (const char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

const GumboNode *firstText(const GumboNode *node)
{
    // document > html > (head, body) > text
    for (int depth = 0; depth < 4 && node; ++depth) {
        if (node->type == GUMBO_NODE_TEXT)
            return node;
        if (node->type != GUMBO_NODE_DOCUMENT && node->type != GUMBO_NODE_ELEMENT)
            return nullptr;
        const GumboVector &children =
            node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
        const GumboNode *next = nullptr;
        for (unsigned i = 0; i < children.length && !next; ++i) {
            const auto *child = static_cast<const GumboNode *>(children.data[i]);
            if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_ELEMENT)
                next = child;
            if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_HEAD)
                next = nullptr; // the text lands in the body
        }
        node = next;
    }
    return node && node->type == GUMBO_NODE_TEXT ? node : nullptr;
}

QString decodeWithGumbo(const QByteArray &name)
{
    const QByteArray reference = '&' + name + ';';
    GumboOutput *output =
        gumbo_parse_with_options(&kGumboDefaultOptions, reference.constData(), size_t(reference.size()));
    const GumboNode *text = firstText(output->root);
    QString decoded = text ? QString::fromUtf8(text->v.text.text) : QString();
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    // An unknown name comes back as written; a name that merely starts with an old entity
    // written without ";" ("&notit;") comes back partly decoded. Real references decode to
    // one or two characters.
    const bool known = !decoded.isEmpty() && decoded != QString::fromLatin1(reference) && decoded.toUcs4().size() <= 2
                       && (!decoded.endsWith(u';') || decoded == u";");
    return known ? decoded : QString();
}

} // namespace

QString HtmlEntities::decode(const QByteArray &name)
{
    if (!plausibleName(name))
        return {};
    static QMutex mutex;
    static QHash<QByteArray, QString> cache;
    const QMutexLocker lock(&mutex);
    if (const auto found = cache.constFind(name); found != cache.constEnd())
        return *found;
    const QString decoded = decodeWithGumbo(name);
    // HTML knows some 2,200 names; a hostile text can bring any number of unknown ones, so
    // those are remembered only up to a bound.
    if (!decoded.isNull() || cache.size() < 8192)
        cache.insert(name, decoded);
    return decoded;
}

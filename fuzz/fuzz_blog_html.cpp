// The publisher's HTML reading (through gumbo): the files a template page references, and the
// plain text of an entry body.
#include "FuzzSupport.h"

#include "blog/BlogReferencedFiles.h"
#include "blog/BlogText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray html = fuzzInput(data, size);
    for (const QString &value : BlogReferencedFiles::process_images(html)) {
        BlogReferencedFiles::extension(value);
        BlogReferencedFiles::namePart(value);
    }
    const QString plain = BlogText::plainTextOfHtml(QString::fromUtf8(html));
    BlogText::shortText(plain);
    return 0;
}

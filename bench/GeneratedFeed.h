/*
 * Assembles a complete RSS document in one byte array, a fixed channel header followed by numbered
 * items and the closing tags, so the same item count gives the same bytes on each call.
 */
#pragma once

// The generated RSS 2.0 feed the feed benchmarks read: 10,000 items make about 11 MB, with
// CDATA bodies, entity references, an extension element, an enclosure and a guid per item.

#include <QByteArray>

namespace bench {

inline QByteArray generatedFeed(int items)
{
    QByteArray feed;
    // One reservation of 12 MiB spares the appends repeated regrowing and copying at the usual
    // size; a larger feed still grows as needed.
    feed.reserve(12 * 1024 * 1024);
    feed += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<rss version=\"2.0\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n<channel>\n"
            "  <title>Generated feed</title>\n  <link>http://www.example.com/</link>\n"
            "  <description>A feed made for timing the import</description>\n"
            "  <language>en-us</language>\n  <generator>bench</generator>\n"
            "  <lastBuildDate>Sat, 14 Dec 2024 09:05:07 GMT</lastBuildDate>\n";
    // This text goes inside CDATA, where an XML parser leaves &amp; and &#233; as they stand, so
    // they reach the reader as HTML source. The &amp; in the item title is outside CDATA and is
    // resolved by the parser.
    const QByteArray paragraph = "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor "
                                 "incididunt ut labore et dolore magna aliqua &amp; more &#233;t&#233;. ";
    for (int i = 0; i < items; ++i) {
        const QByteArray n = QByteArray::number(i);
        // Categories repeat after 17 items and writers after 5, so item 20 has Category 3 and
        // Writer 0.
        feed += "  <item>\n    <title>Item number " + n
                + " &amp; its title</title>\n"
                  "    <link>http://www.example.com/items/"
                + n
                + ".html</link>\n"
                  "    <description><![CDATA[<p>"
                + paragraph.repeated(3) + "</p>\n<p>" + paragraph
                + "</p>]]></description>\n"
                  "    <category domain=\"http://www.example.com/cats\">Category "
                + QByteArray::number(i % 17)
                + "</category>\n"
                  "    <dc:creator>Writer "
                + QByteArray::number(i % 5)
                + "</dc:creator>\n"
                  "    <enclosure url=\"http://www.example.com/media/"
                + n
                + ".mp3\" length=\"123456\" type=\"audio/mpeg\"/>\n"
                  "    <guid isPermaLink=\"false\">item-"
                + n
                + "</guid>\n"
                  "    <pubDate>Sat, 14 Dec 2024 09:05:07 GMT</pubDate>\n  </item>\n";
    }
    // With no items the result is still a well-formed feed.
    feed += "</channel>\n</rss>\n";
    return feed;
}

} // namespace bench

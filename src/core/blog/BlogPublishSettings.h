#pragma once

#include "core/blog/BlogPublisher.h"

#include <QLocale>
#include <QString>

#include <optional>

// The settings the publishing window starts from: the blog's web address and the initial
// states of its three option boxes.
struct BlogPublishSettings
{
    QString site;
    bool preview = false;
    bool toFeed = false;
    bool uploadBlog = false;
    // The feed's channel title and description of the last publishing run ("b_chantitle",
    // "b_chandes"); empty when none was remembered.
    QString channelTitle;
    QString channelDescription;
    // The page layout ("b_layout"); without a stored choice, html5 unless the published folder
    // holds a classic run's pages (an older folder keeps its look until the user switches):
    // then classic, and `layoutOffered` is set so that the window can offer the new layout.
    BlogLayout layout = BlogLayout::Html5;
    bool layoutStored = false;
    bool layoutOffered = false;
    // "b_language": the pages' language; without one, the interface language's.
    QString language;
    // "b_pagesize": entries per list page (1 to 100; 10 without a valid value).
    int pageSize = 10;
    // "b_feedfull", "b_atom": whole entries in the feed, an Atom feed beside it; without a
    // stored choice on in the html5 layout, off in the classic one.
    bool feedFullText = false;
    bool atomFeed = false;

    // Reads "site", "b_preview", "b_tofeed" and "b_uploadblog". If any of them cannot be read
    // (a missing flag counts), the address is empty and all three boxes start unticked.
    static BlogPublishSettings read();
    // The publishing window starts from the choices of its last run for this blog, where
    // one was remembered: sets the three flags from them.
    static void applyLastChoices(BlogPublishSettings &settings);
    // Remembers the three option boxes of a run; false when the settings could not be written.
    static bool rememberChoices(bool toFeed, bool preview, bool uploadBlog);
    // As read(), for the blog published into `published`.
    static BlogPublishSettings read(const QString &published);
    // "html5" / "classic"; nullopt for any other text.
    static std::optional<BlogLayout> layoutFromName(const QString &name);
    static QString layoutName(BlogLayout layout);
    // The language of an interface locale as a page's lang value ("en-US"; "en" for C).
    static QString languageOf(const QLocale &locale);
    // Remembers the layout choices of a run; false when the settings could not be written.
    static bool rememberLayout(BlogLayout layout, const QString &language, int pageSize, bool feedFullText,
                               bool atomFeed);
    // Remembers the feed's channel title and description for the next run; false when the
    // settings could not be written.
    static bool rememberChannel(const QString &title, const QString &description);
};

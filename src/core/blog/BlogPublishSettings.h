#pragma once

#include <QString>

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

    // Reads "site", "b_preview", "b_tofeed" and "b_uploadblog". If any of them cannot be read
    // (a missing flag counts), the address is empty and all three boxes start unticked.
    static BlogPublishSettings read();
    // The publishing window starts from the choices of its last run for this blog, where
    // one was remembered: sets the three flags from them.
    static void applyLastChoices(BlogPublishSettings &settings);
    // Remembers the three option boxes of a run; false when the settings could not be written.
    static bool rememberChoices(bool toFeed, bool preview, bool uploadBlog);
    // Remembers the feed's channel title and description for the next run; false when the
    // settings could not be written.
    static bool rememberChannel(const QString &title, const QString &description);
};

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

    // Reads "site", "b_preview", "b_tofeed" and "b_uploadblog". If any of them cannot be read
    // (a missing flag counts), the address is empty and all three boxes start unticked.
    static BlogPublishSettings read();
};

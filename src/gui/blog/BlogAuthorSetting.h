#pragma once

#include <QString>

// The author name the blog tool puts into new entries: the "name" setting. Empty when it is
// absent, "Undefined" when it holds something that is not a text.
QString readBlogAuthorName();

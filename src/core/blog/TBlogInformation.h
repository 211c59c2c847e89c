#pragma once

#include <QString>

// The record of `bloginformation`: the blog's name, owner and the owner's e-mail address.
struct TBlogInformation
{
    int id = 0;
    QString blogname;
    QString blogowner;
    QString blogemail;
    QString modified;

    // True while the name, the owner or the e-mail address is still the one the shipped blog
    // database holds: published pages would show placeholders.
    bool holdsShippedDefaults() const
    {
        return blogname == QLatin1String("My Tallowmere blog") || blogowner == QLatin1String("Blog owner")
               || blogemail == QLatin1String("owner@example.com");
    }
};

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
};

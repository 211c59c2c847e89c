#pragma once

#include "core/feedtools/ConformanceCheck.h"

#include <QByteArray>
#include <QCoreApplication>

#include <memory>

class PodcastCategories;

// The podcast namespace's elements as its documentation states them: required attributes
// present, values from its lists (person roles and groups, medium, transcript types),
// addresses absolute http or https, soundbites within the episode (its itunes:duration), at
// most one podcast:locked and podcast:guid in the channel. Each finding names the show or the
// episode and the element. Elements of other namespaces are not looked at.
class PodcastNamespaceCheck
{
    Q_DECLARE_TR_FUNCTIONS(PodcastNamespaceCheck)

public:
    // `personRoles` is the namespace's taxonomy: each group with its roles under it (the
    // shipped "podcast/person-roles.txt"); an empty list leaves roles and groups unchecked.
    // It must outlive the check.
    static std::unique_ptr<ConformanceCheck> checker(const PodcastCategories &personRoles);
    // The shipped taxonomy.
    static PodcastCategories shippedPersonRoles(QString *error = nullptr);
};

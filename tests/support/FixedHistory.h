#pragma once

#include "core/import/BrowserHistory.h"

// A browser history made of the files a test names, in place of the current user's profiles.
class FixedHistory final : public BrowserHistory
{
public:
    FixedHistory() = default;
    explicit FixedHistory(QList<Location> locations) : m_locations(std::move(locations)) {}

    void setLocations(QList<Location> locations) { m_locations = std::move(locations); }
    QList<Location> locations() const override { return m_locations; }

private:
    QList<Location> m_locations;
};

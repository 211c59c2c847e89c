#pragma once

#include <functional>
#include <utility>
#include <vector>

// The texts of a window that follow the interface language. Each entry sets some texts (calling
// tr() inside), once when added and again on every apply(), which the window calls from its
// changeEvent() on QEvent::LanguageChange. Windows whose controls are made by helpers keep the
// texts next to the controls this way, instead of finding every control again later.
class TranslatedTexts
{
public:
    void add(std::function<void()> setTexts)
    {
        setTexts();
        m_entries.push_back(std::move(setTexts));
    }

    void apply() const
    {
        for (const auto &setTexts : m_entries)
            setTexts();
    }

private:
    std::vector<std::function<void()>> m_entries;
};

#include "shopsettings/ThemeGroups.h"

#include <algorithm>

namespace vostrell {

std::vector<ThemeGroup> GroupThemes(const std::vector<ThemeEntry>& themes) {
    std::vector<ThemeGroup> groups;
    for (auto theme = themes.rbegin(); theme != themes.rend(); ++theme) {
        if (theme->name.empty()) continue;
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const ThemeGroup& g) { return g.baseName == theme->baseName; });
        if (group == groups.end()) group = groups.insert(groups.end(), ThemeGroup{theme->baseName, {}});
        group->themes.push_back(theme->name);
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const ThemeGroup& a, const ThemeGroup& b) { return a.baseName.compare(b.baseName) < 0; });
    return groups;
}

}  // namespace vostrell

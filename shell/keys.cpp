/*
 * Derives each help page's lines from kKeyTable, built once on first use, and names the pages for
 * the overlay.
 */
#include "shell/keys.h"

#include <array>
#include <vector>

std::span<const HelpLine> KeyHelpLines(int32_t page) {
    // Page 0 gathers every named binding and the others gather theirs by `binding.page`, which
    // must lie within 1..kHelpPages. Unnamed continuation lines such as "=" are left out.
    static const std::array<std::vector<HelpLine>, kHelpPages + 1> pages = [] {
        std::array<std::vector<HelpLine>, kHelpPages + 1> named;
        for (const KeyBinding& binding : kKeyTable) {
            if (binding.name != nullptr) {
                named[0].push_back({binding.name, binding.help});
                named[binding.page].push_back({binding.name, binding.help});
            }
        }
        return named;
    }();
    // A page outside 0..kHelpPages yields an empty span.
    return page >= 0 && page <= kHelpPages ? std::span<const HelpLine>(pages[page])
                                           : std::span<const HelpLine>();
}

const char* HelpPageTitle(int32_t page) {
    switch (page) {
        case 2:
            return "tumble: building keys";
        case 3:
            return "tumble: lamp keys";
        case 4:
            return "tumble: scenes";
        // Pages 0 and 1, and any other number, share the general title.
        default:
            return "tumble: keys";
    }
}

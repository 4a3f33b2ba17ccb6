// SPDX-License-Identifier: Apache-2.0
#include "kvx/ui/run_wizard.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

TEST(HasDisplay, AnXOrWaylandDisplayOrAChosenPlatform) {
    const struct {
        std::map<std::string, std::string> environment;
        std::vector<const char*> arguments;
        bool expected;
    } cases[] = {
        {{}, {}, false},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, {}, false},
        {{{"DISPLAY", ":0"}}, {}, true},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, {}, true},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, {}, true},
        {{}, {"-platform", "offscreen"}, true},
        {{}, {"--platform", "vnc"}, true},
        {{}, {"-platformtheme"}, false},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"kvxprepw"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const auto getEnv = [&c](const char* name) -> std::optional<std::string> {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? std::nullopt : std::optional(found->second);
        };
        EXPECT_EQ(kvx::ui::HasDisplay(static_cast<int>(argv.size()), argv.data(), getEnv),
                  c.expected)
            << argv.size() << " arguments, " << c.environment.size() << " variables";
    }
}

} // namespace

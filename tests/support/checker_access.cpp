// SPDX-License-Identifier: Apache-2.0
#include "kvx/testsupport/checker_access.h"

#include "kvx/svc/system_services.h"

namespace kvx::testsupport {

// Runs the same authorization check kvxchain runs. Only REASON_OK gives no refusal, a missing
// authorization names the admin group, and any other result gives a generic reason.
std::optional<std::string> whyCheckerRefusesThisUser() {
    svc::SystemServices services;
    switch (services.SvcCheckAuthorization()) {
    case svc::REASON_OK:
        return std::nullopt;
    case svc::REASON_NOT_AUTHORIZED:
        return "kvxchain serves only root and members of the group " +
               std::string(svc::kAdminGroup) +
               "; run the tests as one of them to include the tests of the real program";
    default:
        return std::string("the authorization of this user could not be checked");
    }
}

} // namespace kvx::testsupport

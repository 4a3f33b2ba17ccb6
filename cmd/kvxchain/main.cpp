// SPDX-License-Identifier: Apache-2.0
// kvxchain: checks that a certificate store file holds the issuer chain of every certificate.
#include <clocale>
#include <iostream>

#include "kvx/chain/checker.h"
#include "kvx/svc/system_services.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    kvx::svc::SystemServices services;
    kvx::chain::CheckerOptions options;
    // Every message reaches standard output as it is shown: a fault ends the process from a
    // signal handler, where no buffer can be flushed safely.
    std::cout << std::unitbuf;
    options.out = &std::cout;
    options.language = kvx::chain::languageFromEnvironment();
    options.codeSet = kvx::text::CodeSet::fromCurrentLocale();
    kvx::chain::Checker checker(services, std::move(options));
    const std::uint32_t rc = checker.RunMain(argc, argv);
    std::cout.flush();
    return kvx::svc::exitStatusFor(rc);
}

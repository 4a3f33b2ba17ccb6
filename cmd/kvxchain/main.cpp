// SPDX-License-Identifier: Apache-2.0
// kvxchain: checks that a certificate store file holds the issuer chain of every certificate.
#include <clocale>
#include <cstdio>
#include <exception>
#include <iostream>
#include <new>

#include "kvx/chain/checker.h"
#include "kvx/svc/system_services.h"

int main(int argc, char** argv) {
    // The checker reports its own failures as exit codes; whatever still escapes it is said in
    // one sentence and ends the program with the exit code of its kind, never unannounced.
    try {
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
    } catch (const std::bad_alloc&) {
        std::fputs("kvxchain: stopped because memory ran out.\n", stderr);
        return static_cast<int>(kvx::chain::CHK_NO_MEMORY);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kvxchain: stopped by an unexpected error: %s.\n", e.what());
    } catch (...) {
        std::fputs("kvxchain: stopped by an unexpected error.\n", stderr);
    }
    return static_cast<int>(kvx::chain::CHK_WIN_ERROR);
}

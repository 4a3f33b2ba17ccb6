// SPDX-License-Identifier: Apache-2.0
#include "kvx/ui/termination_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kvx::ui {

namespace {

// The order here matches the m_previous slots that the constructor fills and the destructor
// restores.
constexpr int kSignals[3] = {SIGTERM, SIGINT, SIGHUP};
// The write end for the handler; -1 while no handler is installed.
volatile std::sig_atomic_t g_writeEnd = -1;

// Only writes one byte to the pipe and restores errno, so the interrupted code sees its errno
// unchanged.
extern "C" void OnTerminationSignal(int) {
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a request; nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t written = ::write(g_writeEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

// If the pipe cannot be made, no handler is installed and m_notifier stays null, which the
// destructor checks.
CTerminationSignals::CTerminationSignals(std::function<void()> onTermination)
    : m_notifier(nullptr), m_onTermination(std::move(onTermination)), m_previous{} {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_readEnd = kvx::posix::UniqueFd(ends[0]);
    m_writeEnd = kvx::posix::UniqueFd(ends[1]);
    g_writeEnd = m_writeEnd.get();

    m_notifier = new QSocketNotifier(m_readEnd.get(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // Several signals may have queued bytes; the non-blocking read drains them all before the
        // callback runs once.
        while (::read(m_readEnd.get(), bytes, sizeof bytes) > 0) {
        }
        m_requested = true;
        if (m_onTermination)
            m_onTermination();
    });

    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by these signals are restarted.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i)
        ::sigaction(kSignals[i], &action, &m_previous[i]);
}

// The previous handlers come back before the pipe ends, held by UniqueFd members, are closed after
// this body.
CTerminationSignals::~CTerminationSignals() {
    if (!m_notifier)
        return;
    for (int i = 0; i < 3; ++i)
        ::sigaction(kSignals[i], &m_previous[i], nullptr);
    g_writeEnd = -1;
}

} // namespace kvx::ui

// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/posix/unique_fd.h"

#include <QObject>

#include <csignal>
#include <functional>

class QSocketNotifier;

namespace kvx::ui {

/// Turns SIGTERM, SIGINT and SIGHUP (the session ending, Ctrl+C in the starting terminal) into a
/// call on the event loop, so that the wizard ends the way Cancel ends it: logged, the log closed
/// and its temporary file deleted. One object at a time; the previous handlers come back when it
/// is destroyed.
class CTerminationSignals final : public QObject {
    Q_OBJECT

public:
    explicit CTerminationSignals(std::function<void()> onTermination);
    ~CTerminationSignals() override;
    CTerminationSignals(const CTerminationSignals&) = delete;
    CTerminationSignals& operator=(const CTerminationSignals&) = delete;

    /// True once a signal arrived.
    bool Requested() const { return m_requested; }

private:
    kvx::posix::UniqueFd m_readEnd;
    kvx::posix::UniqueFd m_writeEnd;
    QSocketNotifier* m_notifier;
    std::function<void()> m_onTermination;
    bool m_requested = false;
    struct sigaction m_previous[3];
};

} // namespace kvx::ui
